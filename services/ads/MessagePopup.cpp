#include "services/ads/MessagePopup.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "utils/SceneRefs.h"

namespace Kestrelway::AdsMediation::Example {

namespace {

std::string BreakIntoLines(const std::string& msg, size_t width) {
    if (width == 0) return msg;
    std::string out;
    size_t lineLength = 0;
    size_t start = 0;
    while (start < msg.size()) {
        size_t end = msg.find(' ', start);
        if (end == std::string::npos) end = msg.size();
        const size_t word = end - start;
        if (lineLength > 0 && lineLength + 1 + word > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out.append(msg, start, word);
        lineLength += word;
        start = end + 1;
    }
    return out;
}

}  // namespace

void MessagePopup::ShowMessage(const std::string& msg) {
    GameObject* original = Resources::Load(TEMPLATE_PATH);
    MessagePopup* popup =
        original != nullptr ? Object::Instantiate(original)->GetComponent<MessagePopup>() : nullptr;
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
    text->SetText(BreakIntoLines(msg, static_cast<size_t>(std::max(charactersPerLine, 0))));
}

void MessagePopup::OnOkButtonClick() {
    Object::Destroy(gameObject());
}

}  // namespace Kestrelway::AdsMediation::Example
