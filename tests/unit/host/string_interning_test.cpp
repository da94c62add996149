// Interned names: one block per text while any handle holds it, found again through growth and
// removals of the table; a block's kept hash is the member-name hash of its current text.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "host/runtime/tjs_string.h"

namespace {

TEST(StringInterningTest, OneBlockPerLiveTextThroughGrowthAndRemovals) {
  std::map<std::u16string, tTJSString> held;
  std::mt19937 random(7);
  for (int step = 0; step < 20000; ++step) {
    // Many texts sharing prefixes: the table grows past its first size and its probe runs
    // shift as names leave it.
    const std::u16string text = u"n" + std::u16string(1 + random() % 3, static_cast<char16_t>(u'a' + random() % 20)) +
                                std::u16string(1, static_cast<char16_t>(u'0' + random() % 10));
    const tTJSString made = tTJSString::interned(text);
    ASSERT_EQ(made.view(), text);
    if (auto found = held.find(text); found != held.end()) {
      EXPECT_EQ(made.c_str(), found->second.c_str()) << step;
      if (random() % 2) held.erase(found);  // the last handle may go with `made`
    } else {
      held.emplace(text, made);
    }
  }
  for (const auto& [text, handle] : held) EXPECT_EQ(tTJSString::interned(text).c_str(), handle.c_str());
}

TEST(StringInterningTest, KeptHashFollowsTheText) {
  const tTJSString plain(u"entries");
  EXPECT_EQ(plain.AsVariantStringNoAddRef()->hashed().hash, host::hashedName(std::u16string_view(u"entries")).hash);

  // A buffer filled after its hash was asked for is hashed again once its length is fixed.
  tTJSString filled;
  tjs_char* buffer = filled.AllocBuffer(8);
  buffer[0] = u'x';
  ASSERT_EQ(filled.AsVariantStringNoAddRef()->hashed().text.size(), 8u);
  buffer[1] = u'y';
  filled.FixLen();
  EXPECT_EQ(filled.AsVariantStringNoAddRef()->hashed().hash, host::hashedName(std::u16string_view(u"xy")).hash);
}

}  // namespace
