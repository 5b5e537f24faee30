#include "services/ads/AdsManager.h"

#include <set>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "services/ads/RemoteConfigAdsPlacement.h"
#include "utils/BootInstance.h"

using Kestrelway::AdsMediation::AdRequestOption;

namespace {

// What lives for one boot besides the manager itself.
struct AdsBootState {
    bool loadingActive = false;
    std::optional<AdsManager::TestAnswers> answers;
    // A rewarded request the test network holds back.
    std::optional<std::pair<AdPlacement::Type, RewardDelegate>> heldReward;
    bool toldNotInitialized = false;
    // Placements already said to be switched off.
    std::set<int> toldHidden;
};

bool TestNetwork(const AdsBootState* state) {
    return state != nullptr && state->answers.has_value();
}

}  // namespace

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

bool AdsManager::LoadingActive() {
    const AdsBootState* state = BootService<AdsBootState>::Current();
    return state != nullptr && state->loadingActive;
}

void AdsManager::SetTestAnswers(std::optional<TestAnswers> answers) {
    if (AdsBootState* state = BootService<AdsBootState>::Get()) state->answers = std::move(answers);
}

void AdsManager::ReleaseHeldReward() {
    AdsBootState* state = BootService<AdsBootState>::Current();
    if (state == nullptr || !state->heldReward) return;
    auto [placement, onFinish] = std::move(*state->heldReward);
    state->heldReward.reset();
    const RewardResult result =
        state->answers && state->answers->reward ? *state->answers->reward : RewardResult{};
    Instance()->FinishReward(placement, std::move(onFinish), result);
}

void AdsManager::Awake() {
    BootInstance<AdsManager>::ClaimPersistent(this);
}

void AdsManager::Update() {
    // Intervals run on scaled time: a game frozen under a popup does not count.
    time += Time::deltaTime();
}

void AdsManager::OnDestroy() {
    BootInstance<AdsManager>::Clear(this);
}

bool AdsManager::DoNotShowAds(AdPlacement::Type placementType) const {
    AdsBootState* state = BootService<AdsBootState>::Get();
    if (!initialized && !TestNetwork(state)) {
        // Nothing initialises the manager until the start-up sequence does: said once a boot,
        // as information, since it is how every run goes for now.
        if (state != nullptr && !state->toldNotInitialized) {
            state->toldNotInitialized = true;
            Debug::Log("AdsManager has not been initialized.");
        }
        return true;
    }
    if (configPlacementHideAds && configPlacementHideAds(placementType)) {
        if (state != nullptr && state->toldHidden.insert(placementType).second)
            Debug::Log("AdsManager: placement " + placementType.ToString() +
                       " is switched off by the remote placement configuration");
        return true;
    }
    return false;
}

std::vector<CustomMediation::AD_NETWORK> AdsManager::GetAdsNetworkPriority(
    AdPlacement::Type placementType) const {
    if (configPlacementAdsNetworkPriority) {
        if (std::optional<std::vector<CustomMediation::AD_NETWORK>> order =
                configPlacementAdsNetworkPriority(placementType))
            return std::move(*order);
    }
    return defaultAdsNetworkPriority;
}

void AdsManager::ToggleLoading(bool active) {
    if (AdsBootState* state = BootService<AdsBootState>::Get()) state->loadingActive = active;
    AdsManager* manager = Instance();
    if (!manager->onToggleLoading.empty()) {
        manager->onToggleLoading.Invoke(active);
    } else {
        Debug::LogWarning(std::string("Loading overlay should be toggled ") +
                          (active ? "True" : "False") +
                          ". Assign a function to this Action or use SS library");
    }
}

void AdsManager::ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded) {
    if (currentShowingBanner) {
        Debug::Log("AdsManager: A banner is already being shown");
        return;
    }
    if (DoNotShowAds(placementType)) {
        if (onAdLoaded) onAdLoaded(false);
        return;
    }
    // No network to show it.
    if (onAdLoaded) onAdLoaded(false);
}

void AdsManager::HideBanner() {
    currentShowingBanner.reset();
}

