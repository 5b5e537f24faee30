#pragma once
// The one way normal play opens the play scene (after start-up, for the next stage, for a retry):
// the light "Loading" scene replaces the current scene behind a fade, then the play scene loads
// in the background behind it and is activated after the next fade. The play scene reads the
// stage from the saved progress itself, so no payload is passed on.
#include <any>

#include "platform/core/Coroutine.h"

class GameSceneManager {
public:
    static constexpr const char* GAMEPLAY_SCENE = "GamePlayScene";

    // `data` is not passed on.
    static void LoadGamePlayScene(const std::any& data = {});
    // The second stage, fire-and-forget: waits for the loading scene, then loads the play scene
    // behind it.
    static void LoadPlaySceneAsync();

private:
    static Coroutine Co_LoadPlaySceneAsync();
};
