#pragma once
// What the panel's sections share: the look of the status and the markers, the sizes of its
// columns, and the widget that applies its edit only when let go. Included by the panel's own
// files only.
#include <imgui.h>

#include "game/editor/panel/StageEditorPanel.h"

namespace StageEditorPanelLook {

// The colour of a refusal and of the unsaved marker, and of a save that went through.
inline const ImVec4 kWarning{1.0f, 0.72f, 0.3f, 1.0f};
inline const ImVec4 kGood{0.55f, 0.85f, 0.55f, 1.0f};

// A number typed into a drag widget (a double click, or ctrl and a click) is held to the widget's
// range as a drag is; a widget without a range takes any.
inline constexpr ImGuiSliderFlags kTypedHeld = ImGuiSliderFlags_AlwaysClamp;

// A two-column form: the names on the left as wide as the widest, the widgets filling the rest.
inline bool BeginForm(const char* id) {
    if (!ImGui::BeginTable(id, 2, ImGuiTableFlags_SizingFixedFit)) return false;
    ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed);
    ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
    return true;
}

// Starts a row of the form with its name (and what hovering the name tells); the widget that
// follows fills the second column.
inline void FormRow(const char* name, const char* hint = nullptr) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(name);
    if (hint != nullptr && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hint);
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-1.0f);
}

}  // namespace StageEditorPanelLook

template <class T, class Widget>
bool StageEditorPanel::EditOnRelease(const char* label, T& value, Widget draw) {
    const ImGuiID id = ImGui::GetID(label);
    const bool mine = _held && _held->id == id;
    if (mine) {
        if (const T* held = std::get_if<T>(&_held->value)) value = *held;
    }
    if (draw(label, value)) _held = HeldValue{id, MemberValue(value)};
    if (_held && _held->id == id) {
        if (ImGui::IsItemDeactivatedAfterEdit()) {
            _held.reset();
            return true;
        }
        // Let go without an edit (or never in use): the widget shows the stage again.
        if (!ImGui::IsItemActive()) _held.reset();
    }
    return false;
}
