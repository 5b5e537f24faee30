#include "platform/core/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace detail {

namespace {

// Collects only the first error; a second parse runs on the failure path so that the fast path
// stays nlohmann's own DOM parser.
struct ErrorOnlySax final : nlohmann::json_sax<nlohmann::json> {
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::json::exception& ex) override {
        message = ex.what();
        return false;
    }
};

}  // namespace

// Brackets outside strings, counted in one pass that stops at the first one too deep: deep text
// costs no more than reading up to that point, and nlohmann's parser (whose callbacks cannot stop
// it) never sees it. For text that is not JSON the count may be off; the parse refuses it anyway.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

namespace {

// Values whose magnitude is below this round to a finite float; at or above it, to infinity.
constexpr double kFloatOverflow = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103

}  // namespace

std::string JsonError::Message() const {
    if (path.empty()) return reason;
    return (path.front() == '.' ? path.substr(1) : path) + ": " + reason;
}

void JsonTypeError(const nlohmann::json& json, const char* expected, JsonError* error) {
    if (error == nullptr) return;
    error->reason = std::string("expected ") + expected + ", found " + json.type_name();
}

void JsonPrefixField(JsonError* error, std::string_view field) {
    if (error != nullptr) error->path.insert(0, "." + std::string(field));
}

void JsonPrefixIndex(JsonError* error, size_t index) {
    if (error != nullptr) error->path.insert(0, "[" + std::to_string(index) + "]");
}

nlohmann::ordered_json JsonFromFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    // Readers see every JSON number as a double, so store the double nearest to the float's
    // shortest text: nlohmann prints a double as its own shortest text, which is then that same
    // text. For one value per sign (7.038531e-26) the trip text -> double -> float rounds twice
    // and lands on the neighbour; there the exact double of the float is stored instead.
    char text[32];
    const auto printed = std::to_chars(text, text + sizeof text, value);
    double nearest = 0.0;
    std::from_chars(text, printed.ptr, nearest);
    if (static_cast<float>(nearest) != value) nearest = static_cast<double>(value);
    return nearest;
}

nlohmann::ordered_json JsonFromDouble(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;
}

bool JsonToDouble(const nlohmann::json& json, double& out, JsonError* error) {
    if (const auto* f = json.get_ptr<const nlohmann::json::number_float_t*>()) {
        if (!std::isfinite(*f)) {
            if (error != nullptr) error->reason = "number is not finite";
            return false;
        }
        out = *f;
    } else if (const auto* i = json.get_ptr<const nlohmann::json::number_integer_t*>()) {
        out = static_cast<double>(*i);
    } else if (const auto* u = json.get_ptr<const nlohmann::json::number_unsigned_t*>()) {
        out = static_cast<double>(*u);
    } else {
        JsonTypeError(json, "a number", error);
        return false;
    }
    return true;
}

bool JsonToFloat(const nlohmann::json& json, float& out, JsonError* error) {
    double wide = 0.0;
    if (!JsonToDouble(json, wide, error)) return false;
    if (std::fabs(wide) >= kFloatOverflow) {
        if (error != nullptr) error->reason = "number " + json.dump() + " is too large for a float";
        return false;
    }
    // Between FLT_MAX and the overflow bound the value rounds to FLT_MAX; say so explicitly, as
    // converting an out-of-range double is undefined in C++.
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    out = wide > kMax
              ? std::numeric_limits<float>::max()
              : (wide < -kMax ? std::numeric_limits<float>::lowest() : static_cast<float>(wide));
    return true;
}

}  // namespace detail

bool Json::Parse(std::string_view text, nlohmann::json& out, std::string* error) {
    if (!detail::NestingWithin(text, kMaxDepth)) {
        if (error != nullptr)
            *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        if (!parsed.is_discarded()) {
            out = std::move(parsed);
            return true;
        }
        if (error != nullptr) {
            detail::ErrorOnlySax sax;
            nlohmann::json::sax_parse(text.begin(), text.end(), &sax);
            *error = sax.message.empty() ? "not valid JSON" : sax.message;
        }
    } catch (const std::exception& ex) {
        if (error != nullptr) *error = ex.what();
    }
    return false;
}

