// The editor's side panel drawn by ImGui without a backend: a context of its own, the display the
// engine's screen is, and frames run by hand, with the pointer moved and pressed through ImGui's
// own input state.
#include "game/editor/panel/StageEditorPanel.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/StageEditor.h"
#include "game/editor/StageSaving.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/session/GameScenes.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/devtools/DevPanels.h"
#include "tests/game/editor/EditorFixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace EditorFixtures;

// An ImGui context for the test's life, its font atlas built, the display the engine's screen.
class ImGuiFrames {
public:
    ImGuiFrames() : _context(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize =
            ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~ImGuiFrames() { ImGui::DestroyContext(_context); }
    ImGuiFrames(const ImGuiFrames&) = delete;
    ImGuiFrames& operator=(const ImGuiFrames&) = delete;

    // One frame of the shown panels, the pointer at `at` (none: off every window).
    void Frame(std::optional<ImVec2> at = std::nullopt, bool down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at ? *at : ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        DevPanels::RunShown();
        ImGui::Render();
    }

    // Names an item of the panel by the id ImGui gives it in the panel's window.
    using Item = std::function<ImGuiID(const ImGuiWindow&)>;

    // A button among the window's own items, or in the object section of `entry` (which pushes
    // the entry's number).
    static Item Button(const char* label, std::optional<int> entry = std::nullopt) {
        return [=](const ImGuiWindow& window) {
            ImGuiID seed = window.ID;
            if (entry) seed = ImHashData(&*entry, sizeof(int), seed);
            return ImHashStr(label, 0, seed);
        };
    }
    // One number of the widget `label` in the form of the object section of `entry` (under the
    // member's name, when it is a member's): a table pushes its own id, a widget of several
    // numbers its label and each number's place.
    static Item FormNumber(int entry, const char* member, const char* label, int component) {
        return [=](const ImGuiWindow& window) {
            ImGuiID seed = ImHashData(&entry, sizeof(int), window.ID);
            seed = ImHashStr("members", 0, seed);
            if (member != nullptr) seed = ImHashStr(member, 0, seed);
            if (component < 0) return ImHashStr(label, 0, seed);
            seed = ImHashStr(label, 0, seed);
            return ImHashData(&component, sizeof(int), seed);
        };
    }

    // A button of the road's row `row`: the road's table pushes its id, each row its number.
    static Item RoadButton(int row, const char* label) {
        return [=](const ImGuiWindow& window) {
            const ImGuiID table = ImHashStr("road", 0, window.ID);
            return ImHashStr(label, 0, ImHashData(&row, sizeof(int), table));
        };
    }

    // Presses and lets go of `item`, found by moving the pointer down the panel's window until
    // ImGui takes it as over that item. False when no point is.
    bool Click(const Item& item) {
        const std::optional<ImVec2> at = Find(item);
        if (!at) return false;
        Frame(at, true);
        Frame(at, false);
        Frame();
        return true;
    }
    bool Click(const char* label, std::optional<int> entry = std::nullopt) {
        return Click(Button(label, entry));
    }

    // Takes hold of `item` and drags it `points` to the right in `steps` frames; `during` runs
    // between the steps, before the pointer lets go.
    bool Drag(const Item& item, float points, int steps, const std::function<void()>& during) {
        std::optional<ImVec2> at = Find(item);
        if (!at) return false;
        Frame(at, true);
        for (int step = 0; step < steps; ++step) {
            at->x += points / static_cast<float>(steps);
            Frame(at, true);
            during();
        }
        Frame(at, false);
        Frame();
        return true;
    }

    std::optional<ImVec2> Find(const Item& item) {
        // Two frames: a window knows the size of what it holds from the frame before.
        Frame();
        Frame();
        const ImGuiWindow* window = ImGui::FindWindowByName(StageEditorPanel::kTitle);
        if (window == nullptr) return std::nullopt;
        const ImGuiID id = item(*window);
        // Across in steps narrower than a button, down to the end of what the panel drew.
        const ImRect box = window->Rect();
        const float bottom =
            std::min(box.Max.y, box.Min.y + window->ContentSize.y + 4.0f * ImGui::GetFrameHeight());
        for (float across = 0.05f; across < 1.0f; across += 0.05f) {
            for (float y = box.Min.y + 1.0f; y < bottom; y += 4.0f) {
                const ImVec2 at(box.Min.x + box.GetWidth() * across, y);
                Frame(at);
                if (GImGui->HoveredId == id) return at;
            }
        }
        return std::nullopt;
    }

private:
    ImGuiContext* _context;
};

Engine::Options AssetsIn(const fs::path& root) {
    Engine::Options options;
    options.assetRoot = root.string();
    return options;
}

// A stage built by the level builder, its editor and the panel over them.
struct Editing {
    explicit Editing(int stage) {
        maker = GameObject::Create("LevelMaker")->AddComponent<LevelMaker>();
        maker->SetUp(stage);
        editor.emplace(*maker);
        panel.emplace(StageEditorPanel::Host{*editor, picked, [] { return kViewAlong; },
                                             [this] {
                                                 ++plays;
                                                 if (onPlay) onPlay();
                                             }});
    }
    static constexpr float kViewAlong = 30.0f;
    LevelMaker* maker = nullptr;
    std::optional<StageEditor> editor;
    std::optional<size_t> picked;
    int plays = 0;
    std::function<void()> onPlay;
    std::optional<StageEditorPanel> panel;
};

class StageEditorPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveManager::ResetToDefaults();
        RegisterGameScenes();
        const fs::path file = root / "LevelData" / "StageData_Lv_2.json";
        std::ofstream(file, std::ios::binary) << StageSaving::AssetText(SmallStage());
        // The themes the builder dresses a stage in are the game's own.
        fs::copy(fs::path(STICKFOLK_SOURCE_DIR) / "assets" / "LevelThemeData",
                 root / "LevelThemeData", fs::copy_options::recursive);
    }
    void TearDown() override {
        SaveManager::ResetToDefaults();
        fs::remove_all(root);
    }

    fs::path root = FreshFolder("assets");
    EngineHarness h{AssetsIn(root)};
    ImGuiFrames frames;
};

