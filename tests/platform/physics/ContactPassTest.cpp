#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/ContactSolver.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {

using detail::Contact;
using detail::LanesForm;
using detail::SolverBody;

// A few bodies with contacts between them and against the static world: lists whose lengths
// leave every width a remainder, overlapping and parted pairs, and frozen axes.
struct Scene {
    std::vector<SolverBody> bodies;
    std::vector<Contact> twoSided, oneSided;
    std::vector<float> keepsTwo, keepsOne, sumsTwo, sumsOne;
};

Scene MakeScene() {
    constexpr uint32_t kMoving = 22;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Scene s;
    s.bodies.resize(kMoving + 1);  // the last is the static world
    for (uint32_t i = 0; i < kMoving; ++i) {
        SolverBody& b = s.bodies[i];
        b.SetVelocity({unit(random), unit(random), unit(random)});
        b.w = 1.0f + 0.5f * unit(random);
        b.dx = 0.02f * unit(random);
        b.dy = 0.02f * unit(random);
        b.dz = 0.02f * unit(random);
        b.frozen = i % 5 == 2 ? 2u : 0u;
        b.KeepFrozen();  // as the solver keeps them
    }
    auto contact = [&](uint32_t a, uint32_t b) {
        const Vector3 n = glm::normalize(Vector3(unit(random), unit(random), unit(random)));
        return Contact{a,
                       b,
                       n.x,
                       n.y,
                       n.z,
                       0.05f * unit(random),
                       0.05f + 0.05f * unit(random),
                       1.0f + 0.5f * unit(random)};
    };
    for (uint32_t i = 0; i < 11; ++i)  // no moving body twice in one list
        s.twoSided.push_back(contact(i, i + 11));
    for (uint32_t i = 0; i < 13; ++i)
        s.oneSided.push_back(contact(i + 5, kMoving));
    for (size_t i = 0; i < s.twoSided.size(); ++i)
        s.keepsTwo.push_back(0.95f + 0.05f * unit(random));
    for (size_t i = 0; i < s.oneSided.size(); ++i)
        s.keepsOne.push_back(0.95f + 0.05f * unit(random));
    s.sumsTwo.assign(s.twoSided.size(), 0.0f);
    s.sumsOne.assign(s.oneSided.size(), 0.0f);
    return s;
}

// Substeps' passes as Solve runs them: the form's lanes, then one by one for what is left.
Scene RunPasses(LanesForm form) {
    Scene s = MakeScene();
    const detail::ContactPasses& wide = detail::PassesOf(form);
    const detail::ContactPasses& single = detail::PassesOf(LanesForm::Scalar);
    const detail::PassTuning tuning{12.0f, 250.0f, 0.8f, 2.0f};
    auto pass = [&](std::vector<Contact>& list, std::vector<float>& sums,
                    const std::vector<float>& keeps, bool twoSided, bool soft) {
        Contact* const begin = list.data();
        Contact* const end = begin + list.size();
        Contact* stop = wide.pass[twoSided][soft](begin, end, sums.data(), keeps.data(),
                                                  s.bodies.data(), tuning);
        const auto done = stop - begin;
        single.pass[twoSided][soft](stop, end, sums.data() + done, keeps.data() + done,
                                    s.bodies.data(), tuning);
    };
    for (int substep = 0; substep < 6; ++substep) {
        for (const bool soft : {true, false}) {
            pass(s.twoSided, s.sumsTwo, s.keepsTwo, true, soft);
            pass(s.oneSided, s.sumsOne, s.keepsOne, false, soft);
        }
    }
    return s;
}

void ExpectNear(const std::vector<float>& scalar, const std::vector<float>& wide) {
    ASSERT_EQ(scalar.size(), wide.size());
    for (size_t i = 0; i < scalar.size(); ++i)
        EXPECT_NEAR(wide[i], scalar[i], 1e-6f * (1.0f + std::fabs(scalar[i]))) << "at " << i;
}

std::vector<float> Numbers(const Scene& s) {
    std::vector<float> out;
    for (const SolverBody& b : s.bodies) {
        out.insert(out.end(), {b.vx, b.vy, b.vz});
        if ((b.frozen & 2u) != 0) {
            EXPECT_EQ(b.vy, 0.0f);  // frozen stays frozen
        }
    }
    for (const auto* list : {&s.twoSided, &s.oneSided}) {
        for (const Contact& c : *list)
            out.push_back(c.impulse);
    }
    out.insert(out.end(), s.sumsTwo.begin(), s.sumsTwo.end());
    out.insert(out.end(), s.sumsOne.begin(), s.sumsOne.end());
    return out;
}

}  // namespace

// Every form of the contact pass this machine runs works the same small scene to the numbers of
// the scalar form, and to the same bits every time.
TEST(ContactPassTest, EveryFormAgreesWithTheScalarOneAndRepeatsItself) {
    const std::vector<float> scalar = Numbers(RunPasses(LanesForm::Scalar));
    // The scene moves: the pass did something the check can tell apart.
    EXPECT_NE(scalar, Numbers(MakeScene()));
    int forms = 0;
    for (const LanesForm form :
         {LanesForm::Scalar, LanesForm::Sse2, LanesForm::Neon, LanesForm::Avx2}) {
        if (!detail::LanesFormRuns(form)) continue;
        SCOPED_TRACE(detail::LanesFormName(form));
        ++forms;
        const std::vector<float> first = Numbers(RunPasses(form));
        const std::vector<float> again = Numbers(RunPasses(form));
        ExpectNear(scalar, first);
        ASSERT_EQ(first.size(), again.size());
        EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size() * sizeof(float)), 0);
    }
    EXPECT_GE(forms, 1);
}

// The form a step uses is the widest the build and processor have: NEON on aarch64, AVX2 or
// SSE2 on x86-64, scalar only when SIMD is built out.
TEST(ContactPassTest, StepsUseTheWidestFormThereIs) {
#if defined(STICKFOLK_NO_SIMD)
    EXPECT_EQ(detail::BestLanesForm(), LanesForm::Scalar);
    EXPECT_FALSE(detail::LanesFormRuns(LanesForm::Sse2));
    EXPECT_FALSE(detail::LanesFormRuns(LanesForm::Neon));
    EXPECT_FALSE(detail::LanesFormRuns(LanesForm::Avx2));
#elif defined(__aarch64__)
    EXPECT_EQ(detail::BestLanesForm(), LanesForm::Neon);
    EXPECT_EQ(detail::PassesOf(LanesForm::Neon).width, 4);
#elif defined(__x86_64__)
    EXPECT_TRUE(detail::LanesFormRuns(LanesForm::Sse2));
    EXPECT_EQ(detail::BestLanesForm(),
              __builtin_cpu_supports("avx2") ? LanesForm::Avx2 : LanesForm::Sse2);
    EXPECT_EQ(detail::PassesOf(detail::BestLanesForm()).width,
              detail::BestLanesForm() == LanesForm::Avx2 ? 8 : 4);
#endif
    EXPECT_EQ(detail::PassesOf(LanesForm::Scalar).width, 1);

    EngineHarness h;
    GameObject::Create("Ground")->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0.0f, 0.7f, 0.0f});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    h.Step(3, 0.02f);
    const detail::PhysicsWorld* world = detail::PhysicsWorld::Current();
    ASSERT_NE(world, nullptr);
    EXPECT_GT(world->stats().contacts, 0u);
    EXPECT_EQ(world->stats().lanes, detail::BestLanesForm());
}
