#pragma once
// The popups' icons: the music, sound and vibration switches and the network's waves. Registered
// with the kit's sprites, under the kit's names (UiKit::SpriteOf).
namespace PopupIconSprites {

void Register();

}  // namespace PopupIconSprites
