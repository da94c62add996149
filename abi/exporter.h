// The function exporter handed to V2Link, the plug-in's entry points, and the calling rule.
#pragma once

#include "abi/tjs_types.h"

// Looks host functions up by their signature strings, e.g. "void ::TVPAddLog(const ttstr &)".
// Fills function[i] for each name[i]; answers true only when every name was found.
class iTVPFunctionExporter {
 public:
  virtual bool QueryFunctions(const tjs_char** name, void** function, tjs_uint count) = 0;
  virtual bool QueryFunctionsByNarrowString(const char** name, void** function, tjs_uint count) = 0;

 protected:
  ~iTVPFunctionExporter() = default;
};

// How an exported host function is called, whatever its signature string says:
//  - a member function takes its object as the first parameter (a pointer, `const` as declared);
//  - a constructor takes the uninitialised storage to construct into as its object;
//    a destructor ("X::~ X()") takes the object to destroy;
//  - a function whose result is a host value by value (tTJSVariant, tTJSString) takes, right after
//    the object if any, a pointer to uninitialised storage that it constructs the result into, and
//    returns void;
//  - references are passed and returned as pointers; scalars and pointers as themselves.
// Example: "tTJSVariant tTJSVariant::operator +(const tTJSVariant &) const" is called as
//   void (*)(const tTJSVariant* self, tTJSVariant* result, const tTJSVariant* rhs).
// Host errors are C++ exceptions thrown through the call; the plug-in lets them pass or
// catches them with catch (...).

// Calling conventions, the same on both sides because both are built by the same compiler for the
// target: the entry points below and the host functions (plain function pointers) use the C
// convention (cdecl on i686); the interface methods (iTJSDispatch2, iTJSNativeInstance, the
// exporter) use the compiler's member convention (thiscall on i686 Windows, the platform's only
// convention on x86_64). How the engine's own C++ exceptions cross the plug-in's frames is a fact
// only the engine can settle; ours pass as GCC exceptions through one shared GCC runtime.
#if defined(__i386__)
static_assert(sizeof(void*) == 4);
#elif defined(__x86_64__)
static_assert(sizeof(void*) == 8);
#else
#error "an unknown target: write down its boundary facts here"
#endif

// Entry points the host looks up in the plug-in library, by these undecorated names: V2Link,
// V2Unlink and GetOptionDesc. They are the library's only exports.
#if defined(_WIN32)
#define VORNEX_ENTRY_POINT extern "C" __declspec(dllexport)
#else
#define VORNEX_ENTRY_POINT extern "C" __attribute__((visibility("default")))
#endif
using tHRESULT = std::int32_t;
inline constexpr tHRESULT kHResultOk = 0;                                     // S_OK
inline constexpr tHRESULT kHResultFail = static_cast<tHRESULT>(0x80004005u);  // E_FAIL
extern "C" {
using tV2LinkFunction = tHRESULT (*)(iTVPFunctionExporter* exporter);
using tV2UnlinkFunction = tHRESULT (*)();
using tGetOptionDescFunction = const tjs_char* (*)();
}
