#pragma once
// What the scene stack keeps per scene name: the payload, the show/hide callbacks, the engine
// scene, how it was opened and its canvases' sort order.
#include <any>
#include <functional>

#include "platform/core/Scene.h"

namespace Kestrelway::ScenesManager {

class SceneData {
public:
    enum class State { Loading = 0, Loaded = 1, Showing = 2, Unloaded = 3 };

    SceneData() = default;
    SceneData(std::any d, std::function<void()> shown, std::function<void()> hidden,
              LoadSceneMode mode)
        : data(std::move(d)),
          onShown(std::move(shown)),
          onHidden(std::move(hidden)),
          loadSceneMode(mode) {}

    void SetCanvasSortOrder(int order) { canvasSortOrder = order; }
    State SceneState() const { return sceneState; }

    std::any data;
    std::function<void()> onShown;
    std::function<void()> onHidden;
    Scene scene;
    LoadSceneMode loadSceneMode = LoadSceneMode::Single;
    int canvasSortOrder = 0;
    State sceneState = State::Loading;
};

}  // namespace Kestrelway::ScenesManager
