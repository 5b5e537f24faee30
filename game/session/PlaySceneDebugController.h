#pragma once
// The play scene's debug strip: the seconds played in this run, refreshed every 0.2 s of game
// time for as long as the strip is active, and two buttons that leave the run for the level
// editor on this stage or start this stage again. Both hand the stage number over as it is,
// so stage 57 is built as stage asset 57, never as the wrapped 17.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

class SessionData;
class Text;

class PlaySceneDebugController : public Component {
public:
    static constexpr float kRefreshSeconds = 0.2f;

    // Set in the scene.
    Ref<Text> _timePlayedText;
    // The play session's record, taken from the play scene's controller.
    std::shared_ptr<SessionData> _sessionData;

    void Awake() override;
    void Start() override;

    // Bound to the buttons.
    void GoToEditorScene();
    void ReloadMainScene();

    // "Time: " and the seconds with one decimal.
    static std::string TimeText(float seconds);

private:
    Coroutine Co_ShowTimePlayed();
    // The session's record as the play scene's controller holds it now; false without one.
    bool TakeSessionData();
};
