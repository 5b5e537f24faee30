#pragma once
// A single line of text the player types into.
//
// A press on the field selects it and starts editing (isFocused); while editing, the frame's typed
// text (Input::inputString) is appended as far as characterLimit and the content type allow,
// Backspace takes off the last character, Return ends the edit and Escape ends it with the text it
// had when editing began. Selecting anything else ends the edit too. onValueChanged is raised once
// for each frame or call that changed the text; onEndEdit once when an edit ends.
//
// characterLimit counts UTF-16 code units, as the game's text lengths do; 0 means no limit.
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class InputField : public Selectable {
public:
    enum class ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2 };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    InputField() = default;
    // A copy is not being edited, whatever the original was doing.
    InputField(const InputField& other);

    const std::string& text() const { return text_; }
    // Cut to the limit and filtered by the content type, like typed text.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType type);

    // Where the text and, while it is empty, the placeholder are shown.
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    // Starts or ends editing from code, through the event system's selection.
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

private:
    std::string Accept(std::string_view current, std::string_view typed) const;
    void Replace(std::string text, bool notify);
    void ShowText();

    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    std::string text_;
    std::string textAtFocus_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool focused_ = false;
};
