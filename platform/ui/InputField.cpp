/*
 * Edits one line of UTF-8 text under a character limit and a content type. Text from callers and
 * from the keyboard passes through Accept, then Replace stores it, shows it and raises
 * onValueChanged when asked. An edit runs from OnSelect, which remembers the text, through
 * OnUpdateSelected to OnDeselect, which raises onEndEdit; focused_ guards all three.
 */
#include "platform/ui/InputField.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

// Bytes of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF) and leads that valid UTF-8 does not use, such as 0xC0 and
    // 0xF5, fall through to 0.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        if (n == 0 || i + n > text.size()) break;
        // A four-byte sequence is a surrogate pair in UTF-16, so it counts as two.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

void RemoveLastCharacter(std::string& text) {
    // Continuation bytes go first, then the lead byte, so a three-byte character leaves as a
    // whole.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace

InputField::InputField(const InputField& other)
    : Selectable(other),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      contentType_(other.contentType_) {}

// Keeps current as it stands and filters only typed; an empty current re-checks a whole text. With
// a limit of 3, "ab" plus "cde" gives "abc".
std::string InputField::Accept(std::string_view current, std::string_view typed) const {
    std::string out(current);
    size_t units = Utf16Length(out);
    for (size_t i = 0; i < typed.size();) {
        const size_t n = SequenceLength(static_cast<unsigned char>(typed[i]));
        if (n == 0 || i + n > typed.size()) {
            ++i;  // not UTF-8: dropped rather than stored broken
            continue;
        }
        const std::string_view character = typed.substr(i, n);
        i += n;
        const size_t width = n == 4 ? 2 : 1;
        // Stops rather than skips, so a narrower character after one that did not fit cannot slip
        // in.
        if (characterLimit_ > 0 && units + width > static_cast<size_t>(characterLimit_)) break;
        if (contentType_ != ContentType::Standard) {
            const char c = character[0];
            const bool digit = n == 1 && c >= '0' && c <= '9';
            const bool sign = n == 1 && c == '-' && out.empty();
            const bool point = contentType_ == ContentType::DecimalNumber && n == 1 && c == '.' &&
                               out.find('.') == std::string::npos;
            // Only the refused character is dropped: "-1-2" becomes "-12", and "1.5" as an
            // IntegerNumber becomes "15".
            if (!digit && !sign && !point) continue;
        }
        out += character;
        units += width;
    }
    return out;
}

// Equal text changes nothing and raises nothing. New text is stored and shown before the event, so
// a handler reads the new value.
void InputField::Replace(std::string text, bool notify) {
    if (text == text_) return;
    text_ = std::move(text);
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) {
    Replace(Accept("", text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Replace(Accept("", text), false);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    Replace(Accept("", text_), true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Replace(Accept("", text_), true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    ShowText();
}
void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

void InputField::ShowText() {
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (EventSystem* es = EventSystem::current()) {
        es->SetSelectedGameObject(gameObject());
    } else {
        OnSelect();
    }
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::current();
    if (es != nullptr && es->currentSelectedGameObject() == gameObject()) {
        es->SetSelectedGameObject(nullptr);
    } else {
        OnDeselect();
    }
}

void InputField::OnSelect() {
    // A second select during an edit must not overwrite the text Escape goes back to.
    if (!IsInteractable() || focused_) return;
    focused_ = true;
    textAtFocus_ = text_;
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Typed text first, then Backspace: typing and deleting within one frame deletes the typing.
    std::string edited = Accept(text_, Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) RemoveLastCharacter(edited);
    Replace(std::move(edited), true);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Restored before the edit ends, because OnDeselect hands the current text to onEndEdit.
        Replace(textAtFocus_, true);
        DeactivateInputField();
    } else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        DeactivateInputField();
    }
}
