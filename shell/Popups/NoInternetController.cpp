/*
 * Publishes the popup as the live instance, which InternetChecker looks up to close it.
 */
#include "shell/Popups/NoInternetController.h"

#include "platform/core/Time.h"
#include "utils/BootInstance.h"

NoInternetController* NoInternetController::Instance() {
    return BootInstance<NoInternetController>::Get();
}

void NoInternetController::OnActive(const std::any& data) {
    Controller::OnActive(data);
    BootInstance<NoInternetController>::Set(this);
    // Not undone here: InternetChecker::ClosePopUp sets the scale back to 1.
    Time::SetTimeScale(0.0f);
}

void NoInternetController::OnDestroy() {
    BootInstance<NoInternetController>::Clear(this);
}
