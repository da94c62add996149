// Hint cells of member lookups: a hint only ever speeds a lookup up, whatever table or name it
// was last used with and however the table changed since.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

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

// The name index under churn: many names, removals that shift probe runs, growth, clearing.
// Every lookup form must agree with a plain map, and the order stays the insertion order.
TEST(MemberTableIndexTest, AgreesWithAMapThroughInsertionsRemovalsAndGrowth) {
  MemberTable table;
  std::map<std::u16string, int> expected;  // name -> insertion number
  std::vector<std::u16string> order;
  std::mt19937 random(12);
  int inserted = 0;
  for (int step = 0; step < 20000; ++step) {
    // Names share prefixes and lengths, as dictionary keys do; now and then the empty name, which
    // has no text block.
    const std::u16string name = random() % 40 == 0
                                    ? std::u16string()
                                    : u"key" + std::u16string(1, static_cast<char16_t>(u'0' + random() % 10)) +
                                          std::u16string(random() % 3, static_cast<char16_t>(u'a' + random() % 26));
    switch (random() % 5) {
      case 0:
      case 1:
      case 2:
        if (expected.emplace(name, inserted).second) {
          order.push_back(name);
          ++inserted;
        }
        table.ensure(name);
        break;
      case 3:
        EXPECT_EQ(table.remove(name), expected.erase(name) == 1);
        std::erase(order, name);
        break;
      case 4:
        if (step % 4000 == 4) {
          table.clear();
          expected.clear();
          order.clear();
        }
        break;
    }
    const bool present = expected.count(name) == 1;
    EXPECT_EQ(table.find(std::u16string_view(name)) != nullptr, present) << step;
    tjs_uint32 hint = 0;
    EXPECT_EQ(nameOf(table.find(name.c_str(), &hint)), present ? name : u"-") << step;
  }
  ASSERT_EQ(table.size(), expected.size());
  for (const auto& [name, number] : expected) EXPECT_EQ(nameOf(table.find(std::u16string_view(name))), name);
  std::vector<std::u16string> walked;
  table.forEach([&](const MemberTable::Entry& entry) { walked.emplace_back(entry.name.view()); });
  EXPECT_EQ(walked, order);
}

}  // namespace
}  // namespace host
