#pragma once
// Hears the ads manager's errors: a failed load goes to analytics as "AdsError_<placement>", and
// an error the player should know of opens a message popup. One lives on a persistent object
// made at start-up.
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "services/ads/RewardResult.h"

class HandleAdsManagerMessage : public Component {
public:
    static constexpr const char* fbParamMessage = "message";
    // Analytics parameter values are cut to this many characters.
    static constexpr size_t kMaxMessageLength = 39;

    void Awake() override;
    void Start() override;

    static void LogError(std::string message, std::string placementName);
    static void ShowError(RewardResult msg, std::string placementName);

private:
    void HearLoadFailed(std::string message, std::string placementName) {
        LogError(std::move(message), std::move(placementName));
    }
    void HearError(RewardResult msg, std::string placementName) {
        ShowError(std::move(msg), std::move(placementName));
    }
    // Nothing waits on the initialisation yet.
    void HearInitialized(bool /*success*/) {}
};
