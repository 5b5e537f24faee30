#include "utils/TextBlock.h"

#include <vector>

namespace Kestrelway::Utils {

namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (const char c : s)
        n += IsContinuation(c) ? 0u : 1u;
    return n;
}

// The byte length of the first `count` code points of `s` (all of it when shorter).
size_t PrefixBytes(std::string_view s, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        if (seen == count) return i;
        ++seen;
    }
    return s.size();
}

class Lines {
public:
    Lines(size_t width, size_t limit) : width_(width), limit_(limit) {}

    // Whether more lines than the limit exist already: the rest of the text cannot show.
    bool full() const { return limit_ > 0 && lines_.size() > limit_; }

    void Word(std::string_view word) {
        size_t length = CodePoints(word);
        if (width_ > 0 && length > width_) {
            // A word longer than a line: as much as fits on lines of its own, the rest goes on.
            EndLine();
            while (length > width_ && !full()) {
                const size_t cut = PrefixBytes(word, width_);
                lines_.emplace_back(word.substr(0, cut));
                word.remove_prefix(cut);
                length -= width_;
            }
        }
        if (lineLength_ > 0 && width_ > 0 && lineLength_ + 1 + length > width_) EndLine();
        if (lineLength_ > 0) {
            line_ += ' ';
            ++lineLength_;
        }
        line_ += word;
        lineLength_ += length;
    }

    void EndLine() {
        if (lineLength_ == 0) return;
        EndParagraph();
    }
    void EndParagraph() {
        lines_.push_back(std::move(line_));
        line_.clear();
        lineLength_ = 0;
    }

    std::string Join() {
        bool cut = false;
        if (limit_ > 0 && lines_.size() > limit_) {
            lines_.resize(limit_);
            cut = true;
        }
        if (cut && !lines_.empty()) {
            std::string& last = lines_.back();
            const size_t mark = TextBlock::kCutMark.size();
            if (width_ > mark && CodePoints(last) + mark > width_)
                last.resize(PrefixBytes(last, width_ - mark));
            last += TextBlock::kCutMark;
        }
        std::string out;
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0) out += '\n';
            out += lines_[i];
        }
        return out;
    }

private:
    size_t width_;
    size_t limit_;
    std::vector<std::string> lines_;
    std::string line_;
    size_t lineLength_ = 0;
};

}  // namespace

std::string TextBlock::Fit(std::string_view text, size_t charactersPerLine, size_t maxLines) {
    // Line ends and spaces at the end would only make empty lines (and cut what is there).
    const size_t last = text.find_last_not_of(" \t\r\n");
    text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
    Lines lines(charactersPerLine, maxLines);
    size_t start = 0;
    while (start <= text.size() && !lines.full()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        size_t at = 0;
        while (at < paragraph.size() && !lines.full()) {
            const size_t space = paragraph.find_first_of(" \t", at);
            const size_t wordEnd = space == std::string_view::npos ? paragraph.size() : space;
            if (wordEnd > at) lines.Word(paragraph.substr(at, wordEnd - at));
            at = wordEnd + 1;
        }
        lines.EndParagraph();
        start = end + 1;
    }
    return lines.Join();
}

}  // namespace Kestrelway::Utils
