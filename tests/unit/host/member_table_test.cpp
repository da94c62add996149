// Hint cells of member lookups: a hint only ever speeds a lookup up, whatever table or name it
// was last used with and however the table changed since.
#include <gtest/gtest.h>

#include <string>

#include "host/runtime/member_table.h"

namespace host {
namespace {

std::u16string key(int i) { return u"k" + std::u16string(1, static_cast<char16_t>(u'A' + i)); }

std::u16string nameOf(const MemberTable::Entry* entry) { return entry ? std::u16string(entry->name.view()) : u"-"; }

TEST(MemberTableHintTest, OneCellSharedByNamesTablesAndChangesFindsWhatAHashedLookupFinds) {
  MemberTable first, second;
  for (const char16_t* name : {u"a", u"b", u"c"}) first.ensure(name);
  for (const char16_t* name : {u"c", u"x"}) second.ensure(name);
  tjs_uint32 hint = 0;
  struct Step {
    MemberTable* table;
    const char16_t* name;
    const char16_t* found;
  };
  const Step steps[] = {
      {&first, u"b", u"b"},  {&first, u"b", u"b"},  {&first, u"c", u"c"},
      {&second, u"c", u"c"},  // first's slot 2 is second's slot 0: the name check must reject it
      {&second, u"b", u"-"}, {&first, u"zz", u"-"}, {&second, u"x", u"x"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(nameOf(step.table->find(step.name, &hint)), std::u16string(step.found));
  }

  // Removals leave holes, then renumber; a stale hint misses once and is mended.
  hint = 0;
  MemberTable churn;
  for (int i = 0; i < 40; ++i) churn.ensure(key(i));
  ASSERT_NE(churn.find(key(39), &hint), nullptr);
  for (int i = 0; i < 39; ++i) churn.remove(key(i));
  EXPECT_EQ(nameOf(churn.find(key(39), &hint)), key(39));
  churn.remove(key(39));
  EXPECT_EQ(churn.find(key(39), &hint), nullptr);
  churn.ensure(u"new", &hint);
  EXPECT_EQ(nameOf(churn.find(u"new", &hint)), u"new");
  churn.clear();
  EXPECT_EQ(churn.find(u"new", &hint), nullptr);
}

}  // namespace
}  // namespace host
