#pragma once
// A path through points, measured by distance along it.
//
// Two shapes: Linear, a polyline through the points (exact, cheap; the right shape for the road,
// which is laid straight along z), and CatmullRom, a smooth curve through every point. The curve
// is the centripetal Catmull-Rom form, which never loops or overshoots between unevenly spaced
// points the way the uniform form does; at the first and last point it is shaped as if the path
// went on the way it arrived. Either shape is sampled once into a dense polyline with the running
// distance at every sample, so Evaluate and Direction are a binary search and a blend, and distance
// is true arc length (to a small fraction of a percent on a curve) rather than the curve's
// parameter.
//
// Points that repeat the one before, or are not finite, are dropped (with a warning for the
// latter). A spline of fewer than two points has length 0, stands at its point (or the origin)
// and faces +z. Distances outside 0 .. length() are clamped.
#include <cstddef>
#include <vector>

#include "platform/math/MathTypes.h"

class Spline {
public:
    enum class Mode { Linear, CatmullRom };
    // Samples per span between two points of a curve.
    static constexpr int kSamplesPerSpan = 24;

    Spline() = default;
    explicit Spline(std::vector<Vector3> points, Mode mode = Mode::Linear);

    // Both keep the other and measure the path again.
    void SetPoints(std::vector<Vector3> points);
    void SetMode(Mode mode);
    const std::vector<Vector3>& points() const { return points_; }
    Mode mode() const { return mode_; }

    float length() const { return length_; }
    Vector3 Evaluate(float distance) const;
    // Unit tangent in the direction of travel. On a polyline a corner belongs to the span after
    // it.
    Vector3 Direction(float distance) const;
    // Position and facing at once (forward along the path, up as close to +y as it can be).
    Quaternion Rotation(float distance) const;
    // Distance along the path of the point on it nearest to `point`.
    float Project(const Vector3& point) const;

private:
    void Build();
    // Index of the sample span that holds `distance` (already clamped), and how far into it.
    size_t Locate(float distance, float& t) const;

    std::vector<Vector3> points_;
    Mode mode_ = Mode::Linear;
    std::vector<Vector3> samples_;
    std::vector<Vector3> tangents_;  // curves only: unit tangent at each sample
    std::vector<float> distances_;   // running distance at each sample
    float length_ = 0.0f;
};
