#include "platform/physics/internal/Shapes.h"

#include <algorithm>
#include <cmath>

namespace detail {
namespace {

constexpr float kEpsilon = 1e-9f;

Vector3 SegmentStart(const WorldShape& s) {
    return s.center - s.axis * s.halfLength;
}
Vector3 SegmentEnd(const WorldShape& s) {
    return s.center + s.axis * s.halfLength;
}

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < kEpsilon) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// The closest points of two segments p1-q1 and p2-q2.
void ClosestBetweenSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2,
                            const Vector3& q2, Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEpsilon && e <= kEpsilon) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// The closest points of two capsules' segments when they are parallel (a crowd of upright
// stickmen): where their spans along the axis overlap, the points face each other across the
// middle of the overlap; apart, the nearest ends. False when they are not parallel.
bool ParallelSegments(const WorldShape& a, const WorldShape& b, Vector3& ca, Vector3& cb) {
    const float alignment = glm::dot(a.axis, b.axis);
    if (std::abs(alignment) < 0.99999f) return false;
    // b's span along a's axis, measured from a's centre.
    const float middle = glm::dot(b.center - a.center, a.axis);
    const float lo = std::max(-a.halfLength, middle - b.halfLength);
    const float hi = std::min(a.halfLength, middle + b.halfLength);
    const float t = lo <= hi ? 0.5f * (lo + hi) : std::clamp(middle, -a.halfLength, a.halfLength);
    ca = a.center + a.axis * t;
    const float u = std::clamp(glm::dot(ca - b.center, b.axis), -b.halfLength, b.halfLength);
    cb = b.center + b.axis * u;
    return true;
}

// Two balls (centres, radii): the contact from the first towards the second.
bool Balls(const Vector3& ca, float ra, const Vector3& cb, float rb, float maxSeparation,
           ShapeContact& out) {
    const Vector3 d = cb - ca;
    const float dist2 = glm::dot(d, d);
    const float reach = ra + rb + maxSeparation;
    if (dist2 >= reach * reach) return false;
    const float dist = std::sqrt(dist2);
    out.separation = dist - ra - rb;
    if (out.separation >= maxSeparation) return false;
    // Concentric: any direction will do; up lets stacked things part the natural way.
    out.normal = dist > 1e-6f ? d / dist : Vector3(0.0f, 1.0f, 0.0f);
    out.point = ca + out.normal * (ra + 0.5f * out.separation);
    return true;
}

// A world direction in a box's frame and back: most boxes are not rotated at all, and then the
// products with the rotation would only give back what went in.
Vector3 IntoBox(const WorldShape& box, const Vector3& v) {
    return box.axisAligned ? v : glm::transpose(box.rotation) * v;
}
Vector3 OutOfBox(const WorldShape& box, const Vector3& v) {
    return box.axisAligned ? v : box.rotation * v;
}

// Signed distance from a point (in the box's frame) to the box: negative inside.
float BoxDistance(const Vector3& local, const Vector3& half) {
    const Vector3 q = glm::abs(local) - half;
    const float outside = glm::length(glm::max(q, Vector3(0.0f)));
    const float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
    return outside + inside;
}

