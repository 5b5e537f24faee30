/*
 * Stands in for a real ad network under the manager. A request method names the request and wraps
 * its answer in a closure, and Answer writes the name down and then runs the closure or queues it,
 * depending on `hold`. The closures read the answer fields when they run, not when the request is
 * made, so a test can still change a held answer before calling Release. Turning `hold` off does
 * not send what is already queued; that takes a Release.
 */
#pragma once
// An ad network adapter for the manager's tests: registered as the template of a network, it
// records what it was asked and answers each request as the test says, at once or when the test
// releases the answer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "services/ads/IAdsNetworkHelper.h"

class FakeAdsNetwork : public Component, public IAdsNetworkHelper {
public:
    std::string name;
    std::vector<std::string> asked;
    // Answers; with `hold` the answer waits in `pending` until Release.
    bool interstitialLoads = true;
    // Answers the show of an interstitial and of an app-open ad alike.
    bool closes = true;
    bool bannerLoads = true;
    RewardResult reward{RewardResult::Type::Finished};
    bool hold = false;
    std::vector<std::function<void()>> pending;

    void Release() {
        // The queue is emptied before the answers run, because an answer can lead the manager to
        // ask again. Such a new request lands in `pending` and waits for the next Release instead
        // of growing the list being walked.
        auto answers = std::move(pending);
        // A moved-from vector is valid but its contents are unspecified, so it is cleared
        // explicitly.
        pending.clear();
        for (auto& answer : answers)
            answer();
    }

    void ShowBanner(AdPlacement::Type p, InterstitialDelegate done) override {
        // Passes through the other overload, so the banner is recorded once whichever one is
        // called.
        ShowBanner(p, Kestrelway::AdsMediation::BannerTransform::defaultValue(), std::move(done));
    }
    void ShowBanner(AdPlacement::Type, const Kestrelway::AdsMediation::BannerTransform&,
                    InterstitialDelegate done) override {
        // The callback is copied into the closure but the fake is held by pointer, so the fake
        // must still exist when a held answer is released.
        Answer("banner", [this, done] { done(bannerLoads); });
    }
    void HideBanner() override { asked.push_back("hide banner"); }
    void ShowInterstitial(AdPlacement::Type, InterstitialDelegate done) override {
        Answer("show interstitial", [this, done] { done(closes); });
    }
    void RequestInterstitialNoShow(AdPlacement::Type, InterstitialDelegate done, bool) override {
        Answer("load interstitial", [this, done] { done(interstitialLoads); });
    }
    void RequestInterstitialRewardedNoShow(AdPlacement::Type, RewardDelegate done) override {
        // Fails whatever the fields say; no field changes the answer of the rewarded
        // interstitials.
        Answer("load rewarded interstitial",
               [done] { done(RewardResult(RewardResult::Type::LoadFailed)); });
    }
    void ShowInterstitialRewarded(AdPlacement::Type, RewardDelegate done) override {
        Answer("show rewarded interstitial",
               [done] { done(RewardResult(RewardResult::Type::LoadFailed)); });
    }
    void Reward(AdPlacement::Type, RewardDelegate done) override {
        Answer("reward", [this, done] { done(reward); });
    }
    void RequestAppOpenAd(AdPlacement::Type, RewardDelegate done) override {
        // The load of an app-open ad succeeds every time; only its timing can be changed, through
        // `hold`.
        Answer("load app open", [done] { done(RewardResult(RewardResult::Type::Finished)); });
    }
    void ShowAppOpenAd(AdPlacement::Type, InterstitialDelegate done) override {
        Answer("show app open", [this, done] { done(closes); });
    }

    // Registers a template named `templateName` holding a fake called `fakeName`.
    static void Register(const char* templateName, std::string fakeName) {
        // The name is captured by value because the factory runs later, after this function has
        // returned. It names both the object, which tests look up, and the fake itself.
        Resources::RegisterTemplate(templateName, [fakeName] {
            GameObject* go = GameObject::Create(fakeName);
            go->AddComponent<FakeAdsNetwork>()->name = fakeName;
            return go;
        });
    }

private:
    void Answer(const char* what, std::function<void()> answer) {
        // Recorded before the answer runs, so requests that the answer sets off come after this
        // one in the list.
        asked.push_back(what);
        if (hold) {
            pending.push_back(std::move(answer));
        } else {
            answer();
        }
    }
};
