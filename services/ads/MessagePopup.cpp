/*
 * Makes a popup from a template, fills in its message and destroys the whole popup object when OK
 * is clicked. Setup writes through `text`, so Awake must have resolved that reference before
 * ShowMessage passes the message on.
 */
#include "services/ads/MessagePopup.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "utils/CommonFunctions.h"
#include "utils/SceneRefs.h"

namespace Kestrelway::AdsMediation::Example {

void MessagePopup::ShowMessage(const std::string& msg) {
    GameObject* original = Resources::Load(TEMPLATE_PATH);
    MessagePopup* popup =
        original != nullptr ? Object::Instantiate(original)->GetComponent<MessagePopup>() : nullptr;
    // Covers both a template that does not load and one whose root lacks this component; the
    // message still reaches the log.
    if (popup == nullptr) {
        Debug::LogError(std::string("MessagePopup: no message template \"") + TEMPLATE_PATH +
                        "\" was found. " + msg);
        return;
    }
    popup->Setup(msg);
}

void MessagePopup::Awake() {
    if (!text) text = gameObject()->GetComponentInChildren<Text>(true);
    if (!CheckSceneRefs(*this, "MessagePopup", {SCENE_REF(button), SCENE_REF(text)})) return;
    button->onClick.AddListener(Callback<>(this, &MessagePopup::OnOkButtonClick));
}

void MessagePopup::Setup(const std::string& msg) {
    // A negative limit is raised to 0 before the cast, since -1 as a size_t would become a huge
    // line length instead of meaning one line.
    text->SetText(Kestrelway::Utils::CommonFunctions::BreakIntoLines(
        msg, static_cast<size_t>(std::max(charactersPerLine, 0))));
}

void MessagePopup::OnOkButtonClick() {
    Object::Destroy(gameObject());
}

}  // namespace Kestrelway::AdsMediation::Example
