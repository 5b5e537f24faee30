#pragma once
// The interface kit: the one look every screen of the game shares, built in code. Screens take
// their canvases, panels, buttons, texts and icons from here rather than setting images and texts
// up by hand, so that they look alike and one change here restyles them all.
//
// Sizes and positions are canvas units of the 1080 x 1920 reference. Canvases scale in Expand
// mode: a phone narrower than 9:16 keeps the width (and gains height), a tablet keeps the height
// (and gains width), so anything anchored to an edge stays on screen and a centred block always
// fits.
#include <string>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/TextAnchor.h"

class Button;
class Canvas;
class GameObject;
class Image;
class Text;

namespace UiKit {

// Paints the kit's panels, shadows and icons into the interface atlas. Call it before the first
// frame is drawn (the atlas is built then), as the game's scene registration does; calling it
// again does nothing. The screen canvases call it too, so a kit screen built before any frame
// has its sprites anyway.
void RegisterSprites();

// The palette.
namespace Colors {
inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Ink{0.11f, 0.09f, 0.20f, 1.0f};         // outlines, dark text
inline constexpr Color InkShadow{0.06f, 0.05f, 0.12f, 1.0f};   // text's drop shadows
inline constexpr Color Shadow{0.0f, 0.0f, 0.0f, 0.30f};        // soft shadows under things
inline constexpr Color Shade{0.0f, 0.0f, 0.0f, 0.55f};         // dimming behind panels
inline constexpr Color PanelDark{0.13f, 0.12f, 0.27f, 0.88f};  // panels over the road
inline constexpr Color PanelLight{0.98f, 0.96f, 0.92f, 1.0f};  // cards
inline constexpr Color Gold{1.0f, 0.80f, 0.16f, 1.0f};
inline constexpr Color GoldDark{0.80f, 0.50f, 0.05f, 1.0f};
inline constexpr Color Green{0.36f, 0.84f, 0.30f, 1.0f};
inline constexpr Color GreenBase{0.17f, 0.56f, 0.18f, 1.0f};
inline constexpr Color Blue{0.24f, 0.62f, 1.0f, 1.0f};
inline constexpr Color BlueBase{0.11f, 0.36f, 0.75f, 1.0f};
inline constexpr Color Orange{1.0f, 0.60f, 0.14f, 1.0f};
inline constexpr Color OrangeBase{0.78f, 0.36f, 0.05f, 1.0f};
inline constexpr Color Purple{0.62f, 0.38f, 0.98f, 1.0f};
inline constexpr Color PurpleBase{0.38f, 0.20f, 0.70f, 1.0f};
inline constexpr Color Grey{0.62f, 0.64f, 0.70f, 1.0f};
inline constexpr Color GreyBase{0.38f, 0.40f, 0.46f, 1.0f};
inline constexpr Color Red{0.95f, 0.28f, 0.25f, 1.0f};
}  // namespace Colors

// The icons, drawn as shapes. White ones take the tint they are given; the coin has its own
// colours (tint it white).
enum class Icon {
    Coin,      // a gold coin
    Unit,      // a stickman
    Income,    // a coin stack with an arrow up
    Settings,  // a gear
    Palette,   // a painter's palette
    Hand,      // a pointing hand (tutorial hints)
    Ad,        // a film / play mark: this costs an advert
    Lock,
    Star,
    Next,       // a right-pointing chevron
    Replay,     // a circular arrow
    Glow,       // a soft round light, for bursts and halos
    Music,      // two notes on a beam
    Sound,      // a speaker with its waves
    Vibration,  // a shaking phone
    Wifi,       // the network's waves
};
// The sprite name of an icon ("UI/Icon/Coin").
std::string SpriteOf(Icon icon);

struct TextStyle {
    int fontSize = 64;
    Color color = Colors::White;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // An outline of this colour and width (canvas units) around the glyphs; width 0 for none.
    Color outlineColor = Colors::Ink;
    float outlineWidth = 5.0f;
    // A drop shadow under the glyphs, offset this far (canvas units, y up); zero for none.
    Vector2 shadowOffset{0.0f, -6.0f};
    Color shadowColor = Colors::InkShadow;
};
// The common text styles.
TextStyle Title(int fontSize = 120);                            // screen titles: big, outlined
TextStyle Body(int fontSize = 56);                              // captions on buttons and panels
TextStyle Plain(int fontSize = 48, Color color = Colors::Ink);  // dark text on light cards

struct ButtonStyle {
    Color face = Colors::Green;
    Color base = Colors::GreenBase;  // the darker slab under the face that makes it chunky
    float depth = 16.0f;             // how far the base shows below the face
    float cornerRadius = 48.0f;
};
ButtonStyle GreenButton();
ButtonStyle BlueButton();
ButtonStyle OrangeButton();
ButtonStyle PurpleButton();
ButtonStyle GreyButton();

// A full-screen canvas of the 1080 x 1920 reference in Expand mode, on the UI layer, under
// `parent`, drawn above canvases of lower `sortingOrder`.
Canvas* AddScreenCanvas(GameObject* parent, const std::string& name, int sortingOrder = 0);

// A rectangle of `size` under `parent`, its centre on the parent's point `anchor` (fractions of
// the parent's rectangle, 0,0 bottom left) moved by `offset`.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                 Vector2 offset = Vector2(0.0f));
// A rectangle stretched over `parent`, inset by (left, bottom) and (right, top).
GameObject* Fill(GameObject* parent, const std::string& name, Vector2 insetMin = Vector2(0.0f),
                 Vector2 insetMax = Vector2(0.0f));

// A rounded rectangle (corners of `cornerRadius` canvas units at any size) filling `go`. Not a
// raycast target unless it is made one.
Image* AddPanel(GameObject* go, Color color, float cornerRadius = 40.0f);
// A pill filling `go`: ends of half its height (or its width, standing up) at any size.
Image* AddPill(GameObject* go, Color color);
// A soft shadow of a rounded rectangle with corners of `cornerRadius` over `go`, blurred out as
// far past its edges as the corners are round and moved `drop` down: a child of `go` named
// "Shadow". It draws over `go`'s own image, so give it a node of its own made just before what
// casts it (a sibling of the same rectangle), or the caster's parent when that draws nothing.
Image* AddSoftShadow(GameObject* go, float cornerRadius, float drop = 0.0f,
                     Color color = Colors::Shadow);
// A plain sprite filling `go` ("" for a white block, "UI/Circle" for a disc). Not a raycast
// target.
Image* AddImage(GameObject* go, const std::string& sprite, Color color);
// Text filling `go`, not a raycast target.
Text* AddText(GameObject* go, std::string text, const TextStyle& style);
// A node with text: the common label.
Text* AddLabel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
               Vector2 offset, std::string text, const TextStyle& style);
// An icon of `size` (square) centred on `anchor` + `offset` of `parent`.
Image* AddIcon(GameObject* parent, const std::string& name, Icon icon, float size, Vector2 anchor,
               Vector2 offset = Vector2(0.0f), Color tint = Colors::White);

// A chunky button: `root` carries the Button and the hit area; below it the base, the face (which
// sinks onto the base while the button is held) and, when `caption` is not empty, a centred
// caption on the face. Put icons and extra texts on `face` so that they sink with it.
struct ButtonParts {
    GameObject* root = nullptr;
    Button* button = nullptr;
    GameObject* face = nullptr;
    Image* faceImage = nullptr;
    Image* baseImage = nullptr;
    Text* caption = nullptr;
};
ButtonParts AddButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                      Vector2 offset, const ButtonStyle& style, std::string caption = "",
                      int captionSize = 64);
// Recolours a button made by AddButton (an upgrade that became affordable, say).
void SetButtonStyle(const ButtonParts& parts, const ButtonStyle& style);

}  // namespace UiKit
