#include "shell/Popups/NoticeController.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/CommonFunctions.h"
#include "utils/SceneRefs.h"

void NoticeController::Awake() {
    if (CheckSceneRefs(*this, "NoticeController",
                       {SCENE_REF(_noticeText), SCENE_REF(_acceptButton)}))
        _acceptButton->onClick += Callback<>(this, &NoticeController::AcceptButton);
    // The scene stack hears of the scene either way, so that it never waits for it.
    Controller::Awake();
}

void NoticeController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    const auto* notice = std::any_cast<NoticeData>(&data);
    if (notice == nullptr) {
        Debug::LogError("NoticeController: the scene was opened without a NoticeData");
        return;
    }
    // A popup missing a reference said so when it woke and stays disabled.
    if (!enabled()) return;
    _noticeText->SetText(Kestrelway::Utils::CommonFunctions::BreakIntoLines(
        notice->Message + notice->Reason, static_cast<size_t>(std::max(charactersPerLine, 0))));
    Debug::Log("SHOW NOTICE SCENE");
}

void NoticeController::OnActive(const NoticeData& data) {
    OnActive(std::any(data));
}

void NoticeController::AcceptButton() {
    if (_closing) return;
    _closing = true;
    Kestrelway::ScenesManager::Manager::Close(this);
}
