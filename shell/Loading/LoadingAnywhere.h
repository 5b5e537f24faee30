#pragma once
// Shows a loading overlay from anywhere, whatever scene is open: one overlay per template path,
// made on first use and kept (hidden between uses) across scene changes. An overlay stays at
// least MinimumLoadTime seconds after it was shown, even when it is hidden sooner; Loading turns
// false at once all the same.
#include <optional>
#include <string>

namespace Kestrelway::Loading {

class ILoadingScreen;

class LoadingAnywhere {
public:
    // The standard overlay, a LoadingScreen with a progress bar.
    static constexpr const char* DEFAULT_TEMPLATE_PATH = "LoadingScreen";

    LoadingAnywhere() = delete;

    static float MinimumLoadTime();
    static void SetMinimumLoadTime(float seconds);
    // True from Show to Hide, even while a hidden overlay still waits out the minimum time.
    static bool Loading();

    // Makes the overlay of `path` unless it was made already: hidden, surviving scene changes.
    static void Init(const std::string& path = DEFAULT_TEMPLATE_PATH);
    static void Show(const std::string& path = DEFAULT_TEMPLATE_PATH);
    // Hides the overlay of `path`, or without one the overlay shown last.
    static void Hide(const std::optional<std::string>& path = std::nullopt);
    // Kept for callers that set it; the path is given to each call instead.
    static void SetTemplatePath(const std::string& /*path*/) {}

    // The overlay made for `path`; null when none was (or it is gone).
    static ILoadingScreen* Cached(const std::string& path);
};

}  // namespace Kestrelway::Loading
