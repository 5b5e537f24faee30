#pragma once
// JSON for saved records, data assets and anything else that reads or writes text, on
// nlohmann_json.
//
// No call here throws. Readers answer false and leave their output exactly as it was; the caller
// decides what to log and which default to keep.
//
// Records are plain structs that name their fields once:
//
//     struct PlayerProgress {
//         std::string SaveName = "PlayerProgress";
//         int UnlockedLevel = 1;
//         JSON_RECORD(SaveName, UnlockedLevel)
//     };
//
// They are written as one object with the fields in that order and read field by field: a member
// missing from the text keeps the record's value, an unknown member is ignored, and a member of the
// wrong type fails the whole read. Fields may be bool, any integer type (range-checked; a real
// number is refused), enums (as their integer value), float, double, std::string, glm vectors and
// quaternions ({"x":..,"y":..,"z":..,"w":..}), colours (any struct with float r, g, b, a),
// std::vector of any of these, and nested records.
//
// A float is written as the shortest text that reads back as the same float ("0.1", "12.5"), and an
// integral one keeps its ".0" so that it stays a real number. Non-finite numbers are written as
// null, which no reader accepts.
//
// Every reader is bounded: text nested deeper than Json::kMaxDepth is refused before it is parsed,
// so no value in memory is deep enough for printing or freeing it to exhaust the stack, and log
// lines quote a bad value through Excerpt or Describe, never whole.
#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

// Lists a record's fields once, inside the struct. Works under any access level.
#define JSON_RECORD(...)                                  \
    friend struct ::detail::JsonRecordAccess;             \
    auto jsonRecordFields() {                             \
        return std::tie(__VA_ARGS__);                     \
    }                                                     \
    auto jsonRecordFields() const {                       \
        return std::tie(__VA_ARGS__);                     \
    }                                                     \
    static constexpr std::string_view jsonRecordNames() { \
        return #__VA_ARGS__;                              \
    }

namespace detail {

struct JsonRecordAccess {
    // Asked here rather than in the concept, so that records under `private:` qualify too.
    template <class T>
    static constexpr bool IsRecord() {
        return requires(T & record) {
            record.jsonRecordFields();
            T::jsonRecordNames();
        };
    }
    template <class T>
    static auto Fields(T& record) {
        return record.jsonRecordFields();
    }
    template <class T>
    static constexpr std::string_view Names() {
        return T::jsonRecordNames();
    }
};

template <class T>
concept JsonRecord = JsonRecordAccess::IsRecord<std::remove_const_t<T>>();

// Where a read failed ("Levels[2].Speed") and why.
struct JsonError {
    std::string path;
    std::string reason;
    std::string Message() const;
};

// The field names of a record, split from the stringised field list at compile time.
constexpr bool IsNameSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr size_t CountFieldNames(std::string_view list) {
    size_t count = 0;
    bool any = false;
    for (char c : list) {
        if (c == ',') ++count;
        if (!IsNameSpace(c)) any = true;
    }
    return any ? count + 1 : 0;
}

template <size_t N>
constexpr std::array<std::string_view, N> SplitFieldNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    for (size_t i = 0; i < N; ++i) {
        const size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && IsNameSpace(name.front()))
            name.remove_prefix(1);
        while (!name.empty() && IsNameSpace(name.back()))
            name.remove_suffix(1);
        names[i] = name;
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return names;
}

template <class T>
using JsonFieldTuple = decltype(JsonRecordAccess::Fields(std::declval<T&>()));

template <class T>
inline constexpr size_t kJsonFieldCount = std::tuple_size_v<JsonFieldTuple<T>>;

template <class T>
inline constexpr auto kJsonFieldNames =
    SplitFieldNames<kJsonFieldCount<T>>(JsonRecordAccess::Names<T>());

template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};

template <class T>
struct IsGlmQuat : std::false_type {};
template <class T, glm::qualifier Q>
struct IsGlmQuat<glm::qua<T, Q>> : std::true_type {};

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

