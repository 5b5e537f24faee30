#pragma once
// The game's small maths: the short number format of coin and reward labels, random offsets on
// the ground plane and the hexagonal crowd formation.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"

class MathUtils {
public:
    // A coin or reward amount as its label shows it: whole numbers below 1,000 (999.6 shows
    // 1000), then thousands with a "k": two decimals below 10,000 (1.25k), one below 100,000
    // (12.5k), none above (125k). Halves round away from zero; anything not finite shows 0.
    static std::string GetConvertedNumberToString(float value);
    // A uniformly random point of the disc of radius `size` on the ground plane (y = 0).
    static Vector3 GetRandomCirclePos(float size);
    // The radius of a circle of the given area.
    static float GetRadiusOfCircle(float area);
    // One local position per stickman on a hexagonal formation of spacing `distance`: the centre,
    // then ring after ring (corners first, then the points along the edges). At least one position
    // (the centre) even for no stickmen.
    template <class List>
    static std::vector<Vector3> GetStickmanFormationPos(const List& stickmans, float distance) {
        return FormationPositions(stickmans.size(), distance);
    }
    static std::vector<Vector3> FormationPositions(size_t count, float distance);
};
