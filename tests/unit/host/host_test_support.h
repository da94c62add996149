// Helpers shared by the host runtime tests: calling members, and a fixture that demands every
// object, string and octet a test makes is gone again at its end.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "host/runtime/builtin_classes.h"
#include "host/runtime/live_counts.h"
#include "host/runtime/script_error.h"

namespace host::testing {

inline tTJSVariant callMember(iTJSDispatch2* object, const char16_t* name,
                              std::initializer_list<tTJSVariant> args = {}) {
  std::vector<tTJSVariant> values(args);
  std::vector<tTJSVariant*> params;
  for (tTJSVariant& value : values) params.push_back(&value);
  tTJSVariant result;
  checkResult(
      object->invokeMember(0, name, nullptr, &result, static_cast<tjs_int>(params.size()), params.data(), object),
      tTJSString(name));
  return result;
}

inline tTJSVariant readMember(iTJSDispatch2* object, const char16_t* name, tjs_uint32 flag = 0) {
  tTJSVariant result;
  checkResult(object->readMember(flag, name, nullptr, &result, object), tTJSString(name));
  return result;
}

inline void writeMember(iTJSDispatch2* object, const char16_t* name, const tTJSVariant& value) {
  checkResult(object->writeMember(TJS_MEMBERENSURE, name, nullptr, &value, object), tTJSString(name));
}

inline std::u16string text(const tTJSVariant& value) { return std::u16string(value.AsString().view()); }
// For failure messages: gtest prints UTF-8, not UTF-16.
inline std::string utf8(const tTJSVariant& value) { return value.AsString().toUtf8(); }

// Fails the test when it leaves host objects, strings or octets behind.
class LeakCheckedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class objects live for the whole process; make them before taking the baseline.
    for (ClassObject* cls :
         {arrayClass(), dictionaryClass(), regExpClass(), dateClass(), mathClass(), exceptionClass(), debugClass()})
      (void)cls;
    before_ = liveCounts();
  }
  void TearDown() override {
    LiveCounts after = liveCounts();
    EXPECT_EQ(after.objects, before_.objects) << "objects leaked";
    EXPECT_EQ(after.strings, before_.strings) << "strings leaked";
    EXPECT_EQ(after.octets, before_.octets) << "octets leaked";
  }

 private:
  LiveCounts before_;
};

}  // namespace host::testing