// Our Color (and any other r, g, b, a struct of floats); glm vectors answer to .r too but are
// matched before this.
template <class T>
concept JsonColor = std::is_class_v<T> && requires {
    requires std::same_as<decltype(T::r), float>;
    requires std::same_as<decltype(T::g), float>;
    requires std::same_as<decltype(T::b), float>;
    requires std::same_as<decltype(T::a), float>;
};

template <class>
inline constexpr bool kUnsupportedJsonType = false;

inline constexpr std::array<const char*, 4> kJsonComponentNames = {"x", "y", "z", "w"};

// Non-template pieces, in Json.cpp.
nlohmann::ordered_json JsonFromFloat(float value);
nlohmann::ordered_json JsonFromDouble(double value);
bool JsonToFloat(const nlohmann::json& json, float& out, JsonError* error);
bool JsonToDouble(const nlohmann::json& json, double& out, JsonError* error);
void JsonTypeError(const nlohmann::json& json, const char* expected, JsonError* error);
void JsonPrefixField(JsonError* error, std::string_view field);
void JsonPrefixIndex(JsonError* error, size_t index);
// Whether no object or array in `text` lies more than `limit` deep.
bool NestingWithin(std::string_view text, int limit);

template <class T>
nlohmann::ordered_json JsonWrite(const T& value);
template <class T>
bool JsonRead(const nlohmann::json& json, T& out, JsonError* error);

template <std::integral T>
bool JsonReadInteger(const nlohmann::json& json, T& out, JsonError* error) {
    if (const auto* i = json.get_ptr<const nlohmann::json::number_integer_t*>()) {
        if (std::in_range<T>(*i)) {
            out = static_cast<T>(*i);
            return true;
        }
    } else if (const auto* u = json.get_ptr<const nlohmann::json::number_unsigned_t*>()) {
        if (std::in_range<T>(*u)) {
            out = static_cast<T>(*u);
            return true;
        }
    } else {
        JsonTypeError(json, "an integer", error);
        return false;
    }
    if (error != nullptr) error->reason = "integer " + json.dump() + " is out of range";
    return false;
}

// A missing member keeps the current value; only a present member of the wrong type fails.
template <class T>
bool JsonReadMember(const nlohmann::json& object, std::string_view name, T& out, JsonError* error) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    if (JsonRead(*it, out, error)) return true;
    JsonPrefixField(error, name);
    return false;
}

// Reads one member of a stored record on its own: on failure the field keeps its value. A real
// with no fractional part reads into an integer field, since hand-edited or foreign text writes
// 7.0 for 7.
template <class T>
bool JsonReadFieldLeniently(const nlohmann::json& json, T& out) {
    T copy = out;
    if (JsonRead(json, copy, nullptr)) {
        out = std::move(copy);
        return true;
    }
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (const auto* f = json.get_ptr<const nlohmann::json::number_float_t*>()) {
            double whole = 0.0;
            // [-2^digits, 2^digits) for signed types, [0, 2^digits) for unsigned: exact in a
            // double, so the cast below is always in range.
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double lowest = std::is_signed_v<T> ? -limit : 0.0;
            if (std::isfinite(*f) && std::modf(*f, &whole) == 0.0 && whole >= lowest &&
                whole < limit) {
                out = static_cast<T>(whole);
                return true;
            }
        }
    }
    return false;
}

