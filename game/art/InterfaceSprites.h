#pragma once
// The interface kit's sprites, painted in code into the interface atlas: the sliced panel, the
// pill, the soft shadow and every icon. They must be registered before the first frame is drawn
// (the atlas is built then); registering again is harmless.
namespace InterfaceSprites {

// The sliced rounded panel: corners of kPanelRadius pixels, all of them border.
inline constexpr const char* kPanel = "UI/Kit/Panel";
inline constexpr int kPanelRadius = 64;
// A pill: ends of kPillRadius pixels, the border on every side.
inline constexpr const char* kPill = "UI/Kit/Pill";
inline constexpr int kPillRadius = 32;
// A soft shadow: a rounded box of kShadowRadius pixels whose edge (half alpha) sits kShadowInset
// pixels inside the sprite, blurred either side of it; sliced, the blur in the border.
inline constexpr const char* kShadow = "UI/Kit/Shadow";
inline constexpr int kShadowRadius = 40;
inline constexpr int kShadowInset = 40;

// A disc sharp enough to fill a dial of a thousand canvas units (the atlas's own circle is 64
// pixels across).
inline constexpr const char* kDisc = "UI/Kit/Disc";
inline constexpr int kDiscPixels = 192;

// Registers them all in the interface atlas, once a process.
void Register();

}  // namespace InterfaceSprites
