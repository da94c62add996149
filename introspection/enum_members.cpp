// enumMembers: hands the host's member enumeration of an object to a script callback.
#include "introspection/enum_members.h"

#include "plugin/argument_reader.h"
#include "plugin/host_imports.h"

using namespace vornex;

tjs_error tTVPPluginMember_enumMembers::invokeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*,
                                                     tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                                                     iTJSDispatch2*) {
  ArgumentReader args(u"enumMembers", numparams, param, 2);
  if (tjs_error entry = args.checkEntry(membername)) return entry;
  const tTJSVariantClosure target = args.requireObject().AsObjectClosureNoAddRef();
  tTJSVariantClosure callback = args.requireObject().AsObjectClosureNoAddRef();
  if (!target.Object) host::throwNullAccess();
  const tjs_error hr =
      target.Object->listMembers(TJS_IGNOREPROP, &callback, target.ObjThis ? target.ObjThis : target.Object);
  if (result) result->Clear();
  return hr;
}
