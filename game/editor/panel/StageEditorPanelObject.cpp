// The panel's "Object" section (the picked entry's pose and record, duplicate and delete) and its
// "Add" section (the palette).
#include <imgui.h>

#include <climits>
#include <cstdio>
#include <limits>
#include <string>

#include "game/editor/StageEditor.h"
#include "game/editor/panel/StageEditorPanel.h"
#include "game/editor/panel/StageEditorPanelWidgets.h"
#include "game/level/StageObjectCatalogue.h"

namespace {

using namespace StageEditorPanelLook;

// How much a drag of one point moves a number.
constexpr float kUnitsPerPoint = 0.05f;
// At 0.2 a whole number moves by one for every five points dragged.
constexpr float kCountPerPoint = 0.2f;
constexpr float kFullTurn = 360.0f;

// The range a drag keeps a member in; lo == hi for none.
struct Range {
    float lo = 0.0f;
    float hi = 0.0f;
};

// A limit of 4 gives -4 to 4, or 0 to 4 when the member is also non-negative. Without a limit, a
// non-negative member runs from 0 to the largest float, and any other gets 0 and 0, which ImGui's
// drags take as no range at all.
Range RangeOf(const RecordField& field) {
    if (field.limit > 0.0f) return {field.nonNegative ? 0.0f : -field.limit, field.limit};
    if (field.nonNegative) return {0.0f, std::numeric_limits<float>::max()};
    return {};
}

// The largest float does not fit an int, and casting it would be undefined, so it becomes INT_MAX.
// The test is >= because INT_MAX itself rounds up to 2147483648 as a float. Smaller bounds lose
// their fraction: 2.5 becomes 2.
int IntBound(float bound) {
    return bound >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(bound);
}

// What a member's name tells on hover: its type and the range its object holds it to.
std::string Hint(const RecordField& field) {
    // Indexed by the enumerator's value, so the words must stand in the order of RecordFieldType;
    // a new type needs its word here too.
    static constexpr const char* kTypes[] = {"whole number",  "number",     "two numbers",
                                             "three numbers", "quaternion", "choice"};
    std::string hint = kTypes[static_cast<int>(field.type)];
    const Range range = RangeOf(field);
    char text[64];
    if (field.limit > 0.0f) {
        std::snprintf(text, sizeof text, ", %g to %g", static_cast<double>(range.lo),
                      static_cast<double>(range.hi));
        hint += text;
    } else if (field.nonNegative) {
        hint += ", never negative";
    }
    return hint;
}

// Falls back to T{} both when the member has no value and when it holds another type, so that a
// widget has something to draw in either case.
template <class T>
T ValueOr(const std::optional<MemberValue>& value) {
    if (value) {
        if (const T* v = std::get_if<T>(&*value)) return *v;
    }
    return T{};
}

}  // namespace

