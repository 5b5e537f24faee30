/*
 * Subscribes to the ads manager's static events and turns them into an analytics event or a popup.
 * The private Hear methods receive the events and pass them to static methods, which other code
 * can call without an instance, as HandleMAXMessage does with LogError.
 */
#include "services/ads/HandleAdsManagerMessage.h"

#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "services/ads/AdsManager.h"
#include "services/ads/MessagePopup.h"
#include "services/analytics/FirebaseManager.h"

void HandleAdsManagerMessage::Awake() {
    Object::DontDestroyOnLoad(gameObject());
}

void HandleAdsManagerMessage::Start() {
    // Held by this component, so no report outlives it.
    AdsManager::onAdLoadFailed().AddListener(
        Callback<std::string, std::string>(this, &HandleAdsManagerMessage::HearLoadFailed));
    AdsManager::showErrorMessage().AddListener(
        Callback<RewardResult, std::string>(this, &HandleAdsManagerMessage::HearError));
    // Once the manager is initialised there is nothing left to wait for, so no listener is added.
    if (!AdsManager::Initialized())
        AdsManager::OnInitializedEvent().AddListener(
            Callback<bool>(this, &HandleAdsManagerMessage::HearInitialized));
}

void HandleAdsManagerMessage::LogError(std::string message, std::string placementName) {
    if (message.size() > kMaxMessageLength) {
        Debug::LogWarning(
            "Error message is longer than 40 characters. Excess characters will be trimmed");
        // The message was taken by value, so cutting it leaves the caller's text whole.
        message.resize(kMaxMessageLength);
    }
    FirebaseManager::LogEvent("AdsError_" + placementName, fbParamMessage, message);
}

void HandleAdsManagerMessage::ShowError(RewardResult msg, std::string /*placementName*/) {
    Kestrelway::AdsMediation::Example::MessagePopup::ShowMessage(
        "There was a problem displaying this ads. " + msg.message + ". Please try again later.");
}
