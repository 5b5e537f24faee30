#pragma once
// The look of the two branded full screens, built in code with the interface kit: the start-up's
// splash ("Main", with its loading bar) and the loading scene shown while the play scene loads.
// Both share one backdrop (the title over soft blobs of colour and a little crowd), so that the
// hand-over from one to the other reads as one screen.
#include <functional>

class LoadingController;
class MainController;

namespace SplashArt {

// Each builds its scene's objects in the scene being built and answers its controller.
// `loadPlayerProgress` is the game's part of the start, handed to the start-up.
MainController* BuildMainScene(std::function<void()> loadPlayerProgress);
LoadingController* BuildLoadingScene();

}  // namespace SplashArt
