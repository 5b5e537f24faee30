#include "game/art/InterfaceSprites.h"

#include <array>
#include <cmath>

#include "game/art/PopupIconSprites.h"
#include "game/art/ThemeIconSprites.h"
#include "game/art/UiKit.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/SpriteCanvas.h"

namespace InterfaceSprites {

namespace {

using V = Vector2;

// Icons are painted on a canvas 100 units across, y up, at this many pixels: crisp at 200
// canvas units on a tall phone, and four to a row of a 1024 atlas with their gutters.
constexpr int kIconPixels = 240;
// Icons only ever drawn small (buttons' marks, under 100 canvas units) take fewer, so that the
// atlas of 1024 x 1024 holds the popups' icons too.
constexpr int kSmallIconPixels = 160;
constexpr float kPi = 3.14159265f;

// `p` turned by -`radians` about `centre`: a shape in a turned frame.
V Unturn(V p, V centre, float radians) {
    const V d = p - centre;
    const float c = std::cos(radians), s = std::sin(radians);
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

void Panel(SpriteCanvas& c) {
    const float h = static_cast<float>(c.width()) * 0.5f;
    c.Fill([h](V p) { return Sdf::RoundedBox(p, V(h), V(h), static_cast<float>(kPanelRadius)); },
           Color::white());
}

void Pill(SpriteCanvas& c) {
    const V half(static_cast<float>(c.width()) * 0.5f, static_cast<float>(c.height()) * 0.5f);
    c.Fill([half](V p) { return Sdf::RoundedBox(p, half, half, half.y); }, Color::white());
}

void Shadow(SpriteCanvas& c) {
    const float h = static_cast<float>(c.width()) * 0.5f;
    const float inset = static_cast<float>(kShadowInset);
    c.Fill(
        [h, inset](V p) {
            return Sdf::RoundedBox(p, V(h), V(h - inset), static_cast<float>(kShadowRadius));
        },
        Color::white(), inset * 1.6f);
}

void Disc(SpriteCanvas& c) {
    const float h = static_cast<float>(c.width()) * 0.5f;
    c.Fill([h](V p) { return Sdf::Disc(p, V(h), h - 1.0f); }, Color::white());
}

void Coin(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    const V o(50.0f);
    c.Fill([o](V p) { return Sdf::Disc(p, o, 47.0f); }, UiKit::Colors::GoldDark);
    c.Fill([o](V p) { return Sdf::Disc(p, o + V(0.0f, 3.0f), 41.0f); }, UiKit::Colors::Gold);
    c.Fill([o](V p) { return Sdf::Ring(p, o + V(0.0f, 3.0f), 31.0f, 4.0f); },
           UiKit::Colors::GoldDark.WithAlpha(0.7f));
    // A shine on the upper left, inside the face.
    c.Fill(
        [o](V p) {
            return Sdf::Intersect(Sdf::Disc(p, o + V(0.0f, 3.0f), 41.0f),
                                  Sdf::Segment(p, V(26.0f, 62.0f), V(40.0f, 78.0f), 6.0f));
        },
        Color(1.0f, 1.0f, 1.0f, 0.65f));
    c.Fill([](V p) { return Sdf::Disc(p, V(22.0f, 52.0f), 4.0f); }, Color(1.0f, 1.0f, 1.0f, 0.6f));
}

void Unit(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            float d = Sdf::Disc(p, V(50.0f, 80.0f), 12.0f);
            d = Sdf::Union(d, Sdf::Segment(p, V(50.0f, 62.0f), V(50.0f, 38.0f), 7.0f));
            d = Sdf::Union(d, Sdf::Segment(p, V(50.0f, 60.0f), V(28.0f, 44.0f), 6.0f));
            d = Sdf::Union(d, Sdf::Segment(p, V(50.0f, 60.0f), V(72.0f, 44.0f), 6.0f));
            d = Sdf::Union(d, Sdf::Segment(p, V(50.0f, 38.0f), V(35.0f, 10.0f), 7.0f));
            return Sdf::Union(d, Sdf::Segment(p, V(50.0f, 38.0f), V(65.0f, 10.0f), 7.0f));
        },
        Color::white());
}

void Income(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    // Three coins seen edge on, stacked, each cut from the next by a thin gap.
    c.Fill(
        [](V p) {
            float d = 1e9f;
            for (int i = 0; i < 3; ++i) {
                const V centre(34.0f, 18.0f + 15.0f * static_cast<float>(i));
                d = Sdf::Union(d, Sdf::RoundedBox(p, centre, V(26.0f, 6.5f), 6.5f));
            }
            // The top coin's face.
            return Sdf::Union(d, Sdf::RoundedBox(p, V(34.0f, 60.0f), V(26.0f, 7.0f), 7.0f));
        },
        Color::white());
    // The arrow up.
    c.Fill(
        [](V p) {
            const std::array<V, 3> head{V(62.0f, 60.0f), V(96.0f, 60.0f), V(79.0f, 90.0f)};
            return Sdf::Union(Sdf::Segment(p, V(79.0f, 14.0f), V(79.0f, 62.0f), 7.0f),
                              Sdf::Polygon(p, head) - 1.5f);
        },
        Color::white());
}

void Settings(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    const V o(50.0f);
    c.Fill(
        [o](V p) {
            float d = Sdf::Disc(p, o, 33.0f);
            for (int k = 0; k < 8; ++k) {
                const V q = Unturn(p, o, static_cast<float>(k) * kPi / 4.0f);
                d = Sdf::Union(d, Sdf::RoundedBox(q, V(36.0f, 0.0f), V(10.0f, 8.5f), 3.0f));
            }
            return Sdf::Subtract(d, Sdf::Disc(p, o, 14.0f));
        },
        Color::white());
}

void Palette(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            // A round board with a notch on its lower right, a thumb hole and four paint wells.
            float d = Sdf::RoundedBox(p, V(50.0f, 50.0f), V(44.0f, 38.0f), 36.0f);
            d = Sdf::Subtract(d, Sdf::Disc(p, V(80.0f, 24.0f), 15.0f));
            d = Sdf::Subtract(d, Sdf::Disc(p, V(58.0f, 30.0f), 8.0f));
            const V wells[4] = {V(28.0f, 42.0f), V(32.0f, 66.0f), V(54.0f, 74.0f), V(75.0f, 62.0f)};
            for (const V& w : wells)
                d = Sdf::Subtract(d, Sdf::Disc(p, w, 7.5f));
            return d;
        },
        Color::white());
}