template <class T>
nlohmann::ordered_json JsonWrite(const T& value) {
    if constexpr (JsonRecord<T>) {
        static_assert(CountFieldNames(JsonRecordAccess::Names<T>()) == kJsonFieldCount<T>);
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        const auto fields = JsonRecordAccess::Fields(value);
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((object[std::string(kJsonFieldNames<T>[I])] = JsonWrite(std::get<I>(fields))), ...);
        }
        (std::make_index_sequence<kJsonFieldCount<T>>{});
        return object;
    } else if constexpr (std::is_same_v<T, bool>) {
        return nlohmann::ordered_json(value);
    } else if constexpr (std::is_integral_v<T>) {
        return nlohmann::ordered_json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return nlohmann::ordered_json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonFromFloat(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return JsonFromDouble(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return nlohmann::ordered_json(value);
    } else if constexpr (IsGlmVec<T>::value) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (glm::length_t i = 0; i < T::length(); ++i)
            object[kJsonComponentNames[static_cast<size_t>(i)]] = JsonWrite(value[i]);
        return object;
    } else if constexpr (IsGlmQuat<T>::value) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        object["x"] = JsonWrite(value.x);
        object["y"] = JsonWrite(value.y);
        object["z"] = JsonWrite(value.z);
        object["w"] = JsonWrite(value.w);
        return object;
    } else if constexpr (IsStdVector<T>::value) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const typename T::value_type& item : value)
            array.push_back(JsonWrite(item));
        return array;
    } else if constexpr (JsonColor<T>) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        object["r"] = JsonFromFloat(value.r);
        object["g"] = JsonFromFloat(value.g);
        object["b"] = JsonFromFloat(value.b);
        object["a"] = JsonFromFloat(value.a);
        return object;
    } else {
        static_assert(kUnsupportedJsonType<T>, "this type cannot be written as JSON");
    }
}

