// The narrow phase on its own: contacts between capsules and against boxes, where the common
// cases (upright stickmen side by side, standing on a slab) take short cuts.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/internal/PhysicsWorld.h"

namespace {

using detail::ShapeContact;
using detail::ShapeType;
using detail::WorldShape;

WorldShape Capsule(const Vector3& centre, const Vector3& axis, float halfLength, float radius) {
    WorldShape s;
    s.type = ShapeType::Capsule;
    s.center = centre;
    s.axis = glm::normalize(axis);
    s.halfLength = halfLength;
    s.radius = radius;
    return s;
}

WorldShape Slab() {  // top face at y = 0.2
    WorldShape s;
    s.type = ShapeType::Box;
    s.center = {0.0f, -0.3f, 0.0f};
    // Wide enough that capsules over the middle are far from the edges and the top face is the
    // nearest way out.
    s.halfExtents = {5.0f, 0.5f, 5.0f};
    return s;
}

TEST(ShapeContactTest, CapsulesMeetWhereTheirSegmentsAreClosest) {
    // Its segment runs from y 0.4 to 1.6. Separation is the distance between the closest points
    // minus both radii, 0.4 together, so capsules 0.3 apart side by side give -0.1. End on end,
    // the other segment starts at y 2.0, and 0.4 - 0.4 gives 0.
    const WorldShape a = Capsule({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.6f, 0.2f);
    struct Case {
        const char* what;
        WorldShape b;
        float separation;
        Vector3 normal;
    };
    const Case cases[] = {
        {"side by side",
         Capsule({0.3f, 1.2f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.6f, 0.2f),
         -0.1f,
         {1.0f, 0.0f, 0.0f}},
        {"side by side, axis the other way",
         Capsule({0.0f, 0.8f, -0.3f}, {0.0f, -1.0f, 0.0f}, 0.6f, 0.2f),
         -0.1f,
         {0.0f, 0.0f, -1.0f}},
        {"end on end",
         Capsule({0.0f, 2.6f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.6f, 0.2f),
         0.0f,
         {0.0f, 1.0f, 0.0f}},
        {"end on end, a little aside", Capsule({0.3f, 2.6f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.6f, 0.2f),
         0.5f - 0.4f, glm::normalize(Vector3(0.3f, 0.4f, 0.0f))},
        {"crossing",
         Capsule({0.3f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.6f, 0.2f),
         -0.1f,
         {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ShapeContact contact;
        // A contact is expected even where the shapes are 0.1 apart, so true doesn't mean that
        // they touch; the sign of the separation tells. The normal points from the first shape to
        // the second.
        ASSERT_TRUE(detail::CollideShapes(a, c.b, 0.5f, contact)) << c.what;
        EXPECT_NEAR(contact.separation, c.separation, 1e-5f) << c.what;
        EXPECT_NEAR(glm::length(contact.normal - c.normal), 0.0f, 1e-4f) << c.what;
    }
}

TEST(ShapeContactTest, CapsuleOnASlabTouchesWithItsLowestPoint) {
    struct Case {
        const char* what;
        WorldShape capsule;
        float separation;
    };
    const float s45 = std::sqrt(0.5f);
    // The lowest point is the lower cap centre minus the radius, measured from the top at 0.2.
    // Sunk in: 0.9 - 0.6 - 0.2 - 0.2 = -0.1. Tilted, only the upright part of the half length
    // counts, 0.5 * 0.707, which leaves about 0.25.
    const Case cases[] = {
        {"upright, sunk in", Capsule({0.0f, 0.9f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.6f, 0.2f), -0.1f},
        {"upright, above", Capsule({0.0f, 1.3f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.6f, 0.2f), 0.3f},
        {"tilted", Capsule({0.0f, 1.0f, 0.0f}, {s45, s45, 0.0f}, 0.5f, 0.2f),
         1.0f - 0.5f * s45 - 0.2f - 0.2f},
        {"lying", Capsule({0.0f, 0.35f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.6f, 0.2f), -0.05f},
    };
    for (const Case& c : cases) {
        ShapeContact contact;
        ASSERT_TRUE(detail::CollideShapes(c.capsule, Slab(), 1.0f, contact)) << c.what;
        EXPECT_NEAR(contact.separation, c.separation, 1e-4f) << c.what;
        EXPECT_NEAR(contact.normal.y, -1.0f, 1e-4f) << c.what << ": into the slab";
    }
}

}  // namespace