// The pointing hand's shape, grown by `grow` units.
float HandShape(V p, float grow) {
    float d = Sdf::RoundedBox(p, V(50.0f, 30.0f), V(20.0f, 19.0f), 10.0f);
    d = Sdf::Union(d, Sdf::Segment(p, V(40.0f, 44.0f), V(40.0f, 86.0f), 7.5f));    // index
    d = Sdf::Union(d, Sdf::Segment(p, V(53.0f, 46.0f), V(53.0f, 54.0f), 7.0f));    // middle
    d = Sdf::Union(d, Sdf::Segment(p, V(65.0f, 43.0f), V(65.0f, 50.0f), 6.5f));    // ring
    d = Sdf::Union(d, Sdf::Segment(p, V(31.0f, 30.0f), V(20.0f, 46.0f), 7.0f));    // thumb
    d = Sdf::Union(d, Sdf::RoundedBox(p, V(50.0f, 10.0f), V(16.0f, 8.0f), 3.0f));  // cuff
    return d - grow;
}

void Hand(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    // Dark round the white so that the hand reads over anything, whatever its tint.
    c.Fill([](V p) { return HandShape(p, 4.0f); }, UiKit::Colors::Ink);
    c.Fill([](V p) { return HandShape(p, 0.0f); }, Color::white());
    // The fingers' creases.
    c.Fill(
        [](V p) {
            return Sdf::Union(Sdf::Segment(p, V(47.0f, 40.0f), V(47.0f, 50.0f), 0.9f),
                              Sdf::Segment(p, V(59.0f, 40.0f), V(59.0f, 48.0f), 0.9f));
        },
        UiKit::Colors::Ink.WithAlpha(0.5f));
}

void Ad(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            const std::array<V, 3> play{V(40.0f, 34.0f), V(40.0f, 66.0f), V(66.0f, 50.0f)};
            return Sdf::Subtract(Sdf::RoundedBox(p, V(50.0f), V(44.0f, 32.0f), 12.0f),
                                 Sdf::Polygon(p, play) - 2.0f);
        },
        Color::white());
}

