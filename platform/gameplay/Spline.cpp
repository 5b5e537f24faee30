/*
 * Turns control points into a dense polyline with running distances, then answers questions about
 * positions by distance along it. The constructor and both setters end in Build, which derives
 * samples, tangents, distances and length afresh from the kept points and the mode. Evaluate and
 * Direction clamp the distance, let Locate find the span and the fraction within it, and blend
 * between its two ends, while Project goes the other way by scanning the spans. Distances run
 * parallel to the samples; tangents do too, or are empty.
 */
#include "platform/gameplay/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Debug.h"

namespace {

using Math::Finite;

// Barry and Goldman's pyramid for one span of a centripetal Catmull-Rom curve through p1 and p2.
Vector3 CentripetalPoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                         float t0, float t1, float t2, float t3, float t) {
    // Each line blends two points with weights that add up to 1, so at t = t1 the result is p1 and
    // at t = t2 it is p2. The knots must rise strictly, or a divisor becomes zero.
    const Vector3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    const Vector3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    const Vector3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    const Vector3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    const Vector3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

// The comparison also fails for a NaN length, so the fallback covers that case too.
Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
    const float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}

}  // namespace

Spline::Spline(std::vector<Vector3> points, Mode mode) : mode_(mode) {
    // Builds at once, so mode_ has to be set before this call.
    SetPoints(std::move(points));
}

void Spline::SetMode(Mode mode) {
    mode_ = mode;
    Build();
}

void Spline::SetPoints(std::vector<Vector3> points) {
    points_.clear();
    points_.reserve(points.size());
    size_t broken = 0;
    for (const Vector3& p : points) {
        // One such point would turn the running distance, and with it every later sample's
        // distance, into infinity or NaN.
        if (!Finite(p)) {
            ++broken;
            continue;
        }
        // A repeated point makes a span of no length, which has no direction.
        if (!points_.empty() && glm::length(p - points_.back()) < 1e-6f) continue;
        // The comparison above is with the last point kept, not the last one given: A, NaN, A
        // leaves a single A. A path may still return to an earlier point after leaving it.
        points_.push_back(p);
    }
    if (broken > 0) {
        Debug::LogWarning("Spline: dropped " + std::to_string(broken) +
                          " points that are not finite");
    }
    Build();
}

void Spline::Build() {
    samples_.clear();
    tangents_.clear();
    distances_.clear();
    length_ = 0.0f;
    const size_t n = points_.size();
    if (n < 2 || mode_ == Mode::Linear) {
        samples_ = points_;
    } else {
        // Each span contributes its start and the steps inside it, and the last point closes the
        // path: 3 points give 2 * 24 + 1 = 49 samples.
        samples_.reserve((n - 1) * kSamplesPerSpan + 1);
        for (size_t i = 0; i + 1 < n; ++i) {
            const Vector3& p1 = points_[i];
            const Vector3& p2 = points_[i + 1];
            // Past the ends, the path is taken to go on as it left: mirrored neighbours.
            const Vector3 p0 = i > 0 ? points_[i - 1] : 2.0f * p1 - p2;
            const Vector3 p3 = i + 2 < n ? points_[i + 2] : 2.0f * p2 - p1;
            const float t0 = 0.0f;
            // Knots are spaced by the square root of the chord, which is what makes the curve
            // centripetal: chords of 4, 9 and 4 give knots 0, 2, 5 and 7.
            const float t1 = t0 + std::sqrt(glm::length(p1 - p0));
            const float t2 = t1 + std::sqrt(glm::length(p2 - p1));
            const float t3 = t2 + std::sqrt(glm::length(p3 - p2));
            for (int k = 0; k < kSamplesPerSpan; ++k) {
                // k stops short of the span's end, since the next span adds that point as its own
                // start; otherwise each joint would be sampled twice.
                const float t = t1 + (t2 - t1) * static_cast<float>(k) / kSamplesPerSpan;
                samples_.push_back(k == 0 ? p1
                                          : CentripetalPoint(p0, p1, p2, p3, t0, t1, t2, t3, t));
            }
        }
        samples_.push_back(points_.back());
        tangents_.resize(samples_.size());
        const size_t last = samples_.size() - 1;
        // The tangent runs from the sample before to the sample after; at either end the sample
        // itself stands in for the missing neighbour.
        for (size_t j = 0; j <= last; ++j) {
            const Vector3& before = samples_[j > 0 ? j - 1 : 0];
            const Vector3& after = samples_[j < last ? j + 1 : last];
            tangents_[j] = UnitOr(after - before, Math::kForward);
        }
    }
    distances_.reserve(samples_.size());
    // Summed in double so that rounding does not pile up over many short steps.
    double total = 0.0;
    for (size_t j = 0; j < samples_.size(); ++j) {
        if (j > 0) total += static_cast<double>(glm::length(samples_[j] - samples_[j - 1]));
        distances_.push_back(static_cast<float>(total));
    }
    length_ = static_cast<float>(total);
}

