/*
 * Adapts the ad SDK to the manager's request-and-answer interface. A request reuses the current ad
 * object or makes a new one holding its placement, state and callback, then calls the SDK.
 * Notifications come back as short texts, pass through MainThreadDispatcher and reach one handler
 * for each ad kind, which updates the object, answers the callback and raises the matching event.
 * Interstitials and app-open ads are loaded and shown by separate calls, a rewarded ad by one
 * polling coroutine, and a banner keeps its callback across refreshes.
 */
#include "services/ads/MAXAdsWrapper.h"

#include <utility>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "services/ads/HandleMAXMessage.h"
#include "services/ads/MAXAdID.h"
#include "services/ads/MainThreadDispatcher.h"
#include "utils/BootInstance.h"

namespace Kestrelway::AdsMediation::MAXWrapper {

namespace {

// Seconds between two looks at whether a rewarded ad is ready.
constexpr float kRewardPoll = 0.4f;
// Without a connection a rewarded ad is given up sooner.
constexpr float kOfflineRewardLimit = 3.0f;
const Color kBannerBackground{0.0f, 0.0f, 0.0f, 1.0f};

// Answers a callback once: it is cleared before it is called, so a late or repeated notification
// reaches nobody.
template <class Delegate, class... Args>
void AnswerOnce(Delegate& callback, Args&&... args) {
    // Taken out before the call, so a callback that stores a new one in the same place does not
    // have it wiped afterwards.
    Delegate taken = std::move(callback);
    // A moved-from callback need not be empty, so it is emptied explicitly.
    callback = Delegate();
    if (taken) taken(std::forward<Args>(args)...);
}

}  // namespace

// Returns a reference in both cases, so callers can add listeners or invoke events without a null
// check.
MAXAdsWrapper::EventsOfOneBoot& MAXAdsWrapper::Events() {
    static EventsOfOneBoot none;  // only while no engine runs
    EventsOfOneBoot* events = BootService<EventsOfOneBoot>::Get();
    return events != nullptr ? *events : none;
}

MAXAdsWrapper* MAXAdsWrapper::instance() {
    return BootInstance<MAXAdsWrapper>::Get();
}

void MAXAdsWrapper::ShowMediationDebugger() {
    AdsSdk::ShowMediationDebugger();
}

void MAXAdsWrapper::QueueMainThreadExecution(std::function<void()> action) {
    MainThreadDispatcher::Enqueue(std::move(action));
}

// Bottom and Unset leave the switch for the common return, so a transform without a position puts
// the banner at the bottom centre.
AdsSdkBannerPosition MAXAdsWrapper::ToSdkPosition(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return AdsSdkBannerPosition::TopCenter;
        case AdPosition::TopLeft:
            return AdsSdkBannerPosition::TopLeft;
        case AdPosition::TopRight:
            return AdsSdkBannerPosition::TopRight;
        case AdPosition::BottomLeft:
            return AdsSdkBannerPosition::BottomLeft;
        case AdPosition::BottomRight:
            return AdsSdkBannerPosition::BottomRight;
        case AdPosition::Center:
            return AdsSdkBannerPosition::Centered;
        case AdPosition::Bottom:
        case AdPosition::Unset:
            break;
    }
    return AdsSdkBannerPosition::BottomCenter;
}

void RegisterMaxAdsWrapperTemplate() {
    Resources::RegisterTemplateOnce(MAXAdsWrapper::kTemplate, [] {
        GameObject* go = GameObject::Create("MAXAdsWrapper");
        go->AddComponent<MAXAdsWrapper>();
        return go;
    });
}

void MAXAdsWrapper::Awake() {
    // An instance whose claim is refused stops here and never starts the SDK itself.
    if (!BootInstance<MAXAdsWrapper>::ClaimPersistent(this)) return;
    if (initializeAutomatically) Initialize();
}

void MAXAdsWrapper::OnDestroy() {
    BootInstance<MAXAdsWrapper>::Clear(this);
}

