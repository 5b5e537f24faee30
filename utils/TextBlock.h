#pragma once
// Interface text is not wrapped when it is drawn: a block of text that must stay inside a panel
// (a toast, the error dialog) is broken into lines and cut here, by a number of characters that
// the panel's builder knows fits across it.
#include <cstddef>
#include <string>
#include <string_view>

namespace Kestrelway::Utils {

class TextBlock {
public:
    // `text` in lines of at most `charactersPerLine` characters (UTF-8 code points): broken
    // between words where it can and inside a word longer than a line, its own line ends kept.
    // With `maxLines`, the lines past it are cut and the last line kept ends in "...". Zero for
    // either is no limit.
    static std::string Fit(std::string_view text, size_t charactersPerLine, size_t maxLines);

    static constexpr std::string_view kCutMark = "...";
};

}  // namespace Kestrelway::Utils