// Every shipped stage, each of its objects picked in turn and none: drawing alone never edits,
// never refuses, and keeps ImGui's own checks quiet.
TEST(StageEditorPanelShippedTest, EveryShippedStageDrawsWithEachObjectPickedAndNone) {
    SaveManager::ResetToDefaults();
    RegisterGameScenes();
    const fs::path shipped = fs::path(STICKFOLK_SOURCE_DIR) / "assets";
    EngineHarness h(AssetsIn(shipped));
    ImGuiFrames frames;
    int stages = 0;
    for (const auto& file : fs::directory_iterator(shipped / "LevelData")) {
        const std::string name = file.path().stem().string();
        SCOPED_TRACE(name);
        Editing e(std::stoi(name.substr(name.rfind('_') + 1)));
        h.Step(2);
        ++stages;
        const size_t count = e.editor->document().objectCount();
        ASSERT_GT(count, 0u);
        for (size_t pick = 0; pick <= count; ++pick) {
            e.picked = pick < count ? std::optional<size_t>(pick) : std::nullopt;
            for (int frame = 0; frame < 3; ++frame)
                frames.Frame();
            EXPECT_EQ(e.picked, pick < count ? std::optional<size_t>(pick) : std::nullopt);
        }
        EXPECT_EQ(e.editor->history().size(), 0u) << "drawing made an edit";
        EXPECT_EQ(e.panel->status(), "");
        EXPECT_FALSE(e.panel->unsaved());

        // A pick past the list (an undo took the entry away) is dropped, not read.
        e.picked = count + 2;
        frames.Frame();
        EXPECT_EQ(e.picked, std::nullopt);
        for (size_t i = 0; i < count; ++i)
            Object::Destroy(e.editor->document().liveObject(i));
        Object::Destroy(e.maker->gameObject());
        h.Step();
    }
    EXPECT_GT(stages, 0);
}

TEST_F(StageEditorPanelTest, RegistersWhileItLivesAndRemovesItselfAfter) {
    int id = 0;
    {
        Editing e(2);
        id = e.panel->panelId();
        EXPECT_TRUE(DevPanels::IsShown(id));
        frames.Frame();
        EXPECT_NE(ImGui::FindWindowByName(StageEditorPanel::kTitle), nullptr);
    }
    EXPECT_FALSE(DevPanels::IsShown(id));
    EXPECT_FALSE(DevPanels::anyShown());
    frames.Frame();  // no panel left to call into
}

