/*
 * Keeps an error text of bounded size and shows the part that fits: SetText and AddText go through
 * AppendBounded, then ShowText redraws the panel from the kept text.
 */
#include "utils/ErrorDialog.h"

#include <algorithm>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "utils/CommonFunctions.h"
#include "utils/SceneRefs.h"
#include "utils/TextBlock.h"

namespace Kestrelway::Utils {

void ErrorDialog::Awake() {
    if (!CheckSceneRefs(*this, "ErrorDialog", {SCENE_REF(errorText), SCENE_REF(closeButton)}))
        return;
    closeButton->onClick.AddListener(Callback<>(this, &ErrorDialog::Close));
    // The template's own text replaces whatever was set before waking, so a text meant to stay is
    // set after Awake.
    text_ = errorText->text();
    ShowText();
}

void ErrorDialog::Start() {
    CommonFunctions::SetRootThenDontDestroy(gameObject());
}

namespace {

// Appends what room is left for; a character cut in two is dropped whole.
void AppendBounded(std::string& to, const std::string& text) {
    const size_t room =
        to.size() < ErrorDialog::kMaxTextBytes ? ErrorDialog::kMaxTextBytes - to.size() : 0;
    auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; };
    if (room == 0) return;
    to.append(text, 0, room);
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so if the first byte left out is
    // one, the cut fell inside a character. With room 4, "abcé" (5 bytes) leaves "abc" and a lone
    // lead byte, which the last pop removes.
    if (text.size() <= room || !continues(text[room])) return;
    while (!to.empty() && continues(to.back()))
        to.pop_back();
    if (!to.empty()) to.pop_back();
}

}  // namespace

void ErrorDialog::SetText(const std::string& text) {
    text_.clear();
    AppendBounded(text_, text);
    ShowText();
}

void ErrorDialog::AddText(const std::string& text) {
    AppendBounded(text_, text);
    ShowText();
}

void ErrorDialog::Close() {
    Object::Destroy(gameObject());
}

void ErrorDialog::ShowText() {
    if (!errorText) return;
    // A negative limit becomes 0 first, since cast to size_t it would turn into a huge one.
    errorText->SetText(TextBlock::Fit(text_, static_cast<size_t>(std::max(charactersPerLine, 0)),
                                      static_cast<size_t>(std::max(maxLines, 0))));
}

}  // namespace Kestrelway::Utils
