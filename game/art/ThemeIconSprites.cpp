/*
 * Paints four round landscape pictures, one for each theme, and registers them by name. Each
 * painter calls Sky first, which sets the 100-unit scale and fills the disc, then lays opaque
 * shapes from back to front, so the order of the fills decides what hides what. Those shapes pass
 * through In, which cuts them at the disc's edge.
 */
#include "game/art/ThemeIconSprites.h"

#include <array>
#include <cmath>

#include "platform/render/ProceduralTextures.h"
#include "platform/render/SpriteCanvas.h"

namespace ThemeIconSprites {

namespace {

using V = Vector2;

constexpr int kPixels = 128;
// Centre and radius are in canvas units, not pixels. The disc spans 2 to 98, which leaves a margin
// of about 2.5 pixels at 128 pixels across.
const V kCentre(50.0f);
constexpr float kRadius = 48.0f;

Color Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return Color::FromBytes(r, g, b);
}

// Everything of a picture stays inside its disc.
float In(V p, float d) {
    // The ground shapes are large discs centred below the picture, such as Meadow's at (20, -30)
    // with radius 62, so without this cut they would spill past the round edge.
    return Sdf::Intersect(d, Sdf::Disc(p, kCentre, kRadius));
}

// Sky over the disc, lighter towards the horizon.
void Sky(SpriteCanvas& c, Color top, Color horizon) {
    // The painters below do not set the scale themselves, so this must run before their first
    // fill.
    c.UseUnits(100.0f);
    c.Fill([](V p) { return Sdf::Disc(p, kCentre, kRadius); }, horizon);
    // The top colour is laid over the horizon colour with a weight that is 0 up to y = 30, 0.5 at
    // y = 60 and 1 from y = 90.
    c.FillShaded([](V p) { return Sdf::Disc(p, kCentre, kRadius); },
                 [](V p) { return std::clamp((p.y - 30.0f) / 60.0f, 0.0f, 1.0f); }, top);
}

void Meadow(SpriteCanvas& c) {
    Sky(c, Rgb(90, 170, 245), Rgb(190, 230, 255));
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(76.0f, 74.0f), 9.0f)); }, Rgb(255, 226, 90));
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(20.0f, -30.0f), 62.0f)); }, Rgb(120, 200, 80));
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(85.0f, -20.0f), 55.0f)); }, Rgb(80, 170, 60));
    // A round tree on the near hill.
    c.Fill([](V p) { return In(p, Sdf::Segment(p, V(60.0f, 30.0f), V(60.0f, 46.0f), 3.5f)); },
           Rgb(120, 80, 45));
    // The crown is painted after the trunk and hides its upper end. The pale spot that follows
    // stays within the crown: its far edge is about 11.4 units from the crown's centre, against a
    // radius of 13.
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(60.0f, 54.0f), 13.0f)); }, Rgb(50, 140, 60));
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(55.0f, 58.0f), 5.0f)); },
           Color(1.0f, 1.0f, 1.0f, 0.25f));
}

void Desert(SpriteCanvas& c) {
    Sky(c, Rgb(255, 170, 90), Rgb(255, 225, 160));
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(34.0f, 62.0f), 14.0f)); }, Rgb(255, 245, 200));
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(85.0f, -45.0f), 80.0f)); }, Rgb(240, 190, 110));
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(5.0f, -60.0f), 85.0f)); }, Rgb(225, 165, 85));
    // A cactus.
    const Color green = Rgb(70, 160, 90);
    c.Fill(
        [](V p) {
            // Trunk and arms are joined into one distance before filling, so the joints show no
            // edges. Each arm is a piece going sideways and one going up from its end.
            float d = Sdf::Segment(p, V(62.0f, 20.0f), V(62.0f, 58.0f), 5.5f);
            d = Sdf::Union(d, Sdf::Segment(p, V(62.0f, 36.0f), V(52.0f, 36.0f), 3.5f));
            d = Sdf::Union(d, Sdf::Segment(p, V(52.0f, 36.0f), V(52.0f, 48.0f), 3.5f));
            d = Sdf::Union(d, Sdf::Segment(p, V(62.0f, 42.0f), V(72.0f, 42.0f), 3.5f));
            d = Sdf::Union(d, Sdf::Segment(p, V(72.0f, 42.0f), V(72.0f, 52.0f), 3.5f));
            return In(p, d);
        },
        green);
}