TEST_F(StageEditorPanelTest, ItsWindowStandsAlongTheRightEdgeOfTheSafeArea) {
    // A phone's insets: 80 pixels of notch at the top, 40 at the bottom, 30 on the right.
    const Rect full{0.0f, 0.0f, static_cast<float>(Screen::width()),
                    static_cast<float>(Screen::height())};
    Screen::SetSafeArea({0.0f, 40.0f, full.width - 30.0f, full.height - 120.0f});
    Editing e(2);
    frames.Frame();
    const ImGuiWindow* window = ImGui::FindWindowByName(StageEditorPanel::kTitle);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->Pos.x + window->Size.x, full.width - 30.0f);
    EXPECT_FLOAT_EQ(window->Pos.y, 80.0f);
    EXPECT_FLOAT_EQ(window->Size.y, full.height - 120.0f);
    EXPECT_LT(window->Size.x, full.width * 0.5f);
    Screen::SetSafeArea(full);
}

TEST_F(StageEditorPanelTest, TheUnsavedMarkerFollowsTheEditsSinceTheSave) {
    struct Case {
        const char* name;
        std::function<void(StageEditor&)> edits;
        bool unsaved;
        // Saved after one edit (a drag's first step) before `edits`.
        bool savedFirst = false;
    };
    const Case cases[] = {
        {"as read from its file", [](StageEditor&) {}, false},
        {"moved", [](StageEditor& e) { e.MoveObject(0, 1.0f, 25.0f); }, true},
        {"moved and undone",
         [](StageEditor& e) {
             e.MoveObject(0, 1.0f, 25.0f);
             e.Undo();
         },
         false},
        {"undone and redone",
         [](StageEditor& e) {
             e.MoveObject(0, 1.0f, 25.0f);
             e.Undo();
             e.Redo();
         },
         true},
        // As many edits applied as at the save, but not the same ones.
        {"undone, then another edit",
         [](StageEditor& e) {
             e.Undo();
             e.SetMember(0, "Value", 5.0f);
         },
         true, true},
        {"a drag continued after the save",
         [](StageEditor& e) { e.MoveObject(0, 2.0f, 21.0f, true); }, true, true},
        {"undone past the save and redone to it",
         [](StageEditor& e) {
             e.Undo();
             e.Redo();
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editing e(2);
        h.Step();
        if (c.savedFirst) {
            ASSERT_TRUE(e.editor->MoveObject(0, 2.0f, 20.0f));
            ASSERT_TRUE(frames.Click("Save"));
            ASSERT_FALSE(e.panel->unsaved()) << e.panel->status();
        }
        c.edits(*e.editor);
        EXPECT_EQ(e.panel->unsaved(), c.unsaved);
    }
}

TEST_F(StageEditorPanelTest, TheStatusLineSaysWhereASaveWentOrWhyItDidNot) {
    Editing e(2);
    h.Step();
    const fs::path file = root / "LevelData" / "StageData_Lv_2.json";
    ASSERT_TRUE(e.editor->SetMember(0, "Value", 3.0f));
    ASSERT_TRUE(frames.Click("Save"));
    EXPECT_EQ(e.panel->status().rfind("Saved to " + file.string(), 0), 0u) << e.panel->status();
    EXPECT_TRUE(fs::exists(file.string() + ".bak"));

    // The road cut short under the enemies: they stand past its end, and the file stays.
    const std::string kept = StageSaving::AssetText(e.editor->document().Snapshot());
    ASSERT_TRUE(e.editor->RemoveRoadSegment(2));
    ASSERT_TRUE(frames.Click("Save"));
    EXPECT_EQ(e.panel->status().rfind("Not saved: ", 0), 0u) << e.panel->status();
    EXPECT_NE(e.panel->status().find("stands off the road"), std::string::npos)
        << e.panel->status();
    EXPECT_TRUE(e.panel->unsaved());
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
}

TEST_F(StageEditorPanelTest, ARefusedEditSaysWhyUntilAnEditGoesThrough) {
    Editing e(2);
    h.Step();
    // Four units short of the longest road a stage may have: a gap does not fit.
    ASSERT_TRUE(e.editor->ResizeRoadSegment(0, StageData::kMaxRoadLength - 50));
    ASSERT_TRUE(frames.Click("Add gap"));
    EXPECT_NE(e.panel->status().find("units long"), std::string::npos) << e.panel->status();
    EXPECT_EQ(e.editor->document().stage()._roadSegments.size(), 3u);

    e.picked = 0;
    ASSERT_TRUE(frames.Click("Delete", 0));
    EXPECT_EQ(e.editor->document().objectCount(), 2u);
    EXPECT_EQ(e.panel->status(), "");
}

TEST_F(StageEditorPanelTest, AStageBuiltFromNoFileIsUnsavedUntilSaved) {
    Editing e(7);
    h.Step();
    ASSERT_EQ(e.editor->document().sourceFile(), "");
    EXPECT_TRUE(e.panel->unsaved());
    ASSERT_TRUE(frames.Click("Save"));
    EXPECT_FALSE(e.panel->unsaved());
    EXPECT_NE(e.panel->status().find("StageData_Lv_7.json"), std::string::npos)
        << e.panel->status();
    EXPECT_TRUE(fs::exists(root / "LevelData" / "StageData_Lv_7.json"));
}

// The panel's buttons, pressed with the pointer: each does its edit, the pick follows it, and
// what the stage answers shows in the status line.
TEST_F(StageEditorPanelTest, ButtonsPressedWithThePointer) {
    struct Case {
        const char* name;
        std::optional<size_t> picked;
        std::function<void(Editing&)> before;
        const char* button;
        std::optional<int> entry;
        std::function<void(Editing&)> check;
    };
    const Case cases[] = {
        {"undo takes the newest edit back", std::nullopt,
         [](Editing& e) { ASSERT_TRUE(e.editor->MoveObject(0, -1.0f, 30.0f)); }, "###undo",
         std::nullopt,
         [](Editing& e) {
             EXPECT_FALSE(e.editor->history().canUndo());
             EXPECT_FLOAT_EQ(e.editor->Position(0)->z, 20.0f);
         }},
        {"redo applies it again", std::nullopt,
         [](Editing& e) {
             ASSERT_TRUE(e.editor->MoveObject(0, -1.0f, 30.0f));
             ASSERT_TRUE(e.editor->Undo());
         },
         "###redo", std::nullopt,
         [](Editing& e) { EXPECT_FLOAT_EQ(e.editor->Position(0)->z, 30.0f); }},
        {"undoing an add drops the pick past the list", 3,
         [](Editing& e) { ASSERT_TRUE(e.editor->AddObject("JumpPad", 80.0f)); }, "###undo",
         std::nullopt,
         [](Editing& e) {
             EXPECT_EQ(e.editor->document().objectCount(), 3u);
             EXPECT_EQ(e.picked, std::nullopt);
         }},
        {"delete drops the pick", 1, nullptr, "Delete", 1,
         [](Editing& e) {
             EXPECT_EQ(e.editor->document().objectCount(), 2u);
             EXPECT_EQ(e.editor->document().entry(1).ObjectID, "MeleeEnemy");
             EXPECT_EQ(e.picked, std::nullopt);
         }},
        {"duplicate picks the copy", 0, nullptr, "Duplicate", 0,
         [](Editing& e) {
             EXPECT_EQ(e.editor->document().objectCount(), 4u);
             EXPECT_EQ(e.picked, std::optional<size_t>(1));
             EXPECT_EQ(e.editor->document().entry(1).ObjectID, "MultiplierGate");
         }},
        {"add places the palette's object where the camera looks and picks it", std::nullopt,
         nullptr, "###add", std::nullopt,
         [](Editing& e) {
             ASSERT_EQ(e.editor->document().objectCount(), 4u);
             ASSERT_TRUE(e.picked.has_value());
             EXPECT_EQ(e.editor->document().entry(*e.picked).ObjectID,
                       std::string(StageEditor::Palette().front()));
             EXPECT_FLOAT_EQ(e.editor->Position(*e.picked)->z, Editing::kViewAlong);
         }},
        {"play asks the host once", std::nullopt, nullptr, "Play", std::nullopt,
         [](Editing& e) {
             EXPECT_EQ(e.plays, 1);
             EXPECT_EQ(e.editor->history().size(), 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editing e(2);
        h.Step();
        if (c.before) c.before(e);
        e.picked = c.picked;
        ASSERT_TRUE(frames.Click(c.button, c.entry)) << "no point of the panel is over the button";
        c.check(e);
    }
}

// Playing leaves the editor's scene, which may take the panel with it while it draws.
TEST_F(StageEditorPanelTest, PlayMayTakeThePanelAwayAsItDraws) {
    Editing e(2);
    h.Step();
    e.onPlay = [&] { e.panel.reset(); };
    ASSERT_TRUE(frames.Click("Play"));
    EXPECT_EQ(e.plays, 1);
    EXPECT_FALSE(e.panel.has_value());
    EXPECT_FALSE(DevPanels::anyShown());
}

// The road's text: each segment's piece (S straight, - a gap) and length.
std::string Road(const StageEditor& editor) {
    std::string out;
    for (const RoadSegment& segment : editor.document().stage()._roadSegments) {
        out += (segment.Segment.empty()                               ? "-"
                : segment.Segment == LevelTemplates::STRAIGHT_SEGMENT ? "S"
                                                                      : segment.Segment) +
               std::to_string(segment.Length) + " ";
    }
    return out;
}

TEST_F(StageEditorPanelTest, EachRoadButtonEditsItsOwnSegment) {
    const std::pair<ImGuiFrames::Item, const char*> cases[] = {
        {ImGuiFrames::RoadButton(2, "up"), "S40 S40 -6 "},
        {ImGuiFrames::RoadButton(0, "down"), "-6 S40 S40 "},
        {ImGuiFrames::RoadButton(1, "\xc3\x97"), "S40 S40 "},
        {ImGuiFrames::Button("Add segment"), "S40 -6 S40 S30 "},
        {ImGuiFrames::Button("Add gap"), "S40 -6 S40 -6 "},
    };
    for (const auto& [button, road] : cases) {
        SCOPED_TRACE(road);
        Editing e(2);
        h.Step();
        ASSERT_EQ(Road(*e.editor), "S40 -6 S40 ");
        ASSERT_TRUE(frames.Click(button)) << "no point of the panel is over the button";
        EXPECT_EQ(Road(*e.editor), road);
        EXPECT_EQ(e.editor->history().size(), 1u);
    }
}

// A drag is one edit: the pose's steps fold into one move or turn as they go, a member is set
// once, when the drag lets go (each set builds the object again). An edit of the same kind just
// before stays an edit of its own.
TEST_F(StageEditorPanelTest, ADragOfAWidgetIsOneEditThatOneUndoTakesBack) {
    struct Case {
        const char* name;
        ImGuiFrames::Item widget;
        std::function<void(StageEditor&)> earlier;
        // The value the drag changes, and how far it moves it.
        std::function<float(StageEditor&)> read;
        float change;
        const char* label;
        // Whether the steps reach the stage while the drag goes on.
        bool live;
    };
    // 40 points at ImGui's drag speeds: 0.05 a point for units.
    const Case cases[] = {
        {"along the road", ImGuiFrames::FormNumber(0, nullptr, "##position", 1),
         [](StageEditor& e) { ASSERT_TRUE(e.MoveObject(0, 2.0f, 21.0f)); },
         [](StageEditor& e) { return e.Position(0)->z; }, 2.0f, "Move MultiplierGate", true},
        {"a number of the record", ImGuiFrames::FormNumber(0, "Value", "##v", -1),
         [](StageEditor& e) { ASSERT_TRUE(e.SetMember(0, "Value", 2.5f)); },
         [](StageEditor& e) { return std::get<float>(*e.Member(0, "Value")); }, 2.0f,
         "Set MultiplierGate.Value", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editing e(2);
        h.Step();
        e.picked = 0;
        c.earlier(*e.editor);
        const float before = c.read(*e.editor);
        std::vector<float> seen;
        ASSERT_TRUE(frames.Drag(c.widget, 40.0f, 4, [&] { seen.push_back(c.read(*e.editor)); }))
            << "no point of the panel is over the widget";
        EXPECT_EQ(e.editor->history().size(), 2u);
        EXPECT_EQ(e.editor->history().undoLabel(), c.label);
        EXPECT_NEAR(c.read(*e.editor), before + c.change, 1e-3f);
        if (c.live) {
            EXPECT_GT(seen.front(), before) << "the object follows the drag";
        } else {
            for (const float value : seen)
                EXPECT_FLOAT_EQ(value, before) << "set before let go";
        }
        EXPECT_TRUE(e.editor->Undo());
        EXPECT_FLOAT_EQ(c.read(*e.editor), before);
        EXPECT_EQ(e.editor->history().undoLabel(), c.label) << "the earlier edit is left";
    }
}

}  // namespace
