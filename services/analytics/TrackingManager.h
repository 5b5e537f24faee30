#pragma once
// Counts the interstitials closed and the rewarded ads completed over the app's lifetime (kept in
// the preference store), logs each with its count and the milestone events at fixed counts, and
// switches the loading overlay the ads manager asks for.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class TrackingManager : public Component {
public:
    // The live one; made on first use, surviving scene changes.
    static TrackingManager* Instance();

    // The loading overlay, set by the game when it makes the manager; without one toggling only
    // moves the banner.
    Ref<GameObject> _loadingScene;

    void Awake() override;
    // Development shortcuts: the D key hides the loading overlay; in development builds L shows
    // it.
    void Update() override;
    void OnDestroy() override;

    void ToggleLoadingBar(bool isActive);
    void TrackNumberOfInterClosedAndLogToFirebase();
    void TrackNumberOfRewardShownAndLogToFirebase();

    int NumberOfInterShown() const { return _numberOfInterShown; }
    int NumberOfRewardShown() const { return _numberOfRewardShown; }

private:
    int _numberOfInterShown = 0;
    int _numberOfRewardShown = 0;
};
