// getClassInstanceInfo: a new array of the names the object's ClassInstanceInfo reports.
#include "introspection/get_class_instance_info.h"

#include "plugin/argument_reader.h"
#include "plugin/value_helpers.h"

using namespace vornex;

tjs_error tTVPPluginMember_getClassInstanceInfo::invokeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*,
                                                              tTJSVariant* result, tjs_int numparams,
                                                              tTJSVariant** param, iTJSDispatch2*) {
  ArgumentReader args(u"getClassInstanceInfo", numparams, param, 1);
  if (tjs_error entry = args.checkEntry(membername)) return entry;
  const tTJSVariant& object = args.requireObject();
  tTJSVariant names;
  newArray(names);
  collectClassInstanceInfo(&object, &names, args.functionName());
  if (result) *result = names;
  return TJS_S_OK;
}
