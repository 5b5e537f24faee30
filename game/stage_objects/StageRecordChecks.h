#pragma once
// The checks a stage object's record passes before the object is built from it. A stage asset is
// hand edited, so a value may be negative, absurdly large or (in a record not written by the game)
// not a number at all; building from such a value would allocate without bound or put the
// physics at infinity. Each check that fails logs one error line naming the object and the field
// and answers the fallback the caller gives (the template's value, or the nearest value allowed).
#include <string_view>

#include "platform/math/MathTypes.h"

namespace StageRecordChecks {

// Farther than this from the origin, a stage object is a typo: no stage is that long.
inline constexpr float kMaxCoordinate = 100000.0f;

// `value` when it is finite and within [low, high]; otherwise logged, and `fallback`.
float InRange(std::string_view objectID, std::string_view field, float value, float low, float high,
              float fallback);
int InRange(std::string_view objectID, std::string_view field, int value, int low, int high,
            int fallback);
// `value` held to [0, max]: below is 0, above is `max` (not a number is 0), logged when held.
int Count(std::string_view objectID, std::string_view field, int value, int max);
float Length(std::string_view objectID, std::string_view field, float value, float max);
// A position with every coordinate within kMaxCoordinate; otherwise logged, and `fallback`.
Vector3 Position(std::string_view objectID, std::string_view field, const Vector3& value,
                 const Vector3& fallback);
// `value` made a unit quaternion (a unit one kept exactly, so that the record is written back as
// it was read); one of no length (or not finite) is logged and answers the identity.
Quaternion Rotation(std::string_view objectID, std::string_view field, const Quaternion& value);

}  // namespace StageRecordChecks
