// The plug-in's three exports: V2Link, V2Unlink, GetOptionDesc.
#include "abi/exporter.h"
#include "plugin/constants.h"
#include "plugin/dispatch_base.h"
#include "plugin/held_reference.h"
#include "plugin/hook_script.h"
#include "plugin/host_imports.h"
#include "plugin/log.h"
#include "plugin/registration.h"
#include "plugin/trace_lines.h"
#include "plugin/value_helpers.h"

namespace {

using namespace vornex;

// Snapshot of pluginReferenceCount taken at the end of V2Link. V2Unlink compares the live count
// against it.
tjs_int referenceCountAtLink = 0;

void logEvent(const tjs_char* function, const tjs_char* event) {
  verboseLog(ttstr(u"on ") + function + u" " + event + u" ...");
}

// The global object with the one reference TVPGetScriptDispatch gives its caller.
HeldReference<iTJSDispatch2> globalObject() {
  // adopt rather than share, since the import already hands the caller one reference; the
  // HeldReference drops it when reset or destroyed.
  return HeldReference<iTJSDispatch2>::adopt(imports::getScriptDispatch());
}

// The expression's value is not wanted, so a null result pointer is passed.
void runScriptText(const ttstr& text) { imports::executeExpression(&text, nullptr); }

}  // namespace

VORNEX_ENTRY_POINT tHRESULT V2Link(iTVPFunctionExporter* exporter) {
  imports::setExporter(exporter);
  prepareTraceLines();
  prepareVariantKindNames();
  tTJSVariant optionValue;
  ttstr hookScriptName(u"vornex_on_link.tjs");
  if (imports::getCommandLine(u"-vornex-verbose", &optionValue)) {
    // Verbose is switched on only when the option's value compares equal to "yes", and any other
    // given value switches it off. Without the option setVerbose is not called at all.
    setVerbose(optionValue.NormalCompare(tTJSVariant(u"yes")));
  }
  if (imports::getCommandLine(u"-vornex-on-link", &optionValue)) hookScriptName = ttstr(optionValue);

  auto global = globalObject();
  logEvent(u"V2Link", u"Enter");
  // With no global object nothing is registered and no constants are defined, yet V2Link still
  // reports success.
  if (global.get()) {
    registerMembers(global.get(), optionValue);
    runScriptText(constantsDefinitionText());
  }
  global.reset();
  optionValue.Clear();
  // Taken after the plug-in dropped its own references: any excess later is a script's.
  referenceCountAtLink = pluginReferenceCount();
  logEvent(u"V2Link", u"Exit");
  // The hook runs after the snapshot, so references its script keeps count as script references
  // and make V2Unlink refuse.
  runHookScript(hookScriptName);
  return kHResultOk;
}

VORNEX_ENTRY_POINT tHRESULT V2Unlink() {
  logEvent(u"V2Unlink", u"Enter");
  // Refusing here returns before anything is removed, so members and constants stay defined.
  if (pluginReferenceCount() > referenceCountAtLink) {
    logEvent(u"V2Unlink", u"There are some references to me.");
    return kHResultFail;
  }
  const auto global = globalObject();
  if (global.get()) {
    // Constants go first, then members, then the shared tables, undoing V2Link's steps in reverse.
    runScriptText(constantsDeletionText());
    removeMembers(global.get());
  }
  releaseVariantKindNames();
  releaseTraceLines();
  logEvent(u"V2Unlink", u"Exit");
  return kHResultOk;
}

VORNEX_ENTRY_POINT const tjs_char* GetOptionDesc() {
  // The second option's starred default is the same hook name V2Link uses when the option is
  // absent.
  static const tjs_char kDescription[] =
      u"プラグインモード:vornex Verbose Mode;vornex.dllのログ出力設定です。|vornex-verbose|select,*no;"
      u"Link/Unlink時にログを出力しません。,yes;Link/Unlink時にログを出力します。\n"
      u"プラグインモード:vornex On Link Hook Script;vornex.dllリンク時に実行するスクリプトファイル名を設定します。"
      u"|vornex-on-link|string(64),*vornex_on_link.tjs\n";
  return kDescription;
}
