#pragma once
// The checks a pad's record goes through after it reads: values that would build nonsense (a
// negative number of pads, a rotation of length zero, a pad thousands of units long) are logged
// with the object and the field and replaced by the nearest value that makes sense.
#include <string_view>

#include "platform/math/MathTypes.h"

class PadRecordChecks {
public:
    // `value` held to 0 .. `max`.
    static int Count(std::string_view object, std::string_view field, int value, int max);
    // `value` held to 0 .. `max`.
    static float Length(std::string_view object, std::string_view field, float value, float max);
    // `value` made a unit rotation; no rotation at all when it has no direction.
    static Quaternion Rotation(std::string_view object, std::string_view field,
                               const Quaternion& value);
};
