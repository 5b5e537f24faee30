#pragma once
// What a caller of "load, then show" wants to hear, and whether the player waits meanwhile (the
// loading overlay covers the load).
#include <utility>

#include "platform/core/Event.h"

namespace Kestrelway::AdsMediation {

struct AdRequestOption {
    AdRequestOption() = default;
    AdRequestOption(Callback<bool> loaded, Callback<bool> closed, bool loading)
        : onAdLoaded(std::move(loaded)), onAdClosed(std::move(closed)), showLoading(loading) {}

    Callback<bool> onAdLoaded;
    Callback<bool> onAdClosed;
    bool showLoading = false;
};

}  // namespace Kestrelway::AdsMediation
