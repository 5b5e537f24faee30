#include "platform/core/Json.h"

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
    if (static_cast<float>(nearest) != value) nearest = value;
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
    constexpr double kMax = std::numeric_limits<float>::max();
    out = wide > kMax
              ? std::numeric_limits<float>::max()
              : (wide < -kMax ? std::numeric_limits<float>::lowest() : static_cast<float>(wide));
    return true;
}

}  // namespace detail

bool Json::Parse(std::string_view text, nlohmann::json& out, std::string* error) {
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
