// The constants table and the script texts that define and delete the constants.
#include "plugin/constants.h"

#include "plugin/string_to_octet.h"

namespace vornex {
namespace {

struct Constant {
  const tjs_char* name;
  tjs_int value;
};

constexpr Constant kConstants[] = {
    {u"tpdmLocale", kOctetModeLocale},
    {u"tpdmPlatform", kOctetModePlatform},
    {u"tpdmLittleEndian", kOctetModeLittleEndian},
    {u"tpdmBigEndian", kOctetModeBigEndian},
    {u"tpmfHiddenMember", static_cast<tjs_int>(TJS_HIDDENMEMBER)},
    {u"tpmfStaticMember", static_cast<tjs_int>(TJS_STATICMEMBER)},
};

// One line per constant: <before>name<after>, where <after> may show the value.
template <typename LineEnd>
ttstr linePerConstant(const tjs_char* before, LineEnd lineEnd) {
  ttstr text;
  for (const Constant& constant : kConstants) {
    text += before;
    text += constant.name;
    text += lineEnd(constant);
  }
  return text;
}

}  // namespace

ttstr constantsDefinitionText() {
  return linePerConstant(u"global.", [](const Constant& c) { return ttstr(u" = ") + ttstr(c.value) + u";\n"; });
}

ttstr constantsDeletionText() {
  return linePerConstant(u"delete global.", [](const Constant&) { return ttstr(u";\n"); });
}

}  // namespace vornex
