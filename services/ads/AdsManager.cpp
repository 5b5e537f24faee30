/*
 * Routes requests for ads to the network adapters and reports how they went through callbacks and
 * events. Initialize creates the adapters. A request starts a coroutine that asks the networks in
 * priority order and polls for each answer. For interstitials, rewarded interstitials and app-open
 * ads the network that succeeded is remembered and the later show call goes to it, so loading has
 * to come first; banners and rewarded ads load and show in one call. Events, the overlay flag and
 * the test network live in one record per boot, while timers and remembered networks belong to the
 * manager object.
 */
#include "services/ads/AdsManager.h"

#include <memory>
#include <set>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "services/ads/MAXAdsWrapper.h"
#include "services/ads/RemoteConfigAdsPlacement.h"
#include "services/ads/TestAdsNetwork.h"
#include "utils/BootInstance.h"

using Kestrelway::AdsMediation::AdRequestOption;
using Kestrelway::AdsMediation::BannerTransform;

namespace {

// The manager's class-level state, for one boot.
struct AdsBootState {
    bool initialized = false;
    bool toldNotInitialized = false;
    // Placements already said to be switched off.
    std::set<int> toldHidden;
    // A flag and not a count: a single ToggleLoading(false) clears it, however many requests
    // turned it on.
    bool loadingActive = false;
    // While this is set, GetAdsNetworkHelper answers with it for any network asked for.
    Ref<TestAdsNetwork> testNetwork;
    Event<bool> onInitialized;
    Event<AdPlacement::Type> interLoaded;
    Event<AdPlacement::Type, std::string> interLoadFailed;
    Event<AdPlacement::Type, bool> interClosed;
    Event<AdPlacement::Type, RewardResult> rewardClosed;
    Event<AdPlacement::Type> appOpenOpened;
    Event<AdPlacement::Type> appOpenClosed;
    Event<std::string, std::string> adLoadFailed;
    Event<RewardResult, std::string> errorMessage;
};

// Callers get a usable record in every case. With no boot record to be had they share the static
// one, so events can still be subscribed to and flags read without a null check.
AdsBootState& State() {
    static AdsBootState none;  // only while no engine runs
    AdsBootState* state = BootService<AdsBootState>::Get();
    return state != nullptr ? *state : none;
}

// Polling steps of the request routines, in real time: a game frozen under a popup still gets
// its ad.
constexpr float kBannerPoll = 0.3f;
// The step bounds how late an answer is noticed. One that arrives 0.32 s after the request is seen
// at about 0.35 s here, but at about 0.6 s with the 0.3 s step. An answer given during the call
// itself costs no wait, as the loops test before they sleep.
constexpr float kInterstitialPoll = 0.05f;
constexpr float kRewardPoll = 0.3f;

// An adapter's answer, set by its callback (at once or frames later) and polled by a routine.
template <class T>
struct Answer {
    bool answered = false;
    T value{};
};

}  // namespace

// Registers the MAX adapter's template along with the manager's, so that it is in place when
// Initialize looks for adapters.
void RegisterAdsManagerTemplate() {
    Kestrelway::AdsMediation::MAXWrapper::RegisterMaxAdsWrapperTemplate();
    Resources::RegisterTemplate("AdsManager", [] {
        GameObject* go = GameObject::Create("AdsManager");
        // The start-up initialises the manager once the services are started; a manager made
        // elsewhere (a test's) stays without networks.
        go->AddComponent<AdsManager>()->initializeAutomatically = false;
        return go;
    });
}

// Returns the live manager of this boot or makes one from the template, registering the template
// first if nobody has. Static calls such as Reward and ToggleLoading come through here, so they
// may create the manager as a side effect.
AdsManager* AdsManager::Instance() {
    if (AdsManager* live = BootInstance<AdsManager>::Get()) return live;
    if (!Resources::IsRegistered("AdsManager")) RegisterAdsManagerTemplate();
    return Object::Instantiate(Resources::Load<AdsManager>("AdsManager"));
}

