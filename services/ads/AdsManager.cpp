#include "services/ads/AdsManager.h"

#include <cassert>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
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
    Event<std::string, std::string> onAdLoadFailed;
    Event<RewardResult, std::string> showErrorMessage;
    Event<bool> onInitialized;
};

// The hooks are reached while an engine runs (by components and the manager's requests).
AdsBootState& RunningBootState() {
    AdsBootState* state = BootService<AdsBootState>::Get();
    assert(state != nullptr && "the ads manager's hooks are used while an engine runs");
    return *state;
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

Event<std::string, std::string>& AdsManager::onAdLoadFailed() {
    return RunningBootState().onAdLoadFailed;
}

Event<RewardResult, std::string>& AdsManager::showErrorMessage() {
    return RunningBootState().showErrorMessage;
}

Event<bool>& AdsManager::OnInitializedEvent() {
    return RunningBootState().onInitialized;
}

void AdsManager::LogError(const std::string& msg, AdPlacement::Type placementType) {
    Event<std::string, std::string>& event = onAdLoadFailed();
    if (!event.empty()) event.Invoke(msg, placementType.ToString());
}

void AdsManager::ShowError(const RewardResult& result, AdPlacement::Type placementType) {
    Event<RewardResult, std::string>& event = showErrorMessage();
    if (!event.empty()) event.Invoke(result, placementType.ToString());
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

bool AdsManager::DoNotShowAds(AdPlacement::Type /*placementType*/) const {
    if (!initialized) {
        // Nothing initialises the manager until the start-up sequence does: said once a boot,
        // as information, since it is how every run goes for now.
        if (AdsBootState* state = BootService<AdsBootState>::Get();
            state != nullptr && !state->toldNotInitialized) {
            state->toldNotInitialized = true;
            Debug::Log("AdsManager has not been initialized.");
        }
        return true;
    }
    return false;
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
    const bool testNetwork = state != nullptr && state->answers.has_value();
    if (!testNetwork && DoNotShowAds(placementType)) {
        if (onAdLoaded) onAdLoaded(false);
        return;
    }
    if (isLoadingInterstitial) {
        Debug::LogWarning("Previous interstitial request is still loading");
        if (onAdLoaded) onAdLoaded(false);
        return;
    }
    if (showLoading) ToggleLoading(true);
    const bool loaded = testNetwork && state->answers->interstitialLoads;
    if (onAdLoaded) onAdLoaded(loaded);
    if (showLoading) ToggleLoading(false);
}

void AdsManager::ShowInterstitial(AdPlacement::Type placementType,
                                  InterstitialDelegate onAdClosed) {
    const AdsBootState* state = BootService<AdsBootState>::Current();
    const bool testNetwork = state != nullptr && state->answers.has_value();
    if (!testNetwork) {
        if (!DoNotShowAds(placementType))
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
    std::optional<AdPlacement::Type> /*placementType*/) const {
    // Per-placement intervals arrive with the remote placement configuration.
    return TIME_BETWEEN_ADS <= time - timeLastShowInterstitial;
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

void AdsManager::FinishReward(AdPlacement::Type placementType, RewardDelegate onFinish,
                              const RewardResult& result) {
    if (onFinish) onFinish(result);
    ToggleLoading(false);
    showingRewardAd = false;
    // Once the caller knows, the player hears why no ad came; a failed load also goes to the
    // error report.
    switch (result.type) {
        case RewardResult::Type::LoadFailed:
            LogError(result.message, placementType);
            ShowError(result, placementType);
            break;
        case RewardResult::Type::Loading:
            ShowError(result, placementType);
            break;
        case RewardResult::Type::Finished:
        case RewardResult::Type::Canceled:
            break;
    }
}