void MAXAdsWrapper::Initialize() {
    // A repeated call must not register the listeners a second time.
    if (initialized_) return;
    AdsSdk::AddInitializedListener([] {});
    // The key and the logging choice are handed over before the SDK starts.
    AdsSdk::SetSdkKey(MAXAdID::SdkKey());
    AdsSdk::SetVerboseLogging(enableVerboseLogging);
    AdsSdk::InitializeSdk();
    initialized_ = true;
    RegisterListeners();
    HandleMAXMessage::Initialize();
}

// Every notification is handled on the main thread by the live adapter.
void MAXAdsWrapper::RegisterListeners() {
    using Handler =
        void (MAXAdsWrapper::*)(const char*, const AdsSdkAdInfo&, const AdsSdkErrorInfo&);
    // Builds the same set of SDK callbacks for each ad kind; the kinds differ just in the member
    // function that finally handles the notification.
    const auto listener = [](Handler handle) {
        // The details are taken by value because the action may run after the SDK's references
        // have gone. The text can stay a pointer, since each one passed is a string literal.
        const auto post = [handle](const char* what, AdsSdkAdInfo info, AdsSdkErrorInfo error) {
            QueueMainThreadExecution(
                [handle, what, info = std::move(info), error = std::move(error)] {
                    // The adapter is looked up when the action runs, not captured, so a
                    // notification that finds no adapter is dropped instead of calling a destroyed
                    // one.
                    if (MAXAdsWrapper* live = instance()) (live->*handle)(what, info, error);
                });
        };
        AdsSdkListener l;
        // Makes the callbacks that carry ad details and no error. The texts must match those the
        // On... handlers compare with, because a text no handler knows is ignored without a
        // message.
        const auto ad = [post](const char* what) {
            return [post, what](const std::string&, const AdsSdkAdInfo& info) {
                post(what, info, {});
            };
        };
        l.onLoaded = ad("loaded");
        l.onDisplayed = ad("displayed");
        l.onClicked = ad("clicked");
        l.onHidden = ad("hidden");
        l.onRevenuePaid = ad("revenue");
        l.onExpanded = ad("expanded");
        l.onCollapsed = ad("collapsed");
        // A failed load has no ad to describe, so the handler gets empty ad details.
        l.onLoadFailed = [post](const std::string&, const AdsSdkErrorInfo& error) {
            post("load failed", {}, error);
        };
        l.onDisplayFailed = [post](const std::string&, const AdsSdkErrorInfo& error,
                                   const AdsSdkAdInfo& info) {
            post("display failed", info, error);
        };
        // The reward's contents are left out: the handlers need to know just that it was earned.
        l.onReceivedReward = [post](const std::string&, const AdsSdkReward&,
                                    const AdsSdkAdInfo& info) { post("reward", info, {}); };
        return l;
    };
    AdsSdk::SetListener(AdsSdkKind::Interstitial, listener(&MAXAdsWrapper::OnInterstitial));
    AdsSdk::SetListener(AdsSdkKind::Banner, listener(&MAXAdsWrapper::OnBanner));
    AdsSdk::SetListener(AdsSdkKind::Rewarded, listener(&MAXAdsWrapper::OnRewarded));
    AdsSdk::SetListener(AdsSdkKind::AppOpen, listener(&MAXAdsWrapper::OnAppOpen));
}

// A notification can arrive when nothing was requested. The handler then works on a default
// object, which has no callback from a request, instead of a null pointer.
InterstitialAdObject& MAXAdsWrapper::Interstitial() {
    if (!currentInterstitialAd) {
        Debug::LogError("currentInterstitialAd is null");
        Debug::Log("Creating new inter ad object");
        currentInterstitialAd = std::make_shared<InterstitialAdObject>();
    }
    return *currentInterstitialAd;
}

