/*
 * Creates one object per start-up service, each named after the one component it carries. Nothing
 * is kept or returned: from then on the objects are the components' own business.
 */
#include "game/startup/ServiceObjects.h"

#include "platform/core/GameObject.h"
#include "services/ads/HandleAdsManagerMessage.h"
#include "services/ads/MainThreadDispatcher.h"
#include "services/ads/RemoteConfigAdsPlacement.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseRemoteConfigHelper.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "services/attribution/FirebaseCloudMessagingHelper.h"
#include "utils/DebugManager.h"

namespace {

// Only creates the object and adds T; outliving a scene change is left to T's own code.
template <class T>
void MakePersistent(const char* name) {
    GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

// Components are added in this order, so one must not count, while being added, on those below it.
void ServiceObjects::Make() {
    MakePersistent<FirebaseManager>("FirebaseManager");
    MakePersistent<FirebaseRemoteConfigHelper>("FirebaseRemoteConfigHelper");
    MakePersistent<RemoteConfigAdsPlacement>("RemoteConfigAdsPlacement");
    MakePersistent<Kestrelway::AppsFlyerWrapperNS::AppsFlyerWrapper>("AppsFlyerWrapper");
    MakePersistent<FirebaseCloudMessagingHelper>("FirebaseCloudMessagingHelper");
    MakePersistent<HandleAdsManagerMessage>("HandleAdsManagerMessage");
    MakePersistent<MainThreadDispatcher>("MainThreadDispatcher");
    MakePersistent<Kestrelway::Utils::DebugManager>("DebugManager");
}
