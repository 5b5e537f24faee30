#pragma once
// Keyboard keys, numbered as the common engines number them so that logged and scripted keys read
// the same everywhere. Names are the enumerator names ("Escape", "Space", "A", "Alpha1", "F5").
#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,  // the back key of phones
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    Menu = 319,
};

// One past the highest key value: the size of a table indexed by key.
inline constexpr int kKeyCodeCount = 320;

namespace detail {

struct KeyCodeNameEntry {
    KeyCode key;
    std::string_view name;
};

// Keys whose names are not a letter, a digit row key, a keypad digit or a function key.
inline constexpr std::array<KeyCodeNameEntry, 42> kNamedKeys = {{
    {KeyCode::None, "None"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Clear, "Clear"},
    {KeyCode::Return, "Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::Menu, "Menu"},
}};

// Keys that come in runs: a name prefix followed by a number, and the key of the first number.
struct KeyCodeRun {
    std::string_view prefix;
    int first;  // the number of the first key of the run
    int count;
    KeyCode key;
};
// Letters are handled apart: their names carry no number.
inline constexpr std::array<KeyCodeRun, 3> kKeyRuns = {{
    {"Alpha", 0, 10, KeyCode::Alpha0},
    {"Keypad", 0, 10, KeyCode::Keypad0},
    {"F", 1, 12, KeyCode::F1},
}};

}  // namespace detail

// The key's name ("Escape", "A", "Alpha1", "F5"); empty for a value that is no key.
inline std::string KeyCodeName(KeyCode key) {
    const int value = static_cast<int>(key);
    if (value >= static_cast<int>(KeyCode::A) && value <= static_cast<int>(KeyCode::Z))
        return std::string(1, static_cast<char>('A' + (value - static_cast<int>(KeyCode::A))));
    for (const auto& run : detail::kKeyRuns) {
        const int offset = value - static_cast<int>(run.key);
        if (offset >= 0 && offset < run.count)
            return std::string(run.prefix) + std::to_string(run.first + offset);
    }
    for (const auto& entry : detail::kNamedKeys) {
        if (entry.key == key) return std::string(entry.name);
    }
    return {};
}

// The key of a name, exactly as KeyCodeName writes it; nothing for an unknown name.
inline std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'A'));
    for (const auto& entry : detail::kNamedKeys) {
        if (entry.name == name) return entry.key;
    }
    for (const auto& run : detail::kKeyRuns) {
        if (name.size() <= run.prefix.size() || !name.starts_with(run.prefix)) continue;
        const std::string_view digits = name.substr(run.prefix.size());
        if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) continue;
        int number = 0;
        bool ok = true;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            number = number * 10 + (c - '0');
        }
        if (ok && number >= run.first && number < run.first + run.count)
            return static_cast<KeyCode>(static_cast<int>(run.key) + (number - run.first));
    }
    return std::nullopt;
}