RewardAdObject& MAXAdsWrapper::Rewarded() {
    if (!currentRewardAd) {
        Debug::LogError("currentRewardAd is null.");
        Debug::Log("New ad will be created");
        currentRewardAd = std::make_shared<RewardAdObject>();
    }
    return *currentRewardAd;
}

BannerAdObject& MAXAdsWrapper::Banner() {
    if (!currentBannerAd) {
        Debug::LogError("currentBannerAd is null.");
        Debug::Log("New ad will be created");
        currentBannerAd = std::make_shared<BannerAdObject>();
    }
    return *currentBannerAd;
}

// Like the other accessors, makes a default object when there is none, but without logging.
AppOpenAdObject& MAXAdsWrapper::AppOpen() {
    if (!appOpenAdObject) appOpenAdObject = std::make_shared<AppOpenAdObject>();
    return *appOpenAdObject;
}

// ---------------------------------------------------------------------------------------------
// Interstitials.

void MAXAdsWrapper::RequestInterstitialNoShow(AdPlacement::Type placementType,
                                              InterstitialDelegate onAdLoaded, bool showLoading) {
    // A loaded ad is kept for the next show, so a second request is answered inside this call and
    // starts no load.
    if (currentInterstitialAd && currentInterstitialAd->State() == AdObjectState::Ready) {
        if (onAdLoaded) onAdLoaded(true);
        return;
    }
    // A request still waiting is answered rather than dropped.
    if (currentInterstitialAd) AnswerOnce(currentInterstitialAd->onAdLoaded, false);
    // A new object for each load keeps requests apart: a timeout still holding the previous object
    // cannot change the state of this one.
    currentInterstitialAd = std::make_shared<InterstitialAdObject>(placementType, onAdLoaded);
    // Set before the load starts, so Loading cannot overwrite the state an answer brings.
    currentInterstitialAd->SetState(AdObjectState::Loading);
    AdsSdk::Load(AdsSdkKind::Interstitial, MAXAdID::GetAdID(placementType));
    if (showLoading) {
        // The member holds one timeout, so the earlier one is stopped before its handle is
        // replaced.
        if (coTimeoutInterstitial) StopCoroutine(*coTimeoutInterstitial);
        coTimeoutInterstitial = StartCoroutine(Co_InterstitialTimeout(currentInterstitialAd));
    }
}

// Gives up on a load the player is waiting for. It owns a share of the ad object, so it judges the
// request it was started for even after a newer one has replaced it.
Coroutine MAXAdsWrapper::Co_InterstitialTimeout(std::shared_ptr<InterstitialAdObject> ad) {
    // Game time: a frozen game does not run the player's wait down.
    co_await WaitForSeconds(TIMEOUT_LOADINTERAD_SEC);
    // The wait is over, so the handle goes first; otherwise a later request would try to stop a
    // routine that has ended.
    coTimeoutInterstitial.reset();
    // Any other state means the load was already settled. A successful load does not stop this
    // routine, so this check is what keeps it from failing a ready ad.
    if (ad->State() != AdObjectState::Loading) co_return;
    // The SDK may still finish later. Its "loaded" then finds no callback, but it sets this object
    // to Ready, and the next request is answered true at once.
    ad->SetState(AdObjectState::LoadFailed);
    AnswerOnce(ad->onAdLoaded, false);
    // An event of its own, apart from the load failure event, so HandleMAXMessage does not report
    // a self timeout to analytics.
    Events().onInterAdSelfTimeoutEvent.Invoke(ad->AdPlacementType(), "Self Timeout");
}

void MAXAdsWrapper::ShowInterstitial(AdPlacement::Type placementType,
                                     InterstitialDelegate onAdClosed) {
    const std::string unit = MAXAdID::GetAdID(placementType);
    // Both sides must agree: the object's own state, and the SDK's view of the ad unit, which may
    // have changed since the load.
    if (currentInterstitialAd && currentInterstitialAd->CanShow() &&
        AdsSdk::IsReady(AdsSdkKind::Interstitial, unit)) {
        // Stored before the show, so that the notification that ends it, "hidden" or "display
        // failed", finds a callback to answer.
        currentInterstitialAd->onAdClosed = std::move(onAdClosed);
        AdsSdk::Show(AdsSdkKind::Interstitial, unit);
        currentInterstitialAd->SetState(AdObjectState::Showing);
        return;
    }
    if (onAdClosed) onAdClosed(false);
}

