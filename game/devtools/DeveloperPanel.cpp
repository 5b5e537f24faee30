/*
 * Draws the developer window with ImGui and keeps a ring of the latest frame times for its graph.
 * Install creates the boot service, whose constructor registers the panel and a system that runs
 * after the update. That system, ReadKeys, records the frame and checks the toggle key whether or
 * not the window shows, so the graph already has its history when the window opens.
 */
#include "game/devtools/DeveloperPanel.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/devtools/DevPanels.h"
#include "platform/input/Input.h"
#include "shell/ScenesManager/Controller.h"
#include "shell/ScenesManager/Manager.h"

namespace {
constexpr KeyCode kToggleKey = KeyCode::F1;
}  // namespace

void DeveloperPanel::Install() {
    if (Application::isDevelopmentBuild()) BootService<DeveloperPanel>::Get();
}

int DeveloperPanel::panelId() {
    const DeveloperPanel* p = BootService<DeveloperPanel>::Current();
    return p != nullptr ? p->panel_ : 0;
}

DeveloperPanel::DeveloperPanel() {
    panel_ = DevPanels::Add(
        [] {
            // Looked up at each draw rather than captured, so a callback that runs with no current
            // panel does nothing.
            if (DeveloperPanel* p = BootService<DeveloperPanel>::Current()) p->Draw();
        },
        false);
    BootService<DeveloperPanel>::AddSystem(Engine::Phase::AfterUpdate, &DeveloperPanel::ReadKeys);
}

void DeveloperPanel::ReadKeys() {
    frameMs_[frameNext_] = Time::unscaledDeltaTime() * 1000.0f;
    // The next slot to write; once the ring is full it is also the oldest one. After slot 119 it
    // wraps to 0.
    frameNext_ = (frameNext_ + 1) % kFrameHistory;
    frameCount_ = std::min(frameCount_ + 1, kFrameHistory);
    if (Input::GetKeyDown(kToggleKey)) DevPanels::Toggle(panel_);
}

void DeveloperPanel::Draw() {
    // Sizes in lines of text, so that they follow the overlay's scale.
    const float em = ImGui::GetFontSize();
    // At the top left of the safe area, clear of a phone's notch; ImGui counts in window points
    // from the top left, the screen in drawable pixels from the bottom left.
    const Rect safe = Screen::safeArea();
    const ImVec2 ratio = ImGui::GetIO().DisplayFramebufferScale;
    const float left = safe.x / ratio.x;
    // Flips the origin from bottom to top: height 2400 with a safe area at y 100, 2200 high,
    // leaves 100 pixels above it, or 50 points at a ratio of 2.
    const float top = (static_cast<float>(Screen::height()) - safe.y - safe.height) / ratio.y;
    ImGui::SetNextWindowPos(ImVec2(left + em, top + em), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(20.0f * em, 0.0f), ImGuiCond_FirstUseEver);
    bool open = true;
    if (!ImGui::Begin(kTitle, &open, ImGuiWindowFlags_NoSavedSettings)) {
        // ImGui needs an End for every Begin, even when Begin returns false for a collapsed
        // window.
        ImGui::End();
        if (!open) DevPanels::SetShown(panel_, false);
        return;
    }

    // The frame time, oldest first; the figure is the mean of the history, steadier to read.
    float history[kFrameHistory];
    float sum = 0.0f;
    for (int i = 0; i < frameCount_; ++i) {
        // Adding kFrameHistory keeps the index from going negative: with frameNext_ at 5 and 120
        // frames kept, i = 0 gives 5 - 120 + 120 = 5, the oldest slot.
        history[i] = frameMs_[(frameNext_ - frameCount_ + i + kFrameHistory) % kFrameHistory];
        sum += history[i];
    }
    const float mean = frameCount_ > 0 ? sum / static_cast<float>(frameCount_) : 0.0f;
    ImGui::Text("Frame: %.1f ms (%.0f fps)", static_cast<double>(mean),
                mean > 0.0f ? 1000.0 / static_cast<double>(mean) : 0.0);
    ImGui::PlotLines("##frames", history, frameCount_, 0, nullptr, 0.0f, 50.0f,
                     ImVec2(ImGui::GetContentRegionAvail().x, 3.0f * em));

    ImGui::Separator();
    ImGui::TextUnformatted("Scenes (top first):");
    const auto& controllers = Kestrelway::ScenesManager::Manager::Controllers();
    if (controllers.empty()) ImGui::TextDisabled("  none yet");
    for (const auto& ref : controllers) {
        if (const auto* c = ref.Get()) ImGui::BulletText("%s", c->SceneName().c_str());
    }

    ImGui::Separator();
    bool offline = Application::networkOffline();
    if (ImGui::Checkbox("Network offline (N)", &offline)) Application::SetNetworkOffline(offline);
    ImGui::TextDisabled("F1 hides this window");
    ImGui::End();
    if (!open) DevPanels::SetShown(panel_, false);
}
