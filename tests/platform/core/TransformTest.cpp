/*
 * Checks the engine's rotation math and its Transform hierarchy against results worked out by
 * hand. The helpers at the top compare vectors, rotations and angles with a tolerance and return
 * messages that show the values. The math tests fix the Euler axis order and the look rotation
 * first, because the Transform tests build their poses and expectations from those functions. The
 * Transform tests then cover world and local poses, updates after a parent changes, reparenting,
 * sibling order and lookup by name. They create objects through the harness, which must exist
 * before the first one is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/math/MathTypes.h"

namespace {

std::string Str(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    // The tolerance applies to each component, not to the distance. A NaN component fails the
    // comparison and so counts as a mismatch.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(eps)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Str(actual) << " is not " << Str(expected);
}

// Compares what the rotations do to the basis rather than their components, so q and -q agree
// and the check does not lean on any of the math under test.
::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                        float eps = 1e-4f) {
    for (const Vector3& axis : {Math::kForward, Math::kUp, Math::kRight}) {
        // The axis being rotated is appended to the failure, since the two vectors alone would not
        // tell which of the three checks failed.
        if (auto r = Near(actual * axis, expected * axis, eps); !r)
            return r << " (rotating " << Str(axis) << ")";
    }
    return ::testing::AssertionSuccess();
}

// Angles are equal when they name the same direction: 0 and 359.99999 are the same angle.
::testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected,
                                      float eps = 1e-2f) {
    for (int i = 0; i < 3; ++i) {
        // The remainder lies in [0, 360), and the shorter way round is the smaller of d and 360 -
        // d. For 359.99 against 0, d is 359.99 and the gap is 0.01. Each component is compared
        // separately, so different triples that describe one rotation do not match here;
        // SameRotation is for those.
        float d = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
        if (std::min(d, 360.0f - d) > eps)
            return ::testing::AssertionFailure() << Str(actual) << " is not " << Str(expected);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult InRange(const Vector3& angles) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // reported too. Exactly 360 fails as well, since it should read back as 0.
        if (!(angles[i] >= 0.0f && angles[i] < 360.0f)) {
            return ::testing::AssertionFailure() << Str(angles) << " leaves [0, 360)";
        }
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// Math: Euler angles and look rotations.

TEST(MathEuler, FollowsTheAxisAndOrderConventions) {
    struct Case {
        Vector3 angles;
        Vector3 input;
        Vector3 expected;
    };
    // Roll is applied first, then pitch, then yaw. For {90, 90, 0}, pitch turns forward to (0, -1,
    // 0), and yaw about the vertical leaves it there. For {90, 0, 90}, roll turns right into up,
    // and pitch then tips up into forward.
    const Case cases[] = {
        {{0, 90, 0}, Math::kForward, Math::kRight},  // yaw right
        {{90, 0, 0}, Math::kForward, {0, -1, 0}},    // pitch down
        {{0, 0, 90}, Math::kRight, Math::kUp},       // roll
        {{0, -90, 0}, Math::kForward, {-1, 0, 0}},
        {{360 + 90, 0, 0}, Math::kForward, {0, -1, 0}},
        // Order: x before y. Yaw first would leave forward pointing right.
        {{90, 90, 0}, Math::kForward, {0, -1, 0}},
        {{90, 90, 0}, Math::kRight, {0, 0, -1}},
        // Order: z before x. Pitch first would leave the rolled right pointing up.
        {{90, 0, 90}, Math::kRight, Math::kForward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.angles) + " * " + Str(c.input));
        EXPECT_TRUE(Near(Math::Euler(c.angles) * c.input, c.expected));
    }
}

TEST(MathEuler, EulerAnglesReadsBackCanonicalAngles) {
    // Each pitch lies strictly within 90 degrees of level, written as 0 to 90 or 270 to 360, and
    // yaw and roll are in [0, 360). Such a triple is the one way to write its rotation in that
    // form, so the angles themselves can be compared.
    const Vector3 table[] = {
        {0, 0, 0},          {30, 45, 60},   {10, 350, 359}, {0, 180, 0},
        {45, 0, 0},         {315, 270, 15}, {80, 200, 300}, {275, 10, 20},
        {0.5f, 0.5f, 0.5f}, {0, 0, 180},    {60, 0, 270},   {300, 120, 0},
    };
    for (const Vector3& angles : table) {
        SCOPED_TRACE(Str(angles));
        const Vector3 back = Math::EulerAngles(Math::Euler(angles));
        EXPECT_TRUE(InRange(back));
        EXPECT_TRUE(SameAngles(back, angles));
    }
}

// Any angles, including ones past the poles, read back as angles of the same rotation.
TEST(MathEuler, EulerAnglesOfAnyRotationRebuildsIt) {
    // These angles may come back as another triple, so the rotations are compared instead. {120,
    // 30, 40} is the same turn as {60, 210, 220}. At a pitch of 90, yaw and roll turn about the
    // same vertical line and just their difference counts: {90, 30, 40} equals {90, 350, 0}.
    const Vector3 table[] = {
        {-30, -45, 400},
        {120, 30, 40},
        {180, 0, 0},
        {180, 180, 180},
        {90, 30, 40},
        {-90, 30, 40},
        {270, 200, 10},
        {88.5f, 30, 40},
        {1e-4f, -1e-4f, 1e-4f},
        {0, 720, -360},
        // Near the poles roll is still well defined: folding it into yaw here, as at the pole
        // itself, reads Euler(89.5, 30, 40) back a third of a degree off.
        {89.9f, 30, 40},
        {89.5f, 30, 40},
        {-89.5f, 250, 100},
        {90.5f, 10, 80},
    };
    for (const Vector3& angles : table) {
        SCOPED_TRACE(Str(angles));
        const Quaternion q = Math::Euler(angles);
        const Vector3 back = Math::EulerAngles(q);
        EXPECT_TRUE(InRange(back)) << Str(back);
        EXPECT_TRUE(SameRotation(Math::Euler(back), q)) << "read back as " << Str(back);
    }
}

TEST(MathLookRotation, PointsForwardWithUpAsCloseAsItCanBe) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // The directions have various lengths, so the function has to normalize them. In the last
    // three cases forward is parallel to up, which leaves up undefined; those still have to give a
    // unit rotation that points the right way.
    const Case cases[] = {
        {Math::kForward, Math::kUp},    {Math::kRight, Math::kUp},  {{0, 0, -1}, Math::kUp},
        {{1, 1, 1}, Math::kUp},         {{-3, 0.5f, 2}, Math::kUp}, {{0, -2, 5}, Math::kUp},
        {Math::kForward, Math::kRight}, {{1, 0, 1}, {0, 5, 0}},     {{0, 1, 0}, Math::kUp},
        {{0, -1, 0}, Math::kUp},        {{0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.forward) + " up " + Str(c.up));
        const Quaternion q = Math::LookRotation(c.forward, c.up);
        const Vector3 f = glm::normalize(c.forward);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Math::kForward, f));
        // A proper rotation: right, up and forward stay a right-handed frame.
        EXPECT_TRUE(Near(glm::cross(q * Math::kRight, q * Math::kUp), f));
        // Removes the part of up that lies along forward, which leaves the closest direction to up
        // at a right angle to it. For forward (1, 1, 1) and up (0, 1, 0) the removed part is (1/3,
        // 1/3, 1/3), leaving (-1/3, 2/3, -1/3).
        const Vector3 upInPlane = c.up - glm::dot(c.up, f) * f;
        // When forward and up are parallel, almost nothing is left and normalizing it would give a
        // meaningless direction, so the up check is skipped.
        if (glm::length(upInPlane) > 1e-3f) {
            EXPECT_TRUE(Near(q * Math::kUp, glm::normalize(upInPlane)));
        }
    }
    EXPECT_TRUE(SameRotation(Math::LookRotation(Math::kRight), Math::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Math::LookRotation({0, -1, 1}), Math::Euler(45, 0, 0)));
    // A zero vector has no direction, and the answer is the identity. It stays out of the table
    // because normalizing it there would divide by zero.
    EXPECT_TRUE(SameRotation(Math::LookRotation(Vector3(0.0f)), Math::Identity()));
}

// ---------------------------------------------------------------------------------------------
// Transform.

class TransformTest : public ::testing::Test {
protected:
    // Belongs to the base class so that it is built before the members of derived fixtures, whose
    // initializers already create objects.
    EngineHarness h;

    // Creates an object and returns its transform. The parent is attached with false, so the new
    // object's local values are kept, not recomputed from a world pose.
    static Transform* Make(const std::string& name, Transform* parent = nullptr) {
        Transform* t = GameObject::Create(name)->transform();
        if (parent != nullptr) t->SetParent(parent, false);
        return t;
    }
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
        std::vector<std::string> out;
        for (const GameObject* go : objects)
            out.push_back(go->name());
        return out;
    }
    // Reads the order through childCount and GetChild, so a test sees the hierarchy as other
    // callers would.
    static std::vector<std::string> ChildNames(const Transform* t) {
        std::vector<std::string> out;
        for (int i = 0; i < t->childCount(); ++i)
            out.push_back(t->GetChild(i)->gameObject()->name());
        return out;
    }
};

// a (1,2,3) yawed 90 scaled 2 > b (1,0,0) pitched 90 scaled (1,3,1) > c (0,0,1): worked out by
// hand.
class TransformChainTest : public TransformTest {
protected:
    // Members are initialized in the order they are declared, so a exists when b is attached to
    // it, and b when c is. Reordering these lines would pass an uninitialized parent.
    Transform* a = Make("a");
    Transform* b = Make("b", a);
    Transform* c = Make("c", b);

    void SetUp() override {
        a->SetLocalPosition({1, 2, 3});
        a->SetLocalRotation(Math::Euler(0, 90, 0));
        a->SetLocalScale(Vector3(2.0f));
        b->SetLocalPosition({1, 0, 0});
        b->SetLocalRotation(Math::Euler(90, 0, 0));
        b->SetLocalScale({1, 3, 1});
        c->SetLocalPosition({0, 0, 1});
    }
};

TEST_F(TransformChainTest, WorldPoseComposesThroughTheChain) {
    // b's offset (1, 0, 0) is doubled by a to (2, 0, 0), yawed to (0, 0, -2) and added to (1, 2,
    // 3), giving (1, 2, 1).
    EXPECT_TRUE(Near(b->position(), {1, 2, 1}));
    // c's offset (0, 0, 1) is pitched by b to (0, -1, 0) and shifted to (1, -1, 0). Then a doubles
    // it to (2, -2, 0), yaws it to (0, -2, -2) and adds (1, 2, 3), giving (1, 0, 1).
    EXPECT_TRUE(Near(c->position(), {1, 0, 1}));
    EXPECT_TRUE(SameRotation(c->rotation(), Math::Euler(0, 90, 0) * Math::Euler(90, 0, 0)));
    EXPECT_TRUE(Near(c->forward(), {0, -1, 0}));
    EXPECT_TRUE(Near(c->right(), {0, 0, -1}));
    EXPECT_TRUE(Near(c->up(), {1, 0, 0}));
    // Scales multiply axis by axis down the chain: 2 * 1, 2 * 3, 2 * 1.
    EXPECT_TRUE(Near(c->lossyScale(), {2, 6, 2}));
    EXPECT_EQ(c->root(), a);
    EXPECT_TRUE(c->IsChildOf(a));
    EXPECT_FALSE(a->IsChildOf(c));
}

TEST_F(TransformChainTest, TransformPointAndItsInverse) {
    // One unit along c's right comes out as two world units towards -z, because a's scale of 2
    // applies to points: z goes from 1 to -1.
    EXPECT_TRUE(Near(c->TransformPoint({1, 0, 0}), {1, 0, -1}));
    EXPECT_TRUE(Near(c->TransformPoint({0, 0, 0}), c->position()));
    EXPECT_TRUE(Near(c->InverseTransformPoint({1, 0, -1}), {1, 0, 0}));
    // Directions turn but do not scale.
    EXPECT_TRUE(Near(c->TransformDirection(Math::kForward), c->forward()));
    for (const Vector3& p : {Vector3(0.0f), Vector3(3, -1, 7), Vector3(-0.25f, 4, 0.5f)}) {
        SCOPED_TRACE(Str(p));
        EXPECT_TRUE(Near(c->InverseTransformPoint(c->TransformPoint(p)), p));
        // A child's local position taken through its parent must land on the child's world
        // position.
        EXPECT_TRUE(Near(b->TransformPoint(c->localPosition()), c->position()));
    }
}

// Each edit above a child whose world pose was read must show in the child's next read.
TEST_F(TransformChainTest, ChildSeesEveryChangeAboveItAfterItWasRead) {
    // This read matters. It leaves c with an up-to-date world pose, which the edits below must
    // invalidate.
    EXPECT_TRUE(Near(c->position(), {1, 0, 1}));

    a->SetLocalPosition({11, 2, 3});
    EXPECT_TRUE(Near(c->position(), {11, 0, 1}));

    // b is read (and rebuilt) on its own while c stays stale; a later edit of a must still reach c.
    b->SetLocalPosition({2, 0, 0});
    // b's offset is now (2, 0, 0), doubled and yawed to (0, 0, -4), so z is 3 - 4 = -1.
    EXPECT_TRUE(Near(b->position(), {11, 2, -1}));
    a->SetLocalPosition({1, 2, 3});
    // Both edits have to show: a is back at (1, 2, 3), and b's longer offset moves c two further
    // along -z than at the start.
    EXPECT_TRUE(Near(c->position(), {1, 0, -1}));

    a->SetLocalRotation(Math::Identity());
    // Without a's yaw, c's offset within a, (2, -1, 0), is just doubled to (4, -2, 0) and added to
    // (1, 2, 3).
    EXPECT_TRUE(Near(c->position(), {5, 0, 3}));
    EXPECT_TRUE(Near(c->forward(), {0, -1, 0}));

    a->SetLocalScale(Vector3(1.0f));
    EXPECT_TRUE(Near(c->position(), {3, 1, 3}));

    // Sets a world rotation on the middle link. Its pitch disappears, so c's offset points forward
    // again and c sits at (2, 0, 1) within a.
    b->SetRotation(Math::Identity());
    EXPECT_TRUE(Near(c->forward(), Math::kForward));
    EXPECT_TRUE(Near(c->position(), {3, 2, 4}));

    // Moving b under another parent moves c along.
    Transform* other = Make("other");
    other->SetLocalPosition({0, 100, 0});
    // Moving a transform that is not yet an ancestor must not affect c.
    EXPECT_TRUE(Near(c->position(), {3, 2, 4}));
    b->SetParent(other, false);
    // b keeps its local position (2, 0, 0), so c is at (2, 0, 1) from the new parent. The next
    // edit checks that the new parent's changes reach c as well.
    EXPECT_TRUE(Near(c->position(), {2, 100, 1}));
    other->SetLocalPosition({0, 200, 0});
    EXPECT_TRUE(Near(c->position(), {2, 200, 1}));
}

TEST_F(TransformTest, WorldSettersUnderARotatedScaledParentSolveForLocalValues) {
    Transform* parent = Make("parent");
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalRotation(Math::Euler(0, 90, 0));
    parent->SetLocalScale({2, 1, 0.5f});
    Transform* child = Make("child", parent);

    child->SetPosition({5, 5, 5});
    EXPECT_TRUE(Near(child->position(), {5, 5, 5}));
    // The world offset from the parent is (4, 3, 2). Undoing the yaw gives (-2, 3, 4), and
    // dividing by the scale (2, 1, 0.5) gives (-1, 3, 8). Dividing before undoing the yaw would
    // scale the wrong axes.
    EXPECT_TRUE(Near(child->localPosition(), {-1, 3, 8}));

    const Quaternion target = Math::Euler(30, 60, 10);
    child->SetRotation(target);
    EXPECT_TRUE(SameRotation(child->rotation(), target));
    // Yaw is applied last, so the parent's 90 simply comes off it: 60 - 90 = -30, with pitch and
    // roll unchanged.
    EXPECT_TRUE(SameRotation(child->localRotation(), Math::Euler(30, -30, 10)));
    EXPECT_TRUE(Near(child->position(), {5, 5, 5}));  // turning did not move it

    child->SetPositionAndRotation({-4, 0, 9}, Math::Identity());
    EXPECT_TRUE(Near(child->position(), {-4, 0, 9}));
    EXPECT_TRUE(SameRotation(child->rotation(), Math::Identity()));

    // The local values are what stays when the parent moves on.
    const Vector3 local = child->localPosition();
    parent->SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(child->localPosition(), local));
    // The parent moved by (-1, -2, -3) with its rotation and scale unchanged, so the child shifts
    // by the same amount from (-4, 0, 9).
    EXPECT_TRUE(Near(child->position(), {-5, -2, 6}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    struct Case {
        const char* name;
        bool worldPositionStays;
        Quaternion childRotation;
        Vector3 parentScale;
    };
    const Case cases[] = {
        {"world stays", true, Math::Euler(0, 45, 0), Vector3(2.0f)},
        {"local stays", false, Math::Euler(0, 45, 0), Vector3(2.0f)},
        // A quarter turn from the parent's axes: the parent's x stretch lands on the child's z.
        // Dividing scales axis by axis would give (0.5, 1, 1) where (1, 1, 0.5) keeps the pose.
        {"world stays, child turned against a stretched parent",
         true,
         Math::Euler(0, 180, 0),
         {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* parent = Make(std::string("parent ") + c.name);
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalRotation(Math::Euler(0, 90, 0));
        parent->SetLocalScale(c.parentScale);
        // An existing child, so that index 1 below proves the new one is appended rather than put
        // first.
        Make("first", parent);
        Transform* child = Make("child");
        child->SetLocalPosition({1, 2, 3});
        child->SetLocalRotation(c.childRotation);
        // The child's axes as world vectors, with scale included, taken before reparenting.
        // Position and rotation checks alone would miss a wrong local scale.
        const Vector3 worldX = child->TransformPoint(Math::kRight) - child->position();
        const Vector3 worldZ = child->TransformPoint(Math::kForward) - child->position();

        child->SetParent(parent, c.worldPositionStays);
        EXPECT_EQ(child->parent(), parent);
        EXPECT_EQ(child->GetSiblingIndex(), 1);  // after the existing child
        EXPECT_EQ(child->gameObject()->scene(), parent->gameObject()->scene());
        if (c.worldPositionStays) {
            EXPECT_TRUE(Near(child->position(), {1, 2, 3}));
            EXPECT_TRUE(SameRotation(child->rotation(), c.childRotation));
            // The whole pose, scale included: the child's axes keep their world length.
            EXPECT_TRUE(Near(child->TransformPoint(Math::kRight) - child->position(), worldX))
                << "local scale " << Str(child->localScale());
            EXPECT_TRUE(Near(child->TransformPoint(Math::kForward) - child->position(), worldZ))
                << "local scale " << Str(child->localScale());
        } else {
            EXPECT_TRUE(Near(child->localPosition(), {1, 2, 3}));
            EXPECT_TRUE(SameRotation(child->localRotation(), c.childRotation));
            EXPECT_TRUE(Near(child->localScale(), {1, 1, 1}));
            // With local values kept, (1, 2, 3) is doubled to (2, 4, 6), yawed to (6, 4, -2) and
            // added to (10, 0, 0).
            EXPECT_TRUE(Near(child->position(), {16, 4, -2}));
        }

        // Back to the root: with the world pose kept it lands where it is, as the last root.
        const Vector3 world = child->position();
        const Quaternion rotation = child->rotation();
        child->SetParent(nullptr);
        EXPECT_EQ(child->parent(), nullptr);
        EXPECT_TRUE(Near(child->position(), world));
        EXPECT_TRUE(SameRotation(child->rotation(), rotation));
        const auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
        ASSERT_FALSE(roots.empty());
        EXPECT_EQ(roots.back(), child->gameObject());
        EXPECT_EQ(ChildNames(parent), std::vector<std::string>{"first"});
    }
}

TEST_F(TransformTest, ParentingUnderItselfIsRefusedAndChangesNothing) {
    Transform* a = Make("a");
    Transform* b = Make("b", a);
    Transform* c = Make("c", b);
    a->SetLocalPosition({1, 2, 3});
    // Covers the object itself, its child and its grandchild. Accepting one of them would close a
    // loop in the hierarchy, and a walk up the parents would never reach a root. The same three
    // objects serve for each target, so a refusal that changed something would also upset the next
    // round.
    for (Transform* target : {a, b, c}) {
        SCOPED_TRACE(target->gameObject()->name());
        // Cleared for each target so that an earlier message cannot satisfy the check.
        h.ClearLog();
        a->SetParent(target);
        EXPECT_TRUE(h.Logged("Cannot make 'a' a child of itself"));
        EXPECT_EQ(a->parent(), nullptr);
        EXPECT_EQ(b->parent(), a);
        EXPECT_EQ(c->parent(), b);
        EXPECT_EQ(ChildNames(a), std::vector<std::string>{"b"});
        EXPECT_EQ(Names(SceneManager::GetActiveScene().GetRootGameObjects()),
                  std::vector<std::string>{"a"});
        // b and c have no offset of their own, so c sits where a was placed.
        EXPECT_TRUE(Near(c->position(), {1, 2, 3}));
    }
}

// One table for siblings under a parent and for the roots of a scene: both orders move the same
// way.
TEST_F(TransformTest, SiblingOrderMovesForChildrenAndSceneRoots) {
    using Order = std::vector<std::string>;
    struct Case {
        const char* name;
        int mover;  // index into a, b, c, d
        void (*move)(Transform*);
        Order expected;
    };
    // The index is the place the object ends up in once it has been taken out of the list. For "b
    // to 3", removing b leaves a, c, d, and inserting at 3 puts it last. Indices outside the list
    // are clamped: 99 means last and -5 means first.
    const Case cases[] = {
        {"c first", 2, [](Transform* t) { t->SetAsFirstSibling(); }, {"c", "a", "b", "d"}},
        {"a last", 0, [](Transform* t) { t->SetAsLastSibling(); }, {"b", "c", "d", "a"}},
        {"d last, already there",
         3,
         [](Transform* t) { t->SetAsLastSibling(); },
         {"a", "b", "c", "d"}},
        {"b to 3", 1, [](Transform* t) { t->SetSiblingIndex(3); }, {"a", "c", "d", "b"}},
        {"d to 1", 3, [](Transform* t) { t->SetSiblingIndex(1); }, {"a", "d", "b", "c"}},
        {"b to its own index",
         1,
         [](Transform* t) { t->SetSiblingIndex(1); },
         {"a", "b", "c", "d"}},
        {"b past the end", 1, [](Transform* t) { t->SetSiblingIndex(99); }, {"a", "c", "d", "b"}},
        {"c before the start",
         2,
         [](Transform* t) { t->SetSiblingIndex(-5); },
         {"c", "a", "b", "d"}},
    };
    for (bool roots : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(roots ? "roots: " : "children: ") + c.name);
            // A fresh scene per case, so that the roots are exactly a, b, c, d.
            SceneManager::RegisterScene("Siblings", [](Scene) {});
            // A single load, so it replaces the previous case's scene together with its objects.
            h.LoadScene("Siblings");
            Transform* parent = roots ? nullptr : Make("parent");
            std::vector<Transform*> four;
            for (const char* n : {"a", "b", "c", "d"})
                four.push_back(Make(n, parent));
            // Reads the order afresh on each call, so the same lambda serves before and after the
            // move.
            auto order = [&] {
                return roots ? Names(SceneManager::GetActiveScene().GetRootGameObjects())
                             : ChildNames(parent);
            };
            // Confirms that siblings start in creation order, which the mover indices and expected
            // results rely on.
            ASSERT_EQ(order(), (Order{"a", "b", "c", "d"}));

            c.move(four[static_cast<size_t>(c.mover)]);
            EXPECT_EQ(order(), c.expected);
            // Checks the index of all four, not just the one that moved, since moving one shifts
            // others. For "d to 1", b goes from 1 to 2 and c from 2 to 3.
            for (size_t i = 0; i < four.size(); ++i) {
                const std::string& n = four[i]->gameObject()->name();
                const auto at =
                    std::find(c.expected.begin(), c.expected.end(), n) - c.expected.begin();
                EXPECT_EQ(four[i]->GetSiblingIndex(), at) << n;
            }
        }
    }
}

TEST_F(TransformTest, FindByNameAndByPath) {
    Transform* root = Make("Root");
    Transform* panel = Make("Panel", root);
    Transform* button = Make("Button", panel);
    Transform* panel2 = Make("Panel2", root);
    Transform* button2 = Make("Button", panel2);
    Transform* hidden = Make("Hidden", panel2);
    hidden->gameObject()->SetActive(false);
    Transform* other = Make("Other");

    struct Case {
        const char* path;
        Transform* fromRoot;  // Transform::Find on Root: descendants, inactive ones too
        Transform* anywhere;  // GameObject::Find: active objects of every running scene
    };
    // Transform::Find matches the first name among direct children and goes down one level per
    // slash. GameObject::Find may start at an object that is not a root, as "Panel/Button" shows,
    // but skips inactive ones. "Missing/Button" checks that a failed first part does not fall back
    // to some other Button, and an empty path finds nothing.
    const Case cases[] = {
        {"Panel", panel, panel},
        {"Panel/Button", button, button},
        {"Panel2/Button", button2, button2},
        {"Button", nullptr,
         button},  // not a direct child of Root; the first one in order elsewhere
        {"Panel2/Hidden", hidden, nullptr},
        {"Hidden", nullptr, nullptr},
        {"Panel/Missing", nullptr, nullptr},
        {"Missing/Button", nullptr, nullptr},
        {"Root", nullptr, root},  // Find never answers the object it is asked on
        {"Root/Panel2", nullptr, panel2},
        {"Other", nullptr, other},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.path + "\"");
        EXPECT_EQ(root->Find(c.path), c.fromRoot);
        GameObject* found = GameObject::Find(c.path);
        // A missing GameObject is turned into a null transform, so both lookups can be compared
        // with the same kind of table entry.
        EXPECT_EQ(found != nullptr ? found->transform() : nullptr, c.anywhere);
    }
    EXPECT_EQ(panel->Find("Button"), button);
}

TEST_F(TransformTest, DirectionsFollowTheWorldRotation) {
    struct Case {
        Vector3 euler;
        Vector3 forward, right, up;
    };
    // The angles are world angles, although the child hangs under a turned parent. For {0, 0, 0}
    // the child therefore needs a local yaw of -90 to cancel the parent's 90.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    Transform* parent = Make("parent");
    parent->SetLocalRotation(Math::Euler(0, 90, 0));
    parent->SetLocalScale({3, 0.5f, 2});  // scale must not leak into directions
    Transform* child = Make("child", parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.euler));
        child->SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(child->forward(), c.forward));
        EXPECT_TRUE(Near(child->right(), c.right));
        EXPECT_TRUE(Near(child->up(), c.up));
        // Pitch 90 is a pole, where yaw and roll cannot be told apart. The angles can still be
        // compared there because that row has both at 0.
        EXPECT_TRUE(SameAngles(child->eulerAngles(), c.euler));
    }
    // The direction is not of unit length, so forward must come back normalized. No up is given,
    // and the child is expected to stay upright in the world despite its parent's turn.
    child->SetForward({1, 0, 1});
    EXPECT_TRUE(Near(child->forward(), glm::normalize(Vector3(1, 0, 1))));
    EXPECT_TRUE(Near(child->up(), Math::kUp));
}

}  // namespace
