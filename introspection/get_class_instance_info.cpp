// getClassInstanceInfo: a new array of the names the object's ClassInstanceInfo reports.
#include "introspection/get_class_instance_info.h"

#include "plugin/argument_reader.h"
#include "plugin/value_helpers.h"

using namespace vornex;

tjs_error tTVPPluginMember_getClassInstanceInfo::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  const tTJSVariant& object = args.requireObject();
  tTJSVariant names;
  newArray(names);
  collectClassInstanceInfo(&object, &names, args.functionName());
  if (result) *result = names;
  return TJS_S_OK;
}
