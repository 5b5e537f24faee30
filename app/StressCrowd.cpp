#include "app/StressCrowd.h"

#include <cmath>

#include "game/crowd/CharacterController.h"
#include "game/crowd/StickmanArt.h"
#include "game/session/PlaySceneController.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Transform.h"

bool StressCrowd::Place(int count) {
    PlaySceneController* session = PlaySceneController::Instance();
    CharacterController* crowd = session != nullptr ? session->_characterController.Get() : nullptr;
    if (crowd == nullptr) return false;
    const Vector3 centre = crowd->transform()->position() + Vector3(0.0f, 0.0f, 4.0f);

    GameObject* model = GameObject::Create("StressStickman");
    StickmanArt::AddStickmanModel(*model, false);
    GameObject* block = GameObject::Create("StressCrowd");
    // A block about as wide as the road, growing towards the horizon.
    const int perRow = std::max(1, std::min(count, 24));
    const float spacing = 0.4f;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        const Vector3 at = centre + Vector3((static_cast<float>(column) -
                                             static_cast<float>(perRow - 1) * 0.5f) *
                                                spacing,
                                            0.0f, static_cast<float>(row) * spacing);
        GameObject* copy = Object::Instantiate(model, at, Math::Identity());
        copy->transform()->SetParent(block->transform(), true);
    }
    Object::Destroy(model);
    return true;
}
