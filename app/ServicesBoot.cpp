/*
 * Creates the objects that carry the outside services, then asks for two reports: the analytics
 * SDK's readiness and the remote configuration's fetch. WaitForServices blocks its caller while it
 * drains the main thread's queue, until the second report arrives or time runs out. The two sides
 * meet in the shared BootWait, whose flag the configuration callback sets and the wait polls.
 * Start has to run first, as it registers that callback.
 */
#include "app/ServicesBoot.h"

#include <chrono>
#include <thread>

#include "game/session/GameConstants.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "services/ads/AdsManager.h"
#include "services/ads/HandleAdsManagerMessage.h"
#include "services/ads/MainThreadDispatcher.h"
#include "services/ads/RemoteConfigAdsPlacement.h"
#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseRemoteConfigHelper.h"
#include "services/analytics/RemoteConfigController.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "services/attribution/FirebaseCloudMessagingHelper.h"
#include "shell/Popups/InternetChecker.h"

namespace {

// The flag says that the fetch reported, not that it succeeded: a failed fetch ends the wait too.
struct BootWait {
    bool remoteConfigReported = false;
};

// Sends the splash event and the version property whatever the answer was; readiness only decides
// the moment.
void OnFirebaseReady(bool ready) {
    (void)ready;
    FirebaseManager::LogEvent(FirebaseEventNames::Splash_Show);
    FirebaseManager::SetUserProperties("VersionCode", GameConstants::BUILD_VERSION_CODE);
}

void OnFirebaseRemoteConfigReady(bool success) {
    // Set before the values are applied, yet when this runs inside the wait's Drain the loop looks
    // at the flag after the whole callback has returned, with the parameters assigned.
    if (BootWait* wait = BootService<BootWait>::Get()) wait->remoteConfigReported = true;
    RemoteConfigController::AssignRemoteConfigParameters(success);
}

template <class T>
void MakePersistent(const char* name) {
    GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

void ServicesBoot::Start() {
    MakePersistent<FirebaseManager>("FirebaseManager");
    MakePersistent<FirebaseRemoteConfigHelper>("FirebaseRemoteConfigHelper");
    MakePersistent<RemoteConfigAdsPlacement>("RemoteConfigAdsPlacement");
    MakePersistent<Kestrelway::AppsFlyerWrapperNS::AppsFlyerWrapper>("AppsFlyerWrapper");
    MakePersistent<FirebaseCloudMessagingHelper>("FirebaseCloudMessagingHelper");
    MakePersistent<HandleAdsManagerMessage>("HandleAdsManagerMessage");
    MakePersistent<MainThreadDispatcher>("MainThreadDispatcher");
    // Reads whether the internet is required when it starts, with the first frame: after the
    // wait below, on the values that arrived.
    InternetChecker::Create();
    AdsManager::Instance()->Initialize();
    FirebaseManager::CheckWaitForReady(Callback<bool>(&OnFirebaseReady));
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        Callback<bool>(&OnFirebaseRemoteConfigReady));
}

// Polls about once a millisecond on the steady clock, which changes to the system time do not
// move. With zero seconds the loop is skipped and the answer is the flag as it stands.
bool ServicesBoot::WaitForServices(double maxSeconds) {
    Debug::Log("Wait For Firebase");
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    const BootWait* wait = BootService<BootWait>::Get();
    while (wait != nullptr && !wait->remoteConfigReported &&
           std::chrono::steady_clock::now() < deadline) {
        MainThread::Drain();
        // Tested again right after draining, so an answer that has just arrived does not cost
        // another sleep.
        if (wait->remoteConfigReported) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Debug::Log("Finish Wait For Firebase");
    return wait != nullptr && wait->remoteConfigReported;
}
