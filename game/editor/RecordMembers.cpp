/*
 * Reads and writes one member of a record kept as JSON text, with the field's description deciding
 * which type is expected. Read turns each kind of failure into an empty result. Write checks the
 * value's type, its finiteness and its choice before it parses the record, and replaces the text
 * only when all of that has passed, so a refused write leaves the record untouched.
 */
#include "game/editor/RecordMembers.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"

namespace {

bool Finite(const MemberValue& value) {
    return std::visit(
        [](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) {
                return true;
            } else if constexpr (std::is_same_v<T, float>) {
                return std::isfinite(v);
            } else {
                // Vectors and quaternions are checked by component; a single NaN or infinity
                // refuses the whole value.
                for (glm::length_t i = 0; i < v.length(); ++i) {
                    if (!std::isfinite(v[i])) return false;
                }
                return true;
            }
        },
        value);
}

// Whether `value` holds the alternative a member of `type` takes.
bool Fits(RecordFieldType type, const MemberValue& value) {
    // Int and Enum share the int alternative, so an enumeration's range is not checked here but in
    // Write.
    switch (type) {
        case RecordFieldType::Int:
        case RecordFieldType::Enum:
            return std::holds_alternative<int>(value);
        case RecordFieldType::Float:
            return std::holds_alternative<float>(value);
        case RecordFieldType::Vec2:
            return std::holds_alternative<Vector2>(value);
        case RecordFieldType::Vec3:
            return std::holds_alternative<Vector3>(value);
        case RecordFieldType::Quat:
            return std::holds_alternative<Quaternion>(value);
    }
    return false;
}

template <class T>
std::optional<MemberValue> ReadAs(const nlohmann::json& json) {
    T value{};
    // A JSON value of the wrong shape ends as no value, not as the default made above.
    if (!Json::Read(json, value)) return std::nullopt;
    return MemberValue(value);
}

}  // namespace

namespace RecordMembers {

std::optional<MemberValue> Read(std::string_view record, const RecordField& field) {
    nlohmann::json parsed;
    if (!Json::Parse(record, parsed) || !parsed.is_object()) return std::nullopt;
    const auto it = parsed.find(field.name);
    if (it == parsed.end()) return std::nullopt;
    switch (field.type) {
        case RecordFieldType::Int:
        case RecordFieldType::Enum:
            return ReadAs<int>(*it);
        case RecordFieldType::Float:
            return ReadAs<float>(*it);
        case RecordFieldType::Vec2:
            return ReadAs<Vector2>(*it);
        case RecordFieldType::Vec3:
            return ReadAs<Vector3>(*it);
        case RecordFieldType::Quat:
            return ReadAs<Quaternion>(*it);
    }
    return std::nullopt;
}

bool Write(std::string& record, const RecordField& field, const MemberValue& value,
           std::string& why) {
    const std::string name(field.name);
    if (!Fits(field.type, value)) {
        why = name + " takes another type of value";
        return false;
    }
    // JSON has no number for NaN or infinity, so such a value could not be read back.
    if (!Finite(value)) {
        why = name + " takes finite numbers only";
        return false;
    }
    if (field.type == RecordFieldType::Enum) {
        const int choice = std::get<int>(value);
        // With 3 choices, 0 to 2 pass, while 3 and -1 are refused.
        if (choice < 0 || static_cast<size_t>(choice) >= field.choices.size()) {
            why = std::to_string(choice) + " is none of the choices of " + name;
            return false;
        }
    }
    // The record's own text came through the stage's reader, within its depth cap.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(record, nullptr, false);
    // Parsing with exceptions turned off gives a discarded value for broken text, so the failure
    // is told through why.
    if (parsed.is_discarded() || !parsed.is_object()) {
        why = "the record " + Json::Excerpt(record) + " is no JSON object";
        return false;
    }
    // The ordered JSON type keeps the members in their order: a known member changes in its place
    // and a missing one is added at the end.
    parsed[name] = std::visit([](const auto& v) { return Json::ToValue(v); }, value);
    record = Json::Dump(parsed);
    return true;
}

std::optional<int> Choice(const RecordField& field, std::string_view name) {
    for (size_t i = 0; i < field.choices.size(); ++i) {
        if (field.choices[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace RecordMembers