void AdsManager::RequestInterstitialNoShow(AdPlacement::Type placementType,
                                           InterstitialDelegate onAdLoaded, bool showLoading) {
    const AdsBootState* state = BootService<AdsBootState>::Current();
    const bool testNetwork = TestNetwork(state);
    if (DoNotShowAds(placementType)) {
        if (onAdLoaded) onAdLoaded(false);
        return;
    }
    if (isLoadingInterstitial) {
        Debug::LogWarning("Previous interstitial request is still loading");
        if (onAdLoaded) onAdLoaded(false);
        return;
    }
    if (showLoading) ToggleLoading(true);
    // The test network loads only for a placement with a network left to try.
    const bool loaded = testNetwork && state->answers->interstitialLoads &&
                        !GetAdsNetworkPriority(placementType).empty();
    if (onAdLoaded) onAdLoaded(loaded);
    if (showLoading) ToggleLoading(false);
}

void AdsManager::ShowInterstitial(AdPlacement::Type placementType,
                                  InterstitialDelegate onAdClosed) {
    const AdsBootState* state = BootService<AdsBootState>::Current();
    if (DoNotShowAds(placementType)) {
        if (onAdClosed) onAdClosed(false);
        return;
    }
    if (!TestNetwork(state)) {
        Debug::LogError("currentAdsHelper is null due to all ads failed to load");
        if (onAdClosed) onAdClosed(false);
        return;
    }
    showingInterstitial = true;
    timeLastShowInterstitial = time;
    showingInterstitial = false;
    if (onAdClosed) onAdClosed(state->answers->interstitialCloses);
}

void AdsManager::RequestAndShowInterstitial(AdPlacement::Type placementType,
                                            AdRequestOption requestOption) {
    if (!HasEnoughTimeBetweenInterstitial(placementType)) {
        if (requestOption.onAdLoaded) requestOption.onAdLoaded(false);
        if (requestOption.onAdClosed) requestOption.onAdClosed(false);
        return;
    }
    Callback<bool> onAdLoaded = requestOption.onAdLoaded;
    Callback<bool> onAdClosed = requestOption.onAdClosed;
    RequestInterstitialNoShow(
        placementType, InterstitialDelegate([this, placementType, onAdLoaded, onAdClosed](bool ok) {
            if (onAdLoaded) onAdLoaded(ok);
            if (!ok) {
                if (onAdClosed) onAdClosed(false);
                return;
            }
            ShowInterstitial(placementType, InterstitialDelegate([onAdClosed](bool closed) {
                                 if (onAdClosed) onAdClosed(closed);
                             }));
        }),
        requestOption.showLoading);
}

bool AdsManager::HasEnoughTimeBetweenInterstitial(
    std::optional<AdPlacement::Type> placementType) const {
    float interval = TIME_BETWEEN_ADS;
    RemoteConfigAdsPlacement* config = RemoteConfigAdsPlacement::instance();
    if (placementType && config != nullptr && config->HasConfigData()) {
        if (const RemoteConfigAdsPlacementData* record =
                config->GetPlacementConfigData(*placementType);
            record != nullptr && record->timeBetweenShow > 0.0f)
            interval = record->timeBetweenShow;
    }
    return interval <= time - timeLastShowInterstitial;
}

void AdsManager::Reward(AdPlacement::Type placementType, RewardDelegate onFinish) {
    AdsManager* manager = Instance();
    ToggleLoading(true);
    manager->showingRewardAd = true;
    manager->timeLastShowRewardAd = manager->time;
    AdsBootState* state = BootService<AdsBootState>::Get();
    if (state != nullptr && state->answers && state->answers->holdReward) {
        state->heldReward.emplace(placementType, std::move(onFinish));
        return;
    }
    const RewardResult result = state != nullptr && state->answers && state->answers->reward
                                    ? *state->answers->reward
                                    : RewardResult{};
    manager->FinishReward(placementType, std::move(onFinish), result);
}

void AdsManager::Reward(BoolDelegate onFinish, AdPlacement::Type placementType) {
    Reward(placementType, RewardDelegate([onFinish](RewardResult result) {
               if (onFinish) onFinish(result.type == RewardResult::Type::Finished);
           }));
}

void AdsManager::FinishReward(AdPlacement::Type /*placementType*/, RewardDelegate onFinish,
                              const RewardResult& result) {
    if (onFinish) onFinish(result);
    ToggleLoading(false);
    showingRewardAd = false;
}
