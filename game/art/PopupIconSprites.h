#pragma once
// The popups' icons: the music, sound and vibration switches, the slash that marks one off, the
// close cross and the network waves. Registered with the kit's sprites, under the kit's names
// (UiKit::SpriteOf).
namespace PopupIconSprites {

void Register();

}  // namespace PopupIconSprites
