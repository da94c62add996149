// A refused unlink changes nothing, not even the count of live host values: the strings the
// plug-in prepares at link stay until an unlink succeeds. A script cannot see the counts, so the
// plug-in is driven in-process here.
#include <gtest/gtest.h>

#include "host/runtime/engine.h"
#include "host/runtime/live_counts.h"
#include "host/runtime/plugin_loader.h"
#include "host/script/interpreter.h"

namespace {

TEST(RefusedUnlink, LeavesTheLiveValueCountsAsTheyWere) {
  host::Engine& engine = host::Engine::instance();
  {
    host::script::Interpreter interpreter;
    engine.setLogSink([](const tTJSString&) {});
    host::PluginManager::instance().link(VORNEX_PLUGIN_PATH);

    const host::LiveCounts before = host::liveCounts();
    tTJSVariant unlinked;
    interpreter.runText("(function() { var held = getVariantType; return Plugins.unlink(\"vornex\"); })();",
                        "refused.tjs", &unlinked);
    EXPECT_EQ(unlinked.Type(), tvtInteger);
    EXPECT_EQ(static_cast<tTVInteger>(unlinked), 0);
    const host::LiveCounts after = host::liveCounts();
    EXPECT_EQ(after.objects, before.objects);
    EXPECT_EQ(after.strings, before.strings);
    EXPECT_EQ(after.octets, before.octets);

    EXPECT_TRUE(host::PluginManager::instance().unlinkAll());
    engine.shutdown();
  }
}

}  // namespace
