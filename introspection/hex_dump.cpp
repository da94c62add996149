// Debug.hexDump: the host's listing of an octet, or of a string turned into bytes by mode.
#include "introspection/hex_dump.h"

#include "plugin/argument_reader.h"
#include "plugin/host_imports.h"
#include "plugin/string_to_octet.h"

using namespace vornex;

tjs_error tTVPPluginMember_Debug_hexDump::call(ArgumentReader& args, tTJSVariant* result, iTJSDispatch2*) {
  const HeldOctet octet = readStringOrOctet(args);
  ttstr listing;
  imports::octetToListString(&listing, octet.get());
  if (result) *result = listing;
  return TJS_S_OK;
}
