// enumMembers: hands the host's member enumeration of an object to a script callback.
#include "introspection/enum_members.h"

#include "plugin/argument_reader.h"
#include "plugin/call_target.h"
#include "plugin/host_imports.h"

using namespace vornex;

tjs_error tTVPPluginMember_enumMembers::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  const tTJSVariantClosure target = args.requireObject().AsObjectClosureNoAddRef();
  tTJSVariantClosure callback = args.requireObject().AsObjectClosureNoAddRef();
  if (!target.Object) imports::throwNullAccess();
  const tjs_error hr = target.Object->listMembers(TJS_IGNOREPROP, &callback, closureThis(target));
  if (result) result->Clear();
  return hr;
}
