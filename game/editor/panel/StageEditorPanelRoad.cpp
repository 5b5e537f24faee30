// The panel's "Road" section: the road's segments and gaps in order, and its end with the boss's
// timings.
#include <imgui.h>

#include <string>
#include <string_view>

#include "game/editor/StageEditor.h"
#include "game/editor/panel/StageEditorPanel.h"
#include "game/editor/panel/StageEditorPanelWidgets.h"
#include "game/level/LevelTemplates.h"
#include "game/level/StageObjectLimits.h"

namespace {

using namespace StageEditorPanelLook;

// What the designer reads for each template the road and its end are laid with.
struct Named {
    // Empty for the gap, which is a piece without a template.
    std::string_view path;
    const char* name;
};
constexpr Named kPieces[] = {
    {LevelTemplates::STRAIGHT_SEGMENT, "Straight"},
    {LevelTemplates::LEFT_HOLE_SEGMENT, "Left hole"},
    {LevelTemplates::RIGHT_HOLE_SEGMENT, "Right hole"},
    {"", "(gap)"},
};
// An empty path has no entry here, so NameOf would give back an empty name for it; DrawEnd deals
// with that case before it asks.
constexpr Named kEnds[] = {
    {LevelTemplates::STAIR_END, "Stair x5"},
    {LevelTemplates::STAIR_X10_END, "Stair x10"},
    {LevelTemplates::BOSS_END, "Boss"},
};

// A template's name, else its path (a stage may name one the game does not have).
template <size_t N>
std::string NameOf(const Named (&names)[N], std::string_view path) {
    // The first entry with an equal path wins. The empty path of a gap matches the last entry of
    // kPieces and so reads "(gap)".
    for (const Named& named : names) {
        if (named.path == path) return named.name;
    }
    return std::string(path);
}

// A new piece as long as the shipped stages' usual one; a new gap as their shortest.
constexpr int kNewSegmentLength = 30;
constexpr int kNewGapLength = 6;
// Drag speed of the length: at 0.2 a point, dragging 50 points changes the length by 10.
constexpr float kLengthPerPoint = 0.2f;
// Drag speed of the boss's times: 20 points make one second.
constexpr float kSecondsPerPoint = 0.05f;

}  // namespace

