/*
 * Gathers the state of the game after a frame into one JSON object and appends it to a file as one
 * line. Open sets the file handle that Write tests and the destructor closes, so until Open
 * succeeds Write does nothing. Write pulls the crowd, session, saved records, buttons and scene
 * stack from the game's shared instances itself; its caller hands in just the draw figures and
 * timings. Keys for the crowd and the session are left out, not written as null, when there is
 * none.
 */
#include "app/FrameTrace.h"

#include <nlohmann/json.hpp>

#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/LevelMaker.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/automation/Clickables.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "shell/ScenesManager/Controller.h"
#include "shell/ScenesManager/Manager.h"

// Mode "w" empties a file left by an earlier run, so a trace holds one run.
bool FrameTrace::Open(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) Debug::LogWarning("Trace: cannot write " + path + "; not tracing");
    return file_ != nullptr;
}

FrameTrace::~FrameTrace() {
    if (file_ != nullptr) std::fclose(file_);
}

void FrameTrace::Write(const FrameFigures& f) {
    if (file_ == nullptr) return;
    // The ordered type keeps keys in the order they are assigned below; plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json line;
    line["frame"] = Time::frameCount();
    line["time"] = Time::realtimeSinceStartup();
    PlaySceneController* session = PlaySceneController::Instance();
    // Null both without a session and while the session has no crowd yet; members, visible and
    // position are then skipped together.
    if (CharacterController* crowd =
            session != nullptr ? session->_characterController.Get() : nullptr) {
        // The stickmen stand under the crowd's visual, which follows the drags sideways; the
        // crowd's own object only follows the road. Without a visual, the point it would follow.
        const GameObject* group = crowd->GetStickmanGroup();
        if (group == nullptr) {
            if (const auto* movement = crowd->_movementController.Get())
                group = movement->_stickmanMoveTarget.Get();
        }
        const Vector3 p =
            group != nullptr ? group->transform()->position() : crowd->transform()->position();
        line["members"] = crowd->GetNumberOfStickman();
        const auto* visual =
            group != nullptr ? group->GetComponent<StickmanGroupVisual>() : nullptr;
        // The key is written as 0 when the object has no StickmanGroupVisual, so visible can
        // differ from members.
        line["visible"] = visual != nullptr ? visual->GetVisibleStickmanCount() : 0;
        line["position"] = {p.x, p.y, p.z};
    }
    if (session != nullptr) {
        if (const LevelMaker* level = session->GetLevelMakerController())
            line["stage"] = level->loadedStage();
        // What the session holds, never a recomputation.
        const SessionData& data = *session->GetSessionData();
        const RewardData& reward = *session->GetRewardData();
        // A braced list whose items are all pairs starting with a string becomes a JSON object,
        // while the plain numbers given to position and upgrades become arrays such as [2,0].
        line["session"] = {
            {"StageID", data.StageID},
            {"IsLevelStarted", session->IsLevelStarted()},
            {"IsLevelEnded", session->IsLevelEnded()},
            {"IsWin", reward.IsWin},
            {"ReachedEndLevel", reward.ReachedEndLevel},
            {"BaseUnitCount", reward.BaseUnitCount},
            {"StairMultiplier", reward.StairMultiplier},
            {"IsReachedChest", reward.IsReachedChest},
            {"BonusUnit", reward.BonusUnit},
            {"UnitLeft", reward.UnitLeft},
            {"TimePlayedInSec", data.TimePlayedInSec},
            {"DistanceTraveledPercent", data.DistanceTraveledPercent},
        };
    }
    // The saved records as the game holds them in memory (what a save would write).
    line["coins"] = SaveManager::PlayerInventoryData->Coin;
    line["upgrades"] = {SaveManager::PlayerUpgradeData->UnitUpgradeLevel,
                        SaveManager::PlayerUpgradeData->IncomeUpgradeLevel};
    line["buttons"] = Clickables::OnScreen();
    // Made an array up front so that an empty scene stack is written as [] and not null.
    nlohmann::json scenes = nlohmann::json::array();
    for (const auto& controller : Kestrelway::ScenesManager::Manager::Controllers()) {
        // A handle whose controller is gone yields null and is passed over, so the list can be
        // shorter than the stack.
        if (const auto* c = controller.Get()) scenes.push_back(c->SceneName());
    }
    line["scenes"] = scenes;
    line["drawCalls"] = f.drawCalls;
    line["instances"] = f.instances;
    line["batches"] = f.batches;
    line["triangles"] = f.triangles;
    line["prepareMs"] = f.prepareMs;
    line["interfaceMs"] = f.interfaceMs;
    line["frameMs"] = f.frameMs;
    // Without an indent argument dump puts in no line breaks and escapes those inside strings, so
    // one newline ends one record.
    const std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), file_);
    // A line a frame, whole: a tool that follows the trace while the game runs sees each frame
    // as it ends.
    std::fflush(file_);
}
