/*
 * Runs a headless engine a frame at a time and reads pool totals between steps to pin down how
 * preload entries are worked off: in list order, at their own pace, after one waiting frame. Pools
 * come from templates registered on the spot, and a controller gets its list before the next step.
 * The second test covers an empty list and a null pool.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/crowd/PoolController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/gameplay/Pool.h"
#include "platform/gameplay/PoolManager.h"

namespace {

class PoolControllerTest : public ::testing::Test {
protected:
    EngineHarness h;

    static Pool* PoolOf(const char* name) {
        const std::string path = std::string("Tests/Preload/") + name;
        // The lambda keeps the bare pointer, so the name must outlive the template; the tests pass
        // string literals.
        Resources::RegisterTemplate(path, [name] { return GameObject::Create(name); });
        return PoolManager::GetPool(Resources::Load(path));
    }
    static PoolController* MakeController(std::vector<PoolController::SinglePoolObject> entries) {
        auto* controller = GameObject::Create("PoolController")->AddComponent<PoolController>();
        controller->_preloadPools = std::move(entries);
        return controller;
    }
};

TEST_F(PoolControllerTest, EntriesFillInTurnAtTheirPaceFromTheSecondFrame) {
    Pool* a = PoolOf("A");
    Pool* b = PoolOf("B");
    Pool* c = PoolOf("C");
    PoolController* controller = MakeController({{a, 500, 100}, {b, 3, 0}, {c, 2, 1}});
    struct Counts {
        int a, b, c;
    };
    std::vector<Counts> frames;
    for (int frame = 0; frame < 13; ++frame) {
        h.Step();
        frames.push_back({a->totalCount(), b->totalCount(), c->totalCount()});
    }
    const std::vector<Counts> expected = {{0, 0, 0},  // starts, waits
                                          {100, 0, 0}, {200, 0, 0}, {300, 0, 0},
                                          {400, 0, 0}, {500, 0, 0},               // 100 a frame
                                          {500, 1, 0}, {500, 2, 0}, {500, 3, 0},  // 0: one a frame
                                          {500, 3, 1}, {500, 3, 2},               // 1: one a frame
                                          {500, 3, 2}, {500, 3, 2}};
    // Checked first, since the loop indexes both lists by the same i.
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].a, expected[i].a) << "frame " << i;
        EXPECT_EQ(frames[i].b, expected[i].b) << "frame " << i;
        EXPECT_EQ(frames[i].c, expected[i].c) << "frame " << i;
    }
    EXPECT_EQ(a->despawnedCount(), 500) << "made put away";
    EXPECT_FALSE(controller->IsPreloading());
}

TEST_F(PoolControllerTest, AnEmptyListEndsAfterItsFirstFrameAndAMissingPoolIsSkipped) {
    PoolController* empty = MakeController({});
    // Still preloading after one step even with nothing to make; the end is reached on the second.
    h.Step();
    EXPECT_TRUE(empty->IsPreloading());
    h.Step();
    EXPECT_FALSE(empty->IsPreloading());

    Pool* a = PoolOf("A");
    MakeController({{nullptr, 5, 5}, {a, 2, 2}});
    // The first step only waits, so the second must both pass the null entry and make A's two
    // objects: skipping costs no frame.
    h.Step(2);
    EXPECT_TRUE(h.Logged("PoolController: preload entry 0 has no pool; skipped"));
    EXPECT_EQ(a->totalCount(), 2);
}

}  // namespace
