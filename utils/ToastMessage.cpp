/*
 * Shows toasts and keeps them in one shared shelf, oldest first. ShowMessage reuses or
 * instantiates a toast, restarts its countdown, puts it at the newest end, closes the overflow and
 * restacks. The countdown and the OK button both end in Close, which destroys the object. Restack
 * prunes the shelf first, then works out each position afresh.
 */
#include "utils/ToastMessage.h"

#include <algorithm>
#include <vector>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "utils/CommonFunctions.h"
#include "utils/SceneRefs.h"
#include "utils/TextBlock.h"

namespace Kestrelway::Utils {

namespace {

// The toasts on show, oldest first.
struct ToastShelf {
    std::vector<Ref<ToastMessage>> shown;

    // A toast already marked for destruction counts as gone, so it is neither reused nor given a
    // place.
    void Prune() {
        std::erase_if(shown,
                      [](const Ref<ToastMessage>& t) { return t.IsNull() || t->destroyPending(); });
    }
};

}  // namespace

ToastMessage* ToastMessage::ShowMessage(const std::string& msg, float destroyAfterSec) {
    ToastShelf* shelf = BootService<ToastShelf>::Get();
    if (shelf == nullptr) return nullptr;
    shelf->Prune();
    const auto same = std::find_if(shelf->shown.begin(), shelf->shown.end(),
                                   [&](const Ref<ToastMessage>& t) { return t->message_ == msg; });
    ToastMessage* toast = nullptr;
    if (same != shelf->shown.end()) {
        toast = same->Get();
        // Taken out here and pushed back below, a repeated message becomes the newest: A, B, C
        // turns into B, C, A.
        shelf->shown.erase(same);
    } else {
        GameObject* original = Resources::Load(TEMPLATE_PATH);
        GameObject* copy = original != nullptr ? Object::Instantiate(original) : nullptr;
        toast = copy != nullptr ? copy->GetComponent<ToastMessage>() : nullptr;
        // Awake disables a toast that lacks a reference, so this also rejects an incomplete
        // template.
        if (toast == nullptr || !toast->enabled()) {
            if (copy != nullptr) Object::Destroy(copy);
            Debug::LogError(std::string("ToastMessage: no toast template \"") + TEMPLATE_PATH +
                            "\" was found. " + msg);
            return nullptr;
        }
        CommonFunctions::SetRootThenDontDestroy(copy);
    }
    toast->Show(msg, destroyAfterSec);
    shelf->shown.push_back(toast);
    while (static_cast<int>(shelf->shown.size()) > kMaxShown) {
        ToastMessage* oldest = shelf->shown.front().Get();
        shelf->shown.erase(shelf->shown.begin());
        Object::Destroy(oldest->gameObject());
    }
    Restack();
    return toast;
}

void ToastMessage::Restack() {
    ToastShelf* shelf = BootService<ToastShelf>::Current();
    if (shelf == nullptr) return;
    shelf->Prune();
    const int count = static_cast<int>(shelf->shown.size());
    // Of three toasts, index 0 gets rank 2 and index 2 gets rank 0.
    for (int i = 0; i < count; ++i)
        shelf->shown[static_cast<size_t>(i)]->StackAt(count - 1 - i);
}

void ToastMessage::Awake() {
    if (!CheckSceneRefs(*this, "ToastMessage",
                        {SCENE_REF(text), SCENE_REF(okButton), SCENE_REF(panel)}))
        return;
    // Read before any stacking; StackAt offsets from this value, so repeated restacks do not add
    // up.
    rest_ = panel->anchoredPosition();
    okButton->onClick.AddListener(Callback<>(this, &ToastMessage::Close));
}

void ToastMessage::OnDestroy() {
    Restack();
}

void ToastMessage::Close() {
    Object::Destroy(gameObject());
    Restack();
}

void ToastMessage::Show(const std::string& msg, float seconds) {
    message_ = msg;
    // Negative limits become 0, which Fit takes as no limit.
    text->SetText(TextBlock::Fit(msg, static_cast<size_t>(std::max(charactersPerLine, 0)),
                                 static_cast<size_t>(std::max(maxLines, 0))));
    // Without this, the earlier countdown of a reused toast would still close it at the old time.
    StopAllCoroutines();
    StartCoroutine(Co_CloseAfter(seconds));
}

Coroutine ToastMessage::Co_CloseAfter(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    Close();
}

void ToastMessage::StackAt(int rank) {
    // While the engine shuts down, a toast's parts may go before the toast hears of it.
    if (RectTransform* rect = panel.Get())
        rect->SetAnchoredPosition(rest_ + Vector2(0.0f, stackStep * static_cast<float>(rank)));
}

}  // namespace Kestrelway::Utils
