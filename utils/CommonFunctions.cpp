/*
 * Wraps and colours text, measures angles, tests layers and seeds random generators. The functions
 * keep no state of their own between calls, but FreshGenerator draws from the game's shared random
 * source on behalf of the Shuffle templates in the header.
 */
#include "utils/CommonFunctions.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Kestrelway::Utils {

std::string CommonFunctions::BreakIntoLines(std::string_view text, size_t width) {
    if (width == 0) return std::string(text);
    std::string out;
    size_t lineLength = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const size_t word = end - start;
        // The 1 counts the joining space. With width 10, "one two three" reaches 7 after "two"; 7
        // + 1 + 5 is over 10, so "three" starts a new line.
        if (lineLength > 0 && lineLength + 1 + word > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out.append(text, start, word);
        lineLength += word;
        start = end + 1;
    }
    return out;
}

std::string CommonFunctions::HighlightText(std::string_view str, std::string_view color) {
    const std::string open = "<color=" + std::string(color) + ">";
    std::string out;
    out.reserve(str.size() + 16);
    for (const char c : str) {
        if (c == '[') {
            out += open;
        } else if (c == ']') {
            out += "</color>";
        } else {
            out += c;
        }
    }
    return out;
}

void CommonFunctions::SetRootThenDontDestroy(GameObject* gO) {
    gO->transform()->SetParent(nullptr);
    Object::DontDestroyOnLoad(gO);
}

float CommonFunctions::GetAngle360(Vector3 from, Vector3 to) {
    const float lengths = glm::length(from) * glm::length(to);
    float angle = 0.0f;
    if (lengths >= 1e-15f) {
        // Rounding can push the quotient just past 1 or -1, where acos gives NaN.
        const float c = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
        angle = std::acos(c) * 180.0f / Math::kPi;
    }
    // How far `to` turns from +x decides the side.
    const float toLength = glm::length(to);
    const float fromX = toLength >= 1e-15f ? std::acos(std::clamp(to.x / toLength, -1.0f, 1.0f)) *
                                                 180.0f / Math::kPi
                                           : 0.0f;
    // From (0, 1, 0) to (-1, 0, 0) the angle is 90 and fromX is 180, so the answer is 270.
    return fromX > 90.0f ? 360.0f - angle : angle;
}

bool CommonFunctions::IsInLayerMask(const GameObject& obj, int mask) {
    const int layer = obj.layer();
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined.
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

std::mt19937 CommonFunctions::FreshGenerator() {
    // A value of 0.25 gives the seed 250000; equal seeds give equal shuffles.
    return std::mt19937(static_cast<uint32_t>(Random::value() * 1000000.0f));
}

}  // namespace Kestrelway::Utils
