/*
 * Drives objects and components through a headless engine, one stepped frame at a time, and
 * compares the calls they receive with an expected list. Recorder components append "label.Call"
 * lines to a journal owned by the fixture, and reading it through the fixture empties it, so an
 * expectation covers only what happened since the read before. Other tests check hierarchy
 * lookups, layers and tags, what a Ref handle allows at compile time and what it reads after its
 * target is destroyed. The last test loads a scene to see that a whole hierarchy is active before
 * the first Awake runs.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "tests/platform/TestComponents.h"

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // before the harness: it outlives the shutdown
    EngineHarness h;

    // Without an object it creates an active one, so Awake and OnEnable are already in the journal
    // when this returns. A caller that wants them deferred passes in an object it has switched off
    // first.
    Recorder* Make(const std::string& label, GameObject* go = nullptr) {
        if (go == nullptr) go = GameObject::Create(label);
        return go->AddComponent<Recorder>(&journal, label);
    }
    // Hands out the calls so far and leaves the same vector empty; the recorders hold its address,
    // so it must stay in place.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    // The journal without physics steps, for tests about the frame's own order.
    std::vector<std::string> TakeFrameCalls() {
        std::vector<std::string> calls = Take();
        // How many fixed steps fall into a frame depends on the time built up by earlier ones, so
        // tests that step uneven times would otherwise have to count them.
        std::erase_if(calls, [](const std::string& c) { return c.ends_with(".FixedUpdate"); });
        return calls;
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, RuntimeComponentAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Make("a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    h.Step(1, 0.02f);  // exactly one fixed step
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    h.Step(1, 0.01f);  // no fixed step this frame
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveDefersAwakeUntilActivated) {
    GameObject* go = GameObject::Create("a");
    // The object has to be off before the component is added, since adding one to an active object
    // wakes it on the spot.
    go->SetActive(false);
    Recorder* r = Make("a", go);
    h.Step(2);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnEnable"}));
    EXPECT_EQ(r->count("Awake"), 0);  // journal was taken; Awake ran exactly once above
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeverStartsOrUpdates) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    Recorder* r = Make("a", go);
    r->SetEnabled(false);
    // Activating the object wakes the component although it is disabled; OnEnable and Start also
    // need the component's own switch.
    go->SetActive(true);
    h.Step(2);
    EXPECT_EQ(Take(), (Calls{"a.Awake"}));
    r->SetEnabled(true);
    h.Step(1, 0.01f);
    // OnEnable came from the switch itself and Start from the frame after it, still ahead of the
    // first Update.
    EXPECT_EQ(TakeFrameCalls(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    r->SetEnabled(false);
    r->SetEnabled(true);
    h.Step(1, 0.01f);
    EXPECT_EQ(TakeFrameCalls(),
              (Calls{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));  // Start only once
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c");
    child->transform()->SetParent(parent->transform());
    // Drops the Awake and OnEnable calls of both objects, so the next read shows only what the
    // switch below causes.
    Take();
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    // Only the parent was switched, yet both are told, the parent first. The child keeps its own
    // setting, which is why activeSelf stays true while activeInHierarchy is false.
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable"}));

    // An inactive child stays inactive when its parent comes back.
    child->gameObject()->SetActive(false);
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.OnEnable"}));
    child->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.OnEnable"}));

    // Re-parenting under an inactive object deactivates.
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    child->transform()->SetParent(off->transform());
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
    // The journal was emptied just before, so the zero below covers exactly these three frames.
    h.Step(3);
    EXPECT_EQ(child->count("Update"), 0);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c");
    child->transform()->SetParent(parent->transform());
    // Handles and not raw pointers, because the targets are freed during the step below and the
    // checks must still be able to ask about them.
    Ref<Recorder> parentRef(parent), childRef(child);
    Ref<GameObject> childObject(child->gameObject());
    h.Step(1, 0.01f);
    Take();

    Object::Destroy(parent->gameObject());
    EXPECT_TRUE(parentRef != nullptr) << "still alive until the frame ends";
    h.Step(1, 0.01f);
    // Objects marked for destruction still get their full Update and LateUpdate in this frame.
    // After that OnDisable goes through the whole hierarchy before the first OnDestroy, parent
    // before child each time.
    EXPECT_EQ(TakeFrameCalls(),
              (Calls{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                     "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_TRUE(childObject == nullptr);
    // Two more frames show that no call reaches the objects once they are gone.
    h.Step(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, OnDestroyRunsOnceAndOnlyForAwokenComponents) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    Make("a", go);
    Object::Destroy(go);
    Object::Destroy(go);  // twice in one frame
    h.Step(1);
    EXPECT_TRUE(Take().empty()) << "never awoken, so no OnDisable or OnDestroy";

    Recorder* b = Make("b");
    // The component is asked to go by itself and again through its object, and must still see a
    // single OnDestroy.
    Object::Destroy(b);
    // Reading b is still valid here, because the destroy requested above waits for the end of the
    // frame.
    Object::Destroy(b->gameObject());
    h.Step(1);
    Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    Recorder* r = Make("a");
    GameObject* go = r->gameObject();
    Counter* counter = go->AddComponent<Counter>();
    Object::Destroy(r);
    // The counter sits on the same object and still updates in this frame and the next, from 1 to
    // 2, so the object runs on without its recorder.
    h.Step(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(counter->updates, 1);
    h.Step(1);
    EXPECT_EQ(counter->updates, 2);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    Ref<GameObject> go(GameObject::Create("a"));
    Object::Destroy(go.Get(), 0.3f);
    // Two steps of 0.1 s make 0.2 s, short of the 0.3 s delay; the third step ends the wait.
    h.Step(2, 0.1f);
    EXPECT_TRUE(go != nullptr);
    h.Step(1, 0.1f);
    EXPECT_TRUE(go == nullptr);
}

// What others read to know that an object is about to go (the physics' contact delivery).
TEST_F(LifecycleTest, ADestroyAskedForIsFlaggedAtOnceAndACopyStartsWithoutTheFlag) {
    Recorder* r = Make("a");
    GameObject* go = r->gameObject();
    GameObject* later = GameObject::Create("later");
    EXPECT_FALSE(go->destroyRequested());
    Object::Destroy(go);
    Object::Destroy(later, 0.3f);
    EXPECT_TRUE(go->destroyRequested());
    EXPECT_FALSE(r->destroyRequested()) << "its components go with it, unflagged";
    EXPECT_FALSE(later->destroyRequested()) << "not before it is due";
    // The original is already flagged at this point, so a copy that took over its whole state
    // would be born marked for destruction.
    GameObject* copy = Object::Instantiate(go);
    EXPECT_FALSE(copy->destroyRequested());
    EXPECT_FALSE(copy->GetComponent<Recorder>()->destroyRequested());
    // Now the other way round: asking for a component to go flags that component and not the
    // object holding it.
    Object::Destroy(copy->GetComponent<Recorder>());
    EXPECT_TRUE(copy->GetComponent<Recorder>()->destroyRequested());
    EXPECT_FALSE(copy->destroyRequested());
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateWaitForTheNextFrame) {
    // Adds a recorder in the middle of its first Update; the done flag keeps later frames from
    // adding more.
    struct Spawner : Component {
        std::vector<std::string>* journal = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            gameObject()->AddComponent<Recorder>(journal, "late");
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    // Set after AddComponent has returned, which is early enough because the pointer is first used
    // in Update.
    s->journal = &journal;
    h.Step(1, 0.01f);
    EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnEnable"}))
        << "not started, so no LateUpdate yet";
    h.Step(1, 0.01f);
    EXPECT_EQ(TakeFrameCalls(), (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, LookupsWalkTheHierarchyInOrder) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* a1 = GameObject::Create("a1");
    // The tree becomes root with the children a and b, in that order, and a1 below a.
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(root->transform());
    a1->transform()->SetParent(a->transform());
    Counter* cb = b->AddComponent<Counter>();
    Counter* ca1 = a1->AddComponent<Counter>();
    Counter* croot = root->AddComponent<Counter>();

    // The counters were added in the order b, a1, root, so this result shows a depth-first walk by
    // place in the tree and not by age: root, then a's branch, then b.
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(), (std::vector<Counter*>{croot, ca1, cb}));
    EXPECT_EQ(a->GetComponentInChildren<Counter>(), ca1);
    // The search starts at the object itself, so a1 finds its own counter, while a has none and
    // goes on up to root.
    EXPECT_EQ(a1->GetComponentInParent<Counter>(), ca1);
    EXPECT_EQ(a->GetComponentInParent<Counter>(), croot);

    a->SetActive(false);
    // With a switched off, a1 is inactive through its parent, so its counter drops out unless the
    // call asks for inactive objects too.
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(), (std::vector<Counter*>{croot, cb}));
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(true),
              (std::vector<Counter*>{croot, ca1, cb}));
    EXPECT_EQ(a->GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Counter>(true), ca1);
    EXPECT_EQ(root->transform()->Find("a/a1"), a1->transform());
    EXPECT_EQ(root->transform()->Find("a1"), nullptr) << "Find looks at direct children by name";
    // A bare name finds b although it is a child of root; with a leading slash, as below, the path
    // starts at a root object and names each level.
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("a1"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(GameObject::Find("/root/b"), b);
}

TEST_F(LifecycleTest, RefReadsNullOnceItsTargetIsGoneEvenIfTheSlotIsReused) {
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> ref(first);
    Ref<Transform> transformRef(first->transform());
    Object::Destroy(first);
    h.Step(1);
    // New objects take the freed slots; the old handles must not see them.
    for (int i = 0; i < 8; ++i)
        GameObject::Create("again");
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(transformRef.Get(), nullptr);
    // The handle's static type is now only Object. As goes by what the target really is, so asking
    // for a GameObject works and asking for a Transform gives null.
    Ref<Object> base = Ref<GameObject>(GameObject::Create("x"));
    EXPECT_NE(base.As<GameObject>().Get(), nullptr);
    EXPECT_EQ(base.As<Transform>().Get(), nullptr);
}

// What a Ref lets through at compile time: constness is kept, widening goes one way only, and it
// never turns into a raw pointer by itself.
static_assert(
    std::is_same_v<decltype(std::declval<Ref<const GameObject>>().Get()), const GameObject*>);
static_assert(std::is_same_v<decltype(std::declval<Ref<const GameObject>>().operator->()),
                             const GameObject*>);
static_assert(std::is_same_v<decltype(*std::declval<Ref<const GameObject>>()), const GameObject&>);
// A const pointer must not become a handle that gives mutable access; the next lines show that
// adding const is allowed.
static_assert(!std::is_constructible_v<Ref<GameObject>, const GameObject*>);
static_assert(std::is_constructible_v<Ref<const GameObject>, const GameObject*>);
static_assert(std::is_convertible_v<Ref<GameObject>, Ref<const GameObject>>);
static_assert(!std::is_constructible_v<Ref<GameObject>, Ref<const GameObject>>);
// Going to a base class happens implicitly. The way back may fail at run time, so it does not
// compile here and has to go through As.
static_assert(std::is_convertible_v<Ref<Transform>, Ref<Component>>);
static_assert(std::is_convertible_v<Ref<Transform>, Ref<const Object>>);
static_assert(!std::is_constructible_v<Ref<Transform>, Ref<Component>>);
static_assert(!std::is_convertible_v<Ref<GameObject>, GameObject*>);
// is_convertible rejects an explicit conversion operator and is_constructible accepts it. Together
// the two lines say that a Ref works in a condition or a cast but never slips into a bool or a
// number unasked.
static_assert(!std::is_convertible_v<Ref<GameObject>, bool>);
static_assert(std::is_constructible_v<bool, Ref<GameObject>>);

TEST_F(LifecycleTest, RefsCompareByTargetAndADestroyedOneIsNullEverywhere) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    const Ref<GameObject> ra(a);
    // Pairs of handles that share a target but differ in constness or static type, so the
    // comparisons below can only agree if they look at the target alone.
    const Ref<const GameObject> constA(a);
    const Ref<Component> transformAsComponent(a->transform());
    const Ref<Transform> transform(a->transform());

    EXPECT_TRUE(ra == a && a == ra && ra != b && b != ra);
    EXPECT_TRUE(ra == constA && constA == ra) << "constness does not change the target";
    EXPECT_TRUE(transform == transformAsComponent) << "nor does the static type";
    EXPECT_TRUE(ra != Ref<GameObject>(b) && ra != nullptr && nullptr != ra);
    EXPECT_TRUE(static_cast<bool>(ra));
    EXPECT_TRUE(Ref<GameObject>() == nullptr && !Ref<GameObject>());

    Object::Destroy(a);
    h.Step(1);
    const Ref<GameObject> never;
    EXPECT_TRUE(ra == nullptr && nullptr == ra && !ra);
    EXPECT_TRUE(ra == never && never == ra) << "a destroyed target equals a Ref that never had one";
    // The transform went with its object, so both handles to it read null and remain equal to each
    // other.
    EXPECT_TRUE(transform == nullptr && transform == transformAsComponent);
    EXPECT_TRUE(ra == static_cast<GameObject*>(nullptr));
    EXPECT_TRUE(ra != b && Ref<GameObject>(b) != ra);
}

TEST_F(LifecycleTest, LayersAndTags) {
    GameObject* go = GameObject::Create("a");
    go->SetLayer(11);
    go->SetTag("Player");
    EXPECT_EQ(go->layer(), 11);
    EXPECT_TRUE(go->CompareTag("Player"));
    // 32 is out of range: the call logs a message and the layer stays at the 11 set before.
    go->SetLayer(32);
    EXPECT_EQ(go->layer(), 11);
    EXPECT_TRUE(h.Logged("layer needs to be in the range"));
}

}  // namespace

namespace {

// A parent's Awake may drive a child that has not woken yet: the whole hierarchy is active first.
TEST(ActivationOrderTest, AHierarchyIsActiveBeforeItsFirstAwake) {
    EngineHarness h;
    struct Child : Component {
        int ticks = 0;
        Coroutine Tick() {
            for (;;) {
                // Counted before the wait, so the start in the parent's Awake gives the first tick
                // and the two stepped frames bring it to the 3 expected below.
                ++ticks;
                co_await NextFrame{};
            }
        }
    };
    struct Parent : Component {
        Ref<Child> child;
        bool childActiveInAwake = false;
        void Awake() override {
            childActiveInAwake = child->gameObject()->activeInHierarchy();
            // A coroutine needs an active object to start on; the test checks that the refusal
            // message was not logged.
            child->StartCoroutine(child->Tick());
        }
    };
    Parent* parent = nullptr;
    Child* child = nullptr;
    // Outside a scene load, AddComponent would wake the parent at once, before its child reference
    // is set. Here Awake waits until the callback has built the whole tree.
    SceneManager::RegisterScene("Nested", [&](Scene) {
        parent = GameObject::Create("parent")->AddComponent<Parent>();
        child = GameObject::Create("child")->AddComponent<Child>();
        child->transform()->SetParent(parent->transform());
        parent->child = child;
    });
    h.LoadScene("Nested");
    EXPECT_TRUE(parent->childActiveInAwake);
    EXPECT_FALSE(h.Logged("couldn't be started"));
    h.Step(2);
    EXPECT_EQ(child->ticks, 3);
}

}  // namespace