void MAXAdsWrapper::OnInterstitial(const char* what, const AdsSdkAdInfo& info,
                                   const AdsSdkErrorInfo& error) {
    InterstitialAdObject& ad = Interstitial();
    // The placement of the request that loaded the ad. Placements share ad units, so the ad may be
    // showing for another one, and the events still name this one.
    const AdPlacement::Type placement = ad.AdPlacementType();
    EventsOfOneBoot& events = Events();
    const std::string_view w(what);
    if (w == "loaded") {
        // The state changes before the callback runs, so a requester that shows the ad from inside
        // the callback meets it as Ready.
        ad.SetState(AdObjectState::Ready);
        AnswerOnce(ad.onAdLoaded, true);
        events.onInterAdLoadedEvent.Invoke(placement, info);
    } else if (w == "load failed") {
        ad.SetState(AdObjectState::LoadFailed);
        AnswerOnce(ad.onAdLoaded, false);
        events.onInterAdLoadFailedEvent.Invoke(placement, error);
        if (coTimeoutInterstitial) {
            StopCoroutine(*coTimeoutInterstitial);
            coTimeoutInterstitial.reset();
        }
    } else if (w == "displayed") {
        ad.SetState(AdObjectState::Shown);
        events.onInterAdDisplayedEvent.Invoke(placement, info);
    } else if (w == "display failed") {
        ad.SetState(AdObjectState::ShowFailed);
        // The manager waits for the close: an ad that cannot show closes as not shown.
        AnswerOnce(ad.onAdClosed, false);
        events.onInterAdDisplayFailedEvent.Invoke(placement, error);
    } else if (w == "clicked") {
        events.onInterAdClickedEvent.Invoke(placement, info);
    } else if (w == "revenue") {
        events.onInterAdRevenuePaidEvent.Invoke(placement, info);
    } else if (w == "hidden") {
        // Closed is not Ready, so the next request loads a new ad instead of offering this one
        // again.
        ad.SetState(AdObjectState::Closed);
        AnswerOnce(ad.onAdClosed, true);
        events.onInterAdHiddenEvent.Invoke(placement, info);
    }
}

// ---------------------------------------------------------------------------------------------
// Rewarded ads.

void MAXAdsWrapper::Reward(AdPlacement::Type placementType, RewardDelegate onFinish) {
    // The earlier request gets an answer before its object is replaced, because its caller may
    // still be waiting for one.
    if (currentRewardAd)
        AnswerOnce(currentRewardAd->onAdClosed,
                   RewardResult(RewardResult::Type::LoadFailed, "Replaced by a newer request"));
    currentRewardAd = std::make_shared<RewardAdObject>(placementType, std::move(onFinish));
    StartCoroutine(Co_Reward(currentRewardAd, MAXAdID::GetAdID(placementType)));
}

