/*
 * Runs the stage editor on stages built by the level builder in a headless engine, with no panel
 * in between. A test puts a stage's JSON in a folder, has the builder read it, lays a StageEditor
 * over the result, and then compares up to three views of the stage: the editor's record, the live
 * objects and the file on disk. Most comparisons go through the save text of a snapshot, so one
 * string stands for the whole stage. The order counts: the file is written before the build, and
 * the editor is made after it. Loops that build again first destroy the stage's objects and the
 * builder and step the engine, so that cases do not meet in one scene.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/crowd/StickmanGroupVisual.h"
#include "game/editor/StageEditor.h"
#include "game/editor/StageSaving.h"
#include "game/enemies/AbstractEndLevelController.h"
#include "game/enemies/EndLevelStair.h"
#include "game/enemies/EnemyController.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/level/RoadSegmentController.h"
#include "game/level/StageObjectCatalogue.h"
#include "game/session/GameScenes.h"
#include "game/session/SaveManager.h"
#include "game/stage_objects/JumpPad.h"
#include "game/stage_objects/MultiplierGate.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "tests/game/editor/EditorFixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace EditorFixtures;

// Kept short because the case tables write road pieces inline: {S, 20} is a straight piece of
// length 20.
constexpr const char* S = LevelTemplates::STRAIGHT_SEGMENT;

// Stage 2 gives LevelData/StageData_Lv_2.json under the folder. The game's folder and the tester's
// share this layout, so one helper serves both.
fs::path StageFile(const fs::path& folder, int stage) {
    return folder / "LevelData" / ("StageData_Lv_" + std::to_string(stage) + ".json");
}

// Replaces what the file held. The stream is a temporary, closed at the end of the statement, so
// the text is on disk before the next line reads it. The folder has to exist already, since a
// stream creates none.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Binary, so that comparisons are byte for byte on every platform. A file that cannot be opened
// reads as an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stage as a save would write it, read from the live objects.
std::string Text(const StageEditor& editor) {
    // The snapshot is taken anew at each call, so a text kept from earlier stays as it was while
    // the stage goes on changing, and two texts can be compared across an edit.
    return StageSaving::AssetText(editor.document().Snapshot());
}

// The laid road: where each piece starts, how long it is, and where the end stands.
std::string LiveRoad(const LevelMaker& maker) {
    // A straight 40, a gap of 6 and a straight 40 read "0+40 46+40 end 86". The gap has no entry
    // of its own and shows only as the jump from 40 to 46.
    std::string out;
    for (const Ref<RoadSegmentController>& segment : maker.roadSegments()) {
        // The length is the middle part's scale along z times 10, so a scale of 4 is 40 units. It
        // is rounded, because a scale a hair under 4 would otherwise be cut to 39.
        out += std::to_string(static_cast<int>(segment->transform()->position().z)) + "+" +
               std::to_string(static_cast<int>(
                   std::lround(segment->_middleSegment->transform()->localScale().z * 10.0f))) +
               " ";
    }
    // A road without an end reads "end none", so a missing end fails as a readable difference in
    // the text and not as a null access.
    const AbstractEndLevelController* end = maker.endLevelController();
    out +=
        "end " + (end != nullptr ? std::to_string(static_cast<int>(end->transform()->position().z))
                                 : std::string("none"));
    return out;
}

// Checks the axes one by one without stopping, so a wrong position reports all the coordinates
// that are off. The tolerance absorbs the float error of positions that went through transforms.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Null when the entry has no live object, and also when that object lacks a T. Setting a member
// builds the object again, so tests fetch by index after an edit and do not hold the pointer
// across it.
template <class T>
T* Live(const StageEditor& editor, size_t index) {
    GameObject* object = editor.document().liveObject(index);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// The overlay is searched before the root. Both parameters have the same type, so swapping them
// still compiles, but stages would then be found in, and saved to, the wrong folder.
Engine::Options Folders(const fs::path& root, const fs::path& overlay) {
    Engine::Options options;
    options.assetRoot = root.string();
    options.assetOverlay = overlay.string();
    return options;
}

// The members are built in the order they are declared: both folders first, then the engine, whose
// options are made from their paths. The engine must stay declared last.
class StageEditorTest : public ::testing::Test {
protected:
    // Runs with the engine already up. The player's progress is reset so that an earlier test
    // leaves no mark on this one, and stage 2 goes to the overlay. Tests that need another stage 2
    // write over this file before they call Build.
    void SetUp() override {
        SaveManager::ResetToDefaults();
        RegisterGameScenes();
        Write(StageFile(overlay, 2), StageSaving::AssetText(SmallStage()));
    }
    // Runs before the members are destroyed, so the folders leave the disk first and the engine
    // goes afterwards.
    void TearDown() override {
        SaveManager::ResetToDefaults();
        fs::remove_all(root);
        fs::remove_all(overlay);
    }

    // The stage's file must be in place before the call. The two steps let the new objects run
    // their first frames before an editor is laid over them. The builder stays in the scene, so a
    // test that builds more than once destroys it itself.
    LevelMaker* Build(int stage) {
        auto* maker = GameObject::Create("LevelMaker")->AddComponent<LevelMaker>();
        maker->SetUp(stage);
        h.Step(2);
        return maker;
    }

    // The game's asset folder and a tester's folder searched before it; both outlive the engine.
    fs::path root = FreshFolder("assets");
    fs::path overlay = FreshFolder("overlay");
    EngineHarness h{Folders(root, overlay)};
};

// Takes each edit through its full circle on a stage of its own: do, undo, redo. Text and road
// must return exactly to what they were, and the same check has to hold after the redo as after
// the edit.
TEST_F(StageEditorTest, EveryEditChangesRecordAndSceneAndUndoesAndRedoes) {
    struct Case {
        const char* name;
        std::function<EditResult(StageEditor&)> edit;
        // What the live scene shows after the edit.
        std::function<void(StageEditor&, LevelMaker&)> check;
    };
    const Case cases[] = {
        {"move a gate", [](StageEditor& e) { return e.MoveObject(0, -1.5f, 30.0f); },
         [](StageEditor& e, LevelMaker&) {
             ExpectNear(Live<MultiplierGate>(e, 0)->transform()->position(), {-1.5f, 0.0f, 30.0f});
         }},
        {"turn a gate", [](StageEditor& e) { return e.RotateObject(0, 90.0f); },
         [](StageEditor& e, LevelMaker&) {
             EXPECT_NEAR(Live<MultiplierGate>(e, 0)->transform()->eulerAngles().y, 90.0f, 1e-3f);
             EXPECT_NEAR(*e.Yaw(0), 90.0f, 1e-3f);
         }},
        {"set a number", [](StageEditor& e) { return e.SetMember(0, "Value", 3.0f); },
         [](StageEditor& e, LevelMaker&) {
             EXPECT_FLOAT_EQ(Live<MultiplierGate>(e, 0)->GetGateValue(), 3.0f);
         }},
        {"set a choice by its name",
         [](StageEditor& e) { return e.SetChoice(0, "GateMultiplierType", "Add"); },
         [](StageEditor& e, LevelMaker&) {
             EXPECT_EQ(Live<MultiplierGate>(e, 0)->GetGateType(), MultiplierGate::GateType::Add);
         }},
        {"set a vector",
         [](StageEditor& e) { return e.SetMember(1, "Postion", Vector3(1.0f, 0.0f, 50.0f)); },
         [](StageEditor& e, LevelMaker&) {
             ExpectNear(Live<JumpPad>(e, 1)->transform()->position(), {1.0f, 0.0f, 50.0f});
         }},
        {"shrink an enemy group, which builds its formation when it starts",
         [](StageEditor& e) { return e.SetMember(2, "NumberOfStickman", 5); },
         [](StageEditor& e, LevelMaker&) {
             auto* group = Live<EnemyController>(e, 2);
             ASSERT_NE(group, nullptr);
             EXPECT_EQ(group->GetNumberOfStickman(), 5);
             // The controller's number could change while the formation still stood at its old
             // size, so the visible figures are counted as well.
             auto* formation = group->GetComponentInChildren<StickmanGroupVisual>();
             ASSERT_NE(formation, nullptr);
             EXPECT_EQ(formation->GetVisibleStickmanCount(), 5);
         }},
        {"add an object by its distance",
         [](StageEditor& e) { return e.AddObject("JumpPad", 30.0f); },
         [](StageEditor& e, LevelMaker&) {
             // A failed ASSERT leaves only this lambda, which is enough to keep the lines below
             // from reading an entry that is not there; the loop itself goes on.
             ASSERT_EQ(e.document().objectCount(), 4u);
             // Entries are placed by distance: 30 falls after the gate at 20 and before the pads
             // at 43, which makes it index 1 and moves the pads to 2 and the enemies to 3.
             EXPECT_EQ(e.document().entry(1).ObjectID, "JumpPad") << "between 20 and 43";
             ASSERT_NE(Live<JumpPad>(e, 1), nullptr);
             ExpectNear(Live<JumpPad>(e, 1)->transform()->position(), {0.0f, 0.0f, 30.0f});
         }},
        {"duplicate", [](StageEditor& e) { return e.DuplicateObject(0); },
         [](StageEditor& e, LevelMaker&) {
             ASSERT_EQ(e.document().objectCount(), 4u);
             ASSERT_NE(Live<MultiplierGate>(e, 1), nullptr);
             // The copy comes right after its original in the list and stands further along the
             // road by the offset. The size of 0.8 checked below is the original's, carried over
             // with the record.
             ExpectNear(Live<MultiplierGate>(e, 1)->transform()->position(),
                        {2.5f, 0.0f, 20.0f + StageEditor::kDuplicateOffset});
             EXPECT_FLOAT_EQ(Live<MultiplierGate>(e, 1)->GetGateSize(), 0.8f);
         }},
        {"delete", [](StageEditor& e) { return e.DeleteObject(0); },
         [](StageEditor& e, LevelMaker& maker) {
             // Later entries move down by one, so the pads, once at 1, are now at 0. The builder's
             // own list has to lose the gate too.
             ASSERT_EQ(e.document().objectCount(), 2u);
             EXPECT_EQ(e.document().entry(0).ObjectID, "JumpPad");
             EXPECT_EQ(maker.stageObjects().size(), 2u);
         }},
        {"add a road segment",
         [](StageEditor& e) {
             // Three segments stand at 0 to 2, so index 3 appends. The new piece starts at the old
             // end, 86, and pushes the end to 106.
             return e.AddRoadSegment(3, {S, 20});
         },
         [](StageEditor&, LevelMaker& maker) {
             EXPECT_EQ(LiveRoad(maker), "0+40 46+40 86+20 end 106");
         }},
        {"remove a road segment", [](StageEditor& e) { return e.RemoveRoadSegment(1); },
         [](StageEditor&, LevelMaker& maker) {
             // With the gap of 6 gone the second piece starts at 40 and not 46, and the end comes
             // in from 86 to 80. The road's spline must be laid again as well, or objects would
             // follow the old length.
             EXPECT_EQ(LiveRoad(maker), "0+40 40+40 end 80");
             EXPECT_FLOAT_EQ(maker.GetRoadSpline()->length(), 80.0f);
         }},
        {"reorder road segments", [](StageEditor& e) { return e.MoveRoadSegment(1, 2); },
         [](StageEditor&, LevelMaker& maker) { EXPECT_EQ(LiveRoad(maker), "0+40 40+40 end 86"); }},
        {"resize a road segment", [](StageEditor& e) { return e.ResizeRoadSegment(0, 60); },
         [](StageEditor&, LevelMaker& maker) {
             // The pieces sum to 60 + 6 + 40 = 106, where the end now stands. The level length is
             // checked apart from it because it is a different figure, 10 less than the road's.
             EXPECT_EQ(LiveRoad(maker), "0+60 66+40 end 106");
             EXPECT_FLOAT_EQ(maker.GetLevelLength(), 96.0f);
         }},
        {"change the end",
         [](StageEditor& e) { return e.SetEndSegment(LevelTemplates::STAIR_X10_END); },
         [](StageEditor&, LevelMaker& maker) {
             // The cast tells whether the end object itself was replaced by a stair, and not
             // merely renamed in the record.
             auto* stair = dynamic_cast<EndLevelStair*>(maker.endLevelController());
             ASSERT_NE(stair, nullptr);
             EXPECT_EQ(stair->_stairType, StairType::x10);
         }},
        {"change the boss's times", [](StageEditor& e) { return e.SetBossTimes(12.0f, 3.0f); },
         [](StageEditor&, LevelMaker& maker) {
             // Read through the end's controller and not the document, so the new times must have
             // reached the live end.
             const EndLevelSegment& end = maker.endLevelController()->stageData().EndSegment;
             EXPECT_FLOAT_EQ(end.BossSurviveTime, 12.0f);
             EXPECT_FLOAT_EQ(end.BossTimeBetweenAttack, 3.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelMaker* maker = Build(2);
        StageEditor editor(*maker);
        const std::string before = Text(editor);
        // Kept besides the text because it is measured on the laid pieces: a road left wrong in
        // the scene could still have a correct record.
        const std::string roadBefore = LiveRoad(*maker);

        const EditResult result = c.edit(editor);
        ASSERT_TRUE(result.done) << result.why;
        // Gives objects that the edit built a frame to start in; the enemy group, for one, makes
        // its formation only then.
        h.Step();
        c.check(editor, *maker);
        const std::string after = Text(editor);
        EXPECT_NE(after, before);
        EXPECT_EQ(editor.document().stage(), editor.document().Snapshot())
            << "the record is what the live objects export";
        EXPECT_EQ(editor.history().undoLabel().empty(), false);

        ASSERT_TRUE(editor.Undo());
        h.Step();
        EXPECT_EQ(Text(editor), before);
        EXPECT_EQ(LiveRoad(*maker), roadBefore);
        EXPECT_EQ(editor.document().stage(), editor.document().Snapshot());

        ASSERT_TRUE(editor.Redo());
        h.Step();
        EXPECT_EQ(Text(editor), after);
        // Redo may build objects anew, so the checks look everything up again through the editor
        // and the builder and hold nothing from their first run.
        c.check(editor, *maker);

        // Clears the scene for the next case. The editor still exists here but is not used again,
        // since the objects it refers to are going away; the step lets the engine finish with them
        // before the next build.
        for (size_t i = 0; i < editor.document().objectCount(); ++i)
            Object::Destroy(editor.document().liveObject(i));
        Object::Destroy(maker->gameObject());
        h.Step();
    }
}

TEST_F(StageEditorTest, ThePanelReadsEachMemberWithItsTypeAndChoices) {
    StageEditor editor(*Build(2));
    std::string names;
    // Joined into one string so that a missing, extra or reordered member fails alike. The index 2
    // used below relies on this order.
    for (const RecordField& field : editor.Members(0))
        names += std::string(field.name) + " ";
    EXPECT_EQ(names, "Position Rotation GateMultiplierType Value GateSize ");
    const RecordField& type = editor.Members(0)[2];
    EXPECT_EQ(type.type, RecordFieldType::Enum);
    ASSERT_EQ(type.choices.size(), 2u);
    EXPECT_EQ(type.choices[0], "Add");
    EXPECT_EQ(type.choices[1], "Multiply");

    // A choice is held as its index, and 1 is "Multiply" in the list above. The value is a
    // variant, so these comparisons check the type too: an int 1 does not equal a float 1.
    EXPECT_EQ(editor.Member(0, "GateMultiplierType"), std::optional<MemberValue>(1));
    EXPECT_EQ(editor.Member(0, "Value"), std::optional<MemberValue>(2.0f));
    EXPECT_EQ(editor.Member(0, "Position"), std::optional<MemberValue>(Vector3(2.5f, 0.0f, 20.0f)));
    // "Postion" is how the pads' record spells this member. Members are found by their exact name,
    // so the spelling has to be the same here.
    EXPECT_EQ(editor.Member(1, "Postion"), std::optional<MemberValue>(Vector3(0.0f, 0.0f, 43.0f)));
    // A name the record lacks gives no value, and an index past the list gives no members; neither
    // is an error to the caller.
    EXPECT_EQ(editor.Member(0, "Colour"), std::nullopt);
    EXPECT_TRUE(editor.Members(9).empty());
    // Every registered kind is on the palette.
    EXPECT_EQ(StageEditor::Palette().size(), StageObjectCatalogue::Entries().size());
}

TEST_F(StageEditorTest, AnEditThatCannotBeMadeChangesNothingAndSaysWhy) {
    // NaN compares false with every number, so a plain range check can let it through. It is tried
    // both on a position and on a single number of a record.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::function<EditResult(StageEditor&)> edit;
        const char* why;
    };
    const Case cases[] = {
        {[](StageEditor& e) { return e.MoveObject(9, 0.0f, 10.0f); }, "no stage object 9"},
        {[&](StageEditor& e) { return e.MoveObject(0, nan, 10.0f); }, "finite"},
        {[](StageEditor& e) { return e.SetMember(0, "Colour", 1); }, "has no Colour"},
        {[](StageEditor& e) { return e.SetMember(0, "Value", Vector3(1.0f)); }, "another type"},
        {[&](StageEditor& e) { return e.SetMember(0, "Value", nan); }, "finite"},
        {[](StageEditor& e) { return e.SetMember(0, "GateMultiplierType", 2); },
         "none of the choices"},
        {[](StageEditor& e) { return e.SetChoice(0, "GateMultiplierType", "Divide"); },
         "none of the choices"},
        {[](StageEditor& e) { return e.SetChoice(0, "Value", "Add"); }, "no enumeration"},
        {[](StageEditor& e) { return e.AddObject("Castle", 10.0f); }, "no stage object"},
        {[](StageEditor& e) { return e.ResizeRoadSegment(0, -1); }, "never negative"},
        {[](StageEditor& e) { return e.ResizeRoadSegment(0, 6000); }, "at most 5000"},
        {[](StageEditor& e) {
             return e.AddRoadSegment(0, {"RoadSegments/Curvy", 10});
         },
         "no road piece"},
        {[](StageEditor& e) {
             // With three segments an insertion may go at 0 to 3, so 4 is the first index refused.
             // A move needs a place that already exists, which is why 3 is refused in the next
             // row.
             return e.AddRoadSegment(4, {S, 10});
         },
         "no road segment 4"},
        {[](StageEditor& e) { return e.MoveRoadSegment(0, 3); }, "no road segment 3"},
        {[](StageEditor& e) { return e.SetEndSegment("EndSegments/Castle"); }, "no end"},
        {[](StageEditor& e) { return e.SetBossTimes(-1.0f, 2.0f); }, "never negative"},
    };
    // One editor serves all the cases, since a refused edit leaves nothing behind. If one did go
    // through, the text and history checks of the cases after it would fail as well.
    StageEditor editor(*Build(2));
    const std::string before = Text(editor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const EditResult result = c.edit(editor);
        EXPECT_FALSE(result.done);
        // Looks for a part of the message, so its wording may change around the words that name
        // the reason.
        EXPECT_NE(result.why.find(c.why), std::string::npos) << result.why;
        EXPECT_EQ(Text(editor), before);
        EXPECT_FALSE(editor.history().canUndo());
    }
}

// A target off the road is not refused but brought back to the nearest allowed place. For the gate
// that is half the road less half its width, 5 - 2.4 = 2.6, so 10 becomes 2.6; the pads are held
// by their middle alone, so 9 becomes 5.
TEST_F(StageEditorTest, MovesKeepObjectsOnTheRoad) {
    struct Case {
        const char* name;
        size_t index;
        // Across is x and along is z. Both are absolute targets and not steps, so the cases can
        // share one editor in any order.
        float across, along;
        Vector3 expected;
    };
    // The road is 86 long and 10 wide; the gate is 4.8 wide, so its middle stays within 2.6.
    const Case cases[] = {
        {"a gate keeps its whole width on the road", 0, 10.0f, 30.0f, {2.6f, 0.0f, 30.0f}},
        {"on either side", 0, -10.0f, 30.0f, {-2.6f, 0.0f, 30.0f}},
        {"pads keep their middle on it", 1, 9.0f, 60.0f, {5.0f, 0.0f, 60.0f}},
        {"not before the road's start", 1, 0.0f, -5.0f, {0.0f, 0.0f, 0.0f}},
        {"nor past its end", 1, 0.0f, 500.0f, {0.0f, 0.0f, 86.0f}},
    };
    StageEditor editor(*Build(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(editor.MoveObject(c.index, c.across, c.along));
        ExpectNear(*editor.Position(c.index), c.expected);
        // The record and the live object are moved separately, so both are compared with the
        // clamped place.
        ExpectNear(editor.document().liveObject(c.index)->transform()->position(), c.expected);
    }
}

TEST_F(StageEditorTest, UndoRedoAndTheRedoTail) {
    StageEditor editor(*Build(2));
    const std::string original = Text(editor);
    ASSERT_TRUE(editor.MoveObject(0, 0.0f, 25.0f));
    const std::string moved = Text(editor);
    ASSERT_TRUE(editor.SetMember(0, "Value", 4.0f));
    const std::string set = Text(editor);
    EXPECT_EQ(editor.history().undoLabel(), "Set MultiplierGate.Value");

    // Two edits were made, so two undos reach the original and a third finds nothing. The single
    // redo after them brings back the move alone and leaves the set value as the next one to redo.
    ASSERT_TRUE(editor.Undo());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Text(editor), original);
    EXPECT_FALSE(editor.Undo()) << "nothing older to undo";
    ASSERT_TRUE(editor.Redo());
    EXPECT_EQ(Text(editor), moved);
    EXPECT_EQ(editor.history().redoLabel(), "Set MultiplierGate.Value");

    // An edit after an undo drops what was undone.
    ASSERT_TRUE(editor.RotateObject(1, 180.0f));
    EXPECT_FALSE(editor.history().canRedo());
    EXPECT_FALSE(editor.Redo());
    EXPECT_NE(Text(editor), set);
    // A half turn about y is the quaternion (0, sin 90°, 0, cos 90°). Computed in floats that
    // cosine comes out as a tiny number and not 0, so the exact text shows that the value is
    // cleaned before it is written.
    EXPECT_NE(editor.document().entry(1).ObjectData.find(
                  R"("Rotation":{"x":0.0,"y":1.0,"z":0.0,"w":0.0})"),
              std::string::npos)
        << "a half turn is written exactly: " << editor.document().entry(1).ObjectData;

    // A drag is one edit however many steps it takes; the next drag is another.
    const std::string beforeDrag = Text(editor);
    // The first move, without the flag, opens a new edit; those with true fold into it. The loop
    // goes on through 27, 28, 29 and 30, so the drag ends at 30.
    ASSERT_TRUE(editor.MoveObject(0, 1.0f, 26.0f));
    for (int step = 2; step <= 5; ++step)
        ASSERT_TRUE(editor.MoveObject(0, 1.0f, 25.0f + static_cast<float>(step), true));
    const std::string dragged = Text(editor);
    // Without the flag this starts a second edit although the last one also moved object 0. The
    // following step folds into it, so one undo takes both back and lands at the end of the first
    // drag.
    ASSERT_TRUE(editor.MoveObject(0, -1.0f, 30.0f));
    ASSERT_TRUE(editor.MoveObject(0, -2.0f, 30.0f, true));
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Text(editor), dragged);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Text(editor), beforeDrag);
    // The gate is at 25 and not at its first 20, because the move made at the start of the test
    // was redone and is still applied.
    ExpectNear(editor.document().liveObject(0)->transform()->position(), {0.0f, 0.0f, 25.0f});
}

// Objects keep their place on their piece of road: a piece added, removed, moved or resized
// carries what stands after it along the road, and undo puts everything back.
TEST_F(StageEditorTest, RoadEditsCarryTheObjectsOnTheirSegments) {
    // The gate (z 20) stands on the first piece, the pads (43) in the gap, the enemies (70) on
    // the last piece.
    struct Case {
        const char* name;
        std::function<EditResult(StageEditor&)> edit;
        float gate, pads, enemies;
    };
    // The shifts follow from the pieces 40, gap 6 and 40. Moving the last piece to the front adds
    // its 40 to the gate and the pads (20 to 60, 43 to 83), while the enemies lose the 46 that
    // stood before them (70 to 24). Removing the gap takes 6 from the enemies alone.
    const Case cases[] = {
        {"a piece added after the first",
         [](StageEditor& e) {
             return e.AddRoadSegment(1, {S, 10});
         },
         20.0f, 53.0f, 80.0f},
        {"the gap removed: what stood on it stays, what follows closes up",
         [](StageEditor& e) { return e.RemoveRoadSegment(1); }, 20.0f, 43.0f, 64.0f},
        {"the last piece moved to the front",
         [](StageEditor& e) { return e.MoveRoadSegment(2, 0); }, 60.0f, 83.0f, 24.0f},
        {"the first piece made longer", [](StageEditor& e) { return e.ResizeRoadSegment(0, 50); },
         20.0f, 53.0f, 80.0f},
        {"the end changed",
         [](StageEditor& e) { return e.SetEndSegment(LevelTemplates::STAIR_X10_END); }, 20.0f,
         43.0f, 70.0f},
    };
    // One stage serves all the cases, so each has to end with the original restored: the undo that
    // closes the loop is as necessary as the one being tested.
    LevelMaker* maker = Build(2);
    StageEditor editor(*maker);
    const std::string original = Text(editor);
    const auto along = [&](size_t i) { return editor.Position(i)->z; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.edit(editor));
        EXPECT_FLOAT_EQ(along(0), c.gate);
        EXPECT_FLOAT_EQ(along(1), c.pads);
        EXPECT_FLOAT_EQ(along(2), c.enemies);
        EXPECT_NEAR(editor.document().liveObject(2)->transform()->position().z, c.enemies, 1e-4f)
            << "the live object moves too";
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(Text(editor), original) << "road and objects back in one undo";
        ASSERT_TRUE(editor.Redo());
        EXPECT_FLOAT_EQ(along(2), c.enemies);
        ASSERT_TRUE(editor.Undo());
    }
}

TEST_F(StageEditorTest, SaveRefusesABadStageAndSaysWhy) {
    StageData noEnd = SmallStage();
    noEnd.EndSegment = EndLevelSegment();
    struct Case {
        const char* name;
        StageData stage;
        // Null when the stage is already bad as read from its file and needs no edit.
        std::function<EditResult(StageEditor&)> edit;  // may be null
        const char* field;
        const char* why;
    };
    // These edits all go through, although the stage they leave is not fit to save. SetMember
    // writes x 8 as given where MoveObject would have clamped it, and a length of 0 is accepted
    // where a negative one is not. The boss fails because this is stage 2.
    const Case cases[] = {
        {"an end segment missing", noEnd, nullptr, "EndSegment.Segment", "no end segment"},
        {"an object off the road", SmallStage(),
         [](StageEditor& e) { return e.SetMember(0, "Position", Vector3(8.0f, 0.0f, 20.0f)); },
         "stageObjectsDataList[0].ObjectData.Position", "stands off the road (x 8"},
        {"a road piece of no length", SmallStage(),
         [](StageEditor& e) { return e.ResizeRoadSegment(2, 0); }, "_roadSegments[2].Length",
         "a road piece of length 0"},
        {"the boss on a stair stage", SmallStage(),
         [](StageEditor& e) { return e.SetEndSegment(LevelTemplates::BOSS_END); },
         "EndSegment.Segment", "only stages whose number is a multiple of 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = StageSaving::AssetText(c.stage);
        Write(StageFile(overlay, 2), file);
        LevelMaker* maker = Build(2);
        StageEditor editor(*maker);
        if (c.edit) {
            ASSERT_TRUE(c.edit(editor));
        }

        const StageSaveResult result = editor.Save();
        EXPECT_FALSE(result.saved);
        // Other findings may stand beside the expected one, but the field and the reason have to
        // come from the same finding.
        EXPECT_TRUE(std::any_of(result.problems.begin(), result.problems.end(),
                                [&](const AssetFinding& f) {
                                    return f.field == c.field &&
                                           f.message.find(c.why) != std::string::npos;
                                }))
            << result.Reason();
        EXPECT_EQ(ReadAll(StageFile(overlay, 2)), file) << "nothing is written";
        EXPECT_FALSE(fs::exists(StageFile(overlay, 2).string() + ".bak"));
        for (size_t i = 0; i < editor.document().objectCount(); ++i)
            Object::Destroy(editor.document().liveObject(i));
        Object::Destroy(maker->gameObject());
        h.Step();
    }
}

TEST_F(StageEditorTest, SaveKeepsThePreviousFileAndWritesWhereTheStageCameFrom) {
    // Stage 1 only in the game's folder, stage 2 in the tester's folder searched first.
    Write(StageFile(root, 1), StageSaving::AssetText(SmallStage()));
    struct Case {
        int stage;
        fs::path folder;
    };
    for (const Case& c : {Case{1, root}, Case{2, overlay}}) {
        SCOPED_TRACE(c.stage);
        const fs::path file = StageFile(c.folder, c.stage);
        const std::string original = ReadAll(file);
        // Taken before the save, because the files are replaced by it and their permissions could
        // otherwise change unnoticed.
        const fs::perms shared = fs::status(file).permissions();
        LevelMaker* maker = Build(c.stage);
        StageEditor editor(*maker);
        EXPECT_FALSE(editor.history().unsaved()) << "as loaded";
        ASSERT_TRUE(editor.MoveObject(0, -2.0f, 33.0f));
        EXPECT_TRUE(editor.history().unsaved());

        const StageSaveResult first = editor.Save();
        ASSERT_TRUE(first.saved) << first.Reason();
        EXPECT_FALSE(editor.history().unsaved());
        EXPECT_EQ(first.file, file.string());
        EXPECT_EQ(ReadAll(file), Text(editor));
        EXPECT_EQ(first.backup, file.string() + ".bak");
        EXPECT_EQ(ReadAll(first.backup), original);
        for (const fs::path& written : {file, fs::path(first.backup)}) {
            EXPECT_EQ(fs::status(written).permissions(), shared)
                << written << " is shared as the file it replaced";
        }
        EXPECT_TRUE(h.Logged("saved to " + file.string()));
        // Undo leaves the saved stage and redo comes back to it; a drag continued from the
        // saved state changes it.
        ASSERT_TRUE(editor.Undo());
        EXPECT_TRUE(editor.history().unsaved());
        ASSERT_TRUE(editor.Redo());
        EXPECT_FALSE(editor.history().unsaved());
        // The step folds into the edit that was saved, so the history has as many edits as at the
        // save but leads to another stage. Counting edits would not notice this.
        ASSERT_TRUE(editor.MoveObject(0, -2.5f, 33.0f, true));
        EXPECT_TRUE(editor.history().unsaved());

        ASSERT_TRUE(editor.SetMember(0, "Value", 5.0f));
        const std::string firstSave = ReadAll(file);
        ASSERT_TRUE(editor.Save().saved);
        EXPECT_EQ(ReadAll(first.backup), firstSave) << "the backup is the file just replaced";
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names.size(), 2u) << "the stage and its backup, no temporary file";

        // A write that fails leaves the file as it was.
        const fs::path blocker = file.string() + ".tmp-" + std::to_string(::getpid());
        fs::create_directory(blocker);
        ASSERT_TRUE(editor.SetMember(0, "Value", 6.0f));
        const std::string kept = ReadAll(file);
        const StageSaveResult failed = editor.Save();
        EXPECT_FALSE(failed.saved);
        // A failed write is told apart from a stage refused for its content, which is reported
        // through the list of problems.
        EXPECT_FALSE(failed.failure.empty());
        EXPECT_EQ(ReadAll(file), kept);
        EXPECT_TRUE(editor.history().unsaved()) << "a failed write saves nothing";
        fs::remove(blocker);

        // Once the saved state's edits are undone and replaced, no state is the saved one.
        ASSERT_TRUE(editor.Undo());
        ASSERT_TRUE(editor.Undo());
        // The move and Value 5 were the saved state. After the two undos only the move is applied,
        // and this turn drops both set values from the history. Two edits are applied again, as
        // many as at the save, but the saved state can no longer be reached, neither now nor after
        // the undo.
        ASSERT_TRUE(editor.RotateObject(0, 90.0f));
        ASSERT_TRUE(editor.Undo());
        EXPECT_TRUE(editor.history().unsaved());

        for (size_t i = 0; i < editor.document().objectCount(); ++i)
            Object::Destroy(editor.document().liveObject(i));
        Object::Destroy(maker->gameObject());
        h.Step();
    }
}

TEST_F(StageEditorTest, ARayPicksTheGateItMeetsFirst) {
    StageData stage = SmallStage();
    // A second gate straight behind the first, seen through it from the camera.
    stage.stageObjectsDataList.push_back(
        {"MultiplierGate",
         R"({"Position":{"x":2.5,"y":0.0,"z":30.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
         R"("GateMultiplierType":0,"Value":5.0,"GateSize":0.8})"});
    // The second gate is last in the list, index 3 after the enemies at 70, although it stands at
    // 30. A pick therefore has to go by the distance along the ray.
    Write(StageFile(overlay, 2), StageSaving::AssetText(stage));
    StageEditor editor(*Build(2));

    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPosition({2.5f, 6.0f, 5.0f});
    camera->transform()->LookAt(Vector3(2.5f, 1.5f, 20.0f));
    // Projects the point to the screen and casts back from there, which gives the ray a pointer
    // over that point would give.
    const auto rayThrough = [&](const Vector3& world) {
        return camera->ScreenPointToRay(camera->WorldToScreenPoint(world));
    };
    EXPECT_EQ(editor.Pick(rayThrough({2.5f, 1.5f, 20.0f})), std::optional<size_t>(0));
    // From the camera at height 6 and z 5 the ray has come down to 3.3 by z 20, still within the
    // first gate, so it is met before the one aimed at.
    EXPECT_EQ(editor.Pick(rayThrough({2.5f, 1.5f, 30.0f})), std::optional<size_t>(0))
        << "the nearer gate stands in front of the one behind it";
    // Starts between the two gates and looks down the road, so the first is behind it. This shows
    // that the second can be picked at all.
    EXPECT_EQ(editor.Pick(Ray({2.5f, 1.5f, 25.0f}, Math::kForward)), std::optional<size_t>(3));
    EXPECT_EQ(editor.Pick(rayThrough({-4.0f, 0.0f, 10.0f})), std::nullopt) << "bare road";

    // Moved by the editor, the gate is picked where it went, before any physics step.
    ASSERT_TRUE(editor.MoveObject(0, -2.5f, 20.0f));
    // The engine is not stepped after the move, so the pick must not depend on a later frame. The
    // target of -2.5 is within the gate's limit of 2.6 and is reached unclamped.
    EXPECT_EQ(editor.Pick(rayThrough({-2.5f, 1.5f, 20.0f})), std::optional<size_t>(0));
}

// Every shipped stage loaded and saved unchanged is the same file, byte for byte.
TEST(StageEditorRoundTripTest, EveryShippedStageSavesAsItWasShipped) {
    // A plain test without the fixture, so it resets the progress and registers the scenes itself.
    SaveManager::ResetToDefaults();
    RegisterGameScenes();
    // A copy of the game's stages and themes, so that the saves do not touch the real ones.
    const fs::path shipped = fs::path(STICKFOLK_SOURCE_DIR) / "assets";
    const fs::path root = FreshFolder("assets");
    // Without overwrite_existing the copy would report an error for a file that is already in the
    // fresh folder.
    const auto copying = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(shipped / "LevelData", root / "LevelData", copying);
    fs::copy(shipped / "LevelThemeData", root / "LevelThemeData", copying);
    // Listed before the first save, since saves put backups into the same folder and those must
    // not be taken for stages.
    std::vector<fs::path> stages;
    for (const auto& entry : fs::directory_iterator(root / "LevelData"))
        stages.push_back(entry.path());
    ASSERT_FALSE(stages.empty());
    {
        // The block ends the engine before the folder it reads from is removed.
        Engine::Options options;
        options.assetRoot = root.string();
        EngineHarness h(options);
        for (const fs::path& file : stages) {
            SCOPED_TRACE(file.filename().string());
            const std::string name = file.stem().string();
            // The number follows the last underscore: StageData_Lv_12 gives "12", and so 12.
            const int number = std::stoi(name.substr(name.rfind('_') + 1));
            const std::string before = ReadAll(file);
            auto* maker = GameObject::Create("LevelMaker")->AddComponent<LevelMaker>();
            maker->SetUp(number);
            // Lets the stage run for a while first, so that objects that drift or settle by
            // themselves would show as a difference in the saved file.
            h.Step(30);
            StageEditor editor(*maker);
            for (size_t i = 0; i < editor.document().objectCount(); ++i)
                EXPECT_NE(editor.document().liveObject(i), nullptr) << "saved from its object";
            const StageSaveResult result = editor.Save();
            ASSERT_TRUE(result.saved) << result.Reason();
            EXPECT_EQ(result.file, file.string());
            EXPECT_EQ(ReadAll(file), before);
            for (size_t i = 0; i < editor.document().objectCount(); ++i)
                Object::Destroy(editor.document().liveObject(i));
            Object::Destroy(maker->gameObject());
            h.Step();
        }
    }
    fs::remove_all(root);
}

}  // namespace
