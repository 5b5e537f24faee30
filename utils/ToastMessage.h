#pragma once
// A short message over everything that closes by itself after a while or at its OK button, made
// from the template "ToastMessage" (the game registers its look). The template's root carries
// this component with its text, its OK button and the panel that holds them.
//
// Toasts survive scene loads and time on real time, so a frozen or loading game still closes
// them. A loop of errors must not bury the screen: a message already on show is shown again
// (its time starts anew) rather than twice, and at most kMaxShown toasts show at once, the
// newest at the panel's own place and older ones stacked above it; a toast past that closes.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/math/MathTypes.h"

class Button;
class RectTransform;
class Text;

namespace Kestrelway::Utils {

class ToastMessage : public Component {
public:
    static constexpr const char* TEMPLATE_PATH = "ToastMessage";
    static constexpr int kMaxShown = 3;

    // Set by the template.
    Ref<Text> text;
    Ref<Button> okButton;
    Ref<RectTransform> panel;
    // What fits on the panel: characters across it and lines of them (TextBlock::Fit).
    int charactersPerLine = 0;
    int maxLines = 0;
    // How far an older toast stands above the next newer one, in canvas units.
    float stackStep = 0.0f;

    // Shows `msg` for `destroyAfterSec` seconds of real time; the toast, or null (with an error
    // line carrying the message) when the template is missing or no engine runs.
    static ToastMessage* ShowMessage(const std::string& msg, float destroyAfterSec);

    const std::string& message() const { return message_; }
    void Close();

    void Awake() override;
    void OnDestroy() override;

private:
    void Show(const std::string& msg, float seconds);
    Coroutine Co_CloseAfter(float seconds);
    // Places the panel `rank` steps above its own place.
    void StackAt(int rank);
    // Stacks the toasts on show, the newest lowest.
    static void Restack();

    std::string message_;
    Vector2 rest_{0.0f};
};

}  // namespace Kestrelway::Utils