// Loads a rewarded ad, looks every 0.4 seconds whether it is ready, then shows it or answers that
// the load failed. After a show the answer comes from OnRewarded, not from here.
Coroutine MAXAdsWrapper::Co_Reward(std::shared_ptr<RewardAdObject> ad, std::string adUnit) {
    float limit = TIMEOUT_LOADREWARDAD;
    AdsSdk::Load(AdsSdkKind::Rewarded, adUnit);
    ad->SetState(AdObjectState::Loading);
    int tries = 0;
    if (Application::internetReachability() == NetworkReachability::NotReachable)
        limit = kOfflineRewardLimit;
    // The limit is counted in polls. Offline, 3.0 / 0.4 is 7.5, so waits start at tries 0 to 7:
    // eight of them, about 3.2 seconds. An ad that is already ready skips the loop.
    while (!AdsSdk::IsReady(AdsSdkKind::Rewarded, adUnit) &&
           limit / kRewardPoll > static_cast<float>(tries)) {
        // Real time, so the wait also ends when game time is stopped, unlike the interstitial
        // timeout.
        co_await WaitForSecondsRealtime(kRewardPoll);
        ++tries;
    }
    // Asked again because the loop also ends at the limit, and an ad that became ready during the
    // last wait is still shown.
    if (AdsSdk::IsReady(AdsSdkKind::Rewarded, adUnit)) {
        ad->SetState(AdObjectState::Showing);
        AdsSdk::Show(AdsSdkKind::Rewarded, adUnit);
    } else {
        AnswerOnce(ad->onAdClosed, RewardResult(RewardResult::Type::LoadFailed, "Self timeout"));
    }
}

void MAXAdsWrapper::OnRewarded(const char* what, const AdsSdkAdInfo& info,
                               const AdsSdkErrorInfo& error) {
    RewardAdObject& ad = Rewarded();
    const AdPlacement::Type placement = ad.AdPlacementType();
    EventsOfOneBoot& events = Events();
    const std::string_view w(what);
    if (w == "loaded") {
        // Nothing is shown or answered here, since Co_Reward notices the ready ad at its next
        // poll.
        events.onRewardAdLoadedEvent.Invoke(placement, info);
    } else if (w == "load failed") {
        // The reward routine keeps looking until its limit.
        events.onRewardAdLoadFailedEvent.Invoke(placement, error);
    } else if (w == "reward") {
        // For a rewarded ad, Shown means that the reward was earned. The "hidden" branch relies on
        // it, so "reward" has to be handled before "hidden".
        ad.SetState(AdObjectState::Shown);
        events.onRewardAdReceivedRewardEvent.Invoke(placement, info);
    } else if (w == "hidden") {
        // The result is built from the state before it becomes Closed. "reward" then "hidden"
        // gives Finished; "hidden" while still Showing gives Canceled.
        AnswerOnce(ad.onAdClosed,
                   RewardResult(ad.State() == AdObjectState::Shown ? RewardResult::Type::Finished
                                                                   : RewardResult::Type::Canceled,
                                ""));
        ad.SetState(AdObjectState::Closed);
        events.onRewardAdHiddenEvent.Invoke(placement, info);
    } else if (w == "display failed") {
        // The manager waits for the close: a rewarded ad that cannot show fails the request.
        AnswerOnce(ad.onAdClosed, RewardResult(RewardResult::Type::LoadFailed, error.message));
        events.onRewardAdDisplayFailedEvent.Invoke(placement, error);
    } else if (w == "clicked") {
        events.onRewardAdClickedEvent.Invoke(placement, info);
    } else if (w == "revenue") {
        events.onRewardAdRevenuePaidEvent.Invoke(placement, info);
    }
}

// Rewarded interstitials are not offered by this network.
void MAXAdsWrapper::RequestInterstitialRewardedNoShow(AdPlacement::Type,
                                                      RewardDelegate onAdLoaded) {
    // Answered at once, because a caller waiting for the callback would otherwise wait forever.
    if (onAdLoaded) onAdLoaded(RewardResult(RewardResult::Type::LoadFailed, ""));
}

void MAXAdsWrapper::ShowInterstitialRewarded(AdPlacement::Type, RewardDelegate onAdClosed) {
    if (onAdClosed) onAdClosed(RewardResult(RewardResult::Type::LoadFailed, ""));
}

// ---------------------------------------------------------------------------------------------
// App-open ads.

