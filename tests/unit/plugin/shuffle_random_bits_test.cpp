// Array.shuffle asks the host for fresh random bits on every call, even when there is nothing to
// shuffle; a script cannot see the fetch, so the plug-in is driven in-process here.
#include <gtest/gtest.h>

#include "host/runtime/engine.h"
#include "host/runtime/live_counts.h"
#include "host/runtime/plugin_loader.h"
#include "host/script/interpreter.h"

namespace {

TEST(ShuffleRandomBits, EveryCallFetchesOnceEvenForAnEmptyArray) {
  host::Engine& engine = host::Engine::instance();
  {
    host::script::Interpreter interpreter;
    engine.setLogSink([](const tTJSString&) {});  // the plug-in's trace lines are not the point here
    host::PluginManager::instance().link(VORNEX_PLUGIN_PATH);

    const std::uint64_t before = engine.randomBitsRequests();
    interpreter.runText("[].shuffle();", "empty.tjs");
    EXPECT_EQ(engine.randomBitsRequests(), before + 1);
    interpreter.runText("var deck = [1, 2, 3]; deck.shuffle(); deck = void;", "three.tjs");
    EXPECT_EQ(engine.randomBitsRequests(), before + 2);

    EXPECT_TRUE(host::PluginManager::instance().unlinkAll());
    engine.shutdown();
  }
  const host::LiveCounts live = host::liveCounts();
  EXPECT_EQ(live.objects, 0);
  EXPECT_EQ(live.octets, 0);
}

}  // namespace