bool AdsManager::Initialized() {
    return State().initialized;
}
bool AdsManager::LoadingActive() {
    return State().loadingActive;
}

bool AdsManager::HasNoInternet() {
    return Application::internetReachability() == NetworkReachability::NotReachable;
}

// This and the accessors below hand out events of the boot record and not of the manager object,
// so listeners can subscribe without a manager being made, and their subscriptions do not depend
// on one particular manager.
Event<bool>& AdsManager::OnInitializedEvent() {
    return State().onInitialized;
}
Event<AdPlacement::Type>& AdsManager::OnInterAdLoadedEvent() {
    return State().interLoaded;
}
Event<AdPlacement::Type, std::string>& AdsManager::OnInterAdLoadFailedEvent() {
    return State().interLoadFailed;
}
Event<AdPlacement::Type, bool>& AdsManager::OnInterAdClosedEvent() {
    return State().interClosed;
}
Event<AdPlacement::Type, RewardResult>& AdsManager::OnRewardAdClosedEvent() {
    return State().rewardClosed;
}
Event<AdPlacement::Type>& AdsManager::OnAppOpenAdOpened() {
    return State().appOpenOpened;
}
Event<AdPlacement::Type>& AdsManager::OnAppOpenAdClosed() {
    return State().appOpenClosed;
}
Event<std::string, std::string>& AdsManager::onAdLoadFailed() {
    return State().adLoadFailed;
}
Event<RewardResult, std::string>& AdsManager::showErrorMessage() {
    return State().errorMessage;
}

// Despite the name nothing is written to the log here; the message only goes to the listeners of
// onAdLoadFailed.
void AdsManager::LogError(const std::string& msg, const std::string& placementType) {
    State().adLoadFailed.Invoke(msg, placementType);
}

void AdsManager::ShowError(const RewardResult& msg, const std::string& placementType) {
    State().errorMessage.Invoke(msg, placementType);
}

// A manager that fails to claim the boot's single place stops here, before it could create
// adapters of its own.
void AdsManager::Awake() {
    if (!BootInstance<AdsManager>::ClaimPersistent(this)) return;
    if (initializeAutomatically) Initialize();
}

void AdsManager::Update() {
    // Intervals run on scaled time: a game frozen under a popup does not count.
    time += Time::deltaTime();
}

void AdsManager::OnDestroy() {
    BootInstance<AdsManager>::Clear(this);
}

// Does its work once a boot, since the flag is in the boot record; later calls return at once. The
// order of the MakeAdapter calls is the default priority, and networks without a template drop out
// of it: with the MAX template alone registered, the list is just AppLovinMAX.
void AdsManager::Initialize() {
    AdsBootState& state = State();
    if (state.initialized) return;
    noAds.push_back(&AdsManager::HasNoInternet);
    defaultAdsNetworkHelpers.clear();
    defaultAdsNetworkPriority.clear();
    MakeAdapter(AD_NETWORK::GoogleAdmob, kAdmobTemplate);
    MakeAdapter(AD_NETWORK::FAN, kFanTemplate);
    MakeAdapter(AD_NETWORK::VendorAds, kVendorTemplate);
    MakeAdapter(AD_NETWORK::IronSource, kIronSourceTemplate);
    MakeAdapter(AD_NETWORK::AppLovinMAX, kMaxTemplate);
    // Set before the event is raised, so a listener that asks for an ad straight away is not
    // turned down by DoNotShowAds as uninitialised.
    state.initialized = true;
    state.onInitialized.Invoke(true);
}