// A ball against a box: the contact from the ball towards the box.
bool BallBox(const Vector3& c, float r, const WorldShape& box, float maxSeparation,
             ShapeContact& out) {
    const Vector3 local = IntoBox(box, c - box.center);
    const Vector3& h = box.halfExtents;
    const Vector3 clamped = glm::clamp(local, -h, h);
    const Vector3 d = local - clamped;
    const float dist2 = glm::dot(d, d);
    if (dist2 > 1e-12f) {
        const float reach = r + maxSeparation;
        if (dist2 >= reach * reach) return false;
        const float dist = std::sqrt(dist2);
        out.separation = dist - r;
        if (out.separation >= maxSeparation) return false;
        out.normal = -OutOfBox(box, d / dist);  // from the ball into the box
        const Vector3 surface = box.center + OutOfBox(box, clamped);
        out.point = surface - out.normal * (0.5f * out.separation);
        return true;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float best = h.x - std::abs(local.x);
    for (int a = 1; a < 3; ++a) {
        const float gap = h[a] - std::abs(local[a]);
        if (gap < best) {
            best = gap;
            axis = a;
        }
    }
    Vector3 outward(0.0f);
    outward[axis] = local[axis] >= 0.0f ? 1.0f : -1.0f;
    out.separation = -(best + r);
    out.normal = -OutOfBox(box, outward);
    out.point = c;
    return true;
}

// The point of a segment deepest in (or nearest to) a box.
Vector3 SegmentPointNearestBox(const Vector3& a, const Vector3& b, const WorldShape& box) {
    const Vector3 la = IntoBox(box, a - box.center), lb = IntoBox(box, b - box.center);
    const Vector3 d = lb - la;
    // A segment along one of the box's axes (an upright stickman over the road): the distance
    // grows with how far the point is from the box's middle along that axis alone, so the point
    // nearest the middle plane is the answer.
    for (int k = 0; k < 3; ++k) {
        const float along = d[k] * d[k];
        const float across = glm::dot(d, d) - along;
        if (along > 0.0f && across <= along * 1e-8f) {
            const float t = std::clamp(-la[k] / d[k], 0.0f, 1.0f);
            return a + (b - a) * t;
        }
    }
    // Otherwise: the signed distance to a convex shape is convex along a line, so a golden-section
    // search finds its minimum.
    constexpr float kGolden = 0.618034f;
    float lo = 0.0f, hi = 1.0f;
    float m1 = hi - kGolden * (hi - lo), m2 = lo + kGolden * (hi - lo);
    float f1 = BoxDistance(la + d * m1, box.halfExtents);
    float f2 = BoxDistance(la + d * m2, box.halfExtents);
    for (int i = 0; i < 30; ++i) {
        if (f1 <= f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - kGolden * (hi - lo);
            f1 = BoxDistance(la + d * m1, box.halfExtents);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + kGolden * (hi - lo);
            f2 = BoxDistance(la + d * m2, box.halfExtents);
        }
    }
    return a + (b - a) * (0.5f * (lo + hi));
}

Vector3 ClosestOnBox(const WorldShape& box, const Vector3& p) {
    const Vector3 local = IntoBox(box, p - box.center);
    return box.center + OutOfBox(box, glm::clamp(local, -box.halfExtents, box.halfExtents));
}

// Separating axes of two boxes: the one of least overlap gives the contact.
bool BoxBox(const WorldShape& a, const WorldShape& b, float maxSeparation, ShapeContact& out) {
    const Vector3 t = b.center - a.center;
    Vector3 axes[15];
    int count = 0;
    for (int i = 0; i < 3; ++i)
        axes[count++] = a.rotation[i];
    for (int i = 0; i < 3; ++i)
        axes[count++] = b.rotation[i];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Vector3 c = glm::cross(a.rotation[i], b.rotation[j]);
            const float len = glm::length(c);
            if (len > 1e-4f) axes[count++] = c / len;  // parallel edges add nothing
        }
    }
    float bestSeparation = -INFINITY;
    Vector3 bestAxis(0.0f, 1.0f, 0.0f);
    for (int k = 0; k < count; ++k) {
        const Vector3& l = axes[k];
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.halfExtents[i] * std::abs(glm::dot(a.rotation[i], l));
            rb += b.halfExtents[i] * std::abs(glm::dot(b.rotation[i], l));
        }
        const float along = glm::dot(t, l);
        const float separation = std::abs(along) - ra - rb;
        if (separation >= maxSeparation) return false;
        // Face axes win ties over edge axes: they give steadier normals for resting boxes.
        if (separation > bestSeparation + 1e-5f) {
            bestSeparation = separation;
            bestAxis = along >= 0.0f ? l : -l;
        }
    }
    out.separation = bestSeparation;
    out.normal = bestAxis;
    out.point = 0.5f * (ClosestOnBox(a, b.center) + ClosestOnBox(b, a.center));
    return true;
}

void Flip(ShapeContact& c) {
    c.normal = -c.normal;
}

}  // namespace

Aabb ShapeBounds(const WorldShape& s) {
    switch (s.type) {
        case ShapeType::Sphere:
            return {s.center - Vector3(s.radius), s.center + Vector3(s.radius)};
        case ShapeType::Capsule: {
            const Vector3 a = SegmentStart(s), b = SegmentEnd(s);
            return {glm::min(a, b) - Vector3(s.radius), glm::max(a, b) + Vector3(s.radius)};
        }
        case ShapeType::Box: {
            Vector3 e(0.0f);
            for (int i = 0; i < 3; ++i)
                e += glm::abs(s.rotation[i]) * s.halfExtents[i];
            return {s.center - e, s.center + e};
        }
    }
    return {s.center, s.center};
}

float ShapeSize(const WorldShape& s) {
    if (s.type == ShapeType::Box)
        return std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
    return s.radius;
}

