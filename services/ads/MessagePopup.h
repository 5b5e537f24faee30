#pragma once
// A message the player closes with OK, made from the template "MessagePopupCanvas" (the game
// registers its look). The template's root carries this component; its message text is the
// first text below it and `button` is its OK button.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Button;
class Text;

namespace Kestrelway::AdsMediation::Example {

class MessagePopup : public Component {
public:
    static constexpr const char* TEMPLATE_PATH = "MessagePopupCanvas";

    // Set by the template.
    Ref<Button> button;
    // Found below the popup when the template leaves it unset.
    Ref<Text> text;
    // Text is not wrapped when drawn: the message is broken between words into lines of at most
    // this many characters (a longer word keeps a line of its own); 0 keeps it on one line.
    int charactersPerLine = 0;

    // Opens a popup with `msg`; without the template only an error line with the message.
    static void ShowMessage(const std::string& msg);

    void Awake() override;
    void Setup(const std::string& msg);
    void OnOkButtonClick();
};

}  // namespace Kestrelway::AdsMediation::Example
