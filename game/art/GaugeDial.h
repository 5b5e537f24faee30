#pragma once
// A half-dial of coloured zones with a needle turning about its hub, as the boss's bonus board
// and the boss win screen's multiplier show it. Angles are degrees counter-clockwise from the
// right, where the needle points at 0; each zone is a filled wedge, dark edges part them, and its
// label stands upright towards the centre over its middle.
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"

class GameObject;
class Image;
class Text;

namespace GaugeDial {

struct Zone {
    std::string name;
    float from = 0.0f;
    float to = 0.0f;
    Color color;
    std::string label;
    int labelSize = 72;
};

struct Style {
    float radius = 400.0f;
    float rim = 20.0f;      // the dark band around the zones
    float rimAngle = 4.0f;  // degrees the rim reaches past the needle's swing
    float hubRadius = 110.0f;
    float labelRadius = 300.0f;
    float needleLength = 360.0f;
    float needleWidth = 30.0f;
    float needleOutline = 8.0f;
    Color dark = Color::FromBytes(46, 34, 72);
    Color capDot;
};

struct Parts {
    GameObject* dial = nullptr;
    GameObject* needle = nullptr;  // turns about the hub
    std::vector<Text*> labels;     // one a zone, in order
    std::vector<Image*> flashes;   // a clear wedge over each zone, for highlighting it
};

// A wedge of a dial from `from` to `to` degrees, `radius` out from the dial's centre.
Image* AddWedge(GameObject* dial, const std::string& name, float from, float to, float radius,
                Color color);

// The dial (square, 2 x radius) centred on `anchor` + `offset` of `parent`, for a needle that
// swings from `low` to `high` degrees and rests at `high`.
Parts Build(GameObject* parent, Vector2 anchor, Vector2 offset, const Style& style,
            const std::vector<Zone>& zones, float low, float high);

}  // namespace GaugeDial