bool CollideShapes(const WorldShape& a, const WorldShape& b, float maxSeparation,
                   ShapeContact& out) {
    using T = ShapeType;
    if (a.type == T::Sphere && b.type == T::Sphere)
        return Balls(a.center, a.radius, b.center, b.radius, maxSeparation, out);
    if (a.type == T::Sphere && b.type == T::Capsule) {
        const Vector3 q = ClosestOnSegment(SegmentStart(b), SegmentEnd(b), a.center);
        return Balls(a.center, a.radius, q, b.radius, maxSeparation, out);
    }
    if (a.type == T::Capsule && b.type == T::Sphere) {
        const Vector3 q = ClosestOnSegment(SegmentStart(a), SegmentEnd(a), b.center);
        return Balls(q, a.radius, b.center, b.radius, maxSeparation, out);
    }
    if (a.type == T::Capsule && b.type == T::Capsule) {
        Vector3 ca, cb;
        if (ParallelSegments(a, b, ca, cb))
            return Balls(ca, a.radius, cb, b.radius, maxSeparation, out);
        ClosestBetweenSegments(SegmentStart(a), SegmentEnd(a), SegmentStart(b), SegmentEnd(b), ca,
                               cb);
        return Balls(ca, a.radius, cb, b.radius, maxSeparation, out);
    }
    if (a.type == T::Sphere && b.type == T::Box)
        return BallBox(a.center, a.radius, b, maxSeparation, out);
    if (a.type == T::Box && b.type == T::Sphere) {
        if (!BallBox(b.center, b.radius, a, maxSeparation, out)) return false;
        Flip(out);
        return true;
    }
    if (a.type == T::Capsule && b.type == T::Box) {
        const Vector3 p = SegmentPointNearestBox(SegmentStart(a), SegmentEnd(a), b);
        return BallBox(p, a.radius, b, maxSeparation, out);
    }
    if (a.type == T::Box && b.type == T::Capsule) {
        const Vector3 p = SegmentPointNearestBox(SegmentStart(b), SegmentEnd(b), a);
        if (!BallBox(p, b.radius, a, maxSeparation, out)) return false;
        Flip(out);
        return true;
    }
    return BoxBox(a, b, maxSeparation, out);
}

namespace {

// A ray against a ball; false when it starts inside or misses.
bool RayBall(const Vector3& o, const Vector3& d, const Vector3& c, float r, float maxDistance,
             float& t) {
    const Vector3 m = o - c;
    const float cterm = glm::dot(m, m) - r * r;
    if (cterm <= 0.0f) return false;
    const float b = glm::dot(m, d);
    if (b > 0.0f) return false;
    const float disc = b * b - cterm;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f && t <= maxDistance;
}

}  // namespace

bool RaycastShape(const WorldShape& s, const Vector3& origin, const Vector3& direction,
                  float maxDistance, float& distance, Vector3& normal) {
    switch (s.type) {
        case ShapeType::Sphere: {
            if (!RayBall(origin, direction, s.center, s.radius, maxDistance, distance))
                return false;
            normal = glm::normalize(origin + direction * distance - s.center);
            return true;
        }
        case ShapeType::Box: {
            const glm::mat3 toLocal = glm::transpose(s.rotation);
            const Vector3 o = toLocal * (origin - s.center);
            const Vector3 d = toLocal * direction;
            const Vector3& h = s.halfExtents;
            if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return false;
            float t0 = 0.0f, t1 = maxDistance;
            int enterAxis = -1;
            float enterSign = 0.0f;
            for (int a = 0; a < 3; ++a) {
                if (std::abs(d[a]) < 1e-12f) {
                    if (o[a] < -h[a] || o[a] > h[a]) return false;
                    continue;
                }
                const float inv = 1.0f / d[a];
                float n = (-h[a] - o[a]) * inv, f = (h[a] - o[a]) * inv;
                float sign = -1.0f;
                if (n > f) {
                    std::swap(n, f);
                    sign = 1.0f;
                }
                if (n > t0) {
                    t0 = n;
                    enterAxis = a;
                    enterSign = sign;
                }
                t1 = std::min(t1, f);
                if (t0 > t1) return false;
            }
            if (enterAxis < 0) return false;
            distance = t0;
            Vector3 local(0.0f);
            local[enterAxis] = enterSign;
            normal = s.rotation * local;
            return true;
        }
        case ShapeType::Capsule: {
            const Vector3 a = SegmentStart(s), b = SegmentEnd(s);
            // Inside: the origin is within the radius of the segment.
            const Vector3 near = ClosestOnSegment(a, b, origin);
            if (glm::dot(origin - near, origin - near) <= s.radius * s.radius) return false;
            float best = INFINITY;
            Vector3 bestNormal(0.0f);
            // The side: a ray against an infinite cylinder, kept where it lands on the segment.
            const Vector3 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            if (len2 > kEpsilon) {
                const Vector3 ao = origin - a;
                const float abd = glm::dot(ab, direction), abo = glm::dot(ab, ao);
                const float qa = len2 - abd * abd;
                const float qb = len2 * glm::dot(ao, direction) - abo * abd;
                const float qc = len2 * glm::dot(ao, ao) - abo * abo - s.radius * s.radius * len2;
                const float disc = qb * qb - qa * qc;
                if (qa > kEpsilon && disc >= 0.0f) {
                    const float t = (-qb - std::sqrt(disc)) / qa;
                    const float along = abo + t * abd;
                    if (t >= 0.0f && along > 0.0f && along < len2) {
                        best = t;
                        const Vector3 p = origin + direction * t;
                        bestNormal = glm::normalize(p - (a + ab * (along / len2)));
                    }
                }
            }
            // The caps.
            for (const Vector3& c : {a, b}) {
                float t;
                if (RayBall(origin, direction, c, s.radius, maxDistance, t) && t < best) {
                    best = t;
                    bestNormal = glm::normalize(origin + direction * t - c);
                }
            }
            if (!(best <= maxDistance)) return false;
            distance = best;
            normal = bestNormal;
            return true;
        }
    }
    return false;
}

}  // namespace detail
