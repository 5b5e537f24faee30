/*
 * Builds one stickman model, copies it into a block of rows on the ground where the camera looks,
 * and removes the model. Place depends on the play session's crowd and the main camera; while one
 * of them is missing it answers false before creating anything, so it can be called again on a
 * later frame.
 */
#include "app/StressCrowd.h"

#include <algorithm>
#include <cmath>

#include "game/crowd/CharacterController.h"
#include "game/crowd/StickmanArt.h"
#include "game/session/PlaySceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

bool StressCrowd::Place(int count) {
    PlaySceneController* session = PlaySceneController::Instance();
    Camera* camera = Camera::main();
    if (session == nullptr || session->_characterController.Get() == nullptr || camera == nullptr)
        return false;
    // Wherever the camera looks: the block starts where its view axis meets the ground (or 12
    // units ahead when it looks level) and grows away from it, rows across the view.
    const Transform* view = camera->transform();
    const Vector3 eye = view->position();
    Vector3 forward = view->forward();
    float reach = 12.0f;
    // Solves eye.y + reach * forward.y = 0: from a height of 6 with forward.y at -0.5 the reach is
    // 12. The threshold keeps a nearly level view from dividing by almost zero.
    if (forward.y < -0.05f) reach = std::clamp(-eye.y / forward.y, 4.0f, 30.0f);
    Vector3 start = eye + forward * reach;
    start.y = 0.0f;
    forward.y = 0.0f;
    // A view straight down has no direction left once flattened, and normalizing a zero vector
    // would give NaN.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Math::kForward;
    const Vector3 right = glm::normalize(glm::cross(Math::kUp, forward));
    // Turned against the view direction, so the stickmen face the camera.
    const Quaternion facing = Math::LookRotation(-forward);

    GameObject* model = GameObject::Create("StressStickman");
    StickmanArt::AddStickmanModel(*model, false);
    GameObject* block = GameObject::Create("StressCrowd");
    const int perRow = std::clamp(count, 1, 20);
    const float spacing = 0.4f;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        // Centres the columns on the view axis: with 20 per row they run from -3.8 to 3.8.
        const float across =
            (static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f) * spacing;
        const Vector3 at = start + right * across + forward * (static_cast<float>(row) * spacing);
        GameObject* copy = Object::Instantiate(model, at, facing);
        copy->transform()->SetParent(block->transform(), true);
    }
    // The model served as a template; without this, one stickman too many would remain.
    Object::Destroy(model);
    return true;
}