// Draws one table row per segment straight from the document on each frame, so nothing here
// remembers the road between frames. A change goes to the editor as a single call by row index,
// and its result is passed to Took.
void StageEditorPanel::DrawRoad() {
    if (!ImGui::CollapsingHeader("Road", ImGuiTreeNodeFlags_DefaultOpen)) return;
    StageEditor& editor = _host.editor;
    const StageData& stage = editor.document().stage();
    const std::vector<RoadSegment>& road = stage._roadSegments;
    ImGui::TextDisabled("%zu segments, %.0f units to the end", road.size(),
                        static_cast<double>(editor.document().roadLength()));

    const float em = ImGui::GetFontSize();
    const float button = ImGui::GetFrameHeight();
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    if (ImGui::BeginTable("road", 4, ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg)) {
        ImGui::TableSetupColumn("#", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("Piece", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("Length", ImGuiTableColumnFlags_WidthFixed, 3.5f * em);
        // Room for three square buttons and the two gaps between them: with a frame height of 20
        // and a spacing of 8 that is 76.
        ImGui::TableSetupColumn("##order", ImGuiTableColumnFlags_WidthFixed,
                                3.0f * button + 2.0f * spacing);
        ImGui::TableHeadersRow();
        for (size_t i = 0; i < road.size(); ++i) {
            // A copy: an edit below lays the road again and replaces the list.
            const RoadSegment segment = road[i];
            // The widgets carry the same labels in each row, so the row index keeps their ids
            // apart. EditOnRelease also tells the held value of one row from another's by this id.
            ImGui::PushID(static_cast<int>(i));
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::Text("%zu", i);

            ImGui::TableNextColumn();
            ImGui::SetNextItemWidth(-1.0f);
            // The preview can show a path that the list below does not offer; then no entry is
            // marked as chosen and the segment keeps its template until one is picked.
            if (ImGui::BeginCombo("##piece", NameOf(kPieces, segment.Segment).c_str())) {
                for (const Named& piece : kPieces) {
                    const bool chosen = piece.path == segment.Segment;
                    // Picking the entry that is already set makes no edit.
                    if (ImGui::Selectable(piece.name, chosen) && !chosen) {
                        // The new piece keeps the old length: a straight of 30 turned into a gap
                        // is a gap of 30.
                        Took(editor.SetRoadSegment(i, {std::string(piece.path), segment.Length}));
                    }
                    if (chosen) ImGui::SetItemDefaultFocus();
                }
                ImGui::EndCombo();
            }

            ImGui::TableNextColumn();
            ImGui::SetNextItemWidth(-1.0f);
            // Starts from the stage's value on each frame. While the drag is held, EditOnRelease
            // puts the held value in its place, and it returns true once let go, so a whole drag
            // becomes one edit.
            int length = segment.Length;
            if (EditOnRelease("##length", length, [](const char* label, int& x) {
                    return ImGui::DragInt(label, &x, kLengthPerPoint, 0, StageData::kMaxRoadLength,
                                          "%d", kTypedHeld);
                })) {
                Took(editor.ResizeRoadSegment(i, length));
            }

            ImGui::TableNextColumn();
            // Row 0 has nothing above it, and i - 1 would wrap round to a huge index; the disabled
            // button cannot be pressed.
            ImGui::BeginDisabled(i == 0);
            if (ImGui::ArrowButton("up", ImGuiDir_Up)) Took(editor.MoveRoadSegment(i, i - 1));
            ImGui::EndDisabled();
            ImGui::SameLine();
            ImGui::BeginDisabled(i + 1 == road.size());
            if (ImGui::ArrowButton("down", ImGuiDir_Down)) Took(editor.MoveRoadSegment(i, i + 1));
            ImGui::EndDisabled();
            ImGui::SameLine();
            if (ImGui::Button("\xc3\x97", ImVec2(button, 0.0f))) Took(editor.RemoveRoadSegment(i));
            // Asks about the item drawn last, so this has to stay right after the remove button.
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("Remove segment %zu", i);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }

    // Two buttons and the gap between them fill the row: 208 wide with a spacing of 8 gives 100
    // for each.
    const float half = (ImGui::GetContentRegionAvail().x - spacing) * 0.5f;
    // Read again after the table, since a row's edit may have changed the count in this same
    // frame. The count is the position just past the last segment, so both buttons below append.
    const size_t end = editor.document().stage()._roadSegments.size();
    if (ImGui::Button("Add segment", ImVec2(half, 0.0f))) {
        Took(editor.AddRoadSegment(end, {LevelTemplates::STRAIGHT_SEGMENT, kNewSegmentLength}));
    }
    ImGui::SameLine();
    // The empty path is what makes the new segment a gap.
    if (ImGui::Button("Add gap", ImVec2(half, 0.0f)))
        Took(editor.AddRoadSegment(end, {std::string(), kNewGapLength}));
    DrawEnd();
}

// Draws the end's form: the choice of end and, for the boss, two times. The copy taken at the top
// stays as it was through the frame, so the boss's rows appear or go on the frame after another
// end is picked.
void StageEditorPanel::DrawEnd() {
    StageEditor& editor = _host.editor;
    // A copy: an edit lays the road again.
    const EndLevelSegment end = editor.document().stage().EndSegment;
    ImGui::Spacing();
    // EndTable belongs to a table that did open, so a refused one leaves without it.
    if (!BeginForm("end")) return;
    FormRow("End", "what the crowd meets after the road");
    // No end in the asset: the builder puts the x5 stair.
    const std::string shown =
        end.Segment.empty() ? std::string("(none: Stair x5)") : NameOf(kEnds, end.Segment);
    if (ImGui::BeginCombo("##end", shown.c_str())) {
        for (const Named& option : kEnds) {
            // With no end in the asset no option counts as chosen, so "Stair x5" can still be
            // picked and is then written into the stage by name.
            const bool chosen = option.path == end.Segment;
            if (ImGui::Selectable(option.name, chosen) && !chosen)
                Took(editor.SetEndSegment(std::string(option.path)));
            if (chosen) ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    if (end.Segment == LevelTemplates::BOSS_END) {
        float survive = end.BossSurviveTime;
        FormRow("Survive", "seconds the crowd must hold out against the boss");
        if (EditOnRelease("##survive", survive, [](const char* label, float& x) {
                return ImGui::DragFloat(label, &x, kSecondsPerPoint,
                                        StageObjectLimits::kMinBossTime,
                                        StageObjectLimits::kMaxBossTime, "%.1f s", kTypedHeld);
            })) {
            // The editor takes both times together; the one not being dragged is passed on as the
            // stage has it.
            Took(editor.SetBossTimes(survive, end.BossTimeBetweenAttack));
        }
        float between = end.BossTimeBetweenAttack;
        FormRow("Between attacks", "seconds between the boss's swings");
        if (EditOnRelease("##between", between, [](const char* label, float& x) {
                return ImGui::DragFloat(label, &x, kSecondsPerPoint,
                                        StageObjectLimits::kMinBossTime,
                                        StageObjectLimits::kMaxBossTime, "%.1f s", kTypedHeld);
            })) {
            Took(editor.SetBossTimes(end.BossSurviveTime, between));
        }
    }
    // Closes the table that BeginForm opened.
    ImGui::EndTable();
}