void StageEditorPanel::DrawObject() {
    if (!ImGui::CollapsingHeader("Object", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const std::optional<size_t> picked = Picked();
    if (!picked) {
        ImGui::TextDisabled("Click an object on the road to pick it");
        return;
    }
    StageEditor& editor = _host.editor;
    const size_t index = *picked;
    const StageDocument& document = editor.document();
    const StageObjectKind* kind = document.kind(index);

    // Per entry, so that a value held in one object's widget never shows in another's.
    ImGui::PushID(static_cast<int>(index));
    ImGui::Text("#%zu  %s", index, document.entry(index).ObjectID.c_str());
    if (kind != nullptr) {
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        // Printed by length, so the description needs no terminating zero.
        ImGui::TextWrapped("%.*s", static_cast<int>(kind->description.size()),
                           kind->description.data());
        ImGui::PopStyleColor();
        // Only called with a known kind, as DrawMembers dereferences it unchecked.
        DrawMembers(index);
    } else {
        ImGui::TextWrapped("No stage object the editor knows: its record is kept as it is.");
    }

    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
    // Only Duplicate is disabled for an unknown kind; an entry the editor does not know can still
    // be deleted.
    ImGui::BeginDisabled(kind == nullptr);
    if (ImGui::Button("Duplicate", ImVec2(half, 0.0f))) {
        const EditResult made = editor.DuplicateObject(index);
        if (Took(made)) _host.picked = made.index;
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    // The && sends the delete only on a press and drops the pick only if it was accepted. It stays
    // last in the section because index no longer names this entry afterwards.
    if (ImGui::Button("Delete", ImVec2(half, 0.0f)) && Took(editor.DeleteObject(index)))
        _host.picked.reset();
    ImGui::PopID();
}

// The pose widgets apply every step at once, as one gesture. The number and vector members go
// through EditOnRelease and reach the editor once, when let go, and a choice is applied on its
// click.
void StageEditorPanel::DrawMembers(size_t index) {
    StageEditor& editor = _host.editor;
    const StageObjectKind& kind = *editor.document().kind(index);
    if (!BeginForm("members")) return;

    // The pose first, as the road sees it: across and along it, and the turn about the vertical.
    // A drag is a gesture: its steps after the first continue it, so one undo takes it back.
    const Vector3 at = editor.Position(index).value_or(Vector3(0.0f));
    float pose[2] = {at.x, at.z};
    FormRow("Position (x, z)", "across and along the road");
    const bool moved = ImGui::DragFloat2("##position", pose, kUnitsPerPoint, 0.0f, 0.0f, "%.2f");
    // ImGui's item queries speak of the widget drawn last, so this must directly follow the drag.
    // The reset comes before the step is counted: three steps of one drag pass false, true, true
    // to MoveObject, and the next drag starts with false again.
    if (ImGui::IsItemActivated()) _gestureSteps = 0;
    if (moved) {
        Took(
            editor.MoveObject(index, pose[0], pose[1], ImGui::IsItemActive() && _gestureSteps > 0));
        ++_gestureSteps;
    }
    float yaw = editor.Yaw(index).value_or(0.0f);
    FormRow("Yaw", "the turn about the vertical, in degrees");
    const bool turned = ImGui::SliderFloat("##yaw", &yaw, 0.0f, kFullTurn, "%.0f\xc2\xb0");
    // The counter is shared with the position drag; each widget clears it when taken hold of, so a
    // turn never continues a move.
    if (ImGui::IsItemActivated()) _gestureSteps = 0;
    if (turned) {
        Took(editor.RotateObject(index, yaw, ImGui::IsItemActive() && _gestureSteps > 0));
        ++_gestureSteps;
    }

    for (const RecordField& field : editor.Members(index)) {
        // Already drawn above as position and yaw.
        if (field.name == kind.positionMember() || field.name == kind.rotationMember()) continue;
        const std::string name(field.name);
        // Every member's widget is labelled "##v"; the name on the ID stack is what tells them
        // apart.
        ImGui::PushID(name.c_str());
        FormRow(name.c_str(), Hint(field).c_str());
        const std::optional<MemberValue> value = editor.Member(index, field.name);
        const Range range = RangeOf(field);
        switch (field.type) {
            case RecordFieldType::Int: {
                int v = ValueOr<int>(value);
                // True only in the frame the widget lets go of an edit, so a long drag makes one
                // SetMember call.
                if (EditOnRelease("##v", v, [&](const char* label, int& x) {
                        return ImGui::DragInt(label, &x, kCountPerPoint, IntBound(range.lo),
                                              IntBound(range.hi), "%d", kTypedHeld);
                    }))
                    Took(editor.SetMember(index, field.name, v));
                break;
            }
            case RecordFieldType::Float: {
                float v = ValueOr<float>(value);
                if (EditOnRelease("##v", v, [&](const char* label, float& x) {
                        return ImGui::DragFloat(label, &x, kUnitsPerPoint, range.lo, range.hi,
                                                "%.2f", kTypedHeld);
                    }))
                    Took(editor.SetMember(index, field.name, v));
                break;
            }
            case RecordFieldType::Vec2: {
                Vector2 v = ValueOr<Vector2>(value);
                if (EditOnRelease("##v", v, [&](const char* label, Vector2& x) {
                        // ImGui writes two floats from this address, which relies on y lying right
                        // after x. One range serves both components.
                        return ImGui::DragFloat2(label, &x.x, kUnitsPerPoint, range.lo, range.hi,
                                                 "%.2f", kTypedHeld);
                    }))
                    Took(editor.SetMember(index, field.name, v));
                break;
            }
            case RecordFieldType::Vec3: {
                Vector3 v = ValueOr<Vector3>(value);
                if (EditOnRelease("##v", v, [&](const char* label, Vector3& x) {
                        return ImGui::DragFloat3(label, &x.x, kUnitsPerPoint, range.lo, range.hi,
                                                 "%.2f", kTypedHeld);
                    }))
                    Took(editor.SetMember(index, field.name, v));
                break;
            }
            case RecordFieldType::Quat: {
                // Only the rotation is edited, as the yaw above; another turn is shown as it is.
                const Quaternion q = ValueOr<Quaternion>(value);
                float shown[4] = {q.x, q.y, q.z, q.w};
                ImGui::BeginDisabled();
                ImGui::DragFloat4("##v", shown, 0.0f, 0.0f, 0.0f, "%.3f");
                ImGui::EndDisabled();
                break;
            }
            case RecordFieldType::Enum: {
                const int current = ValueOr<int>(value);
                const bool known =
                    current >= 0 && static_cast<size_t>(current) < field.choices.size();
                // A stored value outside the list, such as 7 with three choices, is shown as its
                // number with no row marked, and stays until a row is clicked.
                const std::string preview =
                    known ? std::string(field.choices[static_cast<size_t>(current)])
                          : std::to_string(current);
                if (ImGui::BeginCombo("##v", preview.c_str())) {
                    for (size_t c = 0; c < field.choices.size(); ++c) {
                        const std::string choice(field.choices[c]);
                        const bool chosen = known && c == static_cast<size_t>(current);
                        // Clicking the row already chosen makes no edit.
                        if (ImGui::Selectable(choice.c_str(), chosen) && !chosen)
                            Took(editor.SetChoice(index, field.name, choice));
                        if (chosen) ImGui::SetItemDefaultFocus();
                    }
                    ImGui::EndCombo();
                }
                break;
            }
        }
        ImGui::PopID();
    }
    // Closes the table BeginForm opened; the early return above skips it because no table is open
    // then.
    ImGui::EndTable();
}

void StageEditorPanel::DrawAdd() {
    if (!ImGui::CollapsingHeader("Add", ImGuiTreeNodeFlags_DefaultOpen)) return;
    const std::vector<std::string_view> palette = StageEditor::Palette();
    if (palette.empty()) {
        ImGui::TextDisabled("No stage-object template is registered");
        return;
    }
    // The palette is fetched anew each frame, so the remembered choice may lie past its end; index
    // 0 exists, as an empty palette has returned above.
    if (_addChoice >= palette.size()) _addChoice = 0;
    const std::string current(palette[_addChoice]);
    const float along = _host.viewAlong ? _host.viewAlong() : 0.0f;
    char button[48];
    // ImGui takes the button's ID from "###add" alone, so it stays the same button while the
    // number changes with the camera.
    std::snprintf(button, sizeof button, "Add at %.0f###add", static_cast<double>(along));
    // Measured on a four-digit sample, not the real label, so the combo beside it keeps its width
    // as the number grows.
    const float buttonWidth =
        ImGui::CalcTextSize("Add at 0000").x + 2.0f * ImGui::GetStyle().FramePadding.x;
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - buttonWidth -
                            ImGui::GetStyle().ItemSpacing.x);
    if (ImGui::BeginCombo("##palette", current.c_str())) {
        for (size_t i = 0; i < palette.size(); ++i) {
            const std::string id(palette[i]);
            if (ImGui::Selectable(id.c_str(), i == _addChoice)) _addChoice = i;
            // The hover test refers to the row just drawn; an id the catalogue does not find gets
            // no tooltip.
            if (const StageObjectKind* kind = StageObjectCatalogue::Find(id);
                kind != nullptr && ImGui::IsItemHovered()) {
                ImGui::SetTooltip("%.*s", static_cast<int>(kind->description.size()),
                                  kind->description.data());
            }
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::Button(button, ImVec2(buttonWidth, 0.0f))) {
        const EditResult made = _host.editor.AddObject(current, along);
        if (Took(made)) _host.picked = made.index;
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Where the camera looks down the road");
}
