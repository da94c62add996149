// Debug.hexDump: the host's listing of an octet, or of a string turned into bytes by mode.
#include "introspection/hex_dump.h"

#include "plugin/argument_reader.h"
#include "plugin/host_imports.h"
#include "plugin/messages.h"
#include "plugin/string_to_octet.h"

using namespace vornex;

tjs_error tTVPPluginMember_Debug_hexDump::invokeMember(tjs_uint32, const tjs_char* membername, tjs_uint32*,
                                                       tTJSVariant* result, tjs_int numparams, tTJSVariant** param,
                                                       iTJSDispatch2*) {
  ArgumentReader args(u"Debug.hexDump", numparams, param, 1);
  if (tjs_error entry = args.checkEntry(membername)) return entry;
  ttstr listing;
  if (args.hasType(0, ArgumentType::String)) {
    const ttstr text(args.requireString());
    const tjs_int mode = args.optionalInt32(kOctetModeLocale);
    const OwnedOctet octet = stringToOctet(text, mode, args.functionName());
    host::octetToListString(&listing, octet.get());
  } else if (args.hasType(0, ArgumentType::Octet)) {
    host::octetToListString(&listing, args.requireOctet().AsOctetNoAddRef());
  } else {
    args.raiseForArgument(message::kStringOrOctetExpected, 0);
  }
  if (result) *result = listing;
  return TJS_S_OK;
}