// A template that is not registered is normal for a network the build does not carry, and is
// logged as information. A registered one without an adapter on it is an error. Either way neither
// list gains an entry, so the priority list names only networks with a helper.
void AdsManager::MakeAdapter(AD_NETWORK network, const char* templateName) {
    if (!Resources::IsRegistered(templateName)) {
        Debug::Log(std::string(templateName) + " not found in Resources");
        return;
    }
    GameObject* made = Object::Instantiate(Resources::Load(templateName));
    auto* helper = made != nullptr ? made->GetComponent<IAdsNetworkHelper>() : nullptr;
    if (helper == nullptr) {
        Debug::LogError(std::string(templateName) + " holds no ad network adapter");
        return;
    }
    // The adapter interface is not itself what a Ref holds, so the object is stored as its
    // Component side and cast back to the interface at each use. A reference that yields null then
    // fails the cast and is passed over.
    defaultAdsNetworkHelpers.push_back({network, Ref<Component>(dynamic_cast<Component*>(helper))});
    defaultAdsNetworkPriority.push_back(network);
}

// The test network comes before the adapters whatever network is asked for. Null means no adapter
// could be found; the request routines then go on to the next network, and the show calls report
// failure.
IAdsNetworkHelper* AdsManager::GetAdsNetworkHelper(AD_NETWORK network) const {
    if (TestAdsNetwork* test = State().testNetwork.Get()) return test;
    for (const Adapter& adapter : defaultAdsNetworkHelpers) {
        if (adapter.network != network) continue;
        if (auto* helper = dynamic_cast<IAdsNetworkHelper*>(adapter.component.Get())) return helper;
    }
    Debug::LogError("AdsManager: no adapter for network " +
                    std::to_string(static_cast<int>(network)) +
                    "; check that the network is handled and its object was created");
    return nullptr;
}

// The placement's configured list wins, then the test network, then the default order. A
// configured list that is present but empty is returned as it is, so that placement is offered to
// no network and its requests fail.
std::vector<AdsManager::AD_NETWORK> AdsManager::GetAdsNetworkPriority(
    AdPlacement::Type placementType) const {
    if (configPlacementAdsNetworkPriority) {
        if (std::optional<std::vector<AD_NETWORK>> listed =
                configPlacementAdsNetworkPriority(placementType))
            return *listed;
    }
    // A test network stands in for the game's network.
    if (State().testNetwork.Get() != nullptr) return {AD_NETWORK::AppLovinMAX};
    return defaultAdsNetworkPriority;
}

// Without a configuration function nothing is hidden.
bool AdsManager::HiddenByConfig(AdPlacement::Type placementType) const {
    return configPlacementHideAds && configPlacementHideAds(placementType);
}

// The common gate for banners, interstitials and app-open ads. The checks run from general to
// particular: not initialised, then any suppressor in noAds (Initialize adds the one for a missing
// connection), then the placement's own switch. Rewarded ads do not pass through here.
bool AdsManager::DoNotShowAds(AdPlacement::Type placementType) const {
    AdsBootState& state = State();
    if (!state.initialized) {
        // Said once a boot, as information: every scene opened without the start-up (tests,
        // tools) meets a manager nobody initialised.
        if (!state.toldNotInitialized) {
            state.toldNotInitialized = true;
            Debug::Log("AdsManager has not been initialized.");
        }
        return true;
    }
    for (const NoAdsDelegate& suppress : noAds)
        if (suppress && suppress()) return true;
    if (!HiddenByConfig(placementType)) return false;
    // The insertion reports true only for a placement not yet in the set, so each hidden placement
    // is logged once a boot however often it is asked for.
    if (state.toldHidden.insert(placementType).second)
        Debug::Log("AdsManager: placement " + placementType.ToString() +
                   " is switched off by the remote placement configuration");
    return true;
}

void AdsManager::ToggleLoading(bool active) {
    // Recorded before the listeners run, so they and ShowAppOpenAd read the new value from
    // LoadingActive. It is recorded even when no listener is there to draw an overlay.
    State().loadingActive = active;
    AdsManager* manager = Instance();
    if (!manager->onToggleLoading.empty()) {
        manager->onToggleLoading.Invoke(active);
    } else {
        Debug::LogWarning(std::string("Loading overlay should be toggled ") +
                          (active ? "True" : "False") +
                          ". Assign a function to this Action or use SS library");
    }
}

// ---------------------------------------------------------------------------------------------
// Banners.

