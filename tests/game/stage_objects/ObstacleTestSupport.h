#pragma once
// The obstacles as the level builder makes them: the registered template cloned at the scene's
// root and handed its record at once; frames stepped in 0.02 s (the physics step).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/session/GameConstants.h"
#include "game/stage_objects/ObstacleController.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace obstacle_test {

constexpr float kStep = 0.02f;

inline void StepSeconds(EngineHarness& h, float seconds) {
    h.Step(static_cast<int>(std::lround(seconds / kStep)), kStep);
}

inline ObstacleController* Place(const std::string& objectID, const std::string& record = "") {
    RegisterObstacleTemplates();
    GameObject* original = Resources::Load(GameConstants::STAGEOBJECT_PATH + objectID);
    EXPECT_NE(original, nullptr) << objectID;
    if (original == nullptr) return nullptr;
    auto* obstacle = Object::Instantiate(original)->GetComponent<ObstacleController>();
    if (!record.empty()) obstacle->ImportData(record);
    return obstacle;
}

// A record with every member at its default except those the caller sets.
inline std::string Record(const ObstacleController::ObstacleSaveData& data) {
    return Json::ToJson(data);
}

inline Transform* Model(const ObstacleController* obstacle) {
    return obstacle->_model->transform();
}

// The model's turn about its local up axis, in degrees (-180, 180].
inline float Yaw(const ObstacleController* obstacle) {
    const Vector3 forward = Model(obstacle)->localRotation() * Math::kForward;
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace obstacle_test
