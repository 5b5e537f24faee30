/*
 * Keeps developer aids out of other builds by deactivating their objects at start.
 */
#include "game/session/DebugObject.h"

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"

void DebugObject::Start() {
    if (!Application::isDevelopmentBuild()) gameObject()->SetActive(false);
}