void AdsManager::ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded) {
    ShowBanner(placementType, BannerTransform::defaultValue(), std::move(onAdLoaded));
}

void AdsManager::ShowBanner(AdPlacement::Type placementType, const BannerTransform& bannerTransform,
                            BoolDelegate onAdLoaded) {
    // A banner already up ends the call without calling onAdLoaded. To change the placement or
    // position, call HideBanner first, which clears this record.
    if (currentShowingBanner) {
        Debug::Log("AdsManager: A banner is already being shown");
        return;
    }
    if (DoNotShowAds(placementType)) {
        if (onAdLoaded) onAdLoaded(false);
        return;
    }
    StartCoroutine(Co_ShowBanner(placementType, bannerTransform, std::move(onAdLoaded)));
}

// The transform is taken by value because the routine goes on running after ShowBanner has
// returned, when a reference to the caller's object might no longer be valid.
Coroutine AdsManager::Co_ShowBanner(AdPlacement::Type placementType,
                                    BannerTransform bannerTransform, BoolDelegate onAdLoaded) {
    for (AD_NETWORK network : GetAdsNetworkPriority(placementType)) {
        IAdsNetworkHelper* helper = GetAdsNetworkHelper(network);
        if (helper == nullptr) continue;
        // Shared between the routine and the callback: the callback can still be called on a
        // refresh long after the routine has ended, and its own copy of the pointer keeps the
        // answer alive.
        auto answer = std::make_shared<Answer<bool>>();
        // A banner answers again on every refresh; the caller hears each answer.
        helper->ShowBanner(placementType, bannerTransform,
                           InterstitialDelegate(
                               [this, answer, onAdLoaded](bool shown) {
                                   answer->answered = true;
                                   answer->value = shown;
                                   // Called for each network tried, so with two networks where the
                                   // first fails and the second shows, the caller hears false and
                                   // then true.
                                   if (onAdLoaded) onAdLoaded(shown);
                                   // Forgetting the banner on a failed answer lets a later
                                   // ShowBanner through instead of being stopped as already
                                   // showing.
                                   if (!shown) {
                                       currentShowingBanner.reset();
                                       currentShowingBannerTransform.reset();
                                   }
                               },
                               this));
        while (!answer->answered)
            co_await WaitForSecondsRealtime(kBannerPoll);
        if (answer->value) {
            currentShowingBanner = placementType;
            currentShowingBannerTransform = bannerTransform;
            co_return;
        }
    }
}

// The network behind the banner is not recorded, so every adapter is told to hide. The test
// network is told separately, because it is not in the adapter list.
void AdsManager::HideBanner() {
    if (!State().initialized) return;
    for (const Adapter& adapter : defaultAdsNetworkHelpers)
        if (auto* helper = dynamic_cast<IAdsNetworkHelper*>(adapter.component.Get()))
            helper->HideBanner();
    if (TestAdsNetwork* test = State().testNetwork.Get()) test->HideBanner();
    currentShowingBanner.reset();
    currentShowingBannerTransform.reset();
}

// ---------------------------------------------------------------------------------------------
// Interstitials.

void AdsManager::RequestInterstitialNoShow(AdPlacement::Type placementType,
                                           InterstitialDelegate onAdLoaded, bool showLoading) {
    if (DoNotShowAds(placementType)) {
        if (onAdLoaded) onAdLoaded(false);
        return;
    }
    // One interstitial load runs at a time. The check stands before the overlay is touched, so a
    // refused request does not disturb the overlay of the one still loading.
    if (isLoadingInterstitial) {
        static constexpr const char* kBusy = "Previous interstitial request is still loading";
        Debug::LogWarning(kBusy);
        if (onAdLoaded) onAdLoaded(false);
        State().interLoadFailed.Invoke(placementType, kBusy);
        return;
    }
    if (showLoading) ToggleLoading(true);
    StartCoroutine(Co_RequestInterstitial(placementType, std::move(onAdLoaded), showLoading));
}

