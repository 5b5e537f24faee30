/*
 * Keeps the process-wide application state in one AppState, reached through A(), and answers the
 * static calls from it. Reachability, URLs and the clipboard go on to the backend while an engine
 * runs; otherwise they get a fixed answer or the stored clipboard. Quitting sets a flag and an
 * exit code for others to read, while pause and focus changes reach the live components before the
 * preferences are written.
 */
#include "platform/core/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/internal/EngineCore.h"

Event<const std::string&, const std::string&, LogType> Application::logMessageReceived;
Event<> Application::quitting;
Event<bool> Application::focusChanged;

namespace {

#ifdef STICKFOLK_DEVELOPMENT_BUILD
constexpr bool kDevelopmentDefault = true;
#else
constexpr bool kDevelopmentDefault = false;
#endif

struct AppState {
    std::string dataPath;  // empty: not yet resolved
    bool dataPathReady = false;
    // A folder that cannot be made is said once: every save and every log file asks again.
    bool dataPathFailureSaid = false;
    bool development = kDevelopmentDefault;
    bool focused = true;
    bool networkOffline = false;
    bool quitRequested = false;
    int exitCode = 0;
    int targetFrameRate = -1;
    std::vector<std::string> schemes;
    std::string clipboard;  // used while no engine runs
};

AppState& A() {
    static AppState state;
    return state;
}

std::string DefaultDataPath() {
    // A relative or empty XDG_DATA_HOME is passed over and HOME is tried: with HOME=/home/u the
    // result is /home/u/.local/share/stickfolk.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        return (std::filesystem::path(xdg) / "stickfolk").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return (std::filesystem::path(home) / ".local" / "share" / "stickfolk").string();
    }
    return (std::filesystem::temp_directory_path() / "stickfolk").string();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower needs a value that fits unsigned char; a plain char may be negative for bytes from
    // 0x80 up.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

RuntimePlatform Application::platform() {
    return RuntimePlatform::LinuxPlayer;
}

const std::string& Application::identifier() {
    static const std::string id = "com.kestrelway.stickfolk";
    return id;
}

const std::string& Application::version() {
    static const std::string v = "1.0.1";
    return v;
}

// Resolves the path once, then tries to make the folder on each call until that succeeds. The path
// is returned even when it failed, so a caller's own write may still fail. The result refers to
// the stored string: SetPersistentDataPath or Reset changes what a kept reference reads.
const std::string& Application::persistentDataPath() {
    AppState& a = A();
    if (a.dataPath.empty()) a.dataPath = DefaultDataPath();
    if (!a.dataPathReady) {
        std::error_code ec;
        std::filesystem::create_directories(a.dataPath, ec);
        if (ec) {
            if (!a.dataPathFailureSaid) {
                // Set before logging, so that a log listener asking for this path does not set off
                // the same message again.
                a.dataPathFailureSaid = true;
                Debug::LogError("Could not create the data folder " + a.dataPath + ": " +
                                ec.message());
            }
        } else {
            a.dataPathReady = true;
        }
    }
    return a.dataPath;
}

// Clearing both flags makes the next request create the new folder and lets its own failure be
// reported.
void Application::SetPersistentDataPath(std::string path) {
    A().dataPath = std::move(path);
    A().dataPathReady = false;
    A().dataPathFailureSaid = false;
}

bool Application::isEditor() {
    return false;
}
bool Application::isDevelopmentBuild() {
    return A().development;
}
void Application::SetDevelopmentBuild(bool on) {
    A().development = on;
}
bool Application::isFocused() {
    return A().focused;
}

NetworkReachability Application::internetReachability() {
    if (!Engine::isRunning() || A().networkOffline) return NetworkReachability::NotReachable;
    return Engine::backend().internetReachability();
}

void Application::SetNetworkOffline(bool offline) {
    if (A().networkOffline == offline) return;
    A().networkOffline = offline;
    Debug::Log(offline ? "Network: offline" : "Network: online");
}

bool Application::networkOffline() {
    return A().networkOffline;
}

void Application::RegisterUrlScheme(std::string scheme) {
    // Stored in lower case, as IsOpenableUrl looks it up, so "Foo" and "foo" make one entry. The
    // name goes in without its colon.
    scheme = Lower(scheme);
    if (std::find(A().schemes.begin(), A().schemes.end(), scheme) == A().schemes.end()) {
        A().schemes.push_back(std::move(scheme));
    }
}

bool Application::IsOpenableUrl(std::string_view url) {
    // Nothing that could be read as more than one address, or as an option of a program.
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // The unsigned copy matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative
        // and refused as a control character.
        if (c <= 0x20 || c == 0x7f) return false;
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (const char ch : scheme) {
        const auto c = static_cast<unsigned char>(ch);
        if (!std::isalnum(c) && c != '+' && c != '.' && c != '-') return false;
    }
    const std::string lower = Lower(scheme);
    const std::string_view rest = url.substr(colon + 1);
    if (lower == "http" || lower == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
    return !rest.empty() &&
           std::find(A().schemes.begin(), A().schemes.end(), lower) != A().schemes.end();
}

// True means the address was handed to the backend, not that it opened. For an openable address
// without a running engine the answer is false, with no warning.
bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogWarning("Refusing to open the address '" + std::string(url) + "'");
        return false;
    }
    if (!Engine::isRunning()) return false;
    Engine::backend().OpenURL(std::string(url));
    return true;
}

std::string Application::systemCopyBuffer() {
    return Engine::isRunning() ? Engine::backend().GetClipboard() : A().clipboard;
}

void Application::SetSystemCopyBuffer(std::string text) {
    if (Engine::isRunning()) {
        Engine::backend().SetClipboard(text);
    } else {
        A().clipboard = std::move(text);
    }
}

// A second call replaces the exit code of the first; the request stays set until Reset.
void Application::Quit(int exitCode) {
    A().quitRequested = true;
    A().exitCode = exitCode;
    PlayerPrefs::Save();
}

bool Application::quitRequested() {
    return A().quitRequested;
}
int Application::exitCode() {
    return A().exitCode;
}

// A phone may end an app it has sent to the background without another word, so whatever the
// components saved on the way out is written at once.
void Application::NotifyPause(bool paused) {
    detail::EngineCore::ForEachLiveComponent(
        [paused](Component* c) { c->OnApplicationPause(paused); });
    if (paused) PlayerPrefs::Save();
}

void Application::NotifyFocus(bool focused) {
    // Stored before the callbacks, so a component or listener that asks isFocused() gets the new
    // state. The save comes last and so includes what focusChanged listeners wrote.
    A().focused = focused;
    detail::EngineCore::ForEachLiveComponent(
        [focused](Component* c) { c->OnApplicationFocus(focused); });
    focusChanged.Invoke(focused);
    if (!focused) PlayerPrefs::Save();
}

int Application::targetFrameRate() {
    return A().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    A().targetFrameRate = fps;
}

void Application::Reset() {
    // Back to the defaults, including the build's own development setting. A data path, scheme or
    // frame rate set earlier is lost and has to be set again afterwards.
    A() = AppState();
    logMessageReceived.RemoveAllListeners();
    quitting.RemoveAllListeners();
    focusChanged.RemoveAllListeners();
}
