// HeldReference<T>: one counted reference to a host object or octet, dropped on every way out.
#pragma once

#include <utility>

#include "abi/dispatch.h"
#include "plugin/host_imports.h"

namespace vornex {

// How a reference is taken and dropped: objects count their own, octets through the host.
inline void addReference(iTJSDispatch2* object) { object->AddRef(); }
inline void dropReference(iTJSDispatch2* object) { object->Release(); }
inline void addReference(tTJSVariantOctet* octet) { imports::octetAddRef(octet); }
inline void dropReference(tTJSVariantOctet* octet) { imports::octetRelease(octet); }

template <typename T>
class HeldReference {
 public:
  HeldReference() = default;
  // Takes over a reference the caller already owns (a new object, an import that hands one out).
  static HeldReference adopt(T* pointer) { return HeldReference(pointer); }
  // Takes a reference of its own.
  static HeldReference share(T* pointer) {
    if (pointer) addReference(pointer);
    return HeldReference(pointer);
  }
  HeldReference(const HeldReference& other) : pointer_(other.pointer_) {
    if (pointer_) addReference(pointer_);
  }
  HeldReference(HeldReference&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  HeldReference& operator=(HeldReference other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~HeldReference() { reset(); }

  void reset() {
    if (pointer_) dropReference(std::exchange(pointer_, nullptr));
  }
  // Hands the reference on to the caller.
  T* release() { return std::exchange(pointer_, nullptr); }
  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  explicit HeldReference(T* pointer) : pointer_(pointer) {}
  T* pointer_ = nullptr;
};

}  // namespace vornex
