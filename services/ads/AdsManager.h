#pragma once
// The one object through which the game asks for advertisements.
//
// For now it holds only what the play scene needs: the bottom banner. No ad network adapter is
// wired in yet and the manager is never initialised, so every banner request answers "not loaded"
// through its callback, exactly as an uninitialised manager does.
#include <functional>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/ads/AdPlacement.h"

using BoolDelegate = Callback<bool>;

class AdsManager : public Component {
public:
    // The live manager; created from the template "AdsManager" when there is none.
    static AdsManager* Instance();
    static bool Initialized() { return initialized; }

    void Awake() override;
    void OnDestroy() override;

    void ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded);
    void HideBanner();
    std::optional<AdPlacement::Type> CurrentShowingBanner() const { return currentShowingBanner; }

    bool initializeAutomatically = true;

private:
    static inline bool initialized = false;
    std::optional<AdPlacement::Type> currentShowingBanner;
};

// Registers the "AdsManager" template (called once at start-up; safe to call again).
void RegisterAdsManagerTemplate();
