/*
 * Connects the Button on the same object to the ad SDK's mediation debugger when the component
 * starts, and logs an error instead when there is no Button.
 */
#include "services/ads/DebugMAXButton.h"

#include "platform/core/Debug.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/ads/MAXAdsWrapper.h"

namespace Kestrelway::AdsMediation::MAXWrapper {

void DebugMAXButton::Start() {
    Button* button = gameObject()->GetComponent<Button>();
    if (button == nullptr) {
        Debug::LogError("DebugMAXButton on \"" + name() + "\": no Button beside it");
        return;
    }
    // Bound to this component, because a Callback takes an object and its method.
    button->onClick.AddListener(Callback<>(this, &DebugMAXButton::ShowMediationDebugger));
}

void DebugMAXButton::ShowMediationDebugger() {
    MAXAdsWrapper::ShowMediationDebugger();
}

}  // namespace Kestrelway::AdsMediation::MAXWrapper