// Stops at the first network that loads an ad. With two networks where the first answers false and
// the second true, the second is remembered for ShowInterstitial and the caller hears true once;
// the first network's failure is not reported to it.
Coroutine AdsManager::Co_RequestInterstitial(AdPlacement::Type placementType,
                                             InterstitialDelegate onAdLoaded, bool showLoading) {
    isLoadingInterstitial = true;
    bool success = false;
    for (AD_NETWORK network : GetAdsNetworkPriority(placementType)) {
        IAdsNetworkHelper* helper = GetAdsNetworkHelper(network);
        if (helper == nullptr) continue;
        auto answer = std::make_shared<Answer<bool>>();
        helper->RequestInterstitialNoShow(placementType,
                                          InterstitialDelegate([answer](bool loaded) {
                                              // Only the first answer counts. A second one
                                              // arriving before the next poll would otherwise
                                              // overwrite the value the routine is about to read.
                                              if (answer->answered) return;
                                              answer->answered = true;
                                              answer->value = loaded;
                                          }),
                                          showLoading);
        while (!answer->answered)
            co_await WaitForSecondsRealtime(kInterstitialPoll);
        if (answer->value) {
            currentAdsHelper = network;
            success = true;
            break;
        }
    }
    // The caller's callback runs before the event. The loading flag is still set during both, so a
    // new request made from inside either of them is answered as busy.
    if (onAdLoaded) onAdLoaded(success);
    if (success) {
        State().interLoaded.Invoke(placementType);
    } else {
        State().interLoadFailed.Invoke(placementType, "All ad networks load failed");
    }
    isLoadingInterstitial = false;
    if (showLoading) ToggleLoading(false);
}

// Shows the ad that Co_RequestInterstitial loaded, through the network remembered in
// currentAdsHelper. It does not test the interval between ads; RequestAndShowInterstitial does
// that before it loads.
void AdsManager::ShowInterstitial(AdPlacement::Type placementType,
                                  InterstitialDelegate onAdClosed) {
    if (DoNotShowAds(placementType)) {
        if (onAdClosed) onAdClosed(false);
        return;
    }
    IAdsNetworkHelper* helper = currentAdsHelper ? GetAdsNetworkHelper(*currentAdsHelper) : nullptr;
    if (helper == nullptr) {
        Debug::LogError("currentAdsHelper is null due to all ads failed to load");
        if (onAdClosed) onAdClosed(false);
        return;
    }
    // Set before the adapter is called, since it may answer within the call. Set afterwards, the
    // flag would stay on after such an answer and keep app-open ads from showing.
    showingInterstitial = true;
    // The stamp is taken when the show is handed over, whether or not the adapter shows anything.
    timeLastShowInterstitial = time;
    auto answered = std::make_shared<bool>(false);
    helper->ShowInterstitial(placementType,
                             InterstitialDelegate(
                                 [this, answered, placementType, onAdClosed](bool ok) {
                                     // A repeated answer is dropped, so onAdClosed and the closed
                                     // event are raised once for each show. The shared flag
                                     // outlives this function, as the answer may come much later.
                                     if (*answered) return;
                                     *answered = true;
                                     showingInterstitial = false;
                                     if (onAdClosed) onAdClosed(ok);
                                     State().interClosed.Invoke(placementType, ok);
                                 },
                                 this));
}