std::string Json::Dump(const nlohmann::ordered_json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";  // only allocation can fail here
    }
}

std::string Json::Dump(const nlohmann::json& value, int indent) {
    try {
        return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
}

namespace {

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t SkipJsonSpace(std::string_view text, size_t at) {
    while (at < text.size() && IsJsonSpace(text[at]))
        ++at;
    return at;
}

// One past the closing quote of the string whose opening quote is at `at`; npos when unterminated.
size_t StringEnd(std::string_view text, size_t at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

// One past the value starting at `at`: a string, a container up to its matching close (counted,
// strings skipped, kinds not matched: the value's own parse checks that), or a bare word (number,
// true, false, null) up to the next delimiter. npos when it never ends.
size_t ValueEnd(std::string_view text, size_t at) {
    const char first = text[at];
    if (first == '"') return StringEnd(text, at);
    if (first == '{' || first == '[') {
        size_t depth = 0;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c == '"') {
                const size_t end = StringEnd(text, at);
                if (end == std::string_view::npos) return end;
                at = end - 1;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return at + 1;
            }
        }
        return std::string_view::npos;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
           text[end] != ':' && !IsJsonSpace(text[end]))
        ++end;
    return end == at ? std::string_view::npos : end;
}

}  // namespace

bool Json::SplitObject(std::string_view text, std::vector<Member>& members, std::string* error) {
    const auto fail = [error](size_t at, const char* what) {
        if (error != nullptr) *error = std::string(what) + " at byte " + std::to_string(at);
        return false;
    };
    std::vector<Member> found;
    size_t at = SkipJsonSpace(text, 0);
    if (at >= text.size() || text[at] != '{') return fail(at, "not a JSON object");
    at = SkipJsonSpace(text, at + 1);
    if (at < text.size() && text[at] == '}') {
        ++at;
    } else {
        for (;;) {
            if (at >= text.size() || text[at] != '"') return fail(at, "expected a member name");
            const size_t keyEnd = StringEnd(text, at);
            if (keyEnd == std::string_view::npos) return fail(at, "unterminated member name");
            Member member;
            member.keyText = text.substr(at, keyEnd - at);
            nlohmann::json key;
            member.keyRead = Parse(member.keyText, key) && key.is_string();
            if (member.keyRead) member.key = key.get<std::string>();
            at = SkipJsonSpace(text, keyEnd);
            if (at >= text.size() || text[at] != ':') return fail(at, "expected ':'");
            at = SkipJsonSpace(text, at + 1);
            const size_t valueEnd = at < text.size() ? ValueEnd(text, at) : std::string_view::npos;
            if (valueEnd == std::string_view::npos) return fail(at, "a value that never ends");
            member.valueText = text.substr(at, valueEnd - at);
            found.push_back(std::move(member));
            at = SkipJsonSpace(text, valueEnd);
            if (at < text.size() && text[at] == ',') {
                at = SkipJsonSpace(text, at + 1);
                continue;
            }
            if (at < text.size() && text[at] == '}') {
                ++at;
                break;
            }
            return fail(at, "expected ',' or '}'");
        }
    }
    if (SkipJsonSpace(text, at) != text.size()) return fail(at, "text after the object");
    members = std::move(found);
    return true;
}

std::string Json::Excerpt(std::string_view text, size_t limit) {
    std::string out = "'";
    const size_t shown = std::min(text.size(), limit);
    for (size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    out += "'";
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string Json::Describe(const nlohmann::json& value) {
    if (value.is_object()) return "an object of " + std::to_string(value.size()) + " members";
    if (value.is_array()) return "an array of " + std::to_string(value.size()) + " items";
    if (const auto* text = value.get_ptr<const nlohmann::json::string_t*>())
        return "the string " + Excerpt(*text);
    return Dump(value);
}
