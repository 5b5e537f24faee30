#pragma once
// Process-wide application services: where data lives, which build this is, quitting, pause and
// focus, reachability, URLs and the clipboard. The backend answers the parts that touch the device.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Event.h"

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class Application {
public:
    static RuntimePlatform platform();
    static const std::string& identifier();  // "com.kestrelway.stickfolk"
    static const std::string& version();

    // The folder for saved data: --data-dir, else $XDG_DATA_HOME/stickfolk, else
    // ~/.local/share/stickfolk. Created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static bool isEditor();
    static bool isDevelopmentBuild();  // on in debug builds and with --dev
    static void SetDevelopmentBuild(bool on);
    static bool isFocused();

    // The device's reachability, unless the tester's stand-in says the network is gone.
    static NetworkReachability internetReachability();
    // The tester's switch of the network (--offline at start, a development key while running):
    // while it is off, reachability answers NotReachable whatever the device says. Each change
    // is one log line, "Network: offline" or "Network: online". A boot starts online.
    static void SetNetworkOffline(bool offline);
    static bool networkOffline();

    // Opens http and https addresses and addresses of registered app schemes; anything else is
    // refused with a warning. The address goes to the backend as one argument, never through a
    // shell.
    static bool OpenURL(std::string_view url);
    static void RegisterUrlScheme(std::string scheme);
    static bool IsOpenableUrl(std::string_view url);

    static std::string systemCopyBuffer();
    static void SetSystemCopyBuffer(std::string text);

    // Asks the main loop to stop after this frame and writes the preferences now; shutting down
    // raises `quitting` once and writes them again.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    // Raised by the backend (or a test) when the app goes to the background or comes back. Going
    // to the background and losing focus write the preferences once the components have heard.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static Event<const std::string&, const std::string&, LogType> logMessageReceived;
    static Event<> quitting;
    static Event<bool> focusChanged;

    // Resets every process-wide value (tests, engine boot). Keeps the event subscriptions out.
    static void Reset();
};