void MAXAdsWrapper::RequestAppOpenAd(AdPlacement::Type placementType, RewardDelegate onAdLoaded) {
    // Recorded even when the ad is already loaded, so later events name the latest requester and
    // not the placement that started the load.
    currentAppOpenAdPlacement = placementType;
    if (appOpenAdObject && appOpenAdObject->State() == AdObjectState::Ready) {
        if (onAdLoaded) onAdLoaded(RewardResult(RewardResult::Type::Finished, ""));
        return;
    }
    // A request that is still loading is answered as failed before its object is replaced.
    if (appOpenAdObject)
        AnswerOnce(appOpenAdObject->onAdLoaded, RewardResult(RewardResult::Type::LoadFailed, ""));
    appOpenAdObject = std::make_shared<AppOpenAdObject>(placementType, std::move(onAdLoaded));
    appOpenAdObject->SetState(AdObjectState::Loading);
    AdsSdk::Load(AdsSdkKind::AppOpen, MAXAdID::GetAdID(placementType));
}

void MAXAdsWrapper::ShowAppOpenAd(AdPlacement::Type placementType,
                                  InterstitialDelegate onAdClosed) {
    const std::string unit = MAXAdID::GetAdID(placementType);
    // Readiness is the SDK's word alone here; the object's state is not asked, as it is for
    // interstitials.
    if (appOpenAdObject && AdsSdk::IsReady(AdsSdkKind::AppOpen, unit)) {
        // Kept until OnAppOpen hears "hidden", which answers true, or "display failed", which
        // answers false.
        appOpenAdObject->onAdClosed = std::move(onAdClosed);
        AdsSdk::Show(AdsSdkKind::AppOpen, unit);
        appOpenAdObject->SetState(AdObjectState::Showing);
        return;
    }
    if (onAdClosed) onAdClosed(false);
}

void MAXAdsWrapper::OnAppOpen(const char* what, const AdsSdkAdInfo& info,
                              const AdsSdkErrorInfo& error) {
    AppOpenAdObject& ad = AppOpen();
    const AdPlacement::Type placement = currentAppOpenAdPlacement;
    EventsOfOneBoot& events = Events();
    const std::string_view w(what);
    if (w == "loaded") {
        // Ready lets a repeated request finish at once without a second load.
        ad.SetState(AdObjectState::Ready);
        AnswerOnce(ad.onAdLoaded, RewardResult(RewardResult::Type::Finished, ""));
        events.onAOAdLoadedEvent.Invoke(placement, info);
    } else if (w == "load failed") {
        ad.SetState(AdObjectState::LoadFailed);
        AnswerOnce(ad.onAdLoaded, RewardResult(RewardResult::Type::LoadFailed, ""));
        events.onAOAdLoadFailedEvent.Invoke(placement, error);
    } else if (w == "displayed") {
        ad.SetState(AdObjectState::Shown);
        events.onAOAdDisplayEvent.Invoke(placement, info);
    } else if (w == "display failed") {
        ad.SetState(AdObjectState::ShowFailed);
        AnswerOnce(ad.onAdClosed, false);
        events.onAOAdDisplayFailedEvent.Invoke(placement, error);
    } else if (w == "clicked") {
        events.onAOAdClickedEvent.Invoke(placement, info);
    } else if (w == "revenue") {
        events.onAOAdRevenuePaidEvent.Invoke(placement, info);
    } else if (w == "hidden") {
        // Leaving Ready makes the next request load again.
        ad.SetState(AdObjectState::Closed);
        AnswerOnce(ad.onAdClosed, true);
        events.onAOAdHiddenEvent.Invoke(placement, info);
    }
}

// ---------------------------------------------------------------------------------------------
// Banners.

void MAXAdsWrapper::ShowBanner(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded) {
    // The overload without a transform is the same request with the position fixed to the bottom.
    ShowBanner(placementType, BannerTransform(AdPosition::Bottom), std::move(onAdLoaded));
}

