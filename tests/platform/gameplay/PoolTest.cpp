/*
 * Exercises pooling through the headless harness: copies of a template are spawned, put back and
 * reused, and the tests check where they sit and what their components are told. A fixture
 * registers a two-level template whose components write to a shared journal, so the order of
 * callbacks can be compared as a list of strings. Time moves only when a test steps the harness,
 * which makes delayed despawns, spread-out preloads and scene unloads repeatable. Counts on the
 * pool, the state of the instances and the harness log show the outcome, including for calls that
 * should be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/gameplay/IPoolable.h"
#include "platform/gameplay/Pool.h"
#include "platform/gameplay/PoolManager.h"

namespace {

// Notes its activation and what the pool tells it in a shared journal.
class Poolable : public Component, public IPoolable {
public:
    explicit Poolable(std::vector<std::string>* journal = nullptr, std::string label = "")
        : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnSpawned() override { Note("OnSpawned"); }
    void OnDespawned() override { Note("OnDespawned"); }

private:
    // With no journal the component stays silent. Entries read like "tip.OnSpawned", the label
    // first, so parent and child can be told apart in one list.
    void Note(const char* what) {
        if (journal_ != nullptr) journal_->push_back(label_ + "." + what);
    }
    // Not owned. Copies made by a pool write to the same vector under the same label, which is how
    // the tests hear from them, so it has to outlive the copies too.
    std::vector<std::string>* journal_;
    std::string label_;
};

// Puts every pooled object back when its scene goes, as the crowd's effect controller does.
class ReturnsEverything : public Component {
public:
    // Runs in the middle of a scene unload, when some spawned objects are already destroyed and
    // others are still whole; the pool has to cope with both.
    void OnDestroy() override { PoolManager::DespawnAll(); }
};

int Count(const std::vector<std::string>& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class PoolTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // before the harness: it outlives the shutdown
    EngineHarness h;
    GameObject* bullet = nullptr;  // a template in the store: a root with a child

    void SetUp() override {
        // The callback builds the template on request and refers to the fixture's journal through
        // the captured this.
        Resources::RegisterTemplate("Tests/Bullet", [this] {
            GameObject* root = GameObject::Create("Bullet");
            root->AddComponent<Poolable>(&journal, "bullet");
            GameObject* tip = GameObject::Create("Tip");
            tip->transform()->SetParent(root->transform(), false);
            tip->AddComponent<Poolable>(&journal, "tip");
            root->transform()->SetLocalScale({2, 2, 2});
            return root;
        });
        // Loading must not wake the template: a later test expects an empty journal after this and
        // a preload.
        bullet = Resources::Load("Tests/Bullet");
    }
};

TEST_F(PoolTest, SpawnPlacesAndParentsAndDespawnedInstancesAreReused) {
    GameObject* crowd = GameObject::Create("Crowd");
    // An offset parent tells world from local placement: spawning at world (1, 2, 3) under z = 10
    // needs a local z of -7, so a pool that set the local position would fail below.
    crowd->transform()->SetPosition({0, 0, 10});
    const Quaternion turned = Math::Euler(0, 90, 0);
    GameObject* a = PoolManager::Spawn(bullet, {1, 2, 3}, turned, crowd->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), crowd->transform());
    ExpectNear(a->transform()->position(), {1, 2, 3});
    EXPECT_LT(Math::Angle(a->transform()->rotation(), turned), 0.01f);
    EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));

    Pool* pool = PoolManager::FindPool(bullet);
    ASSERT_NE(pool, nullptr);
    // The pool's own object lives in the scene that survives loads, so its idle children survive
    // them as well.
    EXPECT_EQ(pool->gameObject()->scene().name(), "DontDestroyOnLoad");
    EXPECT_TRUE(PoolManager::IsSpawned(a));
    EXPECT_EQ(pool->spawnedCount(), 1);

    a->transform()->SetLocalScale({0, 0, 0});  // left shrunk by an animation
    PoolManager::Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    EXPECT_FALSE(PoolManager::IsSpawned(a));
    EXPECT_EQ(pool->despawnedCount(), 1);

    // Without a parent it goes to the root of the scene being played.
    GameObject* b = PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity());
    // The only idle instance is handed out again, not a new copy.
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_TRUE(b->scene() == SceneManager::GetActiveScene());
    // Spawning restores the template's scale, so the zero left before the despawn does not leak
    // into this life.
    EXPECT_EQ(b->transform()->localScale(), Vector3(2, 2, 2));
    // The one instance is out again as b, so the pool is empty and has to make a second.
    GameObject* c = PoolManager::Spawn(bullet, crowd->transform());  // the template's own pose
    EXPECT_NE(c, a);
    ExpectNear(c->transform()->localPosition(), {0, 0, 0});
    EXPECT_EQ(pool->totalCount(), 2);
    EXPECT_EQ(PoolManager::poolCount(), 1);

    // Misuse leaves things as they are, with a line in the log.
    PoolManager::Despawn(crowd);
    EXPECT_TRUE(h.Logged("'Crowd' was not spawned by a pool; leaving it alone"));
    EXPECT_TRUE(crowd->activeSelf());
    PoolManager::Despawn(c);
    PoolManager::Despawn(c);
    EXPECT_TRUE(h.Logged("is in the pool 'Bullet' already"));
    // Only c is idle, since b is still out; the repeated despawn must not count it twice.
    EXPECT_EQ(pool->despawnedCount(), 1);
}

TEST_F(PoolTest, ComponentsHearSpawnAfterWakingAndDespawnBeforeSleeping) {
    PoolManager::GetPool(bullet)->PreloadNow(1);
    EXPECT_TRUE(journal.empty());  // made in advance, never woken

    GameObject* a = PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity());
    // The whole hierarchy wakes, parent before child, before the first OnSpawned, so a component
    // can rely on its Awake and OnEnable having run.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"bullet.Awake", "bullet.OnEnable", "tip.Awake",
                                        "tip.OnEnable", "bullet.OnSpawned", "tip.OnSpawned"}));
    journal.clear();
    PoolManager::Despawn(a);
    // OnDespawned comes while the instance is still active; only then is it switched off.
    EXPECT_EQ(journal, (std::vector<std::string>{"bullet.OnDespawned", "tip.OnDespawned",
                                                 "bullet.OnDisable", "tip.OnDisable"}));
    journal.clear();
    // Done while the instance is idle. On the next spawn the root is enabled but the tip is not,
    // so only OnSpawned is heard from the tip, and Awake does not repeat for either.
    a->transform()->Find("Tip")->gameObject()->SetActive(false);  // inactive parts hear it too
    EXPECT_EQ(PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity()), a);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"bullet.OnEnable", "bullet.OnSpawned", "tip.OnSpawned"}));
}

TEST_F(PoolTest, DelayedDespawnRunsOnGameTimeAndNeverReachesALaterLife) {
    GameObject* a = PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity());
    PoolManager::Despawn(a, 1.0f);
    // Nine steps of 0.1 make 0.9 seconds, short of the delay; the tenth reaches 1.0.
    h.Step(9, 0.1f);
    EXPECT_TRUE(PoolManager::IsSpawned(a));
    h.Step(1, 0.1f);
    EXPECT_FALSE(PoolManager::IsSpawned(a));

    // An arrow that hits early: despawned at once, spawned again, its old timer must not fire.
    EXPECT_EQ(PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity()), a);
    PoolManager::Despawn(a, 1.0f);
    h.Step(3, 0.1f);
    PoolManager::Despawn(a);
    h.Step(1, 0.1f);
    EXPECT_EQ(PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity()), a);
    // The old timer was due 1.0 seconds after it was set. It has seen 0.3 + 0.1 so far, and these
    // ten steps take it to 1.4, well past that moment, while the instance is in a new life.
    h.Step(10, 0.1f);
    EXPECT_TRUE(PoolManager::IsSpawned(a));

    PoolManager::Despawn(a, 0.5f);
    Time::SetTimeScale(0.0f);
    // Two seconds of frames pass at time scale zero without using up any of the 0.5 second delay;
    // the five steps after the scale returns do.
    h.Step(20, 0.1f);
    EXPECT_TRUE(PoolManager::IsSpawned(a));
    Time::SetTimeScale(1.0f);
    h.Step(5, 0.1f);
    EXPECT_FALSE(PoolManager::IsSpawned(a));
    EXPECT_FALSE(h.Logged("already"));
}

TEST_F(PoolTest, PreloadSpreadsOverFramesAndNeverWakesWhatItMakes) {
    struct Case {
        int count, perFrame;
        // One entry per stepped frame. The repeated last value checks that nothing more is made
        // once the count is reached.
        std::vector<int> madeAfterEachFrame;
    };
    // With 5 at 2 per frame the totals go 2, 4, then 5, as the last frame makes only the one left.
    // A rate of 0 behaves as 1, so the preload still finishes.
    const Case cases[] = {
        {500, 100, {100, 200, 300, 400, 500, 500}},
        {3, 0, {1, 2, 3, 3}},
        {3, 1, {1, 2, 3, 3}},
        {5, 2, {2, 4, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GameObject* prefab = GameObject::Create("Effect");
        prefab->AddComponent<Poolable>(&journal, "effect");
        // Drops whatever building the template noted, so that the check at the end of the case
        // hears only the copies.
        journal.clear();
        PoolManager::Preload(prefab, c.count, c.perFrame);
        Pool* pool = PoolManager::FindPool(prefab);
        // Preload only queues the work; the first copies appear with the next frame.
        EXPECT_EQ(pool->pendingPreload(), c.count);
        std::vector<int> made;
        for (size_t frame = 0; frame < c.madeAfterEachFrame.size(); ++frame) {
            h.Step(1);
            // Nothing is spawned here, so the idle count equals the number made.
            made.push_back(pool->despawnedCount());
        }
        EXPECT_EQ(made, c.madeAfterEachFrame);
        EXPECT_EQ(pool->pendingPreload(), 0);
        EXPECT_TRUE(journal.empty());
    }
}

TEST_F(PoolTest, PoolsOutliveTheSceneAndTakeBackWhatItReturnsAsItUnloads) {
    // The crowd returns every pooled object as it is destroyed, as its effect controller does.
    SceneManager::RegisterScene("Level", [](Scene) {
        // The order of these two lines matters: made after the crowd, this root would be destroyed
        // first, taking the effect with it before DespawnAll could return it.
        GameObject::Create("Effects");
        GameObject::Create("Crowd")->AddComponent<ReturnsEverything>();
    });
    h.LoadScene("Level");
    Pool* pool = PoolManager::GetPool(bullet);
    pool->PreloadNow(2);
    Transform* crowd = GameObject::Find("Crowd")->transform();
    // A Ref turns null when its object is destroyed, so it can be checked after the unload, where
    // a raw pointer would dangle.
    const Ref<GameObject> stickman = PoolManager::Spawn(bullet, crowd);
    PoolManager::Spawn(bullet, crowd);
    const Ref<GameObject> effect =
        PoolManager::Spawn(bullet, GameObject::Find("Effects")->transform());
    const Ref<GameObject> loose = PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity());
    EXPECT_EQ(pool->spawnedCount(), 4);
    EXPECT_EQ(pool->totalCount(), 4);  // the two made in advance, and two more

    // Roots go last first: the loose one, then the crowd, whose stickmen die with it as it
    // hands back what is still whole, the effect under the root made first.
    h.LoadScene("Level");
    EXPECT_TRUE(loose.IsNull());
    EXPECT_TRUE(stickman.IsNull());
    ASSERT_FALSE(effect.IsNull());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(PoolManager::FindPool(bullet), pool);
    EXPECT_EQ(pool->spawnedCount(), 0);
    EXPECT_EQ(pool->despawnedCount(), 1);

    crowd = GameObject::Find("Crowd")->transform();
    EXPECT_EQ(PoolManager::Spawn(bullet, crowd), effect.Get());  // the next level reuses it

    // Destroyed by someone else: forgotten, and the next spawn makes a fresh one.
    Object::Destroy(crowd->gameObject());
    // The step lets the destruction take effect, after which the pool no longer counts the
    // instance that hung under the crowd.
    h.Step(1);
    EXPECT_EQ(pool->totalCount(), 0);
    GameObject* doomed = PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity());
    PoolManager::Despawn(doomed, 0.2f);
    Object::Destroy(doomed);
    // Runs past the 0.2 second deadline of an instance that is already destroyed; the timer must
    // find nothing to do and log nothing.
    h.Step(5, 0.1f);
    EXPECT_EQ(pool->totalCount(), 0);
    EXPECT_NE(PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity()), nullptr);
    EXPECT_EQ(pool->totalCount(), 1);
    EXPECT_EQ(h.CountLogged("pool"), 0);
}

TEST_F(PoolTest, DespawnAllEmptiesEveryPool) {
    GameObject* spark = GameObject::Create("Spark");
    for (int i = 0; i < 3; ++i)
        PoolManager::Spawn(bullet, {0, 0, 0}, Math::Identity());
    for (int i = 0; i < 2; ++i)
        PoolManager::Spawn(spark, {0, 0, 0}, Math::Identity());
    PoolManager::DespawnAll();
    EXPECT_EQ(PoolManager::FindPool(bullet)->spawnedCount(), 0);
    EXPECT_EQ(PoolManager::FindPool(bullet)->despawnedCount(), 3);
    EXPECT_EQ(PoolManager::FindPool(spark)->despawnedCount(), 2);
    // One tip per bullet, three bullets; the sparks carry no journal component.
    EXPECT_EQ(Count(journal, "tip.OnDespawned"), 3);
}

TEST_F(PoolTest, APoolWhoseTemplateWentWithItsSceneWindsDown) {
    Ref<GameObject> stickman;
    SceneManager::RegisterScene("Level", [&stickman](Scene) {
        GameObject* crowd = GameObject::Create("Crowd");
        GameObject* t = GameObject::Create("Stickman");
        t->transform()->SetParent(crowd->transform(), false);
        // Copies of an inactive template still come out active, as the check on the first spawn
        // shows.
        t->SetActive(false);  // a deactivated child in the scene, as the crowd's template is
        stickman = t;
    });
    SceneManager::RegisterScene("Other", [](Scene) {});
    h.LoadScene("Level");
    Transform* crowd = GameObject::Find("Crowd")->transform();
    GameObject* alive = PoolManager::Spawn(stickman.Get(), {0, 0, 0}, Math::Identity(), crowd);
    EXPECT_TRUE(alive->activeInHierarchy());
    const Ref<GameObject> idle = PoolManager::Spawn(stickman.Get(), crowd);
    PoolManager::Despawn(idle.Get());
    // Taken before the load, because the pool cannot be looked up by its template once that is
    // gone.
    const Ref<GameObject> holder = PoolManager::FindPool(stickman.Get())->gameObject();

    h.LoadScene("Other");
    // These frames give the pool time to go: its idle instance and its holder live outside the
    // unloaded scene, so the unload alone does not destroy them.
    h.Step(2);
    EXPECT_TRUE(stickman.IsNull());
    EXPECT_TRUE(idle.IsNull());
    EXPECT_TRUE(holder.IsNull());
    EXPECT_EQ(PoolManager::poolCount(), 0);

    h.Restart();  // and a new boot starts with no pools at all
    EXPECT_EQ(PoolManager::poolCount(), 0);
    // Loads the template afresh, as the fixture's pointer belongs to the boot that ended.
    EXPECT_NE(PoolManager::Spawn(Resources::Load("Tests/Bullet"), {0, 0, 0}, Math::Identity()),
              nullptr);
}

TEST_F(PoolTest, PoolsAreFoundByComponentAndResourcePath) {
    // Spawning by component pools the object that carries it and returns the matching component on
    // the copy.
    Poolable* shot =
        PoolManager::Spawn(bullet->GetComponent<Poolable>(), {0, 0, 0}, Math::Identity());
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(shot->gameObject(), bullet);
    EXPECT_TRUE(PoolManager::IsSpawned(shot->gameObject()));
    EXPECT_EQ(shot, shot->gameObject()->GetComponent<Poolable>());  // the root's, not the tip's

    GameObject* byPath = PoolManager::Spawn("Tests/Bullet", {0, 0, 0}, Math::Identity());
    // The path leads to the same template, so both instances share one pool.
    EXPECT_EQ(PoolManager::PoolOf(byPath), PoolManager::PoolOf(shot->gameObject()));
    PoolManager::Despawn(shot);
    // The pointer is still good after the despawn, because the instance is kept idle and not
    // destroyed.
    EXPECT_FALSE(PoolManager::IsSpawned(shot->gameObject()));

    EXPECT_EQ(PoolManager::Spawn("Tests/Nothing", {0, 0, 0}, Math::Identity()), nullptr);
    EXPECT_TRUE(h.Logged("no template is registered at 'Tests/Nothing'"));
    // The cast picks the GameObject overload; a bare nullptr would not say which one is meant.
    EXPECT_EQ(PoolManager::Spawn(static_cast<GameObject*>(nullptr), {0, 0, 0}, Math::Identity()),
              nullptr);
    EXPECT_TRUE(h.Logged("there is no template to pool"));
}

}  // namespace
