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

// Entry points the host looks up in the plug-in library (extern "C", default visibility).
using tHRESULT = std::int32_t;
inline constexpr tHRESULT kHResultOk = 0;                                 // S_OK
inline constexpr tHRESULT kHResultFail = static_cast<tHRESULT>(0x80004005u);  // E_FAIL
extern "C" {
using tV2LinkFunction = tHRESULT (*)(iTVPFunctionExporter* exporter);
using tV2UnlinkFunction = tHRESULT (*)();
using tGetOptionDescFunction = const tjs_char* (*)();
}
