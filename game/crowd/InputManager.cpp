/*
 * Listens to the global finger events and keeps the latest drag as two numbers and a touch flag,
 * which other components poll. A press zeroes both numbers, an update overwrites them, and a lift
 * clears only the flag, so a reader must check the flag before using the numbers.
 */
#include "game/crowd/InputManager.h"

#include <cmath>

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
    // The flag is set only by Start, so an object destroyed before it started has nothing to
    // remove.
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
    // Finite positions far apart still make an infinite delta: such a frame steers nothing.
    const auto value = [width](float moved) {
        // Both axes divide by the width: 54 pixels on a 1080-pixel-wide screen give 0.5 either
        // way.
        const float v = moved / width * 10.0f;
        return std::isfinite(v) ? v : 0.0f;
    };
    _horizontalInputValue = value(delta.x);
    _verticleInputValue = value(delta.y);
}

void InputManager::OnFingerUp(const Finger&) {
    _isFingerTouching = false;
}
