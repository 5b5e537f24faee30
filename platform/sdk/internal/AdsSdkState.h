#pragma once
// What the ad SDK's stand-in knows this boot, shared by the calls (main thread), the threads that
// answer them and the test cards. Everything in it is read and written under `mutex`. The SDK
// threads hold it by shared pointer, so it outlives any of them.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/MainThread.h"
#include "platform/math/Color.h"
#include "platform/sdk/AdsSdk.h"

namespace detail {

struct AdsUnit {
    enum class Stage { Idle, Loading, Ready, Showing };
    Stage stage = Stage::Idle;
    // Bumped by every new load, banner creation and failed show, so that answers of an earlier
    // one are dropped.
    unsigned generation = 0;

    // What the viewer did to the card of the ad showing now (a window only).
    bool cardEarned = false;
    bool cardClosed = false;
    int cardClicks = 0;

    // Banners.
    bool bannerLoaded = false;
    bool bannerShown = false;
    bool impressionCounted = false;
    AdsSdkBannerPosition position = AdsSdkBannerPosition::BottomCenter;
    Color background = Color::black();
};

struct AdsSdkState {
    std::mutex mutex;
    bool initialized = false;
    bool verbose = false;
    bool fullscreenShowing = false;
    std::function<void()> initializedListener;
    std::array<AdsSdkListener, 4> listeners;
    std::array<std::map<std::string, AdsUnit>, 4> units;
    // Per kind: the ad unit last asked for and the last notification about it, for the debugger.
    std::array<std::string, 4> lastUnit;
    std::array<std::string, 4> lastNotification;
    // Hands verbose log lines from SDK threads to the main thread.
    MainThread::Poster main;

    AdsUnit& Unit(AdsSdkKind kind, const std::string& adUnit) {
        return units[static_cast<size_t>(kind)][adUnit];
    }
};

// This boot's state (made on first use), or null when no engine runs.
std::shared_ptr<AdsSdkState> AdsState();

// A full-screen card was closed, was watched to its end, was tapped (main thread; the show's SDK
// thread answers).
void AdCardClosed(AdsSdkKind kind, const std::string& adUnit);
void AdCardEarned(AdsSdkKind kind, const std::string& adUnit);
void AdCardClicked(AdsSdkKind kind, const std::string& adUnit);
void AdBannerClicked(const std::string& adUnit);

}  // namespace detail