// Needs at least two samples, or size() - 2 wraps around. With distances 0, 10, 30, a distance of
// 15 gives index 1 and t = 5 / 20 = 0.25; 10 gives index 1 and t = 0; 30 is held to index 1 with t
// = 1.
size_t Spline::Locate(float distance, float& t) const {
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
    size_t index = it == distances_.begin() ? 0 : static_cast<size_t>(it - distances_.begin()) - 1;
    index = std::min(index, samples_.size() - 2);
    const float span = distances_[index + 1] - distances_[index];
    t = span > 0.0f ? std::clamp((distance - distances_[index]) / span, 0.0f, 1.0f) : 0.0f;
    return index;
}

Vector3 Spline::Evaluate(float distance) const {
    if (samples_.empty()) return Vector3(0.0f);
    if (samples_.size() == 1) return samples_.front();
    // Infinity counts as not finite here, so it gives the start of the path and not its end.
    const float d = std::isfinite(distance) ? std::clamp(distance, 0.0f, length_) : 0.0f;
    float t = 0.0f;
    const size_t i = Locate(d, t);
    return glm::mix(samples_[i], samples_[i + 1], t);
}

Vector3 Spline::Direction(float distance) const {
    if (samples_.size() < 2) return Math::kForward;
    const float d = std::isfinite(distance) ? std::clamp(distance, 0.0f, length_) : 0.0f;
    float t = 0.0f;
    const size_t i = Locate(d, t);
    const Vector3 chord = UnitOr(samples_[i + 1] - samples_[i], Math::kForward);
    if (tangents_.empty()) return chord;
    // A blend of two unit vectors is shorter than 1 unless they agree, hence the new normalising;
    // if they cancel out, the chord decides.
    return UnitOr(glm::mix(tangents_[i], tangents_[i + 1], t), chord);
}

Quaternion Spline::Rotation(float distance) const {
    return Math::LookRotation(Direction(distance), Math::kUp);
}

// Visits every span, so the cost grows with the number of samples. Of equally near places the
// first along the path wins.
float Spline::Project(const Vector3& point) const {
    if (samples_.size() < 2 || !Finite(point)) return 0.0f;
    float best = std::numeric_limits<float>::infinity();
    float bestDistance = 0.0f;
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Vector3 a = samples_[i];
        const Vector3 ab = samples_[i + 1] - a;
        const float lengthSquared = glm::dot(ab, ab);
        // Fraction of the span nearest to the point: with a at the origin, ab = (0, 0, 10) and
        // point (3, 0, 4), t = 40 / 100 = 0.4 and the squared gap is 9.
        const float t = lengthSquared > 0.0f
                            ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f)
                            : 0.0f;
        const Vector3 nearest = a + ab * t;
        const float gap = glm::dot(point - nearest, point - nearest);
        if (gap < best) {
            best = gap;
            bestDistance = distances_[i] + t * (distances_[i + 1] - distances_[i]);
        }
    }
    return bestDistance;
}