void Snow(SpriteCanvas& c) {
    Sky(c, Rgb(110, 170, 230), Rgb(210, 235, 255));
    const std::array<V, 3> far{V(10.0f, 20.0f), V(40.0f, 70.0f), V(75.0f, 20.0f)};
    const std::array<V, 3> near{V(35.0f, 10.0f), V(68.0f, 60.0f), V(105.0f, 10.0f)};
    // The functions hold references to the local arrays, so they must not be kept beyond this
    // call.
    c.Fill([&far](V p) { return In(p, Sdf::Polygon(p, far)); }, Rgb(150, 175, 210));
    c.Fill([&near](V p) { return In(p, Sdf::Polygon(p, near)); }, Rgb(120, 150, 195));
    // Snow caps.
    const std::array<V, 3> farCap{V(30.5f, 55.5f), V(40.0f, 70.0f), V(49.5f, 55.5f)};
    // Each cap shares its mountain's peak and its lower corners lie close to the slopes, so a
    // mountain that is moved or reshaped needs its cap changed too.
    const std::array<V, 3> nearCap{V(58.0f, 45.0f), V(68.0f, 60.0f), V(78.0f, 45.0f)};
    c.Fill([&farCap](V p) { return In(p, Sdf::Polygon(p, farCap)); }, Color::white());
    c.Fill([&nearCap](V p) { return In(p, Sdf::Polygon(p, nearCap)); }, Color::white());
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(50.0f, -55.0f), 75.0f)); }, Rgb(245, 250, 255));
}

void Candy(SpriteCanvas& c) {
    Sky(c, Rgb(255, 150, 200), Rgb(255, 215, 235));
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(50.0f, -50.0f), 78.0f)); }, Rgb(190, 120, 230));
    // A lollipop: a stick and a swirled disc.
    c.Fill([](V p) { return In(p, Sdf::Segment(p, V(50.0f, 18.0f), V(50.0f, 48.0f), 3.0f)); },
           Color::white());
    // Painted over the stick, whose top at y = 48 lies inside this disc, which begins at y = 40.
    c.Fill([](V p) { return In(p, Sdf::Disc(p, V(50.0f, 60.0f), 20.0f)); }, Rgb(255, 90, 140));
    c.Fill(
        [](V p) {
            // A spiral band: the angle around the centre winds the radius outwards.
            const V d = p - V(50.0f, 60.0f);
            const float r = std::sqrt(d.x * d.x + d.y * d.y);
            const float a = std::atan2(d.y, d.x) / (2.0f * 3.14159265f) + 0.5f;
            // `a` runs from 0 to 1 around the centre, and one turn shifts the bands by exactly
            // one, so they join where the angle wraps. Adding 4 keeps the value positive for fmod.
            const float band = std::fmod(r / 7.0f - a + 4.0f, 1.0f);
            // Bands repeat every 7 units, and the white part is 1.4 either side of the middle.
            // Straight right of the centre a = 0.5, so r = 7 gives band 0.5 and -1.4, which is
            // white, while r = 10.5 gives band 0 and 2.1, which is not.
            const float stripe = std::fabs(band - 0.5f) * 7.0f - 1.4f;
            return In(p, Sdf::Intersect(stripe, Sdf::Disc(p, V(50.0f, 60.0f), 18.0f)));
        },
        Color::white());
}

}  // namespace

void Register() {
    struct Icon {
        const char* name;
        void (*paint)(SpriteCanvas&);
    };
    // A new picture needs a painter that starts with Sky and a row here.
    const Icon icons[] = {
        {"UI/ThemeIcons/Meadow", &Meadow},
        {"UI/ThemeIcons/Desert", &Desert},
        {"UI/ThemeIcons/Snow", &Snow},
        {"UI/ThemeIcons/Candy", &Candy},
    };
    for (const Icon& icon : icons)
        ProceduralTextures::RegisterSprite(icon.name, kPixels, kPixels, icon.paint);
}

}  // namespace ThemeIconSprites
