// Multiplier gates in the play scene: the player's crowd runs through gates placed on a plain road,
// and the counts, labels, looks and records are read back.
#include "game/level/StageObjectLimits.h"
#include "game/stage_objects/MultiplierGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/crowd/CharacterController.h"
#include "game/crowd/StickmanNumberIndicator.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/GateVisualController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "tests/game/PlainRoad.h"
#include "tests/game/crowd/CrowdTestSupport.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

using GateType = MultiplierGate::GateType;
using Record = MultiplierGate::MultiplierGateSaveData;

constexpr const char* kGatePath = "LevelObjects/MultiplierGate";
constexpr float kFrame = 1.0f / 60.0f;

Record GateRecord(GateType type, float value, float size = 1.0f, Vector3 at = {0.0f, 0.0f, 6.0f}) {
    Record record;
    record.Position = at;
    record.GateMultiplierType = type;
    record.Value = value;
    record.GateSize = size;
    return record;
}

GateVisualController& Visual(MultiplierGate& gate) {
    return *gate.gameObject()->GetComponentInChildren<GateVisualController>(true);
}

std::string Label(MultiplierGate& gate) {
    return Visual(gate)._valueText.Get()->text();
}

std::shared_ptr<Material> FaceMaterial(MultiplierGate& gate) {
    return Visual(gate)._middleFace.Get()->GetComponent<MeshRenderer>()->sharedMaterial();
}

class MultiplierGateTest : public PlaySceneTestBase {
protected:
    // Stage 1 is a plain road: the tests place their own gates.
    MultiplierGateTest() : h(PlainRoadOptions()) {}

    // The play scene with the crowd standing at the start of the road, `count` strong.
    CharacterController* Open(int count) {
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        session = PlaySceneController::Instance();
        crowd = session->GetCharacterController();
        h.Step(10, kFrame);
        crowd->UpdateStickmanNumber(count - crowd->GetNumberOfStickman(), true);
        growths.clear();
        crowd->OnMultiplyStickmans.AddListener(
            Callback<int, Vector3>([this](int added, Vector3) { growths.push_back(added); }));
        h.ClearLog();
        return crowd;
    }

    // The template copied into the play scene, as the level builder copies it.
    GameObject* Copy() {
        GameObject* original = Resources::Load(kGatePath);
        const Transform* at = original->transform();
        GameObject* gate =
            Object::Instantiate(original, at->position(), at->rotation(), session->transform());
        gate->transform()->SetParent(nullptr, true);
        return gate;
    }
    // A gate made as the level builder makes one: its template copied, then its record handed in.
    MultiplierGate* Place(const std::string& record) {
        GameObject* gate = Copy();
        auto* stageObject = gate->GetComponent<MultiplierGate>();
        stageObject->ImportData(record);
        return stageObject;
    }
    MultiplierGate* Place(const Record& record) { return Place(Json::ToJson(record)); }

    // The first touch starts the run; the crowd then runs at 13 units a second.
    void RunFor(float seconds) {
        Input::InjectPointerDown(0, {540.0f, 500.0f});
        h.Step(2, kFrame);
        Input::InjectPointerUp(0);
        h.Step(static_cast<int>(seconds / kFrame), kFrame);
    }

    std::string Indicator() const { return crowd->_indicator.Get()->_stickmanNumberText->text(); }

    std::string Problems() const {
        std::string out;
        for (const EngineHarness::LogLine& line : h.log()) {
            if (line.type != LogType::Log)
                out += std::string(LogTypeName(line.type)) + ": " + line.message + "\n";
        }
        return out;
    }

    EngineHarness h;
    PlaySceneController* session = nullptr;
    CharacterController* crowd = nullptr;
    std::vector<int> growths;  // what each growth of the crowd added
};

struct PassCase {
    const char* name;
    int count;
    GateType type;
    float value;
    const char* label;
    int after;
    bool losing;  // the face shows the loss look
};

