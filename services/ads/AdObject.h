/*
 * Holds the record of a single ad request in a base class with state and placement, and one
 * subclass per ad format that adds the callbacks. The adapter moves the state along through
 * SetState, and CanShow answers from it. Callback types differ between formats, so the subclasses
 * declare their own instead of sharing them in the base.
 */
#pragma once
// What the network adapter keeps about one ad request: its placement, where it is in its life, and
// the callbacks that hear how it went.
#include <utility>

#include "services/ads/AdPlacement.h"
#include "services/ads/AdsManager.h"
#include "services/ads/RewardResult.h"

namespace Kestrelway::AdsMediation {

enum class AdObjectState {
    None = 0,
    Loading = 1,
    Ready = 2,
    Showing = 3,
    Shown = 4,
    Closed = 5,
    LoadFailed = 6,
    ShowFailed = 7,
};

class AdObject {
public:
    AdObject() = default;
    explicit AdObject(AdPlacement::Type placement) : adPlacementType(placement) {}
    virtual ~AdObject() = default;

    AdObjectState State() const { return state; }
    // Any value is accepted in any order; keeping the sequence sensible is up to the caller.
    void SetState(AdObjectState value) { state = value; }
    AdPlacement::Type AdPlacementType() const { return adPlacementType; }
    void SetAdPlacementType(AdPlacement::Type value) { adPlacementType = value; }

protected:
    AdObjectState state = AdObjectState::None;
    // Has no initialiser here, but the placement type's own constructor gives it 0, so a
    // default-made object carries placement 0 until SetAdPlacementType is called.
    AdPlacement::Type adPlacementType;
};

class InterstitialAdObject : public AdObject {
public:
    InterstitialAdObject() = default;
    InterstitialAdObject(AdPlacement::Type placement, InterstitialDelegate loaded)
        : AdObject(placement), onAdLoaded(std::move(loaded)) {}
    // True in Ready alone: an ad already showing, shown or closed has to be loaded again before it
    // can be shown.
    bool CanShow() const { return state == AdObjectState::Ready; }

    InterstitialDelegate onAdLoaded;
    InterstitialDelegate onAdClosed;
};

class RewardAdObject : public AdObject {
public:
    RewardAdObject() = default;
    // The callback taken here is the closing one, unlike the other formats, whose constructors
    // take the loading one; onAdLoaded has to be assigned separately.
    RewardAdObject(AdPlacement::Type placement, RewardDelegate closed)
        : AdObject(placement), onAdClosed(std::move(closed)) {}
    bool CanShow() const { return state == AdObjectState::Ready; }

    RewardDelegate onAdLoaded;
    RewardDelegate onAdClosed;
};

// A banner shows as soon as it loads, so it has no CanShow.
class BannerAdObject : public AdObject {
public:
    BannerAdObject() = default;
    BannerAdObject(AdPlacement::Type placement, InterstitialDelegate loaded)
        : AdObject(placement), onAdLoaded(std::move(loaded)) {}

    InterstitialDelegate onAdLoaded;
};

class AppOpenAdObject : public AdObject {
public:
    AppOpenAdObject() = default;
    AppOpenAdObject(AdPlacement::Type placement, RewardDelegate loaded)
        : AdObject(placement), onAdLoaded(std::move(loaded)) {}
    bool CanShow() const { return state == AdObjectState::Ready; }

    RewardDelegate onAdLoaded;
    InterstitialDelegate onAdClosed;
};

}  // namespace Kestrelway::AdsMediation
