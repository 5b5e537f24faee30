/*
 * Paints four white icons from signed distance shapes and registers them under the kit's sprite
 * names. Each painter sets a 100-unit square, then gives Fill one function that returns a
 * distance, negative inside the icon. Parts are merged within that function by Union, so an icon
 * is filled in a single pass and overlapping parts leave no seams.
 */
#include "game/art/PopupIconSprites.h"

#include <array>
#include <cmath>

#include "game/art/UiKit.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/SpriteCanvas.h"

namespace PopupIconSprites {

namespace {

using V = Vector2;

// 100 units across, as the kit's other icons: sharp up to 224 canvas units on a tall phone, and
// what the interface atlas of 1024 x 1024 still holds.
constexpr int kIconPixels = 224;

// Negative inside the wedge of half-angle `halfAngle` (radians) about the direction `axis` (a
// unit vector) from `apex`.
float Wedge(V p, V apex, V axis, float halfAngle) {
    // For a point at distance r and angle t from the axis the result is r * sin(t - halfAngle), so
    // it is 0 on the edges. The absolute value folds both sides onto one edge. With half-angle
    // 0.8, a point 10 units along the axis gives about -7.2.
    const V d = p - apex;
    const float along = d.x * axis.x + d.y * axis.y;
    const float across = std::abs(d.x * axis.y - d.y * axis.x);
    return std::cos(halfAngle) * across - std::sin(halfAngle) * along;
}

void Music(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            // Two notes on one beam.
            float d = Sdf::RoundedBox(p, V(31.0f, 24.0f), V(13.0f, 10.0f), 10.0f);
            // The second note is the first moved by (40, 8), head and stem alike, and the beam
            // climbs at the same slope, 8 over 48.
            d = Sdf::Union(d, Sdf::RoundedBox(p, V(71.0f, 32.0f), V(13.0f, 10.0f), 10.0f));
            d = Sdf::Union(d, Sdf::Segment(p, V(41.0f, 26.0f), V(41.0f, 78.0f), 4.5f));
            d = Sdf::Union(d, Sdf::Segment(p, V(81.0f, 34.0f), V(81.0f, 86.0f), 4.5f));
            const std::array<V, 4> beam{V(37.0f, 66.0f), V(85.0f, 74.0f), V(85.0f, 90.0f),
                                        V(37.0f, 82.0f)};
            // Taking 1 off the distance grows the polygon by a unit and rounds its corners.
            return Sdf::Union(d, Sdf::Polygon(p, beam) - 1.0f);
        },
        Color::white());
}

void Sound(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            // The speaker, and two waves in front of it.
            float d = Sdf::RoundedBox(p, V(22.0f, 50.0f), V(10.0f, 12.0f), 3.0f);
            const std::array<V, 4> cone{V(28.0f, 38.0f), V(28.0f, 62.0f), V(52.0f, 82.0f),
                                        V(52.0f, 18.0f)};
            d = Sdf::Union(d, Sdf::Polygon(p, cone) - 2.0f);
            const V apex(52.0f, 50.0f);
            // The waves are whole rings cut down to arcs about 49 degrees either side of the x
            // axis, centred on the middle of the cone's wide end.
            const float wedge = Wedge(p, apex, V(1.0f, 0.0f), 0.85f);
            for (const float radius : {16.0f, 32.0f})
                d = Sdf::Union(d, Sdf::Intersect(Sdf::Ring(p, apex, radius, 7.5f), wedge));
            return d;
        },
        Color::white());
}

void Vibration(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            // A phone with its home button, shaking: zigzags either side.
            const float body = Sdf::RoundedBox(p, V(50.0f), V(17.0f, 29.0f), 7.0f);
            // Subtracting the smaller box cuts the screen out, leaving a hole in the icon rather
            // than a second colour.
            float d =
                Sdf::Subtract(body, Sdf::RoundedBox(p, V(50.0f, 53.0f), V(10.5f, 19.0f), 2.0f));
            d = Sdf::Union(d, Sdf::Disc(p, V(50.0f, 28.0f), 3.5f));
            for (const float side : {-1.0f, 1.0f}) {
                // The sign mirrors the zigzag: x swings between 23 and 15 on the left, and between
                // 77 and 85 on the right.
                const float near = 50.0f + side * 27.0f, far = 50.0f + side * 35.0f;
                const std::array<V, 5> zig{V(near, 30.0f), V(far, 40.0f), V(near, 50.0f),
                                           V(far, 60.0f), V(near, 70.0f)};
                for (size_t i = 0; i + 1 < zig.size(); ++i)
                    d = Sdf::Union(d, Sdf::Segment(p, zig[i], zig[i + 1], 3.2f));
            }
            return d;
        },
        Color::white());
}

void Wifi(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            // The dot's centre is also the centre of the arcs and the tip of the wedge, so moving
            // it moves the whole sign. The arcs are 18 units apart.
            const V apex(50.0f, 20.0f);
            float d = Sdf::Disc(p, apex, 8.0f);
            const float wedge = Wedge(p, apex, V(0.0f, 1.0f), 0.8f);
            for (const float radius : {24.0f, 42.0f, 60.0f})
                d = Sdf::Union(d, Sdf::Intersect(Sdf::Ring(p, apex, radius, 9.0f), wedge));
            return d;
        },
        Color::white());
}

}  // namespace

void Register() {
    // A new icon needs a painter and a row here. Painters are plain function pointers, so they
    // cannot carry state of their own.
    const struct {
        UiKit::Icon icon;
        void (*paint)(SpriteCanvas&);
    } icons[] = {
        {UiKit::Icon::Music, &Music},
        {UiKit::Icon::Sound, &Sound},
        {UiKit::Icon::Vibration, &Vibration},
        {UiKit::Icon::Wifi, &Wifi},
    };
    for (const auto& i : icons)
        ProceduralTextures::RegisterSprite(UiKit::SpriteOf(i.icon), kIconPixels, kIconPixels,
                                           i.paint);
}

}  // namespace PopupIconSprites
