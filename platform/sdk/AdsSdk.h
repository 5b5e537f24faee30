#pragma once
// Offline stand-in for the ad-mediation SDK: interstitial, rewarded, banner and app-open ads by
// ad unit, their notifications, and the mediation debugger. How it answers (fills, failures,
// delays, durations, rewards, revenues, banner refreshes) is set by AdsSdkSettings.
//
// Every call and every notification is appended to ads.jsonl in the persistent data folder, one
// JSON object a line:
//   {"sdk":"ads","call":"load","kind":"interstitial","adUnit":"0123456789abcdef"}
//   {"sdk":"ads","notification":"loaded","kind":"interstitial","adUnit":"0123456789abcdef",
//    "networkName":"Test Network","revenue":0.012}
// The SDK key is a secret of the installation: the record holds its fingerprint
// (SdkRecord::Fingerprint), never the key.
//
// Notifications are delivered on SDK threads (SdkThreads), as the real SDK delivers them; the
// listener decides what to hand to the main thread. Listeners must outlive the boot. The calls
// are main thread only. Loads, shows, banners and the debugger are ignored (logged) until the SDK
// is initialised.
//
// A full-screen ad (interstitial, rewarded, app-open) that is shown answers displayed and revenue
// paid, and once it closes, hidden; a rewarded ad watched to its end answers reward received
// before hidden. Headless (the backend draws no frames) it closes by itself after its duration with
// the configured result. In a window it is a test card over everything, closed by its close button
// ("AdTestCard/Canvas/CloseButton"): the button appears after the duration, or at once as "Skip" on
// a rewarded ad configured to be closed early; a rewarded ad closed before its end earns nothing.
// Tapping the card's middle answers clicked. Showing an ad unit that is not ready answers display
// failed (kNotReadyCode) and nothing else; so does showing one while another full-screen ad shows
// (kAlreadyShowingCode).
//
// A banner loads when created and, once shown, reloads by itself every refresh interval, answering
// loaded on every load; each load that is shown answers revenue paid. A hidden banner does not
// refresh. In a window it is a strip about 50 points high at its position with "Test banner" and
// the ad unit; tapping it answers clicked, expanded and collapsed. The mediation debugger is a
// full-screen card in a window ("AdDebugger/Canvas/CloseButton" closes it); headless it is only
// recorded.
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

enum class AdsSdkKind { Interstitial = 0, Rewarded = 1, Banner = 2, AppOpen = 3 };

enum class AdsSdkBannerPosition {
    TopCenter,
    BottomCenter,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    Centered
};

struct AdsSdkAdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    double revenue = 0.0;
};

struct AdsSdkErrorInfo {
    int code = 0;
    std::string message;
};

struct AdsSdkReward {
    std::string label;
    int amount = 0;
};

// The notifications of one ad kind; any may be left empty. Rewarded ads alone send
// onReceivedReward, banners alone onExpanded and onCollapsed; banners send no displayed, display
// failed or hidden.
struct AdsSdkListener {
    using AdHandler = std::function<void(const std::string& adUnit, const AdsSdkAdInfo& info)>;
    using ErrorHandler =
        std::function<void(const std::string& adUnit, const AdsSdkErrorInfo& error)>;

    AdHandler onLoaded;
    ErrorHandler onLoadFailed;
    AdHandler onDisplayed;
    std::function<void(const std::string& adUnit, const AdsSdkErrorInfo& error,
                       const AdsSdkAdInfo& info)>
        onDisplayFailed;
    AdHandler onClicked;
    AdHandler onHidden;
    AdHandler onRevenuePaid;
    std::function<void(const std::string& adUnit, const AdsSdkReward& reward,
                       const AdsSdkAdInfo& info)>
        onReceivedReward;
    AdHandler onExpanded;
    AdHandler onCollapsed;
};

class AdsSdk {
public:
    // Called (on an SDK thread) once the SDK has initialised.
    static void AddInitializedListener(std::function<void()> listener);
    static void SetSdkKey(std::string_view key);
    static void SetVerboseLogging(bool on);
    static void InitializeSdk();
    static bool IsInitialized();

    // Replaces the listener of a kind.
    static void SetListener(AdsSdkKind kind, AdsSdkListener listener);

    // Interstitial, rewarded and app-open ads. A load of an ad unit that is loading already is
    // ignored; one of an ad unit that is ready answers loaded again.
    static void Load(AdsSdkKind kind, const std::string& adUnit);
    static bool IsReady(AdsSdkKind kind, const std::string& adUnit);
    static void Show(AdsSdkKind kind, const std::string& adUnit);

    // Banners. Creating a banner again for the same ad unit starts it anew.
    static void CreateBanner(const std::string& adUnit, AdsSdkBannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnit, const Color& color);
    static void ShowBanner(const std::string& adUnit);
    static void HideBanner(const std::string& adUnit);

    static void ShowMediationDebugger();

    // "interstitial", "rewarded", "banner", "app_open": the names of records and settings.
    static const char* KindName(AdsSdkKind kind);
    static const char* PositionName(AdsSdkBannerPosition position);

    static constexpr const char* kFile = "ads.jsonl";
    static constexpr const char* kNetworkName = "Test Network";
    static constexpr int kNotReadyCode = -24;
    static constexpr int kAlreadyShowingCode = -23;
    static constexpr int kDisplayFailedCode = -4205;
    static constexpr const char* kRewardLabel = "coins";
    static constexpr int kRewardAmount = 1;
    // Seconds between initialising and the initialised notification.
    static constexpr double kInitializeDelaySec = 0.1;
};
