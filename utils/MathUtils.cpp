/*
 * Stateless helpers for geometry and number texts: points in the plane y = 0, a circle's radius,
 * hexagonal formations and shortened numbers.
 */
#include "utils/MathUtils.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Random.h"

Vector3 MathUtils::GetRandomCirclePos(float size) {
    const glm::vec2 p = Random::insideUnitCircle();
    return {p.x * size, 0.0f, p.y * size};
}

float MathUtils::GetRadiusOfCircle(float area) {
    // Solves area = pi * r * r for r; a negative area gives NaN.
    return std::sqrt(area / Math::kPi);
}

std::vector<Vector3> MathUtils::FormationPositions(size_t count, float distance) {
    std::vector<Vector3> positions;
    // The centre is added whatever the count, so a count of 0 still gives one position.
    positions.reserve(count > 0 ? count : 1);
    positions.emplace_back(0.0f, 0.0f, 0.0f);
    // Corner k of ring r, at k * 60 degrees; k = 6 is corner 0 again.
    auto corner = [distance](int ring, int k) {
        const float angle = static_cast<float>(k) * 60.0f * Math::kPi / 180.0f;
        const float radius = distance * static_cast<float>(ring);
        return Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
    };
    for (int ring = 1; positions.size() < count; ++ring) {
        for (int k = 0; k < 6 && positions.size() < count; ++k)
            positions.push_back(corner(ring, k));
        // Ring r has 6 corners and r - 1 points inside each of its 6 edges, 6r in all, so full
        // formations hold 1, 7, 19, 37 positions. An edge is r * distance long, which puts its
        // points distance apart. At k = 6 the edge runs from corner 0 to corner 1 and closes the
        // ring.
        for (int k = 1; k <= 6 && positions.size() < count; ++k) {
            const Vector3 from = corner(ring, k);
            const Vector3 to = corner(ring, k + 1);
            for (int l = 1; l < ring && positions.size() < count; ++l)
                positions.push_back(from + (to - from) *
                                               (static_cast<float>(l) / static_cast<float>(ring)));
        }
    }
    return positions;
}

std::string MathUtils::GetConvertedNumberToString(float value) {
    if (!std::isfinite(value)) return "0";
    const double v = static_cast<double>(value);
    // Rounded half away from zero to `decimals` places, printed with exactly that many.
    auto format = [](double x, int decimals, const char* suffix) {
        const double scale = std::pow(10.0, decimals);
        double rounded = std::round(x * scale) / scale;
        if (rounded == 0.0) rounded = 0.0;  // no "-0"
        char text[64];
        std::snprintf(text, sizeof text, "%.*f%s", decimals, rounded, suffix);
        return std::string(text);
    };
    // 1234 gives "1.23k", 12345 gives "12.3k" and 123456 gives "123k". Negative values of any size
    // take the first branch, so -2500 gives "-2500".
    if (v < 1000.0) return format(v, 0, "");
    if (v < 10000.0) return format(v / 1000.0, 2, "k");
    if (v < 100000.0) return format(v / 1000.0, 1, "k");
    return format(v / 1000.0, 0, "k");
}
