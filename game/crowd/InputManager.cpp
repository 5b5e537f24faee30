#include "game/crowd/InputManager.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace {
bool OverInterface(const Finger& finger) {
    EventSystem* events = EventSystem::current();
    return events != nullptr && events->IsPointerOverGameObject(finger.index);
}
}  // namespace

void InputManager::Start() {
    Input::onFingerDown().AddListener({this, &InputManager::OnFingerDown});
    Input::onFingerUpdate().AddListener({this, &InputManager::OnFingerUpdate});
    Input::onFingerUp().AddListener({this, &InputManager::OnFingerUp});
    _subscribed = true;
}

void InputManager::OnDestroy() {
    if (!_subscribed) return;
    Input::onFingerDown().RemoveListener({this, &InputManager::OnFingerDown});
    Input::onFingerUpdate().RemoveListener({this, &InputManager::OnFingerUpdate});
    Input::onFingerUp().RemoveListener({this, &InputManager::OnFingerUp});
}

void InputManager::OnFingerDown(const Finger& finger) {
    if (OverInterface(finger)) return;
    _horizontalInputValue = 0.0f;
    _verticleInputValue = 0.0f;
    _isFingerTouching = true;
}

void InputManager::OnFingerUpdate(const Finger& finger) {
    if (OverInterface(finger)) return;
    const float width = static_cast<float>(Screen::width());
    const Vector2 delta = finger.screenDelta();
    _horizontalInputValue = delta.x / width * 10.0f;
    _verticleInputValue = delta.y / width * 10.0f;
}

void InputManager::OnFingerUp(const Finger&) {
    _isFingerTouching = false;
}
