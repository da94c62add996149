// getVariantType: "void" for a missing or void argument, else the kind's name.
#include "introspection/get_variant_type.h"

#include "plugin/argument_reader.h"
#include "plugin/value_helpers.h"

using namespace vornex;

tjs_error tTVPPluginMember_getVariantType::invokeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*,
                                                        tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                                                        iTJSDispatch2*) {
  ArgumentReader args(u"getVariantType", numparams, param, 0);
  if (tjs_error entry = args.checkEntry(membername)) return entry;
  const VariantKind kind = args.IsValid(0) ? classifyVariant(args.at(0)) : VariantKind::Void;
  if (result) *result = variantKindName(kind);
  return TJS_S_OK;
}
