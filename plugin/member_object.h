// Declares a member object class: a tTJSDispatch whose function call is one script function.
#pragma once

#include "plugin/argument_reader.h"
#include "plugin/dispatch_base.h"

// The call opens the argument reader (trace line, member-name and count checks) and hands it to
// the class's `call`, which reads the arguments and does the work.
#define VORNEX_MEMBER_OBJECT(className, scriptName, requiredCount)                                      \
  class className : public tTJSDispatch {                                                               \
   public:                                                                                              \
    tjs_error invokeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*, tTJSVariant* result,    \
                           tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override {   \
      ::vornex::ArgumentReader args(scriptName, numparams, param, requiredCount);                       \
      if (tjs_error entry = args.checkEntry(membername)) return entry;                                  \
      return call(args, result, objthis);                                                               \
    }                                                                                                   \
                                                                                                        \
   private:                                                                                             \
    static tjs_error call(::vornex::ArgumentReader& args, tTJSVariant* result, iTJSDispatch2* objthis); \
  }