// Reads in place: callers that must not see a partial result read into a copy (see Json::Read).
template <class T>
bool JsonRead(const nlohmann::json& json, T& out, JsonError* error) {
    if constexpr (JsonRecord<T> || IsGlmVec<T>::value || IsGlmQuat<T>::value || JsonColor<T>) {
        if (!json.is_object()) {
            JsonTypeError(json, "an object", error);
            return false;
        }
        if constexpr (JsonRecord<T>) {
            static_assert(CountFieldNames(JsonRecordAccess::Names<T>()) == kJsonFieldCount<T>);
            auto fields = JsonRecordAccess::Fields(out);
            return [&]<size_t... I>(std::index_sequence<I...>) {
                return (JsonReadMember(json, kJsonFieldNames<T>[I], std::get<I>(fields), error) &&
                        ...);
            }
            (std::make_index_sequence<kJsonFieldCount<T>>{});
        } else if constexpr (IsGlmVec<T>::value) {
            for (glm::length_t i = 0; i < T::length(); ++i)
                if (!JsonReadMember(json, kJsonComponentNames[static_cast<size_t>(i)], out[i],
                                    error))
                    return false;
            return true;
        } else if constexpr (IsGlmQuat<T>::value) {
            return JsonReadMember(json, "x", out.x, error) &&
                   JsonReadMember(json, "y", out.y, error) &&
                   JsonReadMember(json, "z", out.z, error) &&
                   JsonReadMember(json, "w", out.w, error);
        } else {
            return JsonReadMember(json, "r", out.r, error) &&
                   JsonReadMember(json, "g", out.g, error) &&
                   JsonReadMember(json, "b", out.b, error) &&
                   JsonReadMember(json, "a", out.a, error);
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            JsonTypeError(json, "true or false", error);
            return false;
        }
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return JsonReadInteger(json, out, error);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!JsonReadInteger(json, raw, error)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonToFloat(json, out, error);
    } else if constexpr (std::is_same_v<T, double>) {
        return JsonToDouble(json, out, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
        const auto* text = json.get_ptr<const nlohmann::json::string_t*>();
        if (text == nullptr) {
            JsonTypeError(json, "a string", error);
            return false;
        }
        out = *text;
        return true;
    } else if constexpr (IsStdVector<T>::value) {
        if (!json.is_array()) {
            JsonTypeError(json, "an array", error);
            return false;
        }
        // Elements have no current value to keep, so each starts from its type's default.
        T items;
        items.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            if (!JsonRead(json[i], item, error)) {
                JsonPrefixIndex(error, i);
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else {
        static_assert(kUnsupportedJsonType<T>, "this type cannot be read from JSON");
    }
}

}  // namespace detail

class Json {
public:
    // Objects and arrays nested deeper than this are refused by Parse. Nothing the game stores or
    // ships comes near it.
    static constexpr int kMaxDepth = 64;

    // Parses without throwing. On failure `out` is untouched and `error`, when given, says where.
    // Text nested deeper than kMaxDepth is refused before it is parsed, by a pass that stops where
    // the nesting first goes too deep.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string* error = nullptr);

    // One member of an object's text, not yet read.
    struct Member {
        std::string key;             // the decoded name; empty when keyRead is false
        std::string_view keyText;    // the name as written, quotes included
        std::string_view valueText;  // the value as written
        bool keyRead = false;        // the name is a valid JSON string
    };
    // Splits the text of one JSON object into its members without reading their values, so that a
    // reader keeps every member that reads and sets aside only those that do not (a number too
    // large for a double fails nlohmann's parse of the whole text). It checks the object's own
    // frame (braces, names, colons, commas) and skips over strings and nested brackets; values
    // are checked when they are parsed. False, with `error`, when the text is not one object.
    static bool SplitObject(std::string_view text, std::vector<Member>& members,
                            std::string* error = nullptr);

    // For log lines: `text` quoted, cut to `limit` characters with the full size said, bytes
    // outside printable ASCII shown as '?'.
    static std::string Excerpt(std::string_view text, size_t limit = 60);
    // For log lines: a value in a few words. Numbers, booleans and null as written, strings through
    // Excerpt, objects and arrays by their size only, never printed.
    static std::string Describe(const nlohmann::json& value);

    // Compact unless an indent is given. Invalid UTF-8 in strings comes out as U+FFFD instead of
    // failing the whole document.
    static std::string Dump(const nlohmann::ordered_json& value, int indent = -1);
    static std::string Dump(const nlohmann::json& value, int indent = -1);

    // A record, or any other supported value, as JSON text.
    template <class T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return Dump(detail::JsonWrite(value), prettyPrint ? 4 : -1);
    }

    // Fills `value` from text only when all of it reads; otherwise `value` is exactly as before.
    template <class T>
    static bool FromJson(std::string_view text, T& value, std::string* error = nullptr) {
        nlohmann::json parsed;
        if (!Parse(text, parsed, error)) return false;
        return Read(parsed, value, error);
    }

    template <class T>
    static nlohmann::ordered_json ToValue(const T& value) {
        return detail::JsonWrite(value);
    }

    // Converts a parsed value; `out` changes only on success.
    template <class T>
    static bool Read(const nlohmann::json& json, T& out, std::string* error = nullptr) {
        T copy = out;
        detail::JsonError failure;
        if (!detail::JsonRead(json, copy, &failure)) {
            if (error != nullptr) *error = failure.Message();
            return false;
        }
        out = std::move(copy);
        return true;
    }

    // Reads a record member by member, for stored records, where one damaged member must cost only
    // itself: every member that reads is taken (a whole-number real into an integer field), every
    // member present that does not is named in `unread` and keeps the record's value. False (and
    // `out` untouched) when `json` is not an object.
    template <class T>
    requires detail::JsonRecord<T>
    static bool ReadEachField(const nlohmann::json& json, T& out,
                              std::vector<std::string>& unread) {
        if (!json.is_object()) return false;
        auto fields = detail::JsonRecordAccess::Fields(out);
        constexpr auto& names = detail::kJsonFieldNames<T>;
        [&]<size_t... I>(std::index_sequence<I...>) {
            (
                [&] {
                    const auto it = json.find(names[I]);
                    if (it != json.end() &&
                        !detail::JsonReadFieldLeniently(*it, std::get<I>(fields))) {
                        unread.emplace_back(names[I]);
                    }
                }(),
                ...);
        }
        (std::make_index_sequence<detail::kJsonFieldCount<T>>{});
        return true;
    }

    // Reads object[key]; false (and `out` untouched) when `object` is not an object, the key is
    // missing, or the value has another type.
    template <class T>
    static bool TryGet(const nlohmann::json& object, std::string_view key, T& out) {
        if (!object.is_object()) return false;
        const auto it = object.find(key);
        return it != object.end() && Read(*it, out);
    }
};
