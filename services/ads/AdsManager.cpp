#include "services/ads/AdsManager.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"

void RegisterAdsManagerTemplate() {
    Resources::RegisterTemplate("AdsManager", [] {
        GameObject* go = GameObject::Create("AdsManager");
        go->AddComponent<AdsManager>();
        return go;
    });
}

AdsManager* AdsManager::Instance() {
    if (AdsManager* live = instance.Get()) return live;
    if (!Resources::IsRegistered("AdsManager")) RegisterAdsManagerTemplate();
    AdsManager* made = Object::Instantiate(Resources::Load<AdsManager>("AdsManager"));
    return made;
}

void AdsManager::Awake() {
    if (instance.Get() != nullptr && instance.Get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void AdsManager::ShowBanner(AdPlacement::Type /*placementType*/, BoolDelegate onAdLoaded) {
    // Not initialised: no network is asked and the caller hears "not loaded".
    if (onAdLoaded) onAdLoaded(false);
}

void AdsManager::HideBanner() {
    currentShowingBanner.reset();
}
