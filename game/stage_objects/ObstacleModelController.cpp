/*
 * Checks at wake time that every variant has its model, then, when SetUpModel is called, switches
 * the variants on or off by their index.
 */
#include "game/stage_objects/ObstacleModelController.h"

#include <string>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "services/analytics/RemoteConfigController.h"

// One missing model switches the whole component off, and SetUpModel then returns early. It relies
// on this, because it uses each model without checking it again.
void ObstacleModelController::Awake() {
    for (size_t i = 0; i < _obstacleSets.size(); ++i) {
        if (_obstacleSets[i].SetModel) continue;
        Debug::LogError("ObstacleModelController on \"" + name() + "\": field '_obstacleSets[" +
                        std::to_string(i) + "].SetModel' is not set");
        SetEnabled(false);
        return;
    }
}

void ObstacleModelController::SetUpModel() {
    if (_obstacleSets.empty() || !enabled()) return;
    const int chosen = RemoteConfigController::GetObstacleModelSet();
    std::string shown;
    for (const ObstacleSet& set : _obstacleSets) {
        GameObject* model = set.SetModel.Get();
        // Each variant is hidden before its index is compared, so one left active in the template
        // does not stay visible beside the chosen one.
        model->SetActive(false);
        if (set.SetIndex != chosen) continue;
        model->SetActive(true);
        shown += (shown.empty() ? "" : ", ") + model->name();
    }
    // Designers trying a remote model set see what each obstacle became.
    if (Application::isDevelopmentBuild())
        Debug::Log((transform()->parent() != nullptr ? transform()->parent()->gameObject()->name()
                                                     : name()) +
                   ": obstacle model set " + std::to_string(chosen) + " shows " +
                   (shown.empty() ? std::string("nothing") : shown));
}
