#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/crowd/ArrowController.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/RangerPad.h"
#include "game/stage_objects/WoodenBox.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/stage_objects/PadTestSupport.h"

namespace {

using pads::CrowdSpeed;
using pads::kFrame;
using pads::MakePad;
using pads::RangerPadRecord;

constexpr float kRunSpeed = 13.0f;
constexpr float kPushSpeed = 5.0f;

class WoodenBoxTest : public pads::PadPlaySceneTest {
protected:
    // A player arrow shot straight ahead from `at`, as a ranged crowd shoots it.
    GameObject* Shoot(const Vector3& at) {
        GameObject* arrow =
            PoolManager::Spawn(CrowdTemplates::ARROW, at, Math::Identity(), nullptr);
        EXPECT_NE(arrow, nullptr);
        if (arrow != nullptr)
            arrow->GetComponent<ArrowController>()->SetUpArrow(nullptr, GameConstants::ENEMYLAYER);
        return arrow;
    }
    // Steps until the arrow is back in its pool; answers where it was last seen flying.
    Vector3 FlyUntilPutAway(GameObject* arrow) {
        Vector3 last = arrow->transform()->position();
        EXPECT_TRUE(h.RunUntil(
            [&] {
                if (!arrow->activeInHierarchy()) return true;
                last = arrow->transform()->position();
                return false;
            },
            60, kFrame));
        return last;
    }
};

// The crowd's main collider as the play scene builds it (a kinematic trigger sphere tagged
// "Player"), held against a crate away from the road, outside the pad's zone.
GameObject* MainCollider(const Vector3& at) {
    GameObject* go = GameObject::Create("Player");
    go->SetTag(GameConstants::PLAYER_TAG);
    go->SetLayer(GameConstants::PLAYER_MAIN_LAYER);
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(1.0f);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    go->transform()->SetPosition(at);
    return go;
}

TEST_F(WoodenBoxTest, ThreeArrowsBreakAThreePointCrateAndTheCrowdItSlowedRunsOn) {
    CharacterController* crowd = Open(5);
    ASSERT_NE(crowd, nullptr);
    // Off the road: the zone runs from z 20 to 30, the left crate stands at (37.5, 0, 30).
    RangerPad* pad = MakePad<RangerPad>("RangerPad", RangerPadRecord(20.0f, 10.0f, 3, 0, 40.0f));
    ASSERT_NE(pad, nullptr);
    WoodenBox* box = pad->_leftWoodenBox->GetComponent<WoodenBox>();
    ASSERT_NE(box, nullptr);
    pads::Tap(h);
    h.Step(5, kFrame);
    ASSERT_EQ(CrowdSpeed(*crowd), kRunSpeed);

    MainCollider({37.5f, 0.0f, 31.5f});
    h.Step(2, kFrame);
    EXPECT_EQ(CrowdSpeed(*crowd), kPushSpeed);
    EXPECT_FALSE(crowd->GetIfIsRangeGroup());

    const std::vector<Ref<MeshRenderer>> pieces = box->_meshes;
    std::vector<Vector3> piecesBefore;
    for (const Ref<MeshRenderer>& piece : pieces)
        piecesBefore.push_back(piece->transform()->position());
    ASSERT_GE(pieces.size(), 10u) << "a crate of planks";
    GameObject* label = box->_HPText->gameObject();

    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        const Vector3 last = FlyUntilPutAway(Shoot({37.5f, 1.3f, 24.0f}));
        EXPECT_LT(last.z, 29.5f) << "back in its pool as it meets the crate";
        EXPECT_EQ(box->_HP, 3 - shot);
        if (shot < 3) {
            EXPECT_EQ(box->_HPText->text(), std::to_string(3 - shot));
            EXPECT_EQ(CrowdSpeed(*crowd), kPushSpeed);
        }
    }
    EXPECT_TRUE(box->_isDead);
    EXPECT_FALSE(box->_HPText->gameObject()->activeInHierarchy());
    EXPECT_FALSE(box->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(h.Logged("Release Stickman"));
    EXPECT_EQ(CrowdSpeed(*crowd), kRunSpeed);
    EXPECT_EQ(pads::Plays("HitWood"), 1);

    // A fourth arrow passes where the crate stood and goes back only as it leaves the zone.
    const Vector3 last = FlyUntilPutAway(Shoot({37.5f, 1.3f, 24.0f}));
    EXPECT_GT(last.z, 30.0f);
    EXPECT_EQ(box->_HP, 0);

    // The planks lie on the ground within reach of where they stood (the sign went with the
    // number); the crate's behaviour is gone, the planks stay.
    h.Step(static_cast<int>(WoodenBox::REMOVE_DELAY / kFrame) + 5, kFrame);
    EXPECT_EQ(pad->_leftWoodenBox->GetComponent<WoodenBox>(), nullptr);
    int onTheGround = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_NE(pieces[i].Get(), nullptr) << i;
        const Transform* piece = pieces[i]->transform();
        if (piece->IsChildOf(label->transform())) continue;
        ++onTheGround;
        EXPECT_TRUE(piece->gameObject()->activeInHierarchy()) << i;
        const Vector3 now = piece->position();
        EXPECT_NEAR(now.y, 0.0f, 1e-3f) << i;
        const float moved = std::hypot(now.x - piecesBefore[i].x, now.z - piecesBefore[i].z);
        EXPECT_LE(moved, WoodenBox::PIECE_SCATTER + 1e-3f) << i;
    }
    EXPECT_GE(onTheGround, 10);
}

TEST_F(WoodenBoxTest, FiveStickmenBreakAFivePointCrateAndCostTheCrowdFive) {
    CharacterController* crowd = Open(12);
    ASSERT_NE(crowd, nullptr);
    // The left crate stands in the road's middle, the right one is left out.
    RangerPad* pad = MakePad<RangerPad>("RangerPad", RangerPadRecord(20.0f, 10.0f, 5, 0, 2.5f));
    ASSERT_NE(pad, nullptr);
    WoodenBox* box = pad->_leftWoodenBox->GetComponent<WoodenBox>();
    ASSERT_NE(box, nullptr);
    h.Step(2, kFrame);  // started, and so set up once more
    // No bows: only the stickmen hit the crate.
    pad->_collider->SetEnabled(false);
    pads::Tap(h);

    ASSERT_TRUE(h.RunUntil([&] { return CrowdSpeed(*crowd) < kRunSpeed; }, 400, kFrame));
    EXPECT_EQ(CrowdSpeed(*crowd), kPushSpeed);
    EXPECT_GT(pads::CrowdZ(*crowd), 26.0f);
    ASSERT_TRUE(h.RunUntil([&] { return box->_isDead; }, 300, kFrame));
    EXPECT_EQ(CrowdSpeed(*crowd), kRunSpeed);
    h.Step(10, kFrame);  // the last of the five finish dying
    EXPECT_EQ(crowd->GetNumberOfStickman(), 7);
    EXPECT_EQ(box->_HP, 0);

    // The seven behind run through where the crate stood.
    ASSERT_TRUE(RunTo(*crowd, 45.0f));
    EXPECT_EQ(crowd->GetNumberOfStickman(), 7);
    EXPECT_EQ(pads::Plays("UnitDie") > 0, true);
    EXPECT_EQ(pads::Problems(h), "");
}

}  // namespace