// Chains the steps through callbacks: check the interval, load, show, and after a successful close
// load the next ad without the overlay. If any step fails, onAdClosed still hears false, so a
// caller waiting on it alone can always continue.
void AdsManager::RequestAndShowInterstitial(AdPlacement::Type placementType,
                                            AdRequestOption requestOption) {
    Callback<bool> onAdLoaded = requestOption.onAdLoaded;
    Callback<bool> onAdClosed = requestOption.onAdClosed;
    if (!HasEnoughTimeBetweenInterstitial(placementType)) {
        if (onAdLoaded) onAdLoaded(false);
        if (onAdClosed) onAdClosed(false);
        return;
    }
    RequestInterstitialNoShow(
        placementType,
        InterstitialDelegate(
            [this, placementType, onAdLoaded, onAdClosed](bool ok) {
                // The loaded callback runs before the show starts, which gives the caller a chance
                // to prepare for the ad.
                if (onAdLoaded) onAdLoaded(ok);
                if (!ok) {
                    if (onAdClosed) onAdClosed(false);
                    return;
                }
                ShowInterstitial(placementType, InterstitialDelegate(
                                                    [this, placementType, onAdClosed](bool closed) {
                                                        if (onAdClosed) onAdClosed(closed);
                                                        // The next one loads while the player
                                                        // plays.
                                                        if (closed)
                                                            RequestInterstitialNoShow(placementType,
                                                                                      {}, false);
                                                    },
                                                    this));
            },
            this),
        requestOption.showLoading);
}

// A positive interval configured for the placement replaces the general one; zero, a negative
// number or no record leaves the general one in force. The limit itself counts as enough: with 30
// configured and a last show at 100, a time of 125 is refused and 130 is allowed.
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

// ---------------------------------------------------------------------------------------------
// Rewarded ads.

void AdsManager::Reward(AdPlacement::Type placementType, RewardDelegate onFinish) {
    AdsManager* manager = Instance();
    ToggleLoading(true);
    manager->StartCoroutine(manager->Co_Reward(placementType, std::move(onFinish)));
}

// For callers that only need to know whether the reward was earned; the reason for a failure is
// dropped here but still reaches the events.
void AdsManager::Reward(BoolDelegate onFinish, AdPlacement::Type placementType) {
    Reward(placementType, RewardDelegate([onFinish](RewardResult result) {
               if (onFinish) onFinish(result.IsFinished());
           }));
}

// Loads and shows in one go, asking network after network until one finishes or the player
// cancels. The outcome passed on is the last one received: LoadFailed from the first network
// followed by Finished from the second is reported as Finished.
Coroutine AdsManager::Co_Reward(AdPlacement::Type placementType, RewardDelegate onFinish) {
    // Stands as the outcome when the loop asks nobody, for example when the manager was not
    // initialised and its priority list is empty.
    RewardResult result(RewardResult::Type::LoadFailed);
    if (HiddenByConfig(placementType)) {
        result = RewardResult(RewardResult::Type::LoadFailed, "Disabled");
    } else if (HasNoInternet()) {
        result = RewardResult(RewardResult::Type::LoadFailed, "No Internet connection");
    } else {
        showingRewardAd = true;
        timeLastShowRewardAd = time;
        for (AD_NETWORK network : GetAdsNetworkPriority(placementType)) {
            IAdsNetworkHelper* helper = GetAdsNetworkHelper(network);
            if (helper == nullptr) continue;
            auto answer = std::make_shared<Answer<RewardResult>>();
            helper->Reward(placementType, RewardDelegate([answer](RewardResult r) {
                               if (answer->answered) return;
                               answer->answered = true;
                               answer->value = std::move(r);
                           }));
            while (!answer->answered)
                co_await WaitForSecondsRealtime(kRewardPoll);
            result = answer->value;
            if (result.type == RewardResult::Type::Finished) {
                currentAdsHelper = network;
                break;
            }
            // Cancelling ends the search as well; without this the player who backed out of one ad
            // would be offered another from the next network.
            if (result.type == RewardResult::Type::Canceled) break;
        }
    }
    // The overlay is still up while the callback and the event run, and ShowAppOpenAd turns
    // requests down in that state, so no app-open ad can start from inside them.
    if (onFinish) onFinish(result);
    State().rewardClosed.Invoke(placementType, result);
    ToggleLoading(false);
    showingRewardAd = false;
    // A failed load goes to both the failure event and the message shown to the player, one still
    // loading only to the message. Finished and Canceled raise neither.
    if (result.type == RewardResult::Type::LoadFailed) {
        LogError(result.message, placementType.ToString());
        ShowError(result, placementType.ToString());
    } else if (result.type == RewardResult::Type::Loading) {
        ShowError(result, placementType.ToString());
    }
}

