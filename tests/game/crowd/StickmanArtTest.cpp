/*
 * Builds the stickman, arrow, effect and number models on bare objects and checks them by
 * measurement: mesh soundness, size, facing, colours, shared frames, and how animation and
 * particles run over time. ExpectValid holds the mesh rules used for bodies, bows, the arrow and
 * the blood disc. Stickman tests go through MakeStickman, which reports a missing child as null
 * pointers, so they assert on those before using the rest. Axes are read as x across, y up and z
 * forward, with the ground at y = 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/crowd/MeshAnimation.h"
#include "game/crowd/StickmanArt.h"
#include "game/crowd/StickmanMeshAnimator.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

namespace {

// Tests loop over this list, so an animation added to the enum is covered by them only once it is
// added here too.
const AnimationList kAllAnimations[] = {AnimationList::Idle,        AnimationList::IdleBow,
                                        AnimationList::Running,     AnimationList::RunningBow,
                                        AnimationList::AttackPunch, AnimationList::AttackKick,
                                        AnimationList::BossHit};

// Everything a renderer relies on: per-vertex lists that match, indices in range, finite
// numbers, unit normals, and every triangle wound to face the way its normals say.
void ExpectValid(const Mesh& mesh) {
    SCOPED_TRACE(mesh.name());
    const auto n = static_cast<size_t>(mesh.vertexCount());
    // A failed ASSERT here leaves only this function; the calling test goes on with its next mesh.
    ASSERT_GT(n, 0u);
    ASSERT_EQ(mesh.normals().size(), n);
    ASSERT_EQ(mesh.uv().size(), n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 &p = mesh.vertices()[i], &nn = mesh.normals()[i];
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        ASSERT_NEAR(glm::length(nn), 1.0f, 1e-3f);
        ASSERT_TRUE(std::isfinite(mesh.uv()[i].x) && std::isfinite(mesh.uv()[i].y));
    }
    // Counted and reported once, so a mesh wound the wrong way gives one failure and not one for
    // each triangle.
    int facingAway = 0;
    ASSERT_GT(mesh.triangleCount(), 0);
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::vector<uint32_t>& t = mesh.GetTriangles(s);
        ASSERT_EQ(t.size() % 3, 0u);
        for (size_t k = 0; k < t.size(); k += 3) {
            ASSERT_LT(std::max({t[k], t[k + 1], t[k + 2]}), n);
            const Vector3 &a = mesh.vertices()[t[k]], &b = mesh.vertices()[t[k + 1]],
                          &c = mesh.vertices()[t[k + 2]];
            const Vector3 sum =
                mesh.normals()[t[k]] + mesh.normals()[t[k + 1]] + mesh.normals()[t[k + 2]];
            // Example: a = (0,0,0), b = (0,0,1), c = (1,0,0) gives the cross product (0,1,0); with
            // normals pointing straight up the dot is 3 and the triangle passes. Swapping b and c
            // gives -3. A triangle without area gives 0 and counts as facing away.
            if (glm::dot(glm::cross(b - a, c - a), sum) <= 0.0f) ++facingAway;
        }
    }
    EXPECT_EQ(facingAway, 0);
}

class StickmanArtTest : public ::testing::Test {
protected:
    EngineHarness h;

    struct Model {
        GameObject* root;
        GameObject* body;
        GameObject* bow;
        StickmanMeshAnimator* animator;
    };

    Model MakeStickman(bool enemy) {
        GameObject* root = GameObject::Create(enemy ? "Enemy" : "Player");
        StickmanArt::AddStickmanModel(*root, enemy);
        Model m{root, nullptr, nullptr, nullptr};
        Transform* body = root->transform()->Find("Body");
        Transform* bow = root->transform()->Find("Body/Bow");
        // Leaves the three pointers null for the test's ASSERT_NE to report, where going on would
        // dereference null.
        if (body == nullptr || bow == nullptr) return m;
        m.body = body->gameObject();
        m.bow = bow->gameObject();
        m.animator = m.body->GetComponent<StickmanMeshAnimator>();
        return m;
    }

    // Returns the first entry with that name, or null. The pointer leads into the caller's list
    // and holds only while that list is neither changed nor destroyed.
    static const MeshAnimation* Find(const std::vector<MeshAnimation>& list, AnimationList name) {
        for (const MeshAnimation& a : list)
            if (a.Name == name) return &a;
        return nullptr;
    }
};

TEST_F(StickmanArtTest, ModelIsABodyWithAnAnimatorAndAHiddenBow) {
    const Model m = MakeStickman(false);
    ASSERT_NE(m.body, nullptr);
    ASSERT_NE(m.bow, nullptr);
    ASSERT_NE(m.animator, nullptr);
    // The animator must be wired to the very filters on these objects, or its frames would be
    // drawn elsewhere or not at all.
    EXPECT_EQ(m.animator->_meshFilter.Get(), m.body->GetComponent<MeshFilter>());
    EXPECT_EQ(m.animator->_bowMesh.Get(), m.bow->GetComponent<MeshFilter>());
    ASSERT_NE(m.body->GetComponent<MeshRenderer>(), nullptr);
    ASSERT_NE(m.bow->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(m.body->GetComponent<MeshFilter>()->sharedMesh(), nullptr);
    EXPECT_FALSE(m.bow->activeSelf());
}

TEST_F(StickmanArtTest, EveryAnimationHasFramesAndBowFramesMatchTheBody) {
    const Model m = MakeStickman(false);
    ASSERT_NE(m.animator, nullptr);
    for (AnimationList name : kAllAnimations) {
        SCOPED_TRACE(static_cast<int>(name));
        const MeshAnimation* body = Find(m.animator->_animations, name);
        ASSERT_NE(body, nullptr);
        EXPECT_GE(body->Meshes.size(), 8u);
        EXPECT_GT(body->Speed, 0.0f);
        const bool bowAnimation =
            name == AnimationList::IdleBow || name == AnimationList::RunningBow;
        const MeshAnimation* bow = Find(m.animator->_bowAnimations, name);
        // Bow frames must exist for the two bow animations and be absent for the rest; past this
        // line bow is null exactly when it should be.
        ASSERT_EQ(bow != nullptr, bowAnimation);
        if (bow) {
            // One frame index picks from both lists, so a shorter bow list would run out before
            // the body's cycle ends.
            EXPECT_EQ(bow->Meshes.size(), body->Meshes.size());
        }
    }
    // The run cycle: at least 12 frames, about 1.5 cycles a second at one frame per 0.03 s.
    const MeshAnimation* run = Find(m.animator->_animations, AnimationList::Running);
    EXPECT_GE(run->Meshes.size(), 12u);
    // A cycle lasts 0.03 s times the frame count, divided by Speed. With 20 frames, a Speed of 0.9
    // gives 0.9 / 0.6 = 1.5 cycles a second; the tolerance lets through 1.35 to 1.65.
    const float cyclesPerSecond = run->Speed / (0.03f * static_cast<float>(run->Meshes.size()));
    EXPECT_NEAR(cyclesPerSecond, 1.5f, 0.15f);
}

TEST_F(StickmanArtTest, FramesAreValidLowPolyFiguresStandingOnTheGround) {
    const Model m = MakeStickman(false);
    ASSERT_NE(m.animator, nullptr);
    for (const MeshAnimation& animation : m.animator->_animations) {
        for (const std::shared_ptr<Mesh>& frame : animation.Meshes) {
            SCOPED_TRACE(frame->name());
            ExpectValid(*frame);
            EXPECT_LE(frame->triangleCount(), 600);
            const Bounds& b = frame->bounds();
            EXPECT_NEAR(b.min().y, 0.0f, 1e-4f);  // feet on the ground
            EXPECT_GT(b.max().y, 1.55f);          // leaning, crouching or reeling, never squashed
            EXPECT_LT(b.max().y, 1.95f);
            EXPECT_LT(b.size().x, 1.6f);
            EXPECT_LT(b.size().z, 1.6f);
        }
    }
    // Standing, the figure is 1.8 tall; running, it leans in and bobs a little.
    for (const auto& frame : Find(m.animator->_animations, AnimationList::Idle)->Meshes)
        EXPECT_NEAR(frame->bounds().max().y, 1.8f, 0.05f) << frame->name();
    // Start values outside the range of heights allowed above, so the first frame replaces both.
    float lowest = 10.0f, highest = 0.0f;
    for (const auto& frame : Find(m.animator->_animations, AnimationList::Running)->Meshes) {
        lowest = std::min(lowest, frame->bounds().max().y);
        highest = std::max(highest, frame->bounds().max().y);
    }
    EXPECT_GT(lowest, 1.65f);
    EXPECT_LT(highest, 1.85f);
    // Without this a run cycle whose frames all have the same height would pass.
    EXPECT_GT(highest - lowest, 0.02f);
    for (const MeshAnimation& animation : m.animator->_bowAnimations)
        for (const std::shared_ptr<Mesh>& frame : animation.Meshes)
            ExpectValid(*frame);
}

TEST_F(StickmanArtTest, FigureFacesForward) {
    const Model m = MakeStickman(false);
    ASSERT_NE(m.animator, nullptr);
    // The bow is held out in front at chest height, in every frame.
    for (AnimationList name : {AnimationList::IdleBow, AnimationList::RunningBow}) {
        for (const auto& frame : Find(m.animator->_bowAnimations, name)->Meshes) {
            const Bounds& b = frame->bounds();
            // Centres are compared, not edges, so a tip of the bow may reach back or down as long
            // as its middle is held forward.
            EXPECT_GT(b.center.z, 0.3f) << frame->name();
            EXPECT_GT(b.center.y, 1.0f) << frame->name();
            EXPECT_LT(b.center.y, 1.6f) << frame->name();
        }
    }
    // Running leans into the run, a punch reaches forward.
    auto reach = [&](AnimationList name) {
        // Takes the furthest z over the whole animation, as one frame at full stretch is enough
        // and the others need not reach out.
        float most = -10.0f;
        for (const auto& frame : Find(m.animator->_animations, name)->Meshes)
            most = std::max(most, frame->bounds().max().z);
        return most;
    };
    EXPECT_GT(reach(AnimationList::AttackPunch), 0.5f);
    EXPECT_GT(reach(AnimationList::AttackKick), 0.6f);
    const auto& runFrames = Find(m.animator->_animations, AnimationList::Running)->Meshes;
    float headZ = 0.0f;  // the top of the figure, ahead of the feet's middle
    for (const auto& frame : runFrames) {
        float topY = -1.0f;
        float topZ = 0.0f;
        // Keeps the highest vertex and its z; of several at the same height the first wins. The
        // start of -1 lies below the feet at 0, so a vertex is sure to replace it.
        for (const Vector3& v : frame->vertices())
            if (v.y > topY) topY = v.y, topZ = v.z;
        // Adds each frame's share of the mean, so the lean must hold over the cycle and not in a
        // single frame: with 20 frames each z counts for a twentieth.
        headZ += topZ / static_cast<float>(runFrames.size());
    }
    EXPECT_GT(headZ, 0.05f);
}

TEST_F(StickmanArtTest, ModelsShareFramesAndMaterialsPerSide) {
    const Model a = MakeStickman(false), b = MakeStickman(false), foe = MakeStickman(true);
    ASSERT_NE(a.animator, nullptr);
    ASSERT_NE(b.animator, nullptr);
    ASSERT_NE(foe.animator, nullptr);
    for (AnimationList name : kAllAnimations) {
        // Compares shared pointers, so equal means the same Mesh objects, not frames that merely
        // look alike.
        EXPECT_EQ(Find(a.animator->_animations, name)->Meshes,
                  Find(b.animator->_animations, name)->Meshes);
        // Both sides use the same frames too; the materials checked below are what differs.
        EXPECT_EQ(Find(a.animator->_animations, name)->Meshes,
                  Find(foe.animator->_animations, name)->Meshes);
    }
    EXPECT_EQ(Find(a.animator->_bowAnimations, AnimationList::IdleBow)->Meshes,
              Find(b.animator->_bowAnimations, AnimationList::IdleBow)->Meshes);

    // A clone, as a pool makes from a template, shares the frames and drives its own filters.
    GameObject* clone = Object::Instantiate(a.root);
    auto* cloneAnimator = clone->GetComponentInChildren<StickmanMeshAnimator>();
    ASSERT_NE(cloneAnimator, nullptr);
    // The clone's references must point at its own children; left pointing at the template's, a
    // clone would animate the template and stay still itself.
    EXPECT_EQ(cloneAnimator->_meshFilter.Get(),
              clone->transform()->Find("Body")->gameObject()->GetComponent<MeshFilter>());
    EXPECT_EQ(cloneAnimator->_bowMesh.Get(),
              clone->transform()->Find("Body/Bow")->gameObject()->GetComponent<MeshFilter>());
    EXPECT_EQ(cloneAnimator->_animations.front().Meshes, a.animator->_animations.front().Meshes);

    const auto player = a.body->GetComponent<MeshRenderer>()->sharedMaterial();
    const auto enemy = foe.body->GetComponent<MeshRenderer>()->sharedMaterial();
    const auto bow = a.bow->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(player, b.body->GetComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_NE(player, enemy);
    for (const auto& material : {player, enemy, bow}) {
        SCOPED_TRACE(material->name());
        EXPECT_EQ(material->shader(), "Stickfolk/Toon");
        for (const char* colour : {"_Color", "_HColor", "_SColor"})
            EXPECT_TRUE(material->HasColor(colour)) << colour;
        // Highlight above, shadow below the main colour.
        const Color main = material->color(), high = material->GetColor("_HColor"),
                    low = material->GetColor("_SColor");
        EXPECT_GT(high.r + high.g + high.b, main.r + main.g + main.b);
        EXPECT_LT(low.r + low.g + low.b, main.r + main.g + main.b);
    }
    EXPECT_GT(player->color().b, player->color().r);  // blue-ish
    EXPECT_GT(enemy->color().r, enemy->color().b);    // red
    EXPECT_GT(enemy->color().r, enemy->color().g);
    EXPECT_GT(bow->color().r, bow->color().g);  // brown
    EXPECT_GT(bow->color().g, bow->color().b);
}

TEST_F(StickmanArtTest, ModelAnimatesBodyAndBowTogether) {
    const Model m = MakeStickman(false);
    ASSERT_NE(m.animator, nullptr);
    m.animator->SetAnimation(AnimationList::RunningBow, 0);
    EXPECT_TRUE(m.bow->activeSelf());
    h.Step(5, 1.0f / 30.0f);
    const int index = m.animator->_animationIndex;
    // Five steps from frame 0 must end on frame 5, the index used for both meshes below.
    EXPECT_EQ(index, 5);
    EXPECT_EQ(m.body->GetComponent<MeshFilter>()->sharedMesh(),
              Find(m.animator->_animations, AnimationList::RunningBow)->Meshes[5]);
    EXPECT_EQ(m.bow->GetComponent<MeshFilter>()->sharedMesh(),
              Find(m.animator->_bowAnimations, AnimationList::RunningBow)->Meshes[5]);
    // Changing to an animation without bow frames hides the bow at once, with no step in between.
    m.animator->SetAnimation(AnimationList::Running, 0);
    EXPECT_FALSE(m.bow->activeSelf());
}

TEST_F(StickmanArtTest, ArrowPointsAlongZAndIsAboutOnePointTwoLong) {
    GameObject* root = GameObject::Create("Arrow");
    StickmanArt::AddArrowModel(*root);
    auto* filter = root->GetComponentInChildren<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    const Mesh& mesh = *filter->sharedMesh();
    ExpectValid(mesh);
    EXPECT_NEAR(mesh.bounds().size().z, 1.2f, 0.1f);
    EXPECT_LT(mesh.bounds().size().x, 0.25f);
    EXPECT_LT(mesh.bounds().size().y, 0.25f);
    // Shaft, head and fletching, each drawn with its own material; the head at the +z end.
    ASSERT_EQ(mesh.subMeshCount(), 3);
    auto* renderer = filter->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->materialCount(), 3);
    // Submesh 1 is the head and 2 the fletching. The rearmost point of the head and the foremost
    // of the fletching are tracked, so the two limits hold for the whole of each part.
    float headMinZ = 10.0f, fletchMaxZ = -10.0f;
    for (uint32_t i : mesh.GetTriangles(1))
        headMinZ = std::min(headMinZ, mesh.vertices()[i].z);
    for (uint32_t i : mesh.GetTriangles(2))
        fletchMaxZ = std::max(fletchMaxZ, mesh.vertices()[i].z);
    EXPECT_GT(headMinZ, 0.3f);
    EXPECT_LT(fletchMaxZ, -0.2f);
}

TEST_F(StickmanArtTest, EffectsPlayAsTheyShould) {
    GameObject* growth = GameObject::Create("Growth");
    StickmanArt::AddGrowthEffectModel(*growth);
    GameObject* death = GameObject::Create("Death");
    StickmanArt::AddDeathEffectModel(*death);
    GameObject* blood = GameObject::Create("Blood");
    StickmanArt::AddBloodPoolModel(*blood);

    auto* sparks = growth->GetComponentInChildren<ParticleSystem>();
    auto* puff = death->GetComponentInChildren<ParticleSystem>();
    auto* pool = blood->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(puff, nullptr);
    ASSERT_NE(pool, nullptr);
    // A looping effect would keep emitting and never reach the empty state checked at the end.
    for (ParticleSystem* p : {sparks, puff, pool})
        EXPECT_FALSE(p->main().loop);

    // 0.1 s in: late enough for particles to be out, early enough that they have not died away.
    h.Step(6, 1.0f / 60.0f);
    // The growth burst rises.
    ASSERT_GT(sparks->particleCount(), 10);
    float meanY = 0.0f;
    // Measured in world space, as a particle's stored position may be relative to its system. The
    // count above 10 also keeps the division clear of zero.
    for (const auto& particle : sparks->particles())
        meanY += sparks->WorldPosition(particle).y;
    EXPECT_GT(meanY / static_cast<float>(sparks->particleCount()), 0.2f);
    EXPECT_GT(puff->particleCount(), 5);

    // The blood pool: one flat dark-red disc just above the ground, fading to nothing.
    ASSERT_EQ(pool->particleCount(), 1);
    EXPECT_EQ(pool->renderMode(), ParticleSystemRenderMode::Mesh);
    ASSERT_NE(pool->mesh(), nullptr);
    ExpectValid(*pool->mesh());
    EXPECT_FLOAT_EQ(pool->mesh()->bounds().size().y, 0.0f);
    const float height = pool->WorldPosition(pool->particles()[0]).y;
    // Lifted a little, so that the disc does not share a plane with the ground and flicker against
    // it.
    EXPECT_GT(height, 0.0f);
    EXPECT_LT(height, 0.1f);
    const Color red = pool->particles()[0].startColor;
    EXPECT_GT(red.r, 3.0f * red.g);
    EXPECT_LT(red.r, 0.6f);
    EXPECT_TRUE(pool->colorOverLifetime().enabled);
    // Alpha ends at 0, so the disc is already invisible when its particle dies and does not pop
    // out of view.
    EXPECT_FLOAT_EQ(pool->colorOverLifetime().end.a, 0.0f);

    // Every effect comes to rest by itself.
    h.Step(240, 1.0f / 60.0f);
    // 240 steps of 1/60 s are 4 s, which makes 4.1 s from the start.
    for (ParticleSystem* p : {sparks, puff, pool})
        EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(StickmanArtTest, NumberEffectIsABoldReadableText) {
    GameObject* root = GameObject::Create("Number");
    StickmanArt::AddNumberEffectModel(*root);
    Transform* child = root->transform()->Find("Text");
    ASSERT_NE(child, nullptr);
    auto* text = child->gameObject()->GetComponent<TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontStyle(), FontStyle::Bold);
    // A line's height in world units is characterSize times fontSize over 10: 0.1 and 100 give 1.
    // The upper limit keeps a line below the 1.8 height of a stickman.
    const float lineHeight = text->characterSize() * static_cast<float>(text->fontSize()) / 10.0f;
    EXPECT_GT(lineHeight, 0.6f);
    EXPECT_LT(lineHeight, 1.6f);
    EXPECT_GT(text->color().r + text->color().g + text->color().b, 2.0f);
}

}  // namespace
