#pragma once
// Shows one of two objects by the state of the toggle on the same object: onObject while it is
// on, offObject while it is off, from the moment the component wakes. Each change plays the
// shell's button tap.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameObject;
class Toggle;

class ToggleActiveObject : public Component {
public:
    // Set in the scene.
    Ref<GameObject> onObject;
    Ref<GameObject> offObject;

    // Found on the same object when it initialises.
    Ref<Toggle> toggle;
    bool isInit = false;

    void Awake() override;
    void Start() override;

    void OnToggle(bool value);
    // Initialises first if it has not yet.
    void SetInteractable(bool active);
    void PlayAudio(bool toggle);

private:
    void Init();
};
