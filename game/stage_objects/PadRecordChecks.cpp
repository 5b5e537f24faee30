/*
 * Turns record values that cannot be used into ones that can, and logs an error for each
 * replacement. The checks return the value to use and leave their argument alone, so the caller
 * must store the result.
 */
#include "game/stage_objects/PadRecordChecks.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Json.h"

namespace {

void Complain(std::string_view object, std::string_view field, const std::string& what,
              const std::string& instead) {
    Debug::LogError(std::string(object) + ": " + std::string(field) + " " + what + "; " + instead);
}

}  // namespace

// With a max of 50, -3 gives 0, 50 passes and 51 gives 50. A negative max would itself be
// returned, so callers must pass zero or more.
int PadRecordChecks::Count(std::string_view object, std::string_view field, int value, int max) {
    if (value < 0) {
        Complain(object, field, std::to_string(value) + " is negative", "0 is used");
        return 0;
    }
    if (value > max) {
        Complain(object, field, std::to_string(value) + " is more than " + std::to_string(max),
                 std::to_string(max) + " is used");
        return max;
    }
    return value;
}

float PadRecordChecks::Length(std::string_view object, std::string_view field, float value,
                              float max) {
    // JSON has no NaN, but a record set in code may.
    if (!std::isfinite(value) || value < 0.0f) {
        // Infinity ends here too, so it becomes 0 and not max.
        Complain(object, field, Json::ToJson(value) + " is not a length", "0 is used");
        return 0.0f;
    }
    if (value > max) {
        Complain(object, field, Json::ToJson(value) + " is more than " + Json::ToJson(max),
                 Json::ToJson(max) + " is used");
        return max;
    }
    return value;
}

Quaternion PadRecordChecks::Rotation(std::string_view object, std::string_view field,
                                     const Quaternion& value) {
    // A NaN or infinite component makes the length non-finite, so one test covers all four. A
    // length of 2 is divided out, while 1.00005 passes unchanged.
    const float length = glm::length(value);
    if (!std::isfinite(length) || length < 1e-6f) {
        Complain(object, field, "has no direction", "no rotation is used");
        return Math::Identity();
    }
    // A unit rotation keeps its exact value, so that the record is written back as it was read.
    return std::fabs(length - 1.0f) < 1e-4f ? value : value / length;
}
