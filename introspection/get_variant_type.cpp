// getVariantType: "void" for a missing or void argument, else the kind's name.
#include "introspection/get_variant_type.h"

#include "plugin/argument_reader.h"
#include "plugin/value_helpers.h"

using namespace vornex;

tjs_error tTVPPluginMember_getVariantType::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  const VariantKind kind = args.isValid(0) ? classifyVariant(args.at(0)) : VariantKind::Void;
  if (result) assignVariantKindName(*result, kind);
  return TJS_S_OK;
}
