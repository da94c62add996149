// The Exception class (a `message` member) and the Debug class (messages to the log).
#include "host/runtime/builtin_factories.h"
#include "host/runtime/engine.h"
#include "host/runtime/native_arguments.h"

namespace host {

ClassObject* makeExceptionClass() {
  ClassObject* cls = ClassObject::create(tTJSString(u"Exception"));
  cls->addMethod(tTJSString(u"Exception"),
                 [](tTJSVariant*, tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) -> tjs_error {
                   if (!objthis) return TJS_E_NATIVECLASSCRASH;
                   // Writes the first argument, as a string, into the instance's "message",
                   // creating the member if it is absent.
                   tTJSVariant message(NativeArguments(numparams, param)[0].AsString());
                   return objthis->writeMember(TJS_MEMBERENSURE, u"message", nullptr, &message, objthis);
                 });
  return cls;
}

ClassObject* makeDebugClass() {
  ClassObject* cls = ClassObject::create(tTJSString(u"Debug"));
  cls->addMethod(
      tTJSString(u"message"),
      [](tTJSVariant*, tjs_int numparams, tTJSVariant** param, iTJSDispatch2*) -> tjs_error {
        NativeArguments args(numparams, param);
        tTJSString line;
        // Joins all arguments with single spaces: message("a", 1) logs "a 1"; no arguments logs an
        // empty line.
        for (tjs_int i = 0; i < args.count(); ++i) {
          if (i > 0) line += tTJSString(u" ");
          line += args[i].AsString();
        }
        Engine::instance().log(line);
        return TJS_S_OK;
      },
      TJS_STATICMEMBER);
  return cls;
}

}  // namespace host
