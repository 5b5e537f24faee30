#include "services/ads/AdsManager.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "utils/BootInstance.h"

void RegisterAdsManagerTemplate() {
    Resources::RegisterTemplate("AdsManager", [] {
        GameObject* go = GameObject::Create("AdsManager");
        go->AddComponent<AdsManager>();
        return go;
    });
}

AdsManager* AdsManager::Instance() {
    if (AdsManager* live = BootInstance<AdsManager>::Get()) return live;
    if (!Resources::IsRegistered("AdsManager")) RegisterAdsManagerTemplate();
    AdsManager* made = Object::Instantiate(Resources::Load<AdsManager>("AdsManager"));
    return made;
}

void AdsManager::Awake() {
    if (AdsManager* live = BootInstance<AdsManager>::Get(); live != nullptr && live != this) {
        Object::Destroy(gameObject());
        return;
    }
    BootInstance<AdsManager>::Set(this);
    Object::DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    BootInstance<AdsManager>::Clear(this);
}

void AdsManager::ShowBanner(AdPlacement::Type /*placementType*/, BoolDelegate onAdLoaded) {
    // Not initialised: no network is asked and the caller hears "not loaded".
    if (onAdLoaded) onAdLoaded(false);
}

void AdsManager::HideBanner() {
    currentShowingBanner.reset();
}