// ---------------------------------------------------------------------------------------------
// Rewarded interstitials (no network of this game offers them).

void AdsManager::RequestInterstitialRewardedNoShow(AdPlacement::Type placementType,
                                                   RewardDelegate onAdLoaded, bool showLoading) {
    // Only the placement switch is tested here, not the full gate of DoNotShowAds.
    if (HiddenByConfig(placementType)) {
        if (onAdLoaded)
            onAdLoaded(RewardResult(RewardResult::Type::LoadFailed, "This Ads has been disabled"));
        return;
    }
    if (showLoading) ToggleLoading(true);
    StartCoroutine(
        Co_RequestInterstitialRewarded(placementType, std::move(onAdLoaded), showLoading));
}

// Works like Co_Reward with regard to results: Finished means an ad is loaded and its network is
// remembered, Canceled ends the search, anything else moves on to the next network.
Coroutine AdsManager::Co_RequestInterstitialRewarded(AdPlacement::Type placementType,
                                                     RewardDelegate onAdLoaded, bool showLoading) {
    RewardResult result(RewardResult::Type::LoadFailed);
    for (AD_NETWORK network : GetAdsNetworkPriority(placementType)) {
        IAdsNetworkHelper* helper = GetAdsNetworkHelper(network);
        if (helper == nullptr) continue;
        auto answer = std::make_shared<Answer<RewardResult>>();
        helper->RequestInterstitialRewardedNoShow(placementType,
                                                  RewardDelegate([answer](RewardResult r) {
                                                      if (answer->answered) return;
                                                      answer->answered = true;
                                                      answer->value = std::move(r);
                                                  }));
        while (!answer->answered)
            co_await WaitForSecondsRealtime(kInterstitialPoll);
        result = answer->value;
        if (result.type == RewardResult::Type::Finished) {
            currentRewardInterAdsHelper = network;
            break;
        }
        if (result.type == RewardResult::Type::Canceled) break;
    }
    // The overlay comes down before the callback here, so a callback that raises it again for the
    // show is not undone by this line.
    if (showLoading) ToggleLoading(false);
    if (onAdLoaded) onAdLoaded(result);
}

void AdsManager::ShowInterstitialRewarded(AdPlacement::Type placementType,
                                          RewardDelegate onAdClosed) {
    IAdsNetworkHelper* helper =
        currentRewardInterAdsHelper ? GetAdsNetworkHelper(*currentRewardInterAdsHelper) : nullptr;
    if (helper == nullptr) {
        Debug::LogError("currentRewardInterAdsHelper is null due to all ads failed to load");
        if (onAdClosed) onAdClosed(RewardResult(RewardResult::Type::LoadFailed, ""));
        return;
    }
    // The adapter gets the callback directly: no flag is set, no time is stamped and no event is
    // raised for this format.
    helper->ShowInterstitialRewarded(placementType, std::move(onAdClosed));
}

// ---------------------------------------------------------------------------------------------
// App-open ads.

void AdsManager::RequestAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                  bool showLoading) {
    if (DoNotShowAds(placementType)) {
        if (onAdLoaded) onAdLoaded(false);
        return;
    }
    if (showLoading) ToggleLoading(true);
    StartCoroutine(Co_RequestAppOpenAd(placementType, std::move(onAdLoaded), showLoading));
}

Coroutine AdsManager::Co_RequestAppOpenAd(AdPlacement::Type placementType,
                                          InterstitialDelegate onAdLoaded, bool showLoading) {
    isLoadingAppOpenAd = true;
    bool success = false;
    for (AD_NETWORK network : GetAdsNetworkPriority(placementType)) {
        IAdsNetworkHelper* helper = GetAdsNetworkHelper(network);
        if (helper == nullptr) continue;
        auto answer = std::make_shared<Answer<RewardResult>>();
        helper->RequestAppOpenAd(placementType, RewardDelegate([answer](RewardResult r) {
                                     if (answer->answered) return;
                                     answer->answered = true;
                                     answer->value = std::move(r);
                                 }));
        while (!answer->answered)
            co_await WaitForSecondsRealtime(kInterstitialPoll);
        // Adapters answer app-open loads with a RewardResult; Finished stands for loaded and
        // everything else moves on to the next network. The caller is told a plain true or false.
        success = answer->value.IsFinished();
        if (success) {
            currentAppOpenAdsHelper = network;
            break;
        }
    }
    if (onAdLoaded) onAdLoaded(success);
    isLoadingAppOpenAd = false;
    if (showLoading) ToggleLoading(false);
}

