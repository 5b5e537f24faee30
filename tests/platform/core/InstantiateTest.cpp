/*
 * Tests Object::Instantiate and the templates of Resources. Most tests build a small hierarchy,
 * clone it and check which references were redirected into the copy, which were kept, and when the
 * copy's components woke. Recorder writes its callbacks to the fixture's journal, so an empty
 * journal proves that nothing woke. A reference to something inside the cloned tree must end at
 * its counterpart in the copy, and one to something outside must stay as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "tests/platform/TestComponents.h"

namespace {

// A component whose fields point inside and outside its own hierarchy.
class Wiring : public Component {
public:
    int speed = 3;
    std::string label = "x";
    Ref<Transform> inside;
    Ref<GameObject> outside;
    std::vector<Ref<Wiring>> peers;
    Event<int> changed;
    void Notify(int v) { heard += v; }
    int heard = 0;
};

class InstantiateTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // before the harness: it outlives the shutdown
    EngineHarness h;
};

// Builds Root > Arm > Hand with a Wiring on Root and another on Hand. Root's Wiring refers to
// Hand's transform, to both Wirings, one of them itself, and through its event to Hand's Notify.
// The outsider is referred to but never parented, so it stays out of the clone.
GameObject* BuildTree(GameObject* outsider) {
    GameObject* root = GameObject::Create("Root");
    GameObject* arm = GameObject::Create("Arm");
    GameObject* hand = GameObject::Create("Hand");
    arm->transform()->SetParent(root->transform(), false);
    hand->transform()->SetParent(arm->transform(), false);
    arm->transform()->SetLocalPosition({1, 2, 3});
    arm->SetLayer(6);
    arm->SetTag("Limb");
    auto* w = root->AddComponent<Wiring>();
    auto* hw = hand->AddComponent<Wiring>();
    w->speed = 9;
    w->label = "root";
    w->inside = hand->transform();
    w->outside = outsider;
    w->peers = {Ref<Wiring>(hw), Ref<Wiring>(w)};
    w->changed += Callback<int>(hw, &Wiring::Notify);
    return root;
}

TEST_F(InstantiateTest, DeepCopyRemapsInsideRefsAndKeepsOutsideOnes) {
    GameObject* outsider = GameObject::Create("Outsider");
    GameObject* original = BuildTree(outsider);
    GameObject* copy = Object::Instantiate(original, Vector3(5, 0, 0), Math::Identity());

    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    // Only the root gets the "(Clone)" suffix checked above; children are still found under their
    // old names.
    Transform* arm = copy->transform()->Find("Arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(arm->gameObject()->layer(), 6);
    EXPECT_TRUE(arm->gameObject()->CompareTag("Limb"));
    // The position given to Instantiate goes to the root alone; Arm keeps its local (1, 2, 3).
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));

    auto* w = copy->GetComponent<Wiring>();
    auto* hw = copy->transform()->Find("Arm/Hand")->gameObject()->GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(hw, nullptr);
    EXPECT_EQ(w->speed, 9);
    EXPECT_EQ(w->label, "root");
    EXPECT_EQ(w->inside.Get(), hw->transform()) << "points into the copy";
    EXPECT_EQ(w->outside.Get(), outsider) << "points outside: unchanged";
    ASSERT_EQ(w->peers.size(), 2u);
    EXPECT_EQ(w->peers[0].Get(), hw);
    EXPECT_EQ(w->peers[1].Get(), w);

    // The copy's event calls the copy's listener, not the original's.
    w->changed.Invoke(4);
    // heard adds up what Notify got: 4 here and 0 on the original means that the subscription was
    // redirected, not duplicated or shared.
    EXPECT_EQ(hw->heard, 4);
    EXPECT_EQ(original->transform()->Find("Arm/Hand")->gameObject()->GetComponent<Wiring>()->heard,
              0);

    // The original is untouched.
    auto* ow = original->GetComponent<Wiring>();
    // Redirecting must write to the copy's Ref only, so the original still points at its own Hand.
    EXPECT_EQ(ow->inside.Get(), original->transform()->Find("Arm/Hand"));
}

TEST_F(InstantiateTest, CopyWakesOnlyWhenCompleteAndKeepsActiveFlags) {
    struct Reader : Component {
        Ref<Transform> target;
        bool sawTargetInAwake = false;
        void Awake() override {
            // On the original, Awake runs inside AddComponent, before target is assigned, and
            // gives false. True on the copy can therefore only come from the copy's own Awake, run
            // with its fields already filled.
            sawTargetInAwake = target != nullptr && target->gameObject() != gameObject();
        }
    };
    GameObject* original = GameObject::Create("o");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(original->transform());
    original->AddComponent<Reader>()->target = child->transform();
    GameObject* off = GameObject::Create("off");
    off->transform()->SetParent(original->transform());
    off->AddComponent<Recorder>(&journal, "off");
    off->SetActive(false);
    // Recorder was added while its object was still active, so its first callbacks are in the
    // journal and must go before the copy is judged.
    journal.clear();

    GameObject* copy = Object::Instantiate(original);
    EXPECT_TRUE(copy->GetComponent<Reader>()->sawTargetInAwake) << "fields are set before Awake";
    EXPECT_FALSE(copy->transform()->Find("off")->gameObject()->activeSelf());
    EXPECT_TRUE(journal.empty()) << "the inactive child stays asleep";
}

TEST_F(InstantiateTest, TemplatesBuildOnceAndNeverWake) {
    int built = 0;
    // The builder runs when the template is needed, not once per Load: two Loads here leave built
    // at 1. It holds the journal and the counter by reference, and is called again after the
    // restart, so both must live until the end of the test.
    Resources::RegisterTemplate("Test/Thing", [&] {
        ++built;
        GameObject* go = GameObject::Create("Thing");
        go->AddComponent<Recorder>(&journal, "t");
        return go;
    });
    EXPECT_EQ(Resources::Load("Test/Missing"), nullptr);
    GameObject* tpl = Resources::Load("Test/Thing");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(Resources::Load("Test/Thing"), tpl);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_FALSE(tpl->scene().IsValid()) << "templates are in no scene";
    h.Step(2);
    // The builder put a Recorder on a normal, active object; the empty journal shows that its
    // callbacks were held back while the template was built, and in the frames after.
    EXPECT_TRUE(journal.empty());

    Transform* parent = GameObject::Create("Parent")->transform();
    // Given a component, Instantiate clones the whole object and returns the matching component of
    // the clone. This clone does wake, unlike its template.
    Recorder* copy = Object::Instantiate(tpl->GetComponent<Recorder>(), parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));

    // The same registry serves a rebooted engine, which builds the template anew.
    h.Restart();
    EXPECT_NE(Resources::Load("Test/Thing"), nullptr);
    // Templates go with their boot but registrations stay, so the first Load after the restart
    // builds once more.
    EXPECT_EQ(built, 2);
}

// Copy constructors that make and drop Refs while the clone is being built: the old buffer of a
// list that grows, and a Ref that lives in a scratch buffer only for the copy. Neither may be
// written through when the clone remaps its Refs.
class Regrowing : public Component {
public:
    Regrowing() = default;
    // The copy is made without reserving room, which forces the list to grow on the way. A Ref
    // that dies in this constructor must drop out of whatever the clone has noted for later
    // redirecting.
    Regrowing(const Regrowing& other) : Component(other) {
        for (const Ref<GameObject>& r : other.targets)
            targets.push_back(r);  // grows, dropping the copies in the old buffer
        // Built in place in raw storage, so its address is known and its destructor has to be
        // called by hand before the bytes are used for anything else.
        auto* scratch = new (scratch_) Ref<GameObject>(other.self);
        self = *scratch;
        scratch->~Ref();
        // A known pattern over the dead Ref: a later write through its old address changes at
        // least one byte and is found by ScratchUntouched.
        std::memset(scratch_, 0xAB,
                    sizeof(scratch_));  // the same bytes, now holding something else
    }
    // Only means something on a copy, because the copy constructor writes the pattern; a
    // default-constructed object holds zeros and gives false.
    bool ScratchUntouched() const {
        for (unsigned char b : scratch_)
            if (b != 0xAB) return false;
        return true;
    }
    std::vector<Ref<GameObject>> targets;
    Ref<GameObject> self;

private:
    // Needs the size and alignment of a Ref, as the copy constructor builds one in it.
    alignas(Ref<GameObject>) unsigned char scratch_[sizeof(Ref<GameObject>)] = {};
};

TEST_F(InstantiateTest, RefsDroppedDuringTheCloneAreNotWrittenThrough) {
    GameObject* original = GameObject::Create("o");
    auto* r = original->AddComponent<Regrowing>();
    // With a buffer that doubles, nine elements move it at 1, 2, 4 and 8, so the copy leaves
    // several generations of dead Refs behind.
    for (int i = 0; i < 9; ++i)
        r->targets.push_back(original);
    r->self = original;

    GameObject* copy = Object::Instantiate(original);
    auto* c = copy->GetComponent<Regrowing>();
    EXPECT_TRUE(c->ScratchUntouched()) << "a Ref destroyed during the clone was remapped";
    EXPECT_EQ(c->self.Get(), copy);
    ASSERT_EQ(c->targets.size(), 9u);
    // Dropping the dead Refs must not cost the live ones: all nine, which pointed at the original,
    // now point at the copy.
    for (const Ref<GameObject>& t : c->targets)
        EXPECT_EQ(t.Get(), copy);
}

TEST_F(InstantiateTest, ParentAndWorldPositionStays) {
    GameObject* original = GameObject::Create("o");
    original->transform()->SetPosition({1, 0, 0});
    Transform* parent = GameObject::Create("p")->transform();
    parent->SetPosition({10, 0, 0});

    // With false the local position (1, 0, 0) is kept and the parent's 10 is added, giving x = 11.
    // With true, below, the world position is kept and x stays 1.
    GameObject* local = Object::Instantiate(original, parent, false);
    EXPECT_EQ(local->transform()->position(), Vector3(11, 0, 0));
    GameObject* world = Object::Instantiate(original, parent, true);
    EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0));
    // The clone joins the scene of the parent it was given.
    EXPECT_EQ(world->scene(), parent->gameObject()->scene());
}

}  // namespace
