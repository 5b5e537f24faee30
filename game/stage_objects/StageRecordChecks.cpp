/*
 * Holds record values to their allowed ranges and logs each replacement. Count and Length only
 * choose the fallback and leave the test and the report to the InRange overloads; Position and
 * Rotation test for themselves and share Report. A value that passes comes back unchanged, save a
 * rotation that needs normalising.
 */
#include "game/stage_objects/StageRecordChecks.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Debug.h"

namespace {

std::string Number(float value) {
    // Non-finite values get words of their own, as C libraries differ in how %g spells them.
    if (std::isnan(value)) return "not a number";
    if (std::isinf(value)) return value > 0.0f ? "infinite" : "minus infinite";
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void Report(std::string_view objectID, std::string_view field, const std::string& problem,
            const std::string& instead) {
    Debug::LogError("Stage object '" + std::string(objectID) + "': " + std::string(field) + " " +
                    problem + "; it takes " + instead + " instead");
}

bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

namespace StageRecordChecks {

float InRange(std::string_view objectID, std::string_view field, float value, float low, float high,
              float fallback) {
    if (std::isfinite(value) && value >= low && value <= high) return value;
    Report(objectID, field,
           "is " + Number(value) + ", outside " + Number(low) + " to " + Number(high),
           Number(fallback));
    return fallback;
}

int InRange(std::string_view objectID, std::string_view field, int value, int low, int high,
            int fallback) {
    if (value >= low && value <= high) return value;
    Report(objectID, field,
           "is " + std::to_string(value) + ", outside " + std::to_string(low) + " to " +
               std::to_string(high),
           std::to_string(fallback));
    return fallback;
}

int Count(std::string_view objectID, std::string_view field, int value, int max) {
    // With max 20, -3 becomes 0 and 25 becomes 20. `max` must not be negative.
    return InRange(objectID, field, value, 0, max, value < 0 ? 0 : max);
}

float Length(std::string_view objectID, std::string_view field, float value, float max) {
    // Not a number fails `value > max` and so takes 0, as negatives do; plus infinity takes `max`.
    return InRange(objectID, field, value, 0.0f, max, value > max ? max : 0.0f);
}

Vector3 Position(std::string_view objectID, std::string_view field, const Vector3& value,
                 const Vector3& fallback) {
    // One bad coordinate rejects the whole position; the good ones are not kept.
    const bool near = Math::Finite(value) && std::abs(value.x) <= kMaxCoordinate &&
                      std::abs(value.y) <= kMaxCoordinate && std::abs(value.z) <= kMaxCoordinate;
    if (near) return value;
    Report(objectID, field,
           "is (" + Number(value.x) + ", " + Number(value.y) + ", " + Number(value.z) +
               "), farther than " + Number(kMaxCoordinate) + " from the origin",
           "(" + Number(fallback.x) + ", " + Number(fallback.y) + ", " + Number(fallback.z) + ")");
    return fallback;
}

Quaternion Rotation(std::string_view objectID, std::string_view field, const Quaternion& value) {
    // Finite components can still overflow when squared (1e30 does in a float), so the length is
    // tested again below.
    const float length = Finite(value) ? glm::length(value) : 0.0f;
    // (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1). The lower bound keeps the division away
    // from zero.
    if (std::isfinite(length) && length > 1e-4f)
        return std::fabs(length - 1.0f) < 1e-4f ? value : value / length;
    Report(objectID, field, "has no direction (a quaternion of length 0 or not a number)",
           "no rotation");
    return Math::Identity();
}

}  // namespace StageRecordChecks
