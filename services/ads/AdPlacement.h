/*
 * Wraps an integer in a small value type and names the placements the program uses. The type
 * converts to and from int without a cast, so a placement can be made from a configured number,
 * kept in a set of ints or printed, and numbers without a named constant are accepted as well.
 */
#pragma once
// The numbered ad placements. A placement's text form is its decimal number, used in log lines,
// analytics event names and configuration keys.
#include <string>

class AdPlacement {
public:
    class Type {
    public:
        constexpr Type(int value = 0) : _Value(value) {}
        constexpr operator int() const { return _Value; }
        std::string ToString() const { return std::to_string(_Value); }
        friend constexpr bool operator==(Type a, Type b) { return a._Value == b._Value; }

    private:
        int _Value;
    };

    // Declared here and defined below the class, because the nested type's constexpr constructor
    // cannot be used in a constant expression until the enclosing class is complete.
    static const Type Banner_Common;
    static const Type Inter_Common;
    static const Type Inter_NextLevel;
    static const Type Inter_Replay;
    static const Type Inter_Splash;
    static const Type Reward_Common;
    static const Type App_Open;
    static const Type App_Resume;
    static const Type Banner;
    static const Type Interstitial;
    static const Type Reward;
    static const Type App_Open_Ad;
};

// Being inline, these definitions can be included in many source files and still name one object
// each.
inline constexpr AdPlacement::Type AdPlacement::Banner_Common{100};
inline constexpr AdPlacement::Type AdPlacement::Inter_Common{200};
inline constexpr AdPlacement::Type AdPlacement::Inter_NextLevel{201};
inline constexpr AdPlacement::Type AdPlacement::Inter_Replay{202};
inline constexpr AdPlacement::Type AdPlacement::Inter_Splash{203};
inline constexpr AdPlacement::Type AdPlacement::Reward_Common{300};
inline constexpr AdPlacement::Type AdPlacement::App_Open{401};
inline constexpr AdPlacement::Type AdPlacement::App_Resume{402};
inline constexpr AdPlacement::Type AdPlacement::Banner{1001};
inline constexpr AdPlacement::Type AdPlacement::Interstitial{1002};
inline constexpr AdPlacement::Type AdPlacement::Reward{1003};
inline constexpr AdPlacement::Type AdPlacement::App_Open_Ad{1005};