void Lock(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            // The shackle: the top half of a ring and its two legs down into the body.
            const float arch =
                Sdf::Intersect(Sdf::Ring(p, V(50.0f, 60.0f), 19.0f, 9.0f), 60.0f - p.y);
            const float legs = Sdf::Union(Sdf::Segment(p, V(31.0f, 60.0f), V(31.0f, 42.0f), 4.5f),
                                          Sdf::Segment(p, V(69.0f, 60.0f), V(69.0f, 42.0f), 4.5f));
            const float shackle = Sdf::Union(arch, legs);
            const float body = Sdf::RoundedBox(p, V(50.0f, 32.0f), V(32.0f, 24.0f), 8.0f);
            const float hole = Sdf::Union(Sdf::Disc(p, V(50.0f, 36.0f), 6.5f),
                                          Sdf::RoundedBox(p, V(50.0f, 26.0f), V(3.0f, 9.0f), 2.0f));
            return Sdf::Union(shackle, Sdf::Subtract(body, hole));
        },
        Color::white());
}

void Star(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    std::array<V, 10> points{};
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? 44.0f : 19.0f;
        points[static_cast<size_t>(i)] = V(50.0f + r * std::cos(a), 47.0f + r * std::sin(a));
    }
    c.Fill([&points](V p) { return Sdf::Polygon(p, points) - 3.0f; }, Color::white());
}

void Next(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Fill(
        [](V p) {
            return Sdf::Union(Sdf::Segment(p, V(36.0f, 18.0f), V(66.0f, 50.0f), 10.0f),
                              Sdf::Segment(p, V(66.0f, 50.0f), V(36.0f, 82.0f), 10.0f));
        },
        Color::white());
}

void Replay(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    const V o(50.0f, 48.0f);
    c.Fill(
        [o](V p) {
            // Most of a ring, open on the upper right, with an arrow head on its upper end.
            const float ring = Sdf::Ring(p, o, 30.0f, 12.0f);
            const V d = p - o;
            const float angle = std::atan2(d.y, d.x);  // the gap: from 20 to 80 degrees
            const bool gap = angle > 0.35f && angle < 1.4f;
            const float arc = gap ? 1e9f : ring;
            // The arrow at the ring's end at 80 degrees, pointing round (anticlockwise).
            const float a = 1.4f;
            const V end = o + V(std::cos(a), std::sin(a)) * 30.0f;
            const V along(-std::sin(a), std::cos(a));  // anticlockwise tangent
            const V out(std::cos(a), std::sin(a));
            const std::array<V, 3> head{end + out * 17.0f + along * 2.0f,
                                        end - out * 17.0f + along * 2.0f, end - along * 20.0f};
            return Sdf::Union(arc, Sdf::Polygon(p, head) - 1.5f);
        },
        Color::white());
}

void Glow(SpriteCanvas& c) {
    c.UseUnits(100.0f);
    c.Glow(V(50.0f), 50.0f, Color::white());
}

}  // namespace

void Register() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    const int r = kPanelRadius, pill = kPillRadius;
    const int shadow = kShadowInset + kShadowRadius + 24;
    ProceduralTextures::RegisterSprite(kPanel, 2 * r + 32, 2 * r + 32, &Panel, {r, r, r, r});
    ProceduralTextures::RegisterSprite(kPill, 4 * pill, 2 * pill, &Pill, {pill, pill, pill, pill});
    ProceduralTextures::RegisterSprite(kDisc, kDiscPixels, kDiscPixels, &Disc);
    ProceduralTextures::RegisterSprite(kShadow, 2 * shadow + 16, 2 * shadow + 16, &Shadow,
                                       {shadow, shadow, shadow, shadow});
    struct IconPainter {
        UiKit::Icon icon;
        void (*paint)(SpriteCanvas&);
        int pixels;
    };
    const IconPainter icons[] = {
        {UiKit::Icon::Coin, &Coin, kIconPixels},
        {UiKit::Icon::Unit, &Unit, kIconPixels},
        {UiKit::Icon::Income, &Income, kIconPixels},
        {UiKit::Icon::Settings, &Settings, kSmallIconPixels},
        {UiKit::Icon::Palette, &Palette, kSmallIconPixels},
        {UiKit::Icon::Hand, &Hand, kIconPixels},
        {UiKit::Icon::Ad, &Ad, kSmallIconPixels},
        {UiKit::Icon::Lock, &Lock, kSmallIconPixels},
        {UiKit::Icon::Star, &Star, kIconPixels},
        {UiKit::Icon::Next, &Next, kSmallIconPixels},
        {UiKit::Icon::Replay, &Replay, kSmallIconPixels},
        // Soft all over: it is as smooth drawn large from fewer pixels.
        {UiKit::Icon::Glow, &Glow, 128},
    };
    for (const IconPainter& i : icons)
        ProceduralTextures::RegisterSprite(UiKit::SpriteOf(i.icon), i.pixels, i.pixels, i.paint);
    PopupIconSprites::Register();
    ThemeIconSprites::Register();
}

}  // namespace InterfaceSprites
