#pragma once
// The themes' icons ("UI/ThemeIcons/Meadow", ...), the pictures at both ends of the menu's stage
// map: a round scene in each theme's own colours. Registered with the kit's sprites.
namespace ThemeIconSprites {

void Register();

}  // namespace ThemeIconSprites
