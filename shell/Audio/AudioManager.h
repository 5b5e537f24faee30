#pragma once
// The shell's one sound: the button tap its own controls play (toggles, the settings switches).
//
// The shell plays no clip itself. The game hands over how its button tap sounds when it registers
// its scenes, so the tap is the game's own clip and honours the game's sound switch; the hook is
// kept across boots as the registered scenes are. Until it is set a tap is silent.
#include <functional>

namespace Kestrelway::Audio {

class AudioManager {
public:
    static void SetButtonTapSfx(std::function<void()> play);
    // Plays the button tap once (at the game's full button volume).
    static void PlayButtonTapSfx();
};

}  // namespace Kestrelway::Audio
