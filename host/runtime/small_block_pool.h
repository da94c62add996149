// Memory for small, short-lived blocks: the text blocks of strings and the storage of member
// tables. Blocks up to 1 KiB are recycled through small free lists per size: a script's strings
// are mostly short and short-lived (trace lines, numbers as text), a dictionary made per call
// frees all its entries and arrays at once, and a list costs less than the allocator's round trip. Under
// AddressSanitizer every block comes from the allocator, so a use after release is still caught.
#pragma once

#include <cstddef>

namespace host {

void* allocateSmallBlock(std::size_t bytes);
// `bytes` may be less than was asked for at allocation, never more.
void freeSmallBlock(void* block, std::size_t bytes);
// Returns this thread's recycled blocks to the allocator; a thread that ran scripts calls it
// before it ends.
void releaseThreadSmallBlocks();

// An allocator for standard containers drawing on the same lists.
template <typename T>
struct SmallBlockAllocator {
  using value_type = T;
  SmallBlockAllocator() noexcept = default;
  template <typename U>
  SmallBlockAllocator(const SmallBlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(allocateSmallBlock(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { freeSmallBlock(block, count * sizeof(T)); }
  friend bool operator==(const SmallBlockAllocator&, const SmallBlockAllocator&) noexcept { return true; }
};

}  // namespace host
