#pragma once
// What the ad SDK's stand-in draws in a window, over everything and surviving scene loads: the
// full-screen test card of an ad, the banner strip and the mediation debugger. Main thread only.
#include <string>

#include "platform/sdk/AdsSdk.h"

namespace detail {

// Canvas orders above any of the game's: the cards cover the banner.
inline constexpr int kAdCardSortingOrder = 32767;
inline constexpr int kAdBannerSortingOrder = 32766;

// The card of a full-screen ad: the close button shows after `durationSec`, or at once as "Skip"
// when `skippable`.
void OpenAdCard(AdsSdkKind kind, const std::string& adUnit, double durationSec, bool skippable);
// The banner strip of an ad unit; it shows itself while its banner is loaded and shown.
void OpenBannerStrip(const std::string& adUnit);
void OpenAdDebugger();

}  // namespace detail
