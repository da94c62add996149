// joinOctet and cutOctet. Octets are immutable: both copy bytes into a new one, and nothing is
// allocated before every check has passed.
#include "collections/octet_functions.h"

#include "collections/octet_range.h"
#include "plugin/argument_reader.h"
#include "plugin/held_reference.h"
#include "plugin/host_imports.h"
#include "plugin/messages.h"

using namespace vornex;
using namespace vornex::collections;

namespace {

// A null octet (one without storage) reads as empty.
struct OctetBytes {
  const tjs_uint8* data = nullptr;
  tjs_uint length = 0;
};

OctetBytes bytesOf(const tTJSVariant& value) {
  const tTJSVariantOctet* octet = value.AsOctetNoAddRef();
  if (!octet) return {};
  return {imports::octetData(octet), imports::octetLength(octet)};
}

// `octet` is new, with one reference that is ours: the result takes a reference of its own, and
// ours is dropped (not freed outright, which would leave the result dangling).
tjs_error storeOctet(tTJSVariant* result, tTJSVariantOctet* octet) {
  const auto ours = HeldReference<tTJSVariantOctet>::adopt(octet);
  if (result) *result = octet;
  return TJS_S_OK;
}

}  // namespace

tjs_error tTVPPluginMember_joinOctet::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  const OctetBytes first = bytesOf(args.requireOctet());
  const OctetBytes second = bytesOf(args.requireOctet());
  if (first.length == 0) return storeOctet(result, imports::octetAllocate(second.data, second.length));
  if (second.length == 0) return storeOctet(result, imports::octetAllocate(first.data, first.length));
  return storeOctet(result, imports::octetAllocateJoined(first.data, first.length, second.data, second.length));
}

tjs_error tTVPPluginMember_cutOctet::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  const OctetBytes source = bytesOf(args.requireOctet());
  const tjs_int start = args.requireInt32();
  const tjs_int length = args.requireInt32();
  switch (checkOctetCut(source.length, start, length)) {
    case OctetCutCheck::emptySource: args.raiseForArgument(message::kInvalidValue, 0);
    case OctetCutCheck::badStart: args.raiseForArgument(message::kInvalidValue, 1);
    case OctetCutCheck::badLength: args.raiseForArgument(message::kInvalidValue, 2);
    case OctetCutCheck::pastEnd: args.raise(u"オクテット列に対して範囲外の位置が指定されました。");
    case OctetCutCheck::ok: break;
  }
  return storeOctet(result, imports::octetAllocate(source.data + start, static_cast<tjs_uint>(length)));
}
