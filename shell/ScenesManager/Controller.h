#pragma once
// The controller of a scene: the one component on a scene's root object through which the scene
// stack manager opens, shows, refocuses, hides and closes it, and hands it its payload.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "shell/ScenesManager/SceneData.h"

class Canvas;
class Camera;

namespace Kestrelway::ScenesManager {

class SceneAnimation;

class Controller : public ::Component {
public:
    Ref<SceneAnimation> sceneAnimation;
    std::vector<Ref<::Canvas>> canvases;
    Ref<::Camera> m_Camera;
    std::shared_ptr<Kestrelway::ScenesManager::SceneData> sceneData;
    Ref<SceneAnimation> m_Shield;

    // Element 0 of the canvases; setting replaces it, or adds it to an empty list.
    ::Canvas* Canvas() const;
    void SetCanvas(::Canvas* canvas);
    std::vector<Ref<::Canvas>>& Canvases() { return canvases; }
    void SetCanvases(std::vector<Ref<::Canvas>> list) { canvases = std::move(list); }
    ::Camera* Camera() const;
    const std::shared_ptr<Kestrelway::ScenesManager::SceneData>& SceneData() const {
        return sceneData;
    }

    // The creation hook: tells the manager the scene has loaded. Overrides must call it.
    void Awake() override;
    virtual std::string SceneName() const = 0;
    virtual void OnActive(const std::any& data);
    virtual void Show();
    virtual void OnHidden();
    virtual void OnShown();
    virtual void OnKeyBack();
    virtual void OnReFocus();
    // Editor-time check: takes the first SceneAnimation below when none is set.
    virtual void OnValidate();

    void Hide();
    void CreateShield();
    void SetupCanvas(int sortingOrder);

private:
    void OnShowAnimationEnd();
    void OnHideAnimationEnd();
};

}  // namespace Kestrelway::ScenesManager
