#pragma once
// A dialog that shows an error's text until it is closed, made from the template "ErrorDialog"
// (the game registers its look). Its text block does not scroll: what does not fit on the panel
// is cut, the full text is kept.
#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Button;
class Text;

namespace Kestrelway::Utils {

class ErrorDialog : public Component {
public:
    static constexpr const char* TEMPLATE_PATH = "ErrorDialog";

    // Set by the template.
    Ref<Text> errorText;
    Ref<Button> closeButton;
    // What fits on the panel: characters across it and lines of them (TextBlock::Fit).
    int charactersPerLine = 0;
    int maxLines = 0;
    // The panel shows the beginning of the text: more than this of a text that keeps growing is
    // not kept.
    static constexpr size_t kMaxTextBytes = 16 * 1024;

    void SetText(const std::string& text);
    void AddText(const std::string& text);
    // The whole text, of which the panel shows what fits.
    const std::string& text() const { return text_; }
    void Close();

    void Awake() override;
    // Moves to the scene root and survives scene loads.
    void Start() override;

private:
    void ShowText();

    std::string text_;
};

}  // namespace Kestrelway::Utils
