#pragma once
// The connectivity watcher: while the remote configuration says the game needs the internet, it
// looks at the network's reachability every so often and, while there is none, holds the game
// frozen under the no-internet popup.
//
// Its clock counts frames, not time: every frame adds a fixed 0.02 to _checkingTime, so it runs
// on while the game is frozen. The first check comes when it reaches _startUpTime +
// _checkInterval (after 125 frames), and each check sets it back to _startUpTime, so the next ones
// come every 25 frames. A check with any reachability closes the popup, one with none opens it;
// with the internet not required the popup is closed and nothing is checked.
//
// One watcher lives for the whole run on an object that survives scene loads (Create); a second
// one destroys its own object. In development builds its key N switches the network off and on
// (Application::SetNetworkOffline), the tester's way to lose the connection.
#include "platform/core/Component.h"

class InternetChecker : public Component {
public:
    // Added to the checking time every frame.
    static constexpr float kFrameStep = 0.02f;

    // The live watcher, or null.
    static InternetChecker* Instance();
    // Makes the watcher on a persistent object of its own unless one lives: the start-up's call.
    static InternetChecker* Create();

    bool _isPopUpOpened = false;
    float _checkInterval = 0.5f;
    float _startUpTime = 2.0f;
    float _checkingTime = 0.0f;
    bool _isRequiredInternet = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckInternet();
    void OpenPopUp();
    void ClosePopUp();
};
