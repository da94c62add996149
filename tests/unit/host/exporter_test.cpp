// The exporter: every signature the plug-in imports is answered, unknown ones are not, and
// calls through the table follow the calling rule (object first, by-value results into
// storage passed after it).
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "abi/exporter.h"
#include "host/runtime/engine.h"
#include "host/exports.h"
#include "host_test_support.h"

namespace host {
namespace {

// Reads plugin/host_imports.h under VORNEX_SOURCE_DIR and collects the quoted first argument of
// each VORNEX_HOST_FUNCTION use, so the list of expected signatures follows the header as it
// changes. If the file cannot be opened, EXPECT_TRUE records a failure and the read gives empty
// text, which yields an empty list.
std::vector<std::string> importedSignatures() {
  std::filesystem::path header = std::filesystem::path(VORNEX_SOURCE_DIR) / "plugin/host_imports.h";
  std::ifstream file(header);
  EXPECT_TRUE(file) << header;
  std::stringstream content;
  content << file.rdbuf();
  std::string text = content.str();
  std::vector<std::string> signatures;
  // Allows whitespace after the parenthesis and captures everything up to the next double quote;
  // capture group 1 is what gets collected.
  std::regex literal("VORNEX_HOST_FUNCTION\\(\\s*\"([^\"]*)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) signatures.push_back((*it)[1]);
  return signatures;
}

template <typename Fn>
Fn exported(const char* signature) {
  // The cast checks nothing, so Fn must spell the table's calling rule exactly: object pointer
  // first, then storage for a by-value result, then the arguments.
  return reinterpret_cast<Fn>(findExportedFunction(signature));
}

// Every test here runs under the leak check, so each by-value result built into raw storage must
// be destroyed by hand before the test ends.
class ExporterTest : public testing::LeakCheckedTest {};

TEST_F(ExporterTest, AnswersEverySignatureThePluginImports) {
  std::vector<std::string> signatures = importedSignatures();
  // Two signatures are added to the header's list and queried the same way as the rest.
  signatures.push_back("void ::TVPThrowPluginUnboundFunctionError(const char *)");
  signatures.push_back("tTJSVariantClosure & tTJSVariant::AsObjectClosure()");
  // A floor of more than 60 catches a wrong path or a regex that matches little or nothing, which
  // would otherwise let the loop below pass without checking anything.
  EXPECT_GT(signatures.size(), 60u);
  for (const std::string& signature : signatures) {
    const char* name = signature.c_str();
    void* function = nullptr;
    // One name per query, so a failure reports exactly the signature that was not answered.
    EXPECT_TRUE(functionExporter().QueryFunctionsByNarrowString(&name, &function, 1)) << signature;
    EXPECT_NE(function, nullptr) << signature;
  }
}

TEST_F(ExporterTest, UnknownSignaturesAreNotFound) {
  const char* names[] = {"void ::TVPAddLog(const ttstr &)", "void ::NoSuchFunction()"};
  void* functions[2] = {};
  // A batch query reports false when any name is missing, but it still fills the slots it can: the
  // known first name gets an address and the unknown second one stays null.
  EXPECT_FALSE(functionExporter().QueryFunctionsByNarrowString(names, functions, 2));
  EXPECT_NE(functions[0], nullptr);
  EXPECT_EQ(functions[1], nullptr);
  const tjs_char* wide[] = {u"void ::TVPAddLog(const ttstr &)"};
  // The wide-string query resolves the same signature to the same address as findExportedFunction.
  EXPECT_TRUE(functionExporter().QueryFunctions(wide, functions, 1));
  EXPECT_EQ(functions[0], findExportedFunction("void ::TVPAddLog(const ttstr &)"));
}

TEST_F(ExporterTest, ByValueResultsAreConstructedIntoTheGivenStorage) {
  // A const member returning a tTJSVariant by value: the object (left) comes first, then the
  // result storage, then the operand.
  auto add = exported<void (*)(const tTJSVariant*, tTJSVariant*, const tTJSVariant*)>(
      "tTJSVariant tTJSVariant::operator +(const tTJSVariant &) const");
  tTJSVariant left(u"a"), right(tTVInteger{1});
  // Raw aligned bytes rather than a variant, because the exported function constructs the result
  // in place; a live variant here would be built over without its destructor running.
  alignas(tTJSVariant) unsigned char storage[sizeof(tTJSVariant)];
  add(&left, reinterpret_cast<tTJSVariant*>(storage), &right);
  tTJSVariant* sum = reinterpret_cast<tTJSVariant*>(storage);
  // String "a" plus integer 1 concatenates to "a1".
  EXPECT_EQ(testing::text(*sum), u"a1");
  // Nothing else runs the destructor of an object placed in raw storage; without this call the
  // leak check would report the result's string.
  sum->~tTJSVariant();

  // A free function has no object, so the result storage comes first, followed by the arguments in
  // order.
  auto format = exported<void (*)(tTJSString*, const tjs_char*, const tTJSString*, const tTJSString*)>(
      "ttstr ::TVPFormatMessage(const tjs_char *,const ttstr &,const ttstr &)");
  alignas(tTJSString) unsigned char text[sizeof(tTJSString)];
  tTJSString one(u"one"), two(u"two");
  // %2 becomes "two" and %1 becomes "one"; the final percent sign has no digit after it and stays
  // as written.
  format(reinterpret_cast<tTJSString*>(text), u"%2 then %1, 100%", &one, &two);
  EXPECT_EQ(reinterpret_cast<tTJSString*>(text)->view(), u"two then one, 100%");
  reinterpret_cast<tTJSString*>(text)->~tTJSString();
}

TEST_F(ExporterTest, ServicesAnswerFromTheEngine) {
  Engine& engine = Engine::instance();
  // Options live on the engine singleton and outlast this test, which is why clearOptions runs at
  // the end.
  engine.parseOption("-vornex-verbose=yes");
  auto commandLine =
      exported<bool (*)(const tjs_char*, tTJSVariant*)>("bool ::TVPGetCommandLine(const tjs_char *,tTJSVariant *)");
  tTJSVariant value;
  EXPECT_TRUE(commandLine(u"-vornex-verbose", &value));
  EXPECT_EQ(testing::text(value), u"yes");
  // An option that was never set answers false.
  EXPECT_FALSE(commandLine(u"-absent", &value));
  engine.clearOptions();

  auto intToText = exported<tjs_char* (*)(tjs_int, tjs_char*)>("tjs_char * ::TJS_int_to_str(tjs_int,tjs_char *)");
  // Twelve characters hold the longest 32-bit value: a sign, ten digits and the terminator.
  tjs_char digits[12];
  // Written as -2147483647 - 1 because 2147483648 is not an int literal; this is the minimum
  // value, whose magnitude has no positive int form.
  EXPECT_EQ(std::u16string_view(intToText(-2147483647 - 1, digits)), u"-2147483648");
  auto stricmp = exported<tjs_int (*)(const tjs_char*, const tjs_char*)>(
      "tjs_int ::TJS_stricmp(const tjs_char *,const tjs_char *)");
  EXPECT_EQ(stricmp(u"Array", u"aRRAY"), 0);
  EXPECT_LT(stricmp(u"abc", u"abd"), 0);
  // Equal over the common prefix, so the longer string compares greater.
  EXPECT_GT(stricmp(u"abcd", u"ABC"), 0);

  std::array<std::uint8_t, 16> fixed{};
  // Fills the pattern 0, 3, 6, ..., 45; once set as the fixed bits, TVPGetRandomBits128 must
  // return exactly these 16 bytes.
  for (std::size_t i = 0; i < fixed.size(); ++i) fixed[i] = static_cast<std::uint8_t>(i * 3);
  engine.setFixedRandomBits(fixed);
  auto randomBits = exported<void (*)(void*)>("void ::TVPGetRandomBits128(void *)");
  std::array<std::uint8_t, 16> drawn{};
  randomBits(drawn.data());
  EXPECT_EQ(drawn, fixed);
  engine.clearFixedRandomBits();

  engine.setAppPath(tTJSString(u"/games/demo"));
  auto appPath = exported<void (*)(tTJSString*)>("ttstr ::TVPGetAppPath()");
  alignas(tTJSString) unsigned char path[sizeof(tTJSString)];
  appPath(reinterpret_cast<tTJSString*>(path));
  // The path is set without a trailing slash and comes back with one: "/games/demo" becomes
  // "/games/demo/".
  EXPECT_EQ(reinterpret_cast<tTJSString*>(path)->view(), u"/games/demo/");
  reinterpret_cast<tTJSString*>(path)->~tTJSString();
  // Resets the singleton's path so that later tests do not see this one.
  engine.setAppPath(tTJSString());

  std::vector<std::u16string> lines;
  engine.setLogSink([&](const tTJSString& line) { lines.emplace_back(line.view()); });
  auto addLog = exported<void (*)(const tTJSString*)>("void ::TVPAddLog(const ttstr &)");
  tTJSString line(u"logged");
  addLog(&line);
  engine.setLogSink(nullptr);
  EXPECT_EQ(lines, std::vector<std::u16string>{u"logged"});
}

TEST_F(ExporterTest, HostErrorsAreExceptionsCarryingTheirText) {
  auto unbound = exported<void (*)(const char*)>("void ::TVPThrowPluginUnboundFunctionError(const char *)");
  // The error must arrive as a ScriptError whose message quotes the unbound signature.
  try {
    unbound("void ::Missing()");
    // Reached only when the call returns instead of throwing.
    FAIL() << "no error";
  } catch (const ScriptError& error) {
    EXPECT_EQ(error.message().view(), u"the host does not export \"void ::Missing()\"");
  }
  auto throwMessage = exported<void (*)(const tjs_char*)>("void ::TVPThrowExceptionMessage(const tjs_char *)");
  EXPECT_THROW(throwMessage(u"boom"), ScriptError);
  auto asObject =
      exported<iTJSDispatch2* (*)(const tTJSVariant*)>("iTJSDispatch2 * tTJSVariant::AsObjectNoAddRef() const");
  tTJSVariant number(tTVInteger{1});
  // Asking an integer variant for an object throws rather than returning a pointer.
  EXPECT_THROW(asObject(&number), ScriptError);
}

TEST_F(ExporterTest, ArrayHelpersCreateAndCount) {
  auto createArray =
      exported<iTJSDispatch2* (*)(iTJSDispatch2**)>("iTJSDispatch2 * ::TJSCreateArrayObject(iTJSDispatch2 * *)");
  auto count = exported<tjs_int (*)(iTJSDispatch2*)>("tjs_int ::TJSGetArrayElementCount(iTJSDispatch2 *)");
  iTJSDispatch2* cls = nullptr;
  // Creating the array also writes the Array class into cls with a reference the caller owns,
  // which is released below together with the array.
  iTJSDispatch2* array = createArray(&cls);
  EXPECT_EQ(cls, arrayClass());
  cls->Release();
  testing::callMember(array, u"push", {tTVInteger{1}, tTVInteger{2}});
  EXPECT_EQ(count(array), 2);
  array->Release();
  // A null array throws rather than giving a count.
  EXPECT_THROW(count(nullptr), ScriptError);
}

}  // namespace
}  // namespace host