TEST_F(MultiplierGateTest, TheCrowdRunningThroughAGateChangesByItsNumberAndTheGateGoes) {
    const PassCase cases[] = {
        {"x2 doubles 7", 7, GateType::Multiply, 2.0f, "x2", 14, false},
        {"x1.5 on 5: +2.5 rounds to the even 2", 5, GateType::Multiply, 1.5f, "x2", 7, false},
        {"x1.5 on 3: +1.5 rounds to the even 2", 3, GateType::Multiply, 1.5f, "x2", 5, false},
        {"+10 on 1", 1, GateType::Add, 10.0f, "+10", 11, false},
        {"+1.5 shows +2 and adds 2", 1, GateType::Add, 1.5f, "+2", 3, false},
        {"+2.5 adds the even 2", 1, GateType::Add, 2.5f, "+2", 3, false},
        {"+3.5 adds the even 4", 1, GateType::Add, 3.5f, "+4", 5, false},
        {"-2.5 takes the even 2", 5, GateType::Add, -2.5f, "-2", 3, true},
        {"x0.5 halves 10", 10, GateType::Multiply, 0.5f, "x0", 5, true},
        {"x1 adds nothing", 4, GateType::Multiply, 1.0f, "x1", 4, false},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.count);
        MultiplierGate* gate = Place(GateRecord(c.type, c.value));
        EXPECT_EQ(Label(*gate), c.label);
        EXPECT_EQ(FaceMaterial(*gate),
                  c.losing ? Visual(*gate)._lossFaceMaterial : Visual(*gate)._growthFaceMaterial);

        RunFor(1.0f);  // 13 units: well through the gate 6 units ahead
        EXPECT_EQ(crowd->GetNumberOfStickman(), c.after);
        EXPECT_EQ(Indicator(), std::to_string(c.after));
        // The crowd grows with its effects only when the number is positive.
        const int added = c.after - c.count;
        EXPECT_EQ(growths, added > 0 ? std::vector<int>{added} : std::vector<int>{});
        EXPECT_FALSE(gate->gameObject()->activeSelf()) << "a gate is used once";
        EXPECT_EQ(Problems(), "");
    }
}

TEST_F(MultiplierGateTest, OfTwoGatesTheCrowdTouchesTogetherOnlyTheFirstCounts) {
    // Side by side across the road, as the stages place them: the crowd in the middle touches
    // both in the same step.
    Open(1);
    MultiplierGate* left = Place(GateRecord(GateType::Add, 10.0f, 0.8f, {-2.5f, 0.0f, 6.0f}));
    MultiplierGate* right = Place(GateRecord(GateType::Multiply, 2.0f, 0.8f, {2.5f, 0.0f, 6.0f}));
    RunFor(1.0f);
    const bool leftUsed = !left->gameObject()->activeSelf();
    const bool rightUsed = !right->gameObject()->activeSelf();
    EXPECT_NE(leftUsed, rightUsed) << "exactly one gate is used";
    EXPECT_EQ(crowd->GetNumberOfStickman(), leftUsed ? 11 : 2);
    RunFor(1.0f);  // the crowd is ready for gates again, and the other one is behind it
    EXPECT_NE(left->gameObject()->activeSelf(), right->gameObject()->activeSelf())
        << "the other gate stays";
    EXPECT_EQ(crowd->GetNumberOfStickman(), leftUsed ? 11 : 2);

    // One after the other, further apart than the crowd runs in its wait: both count.
    Open(1);
    Place(GateRecord(GateType::Add, 10.0f, 1.0f, {0.0f, 0.0f, 6.0f}));
    Place(GateRecord(GateType::Multiply, 2.0f, 1.0f, {0.0f, 0.0f, 16.0f}));
    RunFor(2.0f);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 22);
    EXPECT_EQ(growths, (std::vector<int>{10, 11}));
    EXPECT_EQ(Problems(), "");
}

TEST_F(MultiplierGateTest, OnlyTheCrowdsMainColliderUsesAGate) {
    // A body carried into a gate far ahead of the standing crowd: as a stickman it passes
    // through, as the crowd's main collider it uses the gate.
    for (int layer : {GameConstants::PLAYER_LAYER, GameConstants::PLAYER_MAIN_LAYER}) {
        SCOPED_TRACE(layer);
        Open(4);
        MultiplierGate* gate = Place(GateRecord(GateType::Add, 10.0f, 1.0f, {0.0f, 0.0f, 40.0f}));
        GameObject* visitor = GameObject::Create("Visitor");
        visitor->SetLayer(layer);
        visitor->transform()->SetPosition({0.0f, 1.0f, 36.0f});
        visitor->AddComponent<Rigidbody>()->SetIsKinematic(true);
        visitor->AddComponent<SphereCollider>()->SetRadius(0.3f);
        for (int i = 0; i < 30; ++i) {
            visitor->transform()->SetPosition({0.0f, 1.0f, 36.0f + 0.3f * static_cast<float>(i)});
            h.Step(1, kFrame);
        }
        const bool main = layer == GameConstants::PLAYER_MAIN_LAYER;
        EXPECT_EQ(gate->gameObject()->activeSelf(), !main);
        EXPECT_EQ(crowd->GetNumberOfStickman(), main ? 14 : 4);
    }
}

