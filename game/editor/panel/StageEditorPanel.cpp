#include "game/editor/panel/StageEditorPanel.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "game/editor/StageEditor.h"
#include "game/editor/StagePicking.h"
#include "game/editor/StageSaving.h"
#include "game/editor/panel/StageEditorPanelWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/devtools/DevPanels.h"
#include "platform/render/Camera.h"

namespace {

// The panel's width, in lines of text.
constexpr float kWidthEm = 22.0f;

}  // namespace

StageEditorPanel::StageEditorPanel(Host host) : _host(std::move(host)) {
    _panel = DevPanels::Add([this] { Draw(); }, true);
}

StageEditorPanel::~StageEditorPanel() {
    DevPanels::Remove(_panel);
}

bool StageEditorPanel::unsaved() const {
    return _host.editor.history().unsaved() ||
           !std::filesystem::exists(StageSaving::TargetFile(_host.editor.document()));
}

void StageEditorPanel::Save() {
    const StageSaveResult saved = _host.editor.Save();
    if (saved.saved) {
        SetStatus("Saved to " + saved.file +
                      (saved.backup.empty() ? std::string() : "\n(the old file kept as .bak)"),
                  false);
    } else {
        SetStatus("Not saved: " + saved.Reason(), true);
    }
}

std::optional<size_t> StageEditorPanel::Picked() const {
    if (_host.picked && *_host.picked < _host.editor.document().objectCount()) return _host.picked;
    return std::nullopt;
}

void StageEditorPanel::SetStatus(std::string text, bool warning) {
    _status = std::move(text);
    _statusWarns = warning;
    _statusIsRefusal = false;
}

bool StageEditorPanel::Took(const EditResult& result) {
    if (!result) {
        SetStatus(result.why, true);
        _statusIsRefusal = true;
    } else if (_statusIsRefusal) {
        SetStatus({}, false);
    }
    return result.done;
}

void StageEditorPanel::Draw() {
    // Indices move under undo, redo and deletes: a pick that no longer names an entry goes.
    if (_host.picked && !Picked()) _host.picked.reset();
    OutlinePicked();

    // Along the right edge of the safe area, its whole height, clear of a phone's notch; ImGui
    // counts in window points from the top left, the screen in drawable pixels from the bottom
    // left.
    const float em = ImGui::GetFontSize();
    const Rect safe = Screen::safeArea();
    const ImVec2 ratio = ImGui::GetIO().DisplayFramebufferScale;
    const float right = (safe.x + safe.width) / ratio.x;
    const float top = (static_cast<float>(Screen::height()) - safe.y - safe.height) / ratio.y;
    const float width = kWidthEm * em;
    ImGui::SetNextWindowPos(ImVec2(right - width, top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, safe.height / ratio.y), ImGuiCond_Always);
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize;
    if (ImGui::Begin(kTitle, nullptr, kFlags)) {
        DrawHeader();
        DrawObject();
        DrawAdd();
        DrawRoad();
        if (_host.picked && !Picked()) _host.picked.reset();
    }
    ImGui::End();

    // Last, and through a copy, as playing may take the editor's scene (and this panel) away.
    if (_playAsked) {
        _playAsked = false;
        if (const std::function<void()> play = _host.play) play();
    }
}

void StageEditorPanel::OutlinePicked() {
    const std::optional<size_t> picked = Picked();
    const GameObject* object = picked ? _host.editor.document().liveObject(*picked) : nullptr;
    const Camera* camera = Camera::main();
    if (object == nullptr || camera == nullptr) return;
    const std::optional<Bounds> box = StagePicking::DrawnBounds(*object);
    if (!box) return;
    // The screen rectangle around the box's corners in front of the camera, in ImGui's points
    // from the top left.
    const ImVec2 ratio = ImGui::GetIO().DisplayFramebufferScale;
    const float height = static_cast<float>(Screen::height());
    ImVec2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    ImVec2 high(-low.x, -low.y);
    const Vector3 corners[2] = {box->min(), box->max()};
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(corners[i & 1].x, corners[(i >> 1) & 1].y, corners[(i >> 2) & 1].z);
        const Vector3 screen = camera->WorldToScreenPoint(corner);
        if (screen.z <= 0.0f) return;  // partly behind the camera: no sensible outline
        const ImVec2 at(screen.x / ratio.x, (height - screen.y) / ratio.y);
        low = ImVec2(std::min(low.x, at.x), std::min(low.y, at.y));
        high = ImVec2(std::max(high.x, at.x), std::max(high.y, at.y));
    }
    const float em = ImGui::GetFontSize();
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    draw->AddRect(low, high, IM_COL32(20, 20, 30, 160), 0.3f * em, 0, 0.35f * em);
    draw->AddRect(low, high, IM_COL32(255, 214, 10, 255), 0.3f * em, 0, 0.18f * em);
}

void StageEditorPanel::DrawHeader() {
    using namespace StageEditorPanelLook;
    StageEditor& editor = _host.editor;
    const StageDocument& document = editor.document();

    ImGui::Text("Stage %d", document.stageNumber());
    if (unsaved()) {
        ImGui::SameLine();
        ImGui::TextColored(kWarning, "unsaved");
    }
    // The file a save writes; a stage without one of its own was built from stage 0's.
    const std::string file = StageSaving::TargetFile(document);
    const std::string name = std::filesystem::path(file).filename().string();
    if (std::filesystem::exists(file)) {
        ImGui::TextDisabled("%s", name.c_str());
    } else {
        ImGui::TextDisabled("%s (new, built from stage 0)", name.c_str());
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", file.c_str());

    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
    if (ImGui::Button("Save", ImVec2(half, 0.0f))) Save();
    ImGui::SameLine();
    if (ImGui::Button("Play", ImVec2(half, 0.0f))) _playAsked = true;

    // The history's own words, so that the designer sees what a press takes back.
    const EditHistory& history = editor.history();
    ImGui::BeginDisabled(!history.canUndo());
    const std::string undo = history.canUndo() ? "Undo " + history.undoLabel() : "Undo";
    if (ImGui::Button((undo + "###undo").c_str(), ImVec2(-1.0f, 0.0f))) editor.Undo();
    ImGui::EndDisabled();
    ImGui::BeginDisabled(!history.canRedo());
    const std::string redo = history.canRedo() ? "Redo " + history.redoLabel() : "Redo";
    if (ImGui::Button((redo + "###redo").c_str(), ImVec2(-1.0f, 0.0f))) editor.Redo();
    ImGui::EndDisabled();

    if (!_status.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, _statusWarns ? kWarning : kGood);
        ImGui::TextWrapped("%s", _status.c_str());
        ImGui::PopStyleColor();
    }
}
