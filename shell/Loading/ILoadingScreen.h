#pragma once
// What LoadingAnywhere needs of an overlay: its progress, showing and hiding it, and its object.
// An overlay template's root carries a component that also implements this interface.
class GameObject;

namespace Kestrelway::Loading {

class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;

    virtual float GetProgress() const = 0;
    virtual void SetProgress(float value) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual GameObject* GetGameObject() = 0;
};

}  // namespace Kestrelway::Loading