void MAXAdsWrapper::ShowBanner(AdPlacement::Type placementType,
                               const BannerTransform& bannerTransform,
                               InterstitialDelegate onAdLoaded) {
    const std::string unit = MAXAdID::GetAdID(placementType);
    // The same placement keeps its banner. Another placement, or a banner whose load failed, goes
    // on to create a new one below.
    if (currentBannerAd && currentBannerAd->AdPlacementType() == placementType &&
        currentBannerAd->State() != AdObjectState::LoadFailed) {
        // The manager waits for an answer: a banner shown again answers at once, one still
        // loading answers this requester too when it loads.
        if (currentBannerAd->State() == AdObjectState::Closed) {
            // HideBanner left the banner in place, so it is shown again without being created or
            // loaded anew.
            AdsSdk::ShowBanner(unit);
            currentBannerAd->SetState(AdObjectState::Showing);
            // Also kept for later refreshes, in place of the callback of whoever asked before.
            currentBannerAd->onAdLoaded = onAdLoaded;
            if (onAdLoaded) onAdLoaded(true);
        } else {
            // Copied first because the member is overwritten next. If A asks and then B asks while
            // the banner loads, one "loaded" calls A and then B. Each further request adds another
            // link to the chain.
            InterstitialDelegate earlier = currentBannerAd->onAdLoaded;
            currentBannerAd->onAdLoaded = InterstitialDelegate([earlier, onAdLoaded](bool shown) {
                if (earlier) earlier(shown);
                if (onAdLoaded) onAdLoaded(shown);
            });
        }
        return;
    }
    currentBannerAd = std::make_shared<BannerAdObject>(placementType, std::move(onAdLoaded));
    currentBannerAd->SetState(AdObjectState::Loading);
    // The position is the one part of the transform that is used.
    AdsSdk::CreateBanner(unit, ToSdkPosition(bannerTransform.adPosition));
    AdsSdk::SetBannerBackgroundColor(unit, kBannerBackground);
}

void MAXAdsWrapper::HideBanner() {
    if (!currentBannerAd) return;
    AdsSdk::HideBanner(MAXAdID::GetAdID(currentBannerAd->AdPlacementType()));
    // Closed does two jobs: OnBanner will not bring the banner back on a refresh, and ShowBanner
    // knows that it can simply be shown again.
    currentBannerAd->SetState(AdObjectState::Closed);
}

void MAXAdsWrapper::OnBanner(const char* what, const AdsSdkAdInfo& info,
                             const AdsSdkErrorInfo& error) {
    BannerAdObject& ad = Banner();
    const AdPlacement::Type placement = ad.AdPlacementType();
    EventsOfOneBoot& events = Events();
    const std::string_view w(what);
    if (w == "loaded") {
        // Every refresh of a banner on screen answers its requester again.
        if (ad.State() != AdObjectState::Closed) {
            ad.SetState(AdObjectState::Showing);
            // Called in place rather than through AnswerOnce, which would clear it and leave the
            // next refresh without a requester.
            if (ad.onAdLoaded) ad.onAdLoaded(true);
            AdsSdk::ShowBanner(MAXAdID::GetAdID(placement));
        }
        // Raised for a hidden banner as well, since its loads go on being reported.
        events.onBannerAdLoadedEvent.Invoke(placement, info);
    } else if (w == "load failed") {
        // A run of failed refreshes is answered and reported once. A later "loaded" sets the state
        // back to Showing, after which a new failure counts again.
        if (ad.State() == AdObjectState::LoadFailed) return;
        ad.SetState(AdObjectState::LoadFailed);
        if (ad.onAdLoaded) ad.onAdLoaded(false);
        events.onBannerAdLoadFailedEvent.Invoke(placement, error);
    } else if (w == "clicked") {
        events.onBannerAdClickedEvent.Invoke(placement, info);
    } else if (w == "revenue") {
        events.onBannerAdRevenuePaidEvent.Invoke(placement, info);
    } else if (w == "expanded") {
        events.onBannerAdExpandedEvent.Invoke(placement, info);
    } else if (w == "collapsed") {
        events.onBannerAdCollapsedEvent.Invoke(placement, info);
    }
}

}  // namespace Kestrelway::AdsMediation::MAXWrapper