// Compares on the manager's scaled clock, as for interstitials, but with one fixed interval for
// all placements. Reaching the interval exactly is enough.
bool AdsManager::HasEnoughTimeBetweenAppOpenAd() const {
    return TIME_BETWEEN_APP_OPEN_ADS <= time - timeLastShowAppOpenAd;
}

void AdsManager::ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) {
    // An app-open ad gives way to everything else on the screen: any other full-screen ad or the
    // loading overlay rules it out. The showing flags are cleared in the answers of their own
    // shows, so an adapter has to answer for app-open ads to be allowed again.
    const bool allowed = !DoNotShowAds(placementType) && HasEnoughTimeBetweenAppOpenAd() &&
                         !showingAppOpenAd && !showingRewardAd && !showingInterstitial &&
                         !LoadingActive();
    if (allowed) {
        IAdsNetworkHelper* helper =
            currentAppOpenAdsHelper ? GetAdsNetworkHelper(*currentAppOpenAdsHelper) : nullptr;
        if (helper != nullptr) {
            // Set before the opened event and the adapter call, so that a second request made from
            // a listener is refused, and an answer given within the call can clear it.
            showingAppOpenAd = true;
            State().appOpenOpened.Invoke(placementType);
            auto answered = std::make_shared<bool>(false);
            helper->ShowAppOpenAd(placementType,
                                  InterstitialDelegate(
                                      [this, answered, placementType, onAdClosed](bool ok) {
                                          if (*answered) return;
                                          *answered = true;
                                          showingAppOpenAd = false;
                                          if (onAdClosed) onAdClosed(ok);
                                          State().appOpenClosed.Invoke(placementType);
                                      },
                                      this));
            // The interval counts from handing the ad over, not from its closing, and whatever the
            // adapter answers.
            timeLastShowAppOpenAd = time;
            return;
        }
        Debug::LogError("Show Open Ad failed. No Admob Helper.");
    }
    // A refused show also raises the closed event, though no opened event came before it.
    // Listeners should not assume the two come in pairs.
    if (onAdClosed) onAdClosed(false);
    State().appOpenClosed.Invoke(placementType);
}

// ---------------------------------------------------------------------------------------------
// Tests.

void AdsManager::SetTestAnswers(std::optional<TestAnswers> answers) {
    AdsBootState& state = State();
    AdsManager* manager = Instance();
    if (!answers) {
        if (GameObject* test = state.testNetwork.Get() != nullptr
                                   ? state.testNetwork.Get()->gameObject()
                                   : nullptr)
            Object::Destroy(test);
        // Cleared along with the destroy request, so lookups return to the real adapters from here
        // on.
        state.testNetwork = nullptr;
        return;
    }
    if (state.testNetwork.Get() == nullptr) {
        GameObject* go = GameObject::Create("TestAdsNetwork");
        // Keeps the test network across scene changes, in step with the boot record that refers to
        // it.
        Object::DontDestroyOnLoad(go);
        state.testNetwork = go->AddComponent<TestAdsNetwork>();
    }
    state.testNetwork.Get()->answers = *answers;
    // The test network stands for an initialised manager with a network.
    manager->Initialize();
}

// Does nothing unless SetTestAnswers has put a test network in place.
void AdsManager::ReleaseHeldReward() {
    if (TestAdsNetwork* test = State().testNetwork.Get()) test->ReleaseHeldReward();
}
