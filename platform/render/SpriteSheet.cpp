/*
 * Collects named sprite painters, packs them into one atlas and answers lookups by name.
 * Registration is open until the first Find or Atlas call triggers Build, which fixes the layout
 * and the sprite table for good. Painting is a separate step done on the first Atlas call, so Find
 * can give sizes and regions without it. Unknown names are matched to a built-in shape by words in
 * them, and that choice is remembered.
 */
#include "platform/render/SpriteSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "platform/core/Debug.h"

namespace {

constexpr int kMaxSprite = 2048;

bool Contains(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// The built-in rounded panel: a 64 pixel box with corners of 16, a clear pixel round it.
void PaintPanel(SpriteCanvas& c) {
    c.Fill([](Vector2 p) { return Sdf::RoundedBox(p, Vector2(32.0f), Vector2(31.0f), 16.0f); },
           Color::white());
}

void PaintCircle(SpriteCanvas& c) {
    c.Fill([](Vector2 p) { return Sdf::Disc(p, Vector2(32.0f), 31.0f); }, Color::white());
}

void PaintWhite(SpriteCanvas& c) {
    // The distance is far below zero everywhere, so all pixels get full coverage.
    c.Fill([](Vector2) { return -1e9f; }, Color::white());
}

}  // namespace

SpriteSheet::SpriteSheet() {
    // The empty name is the white block that Build and Fallback look up. Register refuses empty
    // names, so it cannot be replaced.
    entries_.push_back({"", 16, 16, &PaintWhite, {}});
    // The border of 17 is the clear pixel plus the 16 pixel corner, which leaves 64 - 34 = 30
    // pixels between the borders.
    entries_.push_back({"UI/Panel", 64, 64, &PaintPanel, {17, 17, 17, 17}});
    entries_.push_back({"UI/Circle", 64, 64, &PaintCircle, {}});
}

bool SpriteSheet::Register(const std::string& name, int width, int height, SpritePainter painter,
                           SpriteBorder border) {
    // Once built, regions have been worked out from the entries, so a late sprite would have no
    // place in the atlas.
    if (built_) {
        Debug::LogError("Sprites: \"" + name +
                        "\" was registered after the interface atlas was built; register sprites "
                        "before the first frame");
        return false;
    }
    // Opposite borders may meet but not overlap: 32 and 32 pass on a width of 64, 32 and 33 do
    // not.
    if (name.empty() || width < 1 || height < 1 || width > kMaxSprite || height > kMaxSprite ||
        border.left < 0 || border.right < 0 || border.bottom < 0 || border.top < 0 ||
        border.left + border.right > width || border.bottom + border.top > height) {
        Debug::LogError("Sprites: \"" + name + "\" (" + std::to_string(width) + " x " +
                        std::to_string(height) +
                        ") has no name, no valid size or a border "
                        "wider than itself; not registered");
        return false;
    }
    Entry entry{name, width, height, std::move(painter), border};
    auto same = std::find_if(entries_.begin(), entries_.end(),
                             [&](const Entry& e) { return e.name == name; });
    // Registering a name again replaces the earlier entry in place, built-in shapes included, so
    // names stay unique and the sprite table gets one entry for each.
    if (same != entries_.end()) {
        *same = std::move(entry);
    } else {
        entries_.push_back(std::move(entry));
    }
    return true;
}

// Places the sprites for one atlas size and returns false at the first that does not fit. Those
// placed before it keep their positions; it and the rest of the order stay at -1, which Build and
// Atlas read as not placed.
bool SpriteSheet::PackInto(int width, int height) {
    // Shelves, tallest sprites first: each shelf as high as its first sprite.
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // A stable sort keeps sprites of equal height in registration order, so the same registrations
    // give the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return entries_[a].height > entries_[b].height; });
    // Positions from an earlier try at a smaller size must be cleared, or a sprite could keep a
    // place that no longer applies.
    for (Entry& e : entries_)
        e.x = e.y = -1;
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        Entry& e = entries_[i];
        // The gutter is reserved on all four sides, so the copied edges of neighbouring sprites
        // cannot overlap.
        const int w = e.width + 2 * kGutter, h = e.height + 2 * kGutter;
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // Sorting by height means a later sprite cannot be taller than its shelf, so checking the
        // bottom edge here is enough.
        if (w > width || y + h > height) return false;
        e.x = x + kGutter;
        e.y = y + kGutter;
        x += w;
        shelf = std::max(shelf, h);
    }
    return true;
}