TEST_F(MultiplierGateTest, TheWidthFactorPlacesThePostsAndSizesTheFaceAndTrigger) {
    Open(1);
    for (float size : {0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(size);
        MultiplierGate* gate = Place(GateRecord(GateType::Multiply, 2.0f, size));
        GateVisualController& visual = Visual(*gate);
        const float half = 3.0f * size;  // half the default width of 6
        ExpectNear(visual._leftColum.Get()->transform()->localPosition(), {-half, 0.0f, 0.0f});
        ExpectNear(visual._rightColum.Get()->transform()->localPosition(), {half, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(visual._middleFace.Get()->transform()->localScale().x, size);
        ExpectNear(visual._mainGateCollider.Get()->size(), {6.0f * size, 4.0f, 0.5f});
        EXPECT_FLOAT_EQ(visual._scale, size);
        EXPECT_FLOAT_EQ(gate->GetGateSize(), size);
    }
}

TEST_F(MultiplierGateTest, ARecordReadsBackAsTheStageStoresItWithTheGateOnTheRoad) {
    Open(1);
    // The text a stage asset holds comes back unchanged.
    const std::string stored =
        R"({"Position":{"x":2.5,"y":0.0,"z":20.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
        R"("GateMultiplierType":1,"Value":2.0,"GateSize":0.8})";
    MultiplierGate* gate = Place(stored);
    std::string ID, data;
    gate->ExportData(ID, data);
    EXPECT_EQ(ID, "MultiplierGate");
    EXPECT_EQ(data, stored);
    EXPECT_EQ(gate->GetGateType(), GateType::Multiply);
    EXPECT_FLOAT_EQ(gate->GetGateValue(), 2.0f);

    // Lifted above the road, the gate is exported at height 0 and moved back down.
    gate->transform()->SetPosition({-1.0f, 3.0f, 30.0f});
    gate->ExportData(ID, data);
    Record exported;
    ASSERT_TRUE(Json::FromJson(data, exported));
    ExpectNear(exported.Position, {-1.0f, 0.0f, 30.0f});
    ExpectNear(gate->transform()->position(), {-1.0f, 0.0f, 30.0f});

    // A gate placed by hand takes its transform as its record when it starts.
    GameObject* byHand = Copy();
    byHand->transform()->SetPosition({1.0f, 2.0f, 12.0f});
    h.Step(1, kFrame);
    ExpectNear(byHand->transform()->position(), {1.0f, 0.0f, 12.0f});
    ExpectNear(byHand->GetComponent<MultiplierGate>()->_customParameters.Position,
               {1.0f, 0.0f, 12.0f});
    EXPECT_EQ(Label(*byHand->GetComponent<MultiplierGate>()), "x2");
    EXPECT_EQ(Problems(), "");
}

struct BadCase {
    const char* name;
    std::string record;
    const char* logged;  // a fragment of the one error line; the field it names
    float size;          // what the gate then stands on
    float value;
    const char* label;
    int after;  // a crowd of 1 through it
};

TEST_F(MultiplierGateTest, ABadRecordIsLoggedOnceAndTheGateStaysSafeToShowAndPass) {
    auto record = [](GateType type, float value, float size) {
        return Json::ToJson(GateRecord(type, value, size));
    };
    const float widest = StageObjectLimits::kMaxGateSize;
    const BadCase cases[] = {
        // What does not read leaves the template's doubling gate of width 1.
        {"no JSON", "Gate x2", "does not read", 1.0f, 2.0f, "x2", 2},
        {"a wrong-typed member",
         R"({"Position":{"x":0.0,"y":0.0,"z":6.0},"GateMultiplierType":0,"Value":"ten"})",
         "does not read", 1.0f, 2.0f, "x2", 2},
        {"a negative width", record(GateType::Add, 10.0f, -1.0f), "GateSize", 1.0f, 10.0f, "+10",
         11},
        {"no width", record(GateType::Add, 10.0f, 0.0f), "GateSize", 1.0f, 10.0f, "+10", 11},
        {"a sliver", record(GateType::Add, 10.0f, 0.01f), "GateSize", 0.25f, 10.0f, "+10", 11},
        {"wider than any road", record(GateType::Add, 10.0f, 3e38f), "GateSize", widest, 10.0f,
         "+10", 11},
        {"a huge factor", record(GateType::Multiply, 3e38f, 1.0f), "Value", 1.0f, 1000.0f, "x1000",
         1000},
        {"a huge loss", record(GateType::Add, -3e38f, 1.0f), "Value", 1.0f, -1000.0f, "-1000", 0},
        {"an unknown type", record(static_cast<GateType>(7), 5.0f, 1.0f), "GateMultiplierType",
         1.0f, 5.0f, "x2", 1},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1);
        MultiplierGate* gate = Place(c.record);
        int errors = 0;
        for (const EngineHarness::LogLine& line : h.log()) {
            if (line.type != LogType::Error) continue;
            ++errors;
            EXPECT_NE(line.message.find("MultiplierGate"), std::string::npos) << line.message;
            EXPECT_NE(line.message.find(c.logged), std::string::npos) << line.message;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_FLOAT_EQ(gate->GetGateSize(), c.size);
        EXPECT_FLOAT_EQ(gate->GetGateValue(), c.value);
        EXPECT_EQ(Label(*gate), c.label);
        GateVisualController& visual = Visual(*gate);
        EXPECT_FLOAT_EQ(visual._mainGateCollider.Get()->size().x, 6.0f * c.size);

        h.ClearLog();
        RunFor(1.0f);
        EXPECT_EQ(crowd->GetNumberOfStickman(), c.after);
        EXPECT_FALSE(gate->gameObject()->activeSelf());
    }
}

}  // namespace
