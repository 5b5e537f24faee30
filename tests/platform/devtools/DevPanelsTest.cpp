// The registry of developer panels: what a backend's overlay runs, and that the headless backend
// runs none of them.
#include "platform/devtools/DevPanels.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backends/headless/EngineHarness.h"

namespace {

TEST(DevPanelsTest, HeadlessFramesRunNoPanelAndNothingWantsInput) {
    EngineHarness h;
    int runs = 0;
    const int id = DevPanels::Add([&] { ++runs; });
    EXPECT_NE(id, 0);
    EXPECT_TRUE(DevPanels::anyShown());
    h.Step(10);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(DevPanels::WantsInput());
    DevPanels::Remove(id);
    EXPECT_FALSE(DevPanels::anyShown());
}

TEST(DevPanelsTest, ShownPanelsRunInTheOrderAddedWhileOthersChangeTheListFromInside) {
    EngineHarness h;
    std::string order;
    int later = 0;
    int second = 0;
    const int first = DevPanels::Add([&] {
        order += 'a';
        // Removing the next panel and adding one while the panels run: the removed one does not
        // run again, the added one first runs the next time.
        DevPanels::Remove(second);
        if (later == 0) later = DevPanels::Add([&] { order += 'd'; });
    });
    second = DevPanels::Add([&] { order += 'b'; });
    const int hidden = DevPanels::Add([&] { order += 'c'; }, false);
    DevPanels::RunShown();
    EXPECT_EQ(order, "a");

    order.clear();
    DevPanels::Toggle(hidden);
    EXPECT_TRUE(DevPanels::IsShown(hidden));
    DevPanels::RunShown();
    EXPECT_EQ(order, "acd");

    order.clear();
    DevPanels::SetShown(first, false);
    DevPanels::SetShown(hidden, false);
    DevPanels::RunShown();
    EXPECT_EQ(order, "d");
}

TEST(DevPanelsTest, APanelMayHideOrRemoveItselfWhileItDraws) {
    EngineHarness h;
    int runs = 0;
    int self = 0;
    self = DevPanels::Add([&] {
        ++runs;
        DevPanels::Remove(self);
    });
    int hides = 0;
    int hider = 0;
    hider = DevPanels::Add([&] {
        ++hides;
        DevPanels::SetShown(hider, false);
    });
    DevPanels::RunShown();
    DevPanels::RunShown();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(DevPanels::anyShown());
}

TEST(DevPanelsTest, IdsThatAreNotThereDoNothing) {
    EngineHarness h;
    EXPECT_EQ(DevPanels::Add({}), 0) << "an empty callback is no panel";
    const int id = DevPanels::Add([] {});
    for (const int stale : {0, id + 1, -1}) {
        DevPanels::Remove(stale);
        DevPanels::Toggle(stale);
        DevPanels::SetShown(stale, true);
        EXPECT_FALSE(DevPanels::IsShown(stale)) << stale;
    }
    EXPECT_TRUE(DevPanels::IsShown(id));

    // A new boot starts with no panels: the old id is gone with its boot.
    h.Restart();
    EXPECT_FALSE(DevPanels::IsShown(id));
    EXPECT_FALSE(DevPanels::anyShown());
    DevPanels::SetCapture(true, true);
    EXPECT_TRUE(DevPanels::WantsMouse());
    h.Restart();
    EXPECT_FALSE(DevPanels::WantsInput()) << "what the overlay captured ends with its boot";
}

TEST(DevPanelsTest, WithoutAnEngineNothingIsKept) {
    EXPECT_EQ(DevPanels::Add([] {}), 0);
    DevPanels::RunShown();
    DevPanels::SetCapture(true, true);
    EXPECT_FALSE(DevPanels::anyShown());
    EXPECT_FALSE(DevPanels::WantsInput());
}

}  // namespace