void SpriteSheet::Build() {
    if (built_) return;
    built_ = true;
    // The smallest atlas that holds every sprite, square or twice as wide as high.
    int width = 256, height = 256;
    // Sizes go 256 x 256, 512 x 256, 512 x 512 and so on, packing from scratch at each. The stop
    // test compares for equality, so kMaxAtlas has to be 256 times a power of two.
    while (!PackInto(width, height)) {
        if (width == kMaxAtlas && height == kMaxAtlas) {
            Debug::LogError("Sprites: the registered sprites do not fit a " +
                            std::to_string(kMaxAtlas) + " square atlas; the last ones draw white");
            break;
        }
        if (width == height) {
            width *= 2;
        } else {
            height *= 2;
        }
    }
    atlas_.width = width;
    atlas_.height = height;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (const Entry& e : entries_) {
        SpriteInfo info;
        info.width = e.width;
        info.height = e.height;
        info.border = e.border;
        if (e.x >= 0) {
            // Regions are fractions of the atlas and leave the gutter out: a 64 pixel sprite at x
            // = 32 in a 256 wide atlas runs from 0.125 to 0.375.
            info.region = {static_cast<float>(e.x) / w, static_cast<float>(e.y) / h,
                           static_cast<float>(e.x + e.width) / w,
                           static_cast<float>(e.y + e.height) / h};
        }
        sprites_[e.name] = info;
    }
    // A sprite that did not fit draws the white block.
    const SpriteRegion white = sprites_[""].region;
    // This is a second pass because the white region is known only after the table is filled. Size
    // and border remain the sprite's own.
    for (const Entry& e : entries_) {
        if (e.x < 0) sprites_[e.name].region = white;
    }
}

const TextureImage& SpriteSheet::Atlas() {
    Build();
    if (painted_) return atlas_;
    painted_ = true;
    const int W = atlas_.width, H = atlas_.height;
    atlas_.rgba.assign(static_cast<size_t>(W) * static_cast<size_t>(H) * 4, 0);
    for (const Entry& e : entries_) {
        if (e.x < 0) continue;
        SpriteCanvas canvas(e.width, e.height);
        // Without a painter the canvas stays clear, and the sprite takes up its place invisibly.
        if (e.painter) e.painter(canvas);
        canvas.CopyTo(atlas_.rgba, W, e.x, e.y);
        // The gutter repeats the sprite's edge pixels.
        for (int y = e.y - kGutter; y < e.y + e.height + kGutter; ++y) {
            for (int x = e.x - kGutter; x < e.x + e.width + kGutter; ++x) {
                // Clamping finds the nearest pixel of the sprite itself, so a gutter corner
                // repeats the sprite's corner. The source is already written by CopyTo and is
                // never a gutter pixel.
                const int sx = std::clamp(x, e.x, e.x + e.width - 1);
                const int sy = std::clamp(y, e.y, e.y + e.height - 1);
                if (sx == x && sy == y) continue;
                const size_t to =
                    (static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 4;
                const size_t from =
                    (static_cast<size_t>(sy) * static_cast<size_t>(W) + static_cast<size_t>(sx)) *
                    4;
                std::copy_n(atlas_.rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                            atlas_.rgba.begin() + static_cast<std::ptrdiff_t>(to));
            }
        }
    }
    return atlas_;
}

const SpriteInfo& SpriteSheet::Find(const std::string& name) {
    Build();
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    return Fallback(name);
}

const SpriteInfo& SpriteSheet::Fallback(const std::string& name) {
    // Remembering the choice also limits the warning below to once per name.
    if (auto it = guessed_.find(name); it != guessed_.end()) return *it->second;
    const char* pick = "";
    if (Contains(name, "Circle") || Contains(name, "Round") || Contains(name, "Dot") ||
        Contains(name, "Wheel") || Contains(name, "Knob") || Contains(name, "Handle")) {
        pick = "UI/Circle";
    } else if (Contains(name, "Button") || Contains(name, "Panel") || Contains(name, "Bar") ||
               Contains(name, "Frame") || Contains(name, "Box") || Contains(name, "Bubble")) {
        pick = "UI/Panel";
    } else {
        Debug::LogWarning("Sprites: no sprite named \"" + name + "\"; drawing a white block");
    }
    const SpriteInfo* info = &sprites_.at(pick);
    // Storing a pointer into sprites_ works because nothing is added to or removed from it after
    // Build.
    guessed_.emplace(name, info);
    return *info;
}
