/*
 * Runs one SDL window with its GL context, translates SDL events into the engine's input and
 * application calls, and draws and reads back frames. Open comes first and AttachDevices after it;
 * each frame is then PollInput, Render and Present, and Close undoes everything. A non-null
 * window_ is the open flag that these steps test, PollInput aside. UpdateScreenSize caches the
 * window and drawable sizes, on which pointer mapping, drawing and readback all rely.
 */
#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/Haptics.h"
#include "platform/backends/sdl/GlApi.h"
#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/SdlHaptics.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace {

// Letters, digits and function keys are mapped by offset, which needs both enums to number them
// consecutively: SDLK_c is SDLK_a + 2, so it becomes KeyCode::A + 2. A key without a mapping gives
// None, which PollInput drops.
KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// Creates nothing: it sets the attributes that the next window and context are made with, so it
// has to run before SDL_CreateWindow.
void TryContext(bool gles, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
}

// Under the leak checker: keeps every library loaded so far in memory for good. SDL and Mesa
// unload the GL driver when the window closes, and whatever the driver kept would then be
// reported from an unknown module, where no suppression can name it.
void PinLoadedLibraries() {
#if defined(__SANITIZE_ADDRESS__)
    // RTLD_NOLOAD loads nothing new and only finds the library already in memory; RTLD_NODELETE
    // then keeps it there. The handle is deliberately not closed.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and needs no pinning.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; another value would end it at this library.
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

// Defined here rather than in the header, where the audio and haptics types are only declared:
// unique_ptr needs the complete types to destroy them.
SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    Close();
}

// SDL returns null while no video driver is initialised; the substitute keeps the result usable in
// string building.
const char* SdlBackend::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d != nullptr ? d : "none";
}

// With a window already open this returns true and ignores the new options. A failure leaves no
// window behind, so Open can report false without the caller having to clean up.
bool SdlBackend::Open(const Options& options) {
    if (window_ != nullptr) return true;
    audioWanted_ = options.audio;
    safeAreaInsets_ = options.safeAreaInsets;
    // Stops SDL from making mouse events out of touches and touches out of mouse events, either of
    // which would report one press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogWarning(std::string("Window: no video (") + SDL_GetError() + ")");
        return false;
    }
    // Like the profile and version, these must be set before the window exists, since its pixel
    // format is chosen at creation.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    bool gles = true;
    // Attempt 0 is OpenGL ES 3.0 and attempt 1 desktop 3.3 core; openGlEs == false starts at 1.
    // The window is destroyed and made again between attempts because it was created for the other
    // profile's attributes.
    for (int attempt = options.openGlEs ? 0 : 1; attempt < 2 && context_ == nullptr; ++attempt) {
        gles = attempt == 0;
        TryContext(gles, 3, gles ? 0 : 3);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window_ == nullptr) break;
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            Debug::LogWarning(std::string("Window: no ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3") +
                              " context (" + SDL_GetError() + ")");
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
    }
    if (window_ == nullptr || context_ == nullptr) {
        Debug::LogWarning(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
        // Close would return at once here, as window_ is null, so the subsystems are released
        // directly.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const char* missing = nullptr;
    // No GL entry point may be called through gl() before this load. From here on a window and
    // context exist, so failures go through Close.
    if (!gl().Load(&missing)) {
        Debug::LogWarning(std::string("Window: the GL context lacks ") + missing);
        Close();
        return false;
    }
    const auto* version = reinterpret_cast<const char*>(gl().GetString(GL_VERSION));
    const auto* gpu = reinterpret_cast<const char*>(gl().GetString(GL_RENDERER));
    glVersion_ =
        std::string(version != nullptr ? version : "?") + " on " + (gpu != nullptr ? gpu : "?");
    if (!renderer_.Init(gles)) {
        Close();
        return false;
    }
    overlay_.Attach(window_, gles);
    // Fills in the drawable size, which the log line below and the first Render use.
    UpdateScreenSize();
    Debug::Log("Window: " + std::to_string(drawableWidth_) + "x" + std::to_string(drawableHeight_) +
               " on " + videoDriver() + ", " + glVersion_);
    return true;
}

// Can be called again after another boot: the device objects are created once, then only handed
// over anew. The mixer and haptics get plain pointers, while this class keeps ownership.
void SdlBackend::AttachDevices() {
    if (window_ == nullptr) return;
    if (audioWanted_) {
        if (!audio_) audio_ = std::make_unique<SdlAudioDevice>();
        AudioMixer::UseDevice(audio_.get());
    }
    if (!haptics_) haptics_ = std::make_unique<SdlHaptics>();
    Haptics::UseDevice(haptics_.get());
    UpdateScreenSize();
}

// Also the cleanup path of an Open that failed after creating its window. A second call does
// nothing, so the destructor may follow an explicit Close.
void SdlBackend::Close() {
    if (window_ == nullptr) return;
    // Both users let go of their raw pointers before the devices are destroyed.
    AudioMixer::UseDevice(nullptr);
    Haptics::UseDevice(nullptr);
    audio_.reset();
    haptics_.reset();
    // The overlay and the renderer release their GL objects while the context still exists.
    overlay_.Shutdown();
    renderer_.Shutdown();
    // Has to come before the context and window go, while the GL driver is still loaded.
    PinLoadedLibraries();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Shuts down whatever SDL subsystems remain, whoever started them, so other SDL users in the
    // process must be finished by now.
    SDL_Quit();
}

// Called on opening, on attaching devices and on each size change. The cached sizes must be
// current before pointer positions are converted.
void SdlBackend::UpdateScreenSize() {
    if (window_ == nullptr) return;
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // An unknown display or an unusable density falls back to 96 dots per inch.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0.0f)
        ddpi = 96.0f;
    // Drawable pixels per window unit: a 720 wide window with a 1440 wide drawable gives 2, which
    // turns 96 dpi into 192.
    const float scale = windowWidth_ > 0
                            ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_)
                            : 1.0f;
    if (drawableWidth_ != Screen::width() || drawableHeight_ != Screen::height())
        Screen::SetSize(drawableWidth_, drawableHeight_, ddpi * scale);
    // Also when the size stayed: a boot in between gave the screen a safe area of its own.
    Screen::SetSafeArea(Screen::InsetArea(drawableWidth_, drawableHeight_, safeAreaInsets_));
}

// Mouse positions come in window units from the top-left; the engine wants drawable pixels from
// the bottom-left. With a 720x1280 window and a 1440x2560 drawable, (100, 200) becomes (200, 2560
// - 400) = (200, 2160). A zero window size falls back to a scale of 1.
Vector2 SdlBackend::ToScreen(float x, float y) const {
    const float sx = windowWidth_ > 0
                         ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_)
                         : 1.0f;
    const float sy = windowHeight_ > 0
                         ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_)
                         : 1.0f;
    return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

// SDL gives finger positions as fractions of the window, so no window size is needed: (0.5, 0.25)
// on a 720x1280 drawable becomes (360, 960).
Vector2 SdlBackend::FingerToScreen(float nx, float ny) const {
    return {nx * static_cast<float>(drawableWidth_),
            (1.0f - ny) * static_cast<float>(drawableHeight_)};
}

// Returns the pointer id a finger already holds. For an unknown finger it assigns one if
// `allocate` is set, else gives -1, so that a move or release without a recorded press is dropped.
int SdlBackend::PointerFor(long long fingerId, bool allocate) {
    for (const auto& [id, pointer] : touches_) {
        if (id == fingerId) return pointer;
    }
    if (!allocate) return -1;
    int pointer = 0;
    // A held mouse button occupies pointer 0. Then the first touch gets 1 and the second 2; once
    // the first lifts, the next new touch gets 1 again.
    auto taken = [&](int p) {
        if (p == 0 && mouseDown_) return true;
        return std::any_of(touches_.begin(), touches_.end(),
                           [p](const auto& t) { return t.second == p; });
    };
    while (taken(pointer))
        ++pointer;
    touches_.emplace_back(fingerId, pointer);
    return pointer;
}

void SdlBackend::PollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The overlay sees each event first, and what it takes never reaches the switch, whatever
        // its type.
        if (overlay_.Filter(e, mouseDown_)) continue;
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit(0);
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED is sent for resizes by the user and by the program alike.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::NotifyFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::NotifyFocus(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Application::NotifyPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Application::NotifyPause(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                // A touch already holds pointer 0. Ignoring the press leaves mouseDown_ false, so
                // the motion and release that follow are ignored too, and the touch's pointer is
                // not moved or lifted by the mouse.
                if (std::any_of(touches_.begin(), touches_.end(),
                                [](const auto& t) { return t.second == 0; }))
                    break;
                mouseDown_ = true;
                Input::InjectPointerDown(
                    0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only during a drag; hovering is not reported to the game.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                Input::InjectPointerMove(
                    0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release is passed on only if its press was, which keeps downs and ups paired.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !mouseDown_)
                    break;
                mouseDown_ = false;
                Input::InjectPointerUp(
                    0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
                Input::InjectPointerDown(PointerFor(e.tfinger.fingerId, true),
                                         FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION: {
                const int p = PointerFor(e.tfinger.fingerId, false);
                if (p >= 0) Input::InjectPointerMove(p, FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int p = PointerFor(e.tfinger.fingerId, false);
                if (p < 0) break;
                Input::InjectPointerUp(p, FingerToScreen(e.tfinger.x, e.tfinger.y));
                // Frees the pointer id for the next touch. This comes after the lookup and the
                // release, which still need the entry.
                std::erase_if(touches_,
                              [&](const auto& t) { return t.first == e.tfinger.fingerId; });
                break;
            }
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so holding a key injects a single key down.
                if (e.key.repeat == 0) {
                    const KeyCode k = ToKeyCode(e.key.keysym.sym);
                    if (k != KeyCode::None) Input::InjectKeyDown(k);
                }
                break;
            case SDL_KEYUP: {
                const KeyCode k = ToKeyCode(e.key.keysym.sym);
                if (k != KeyCode::None) Input::InjectKeyUp(k);
                break;
            }
            // Typed text arrives apart from the key events, with keyboard layout and input method
            // already applied.
            case SDL_TEXTINPUT:
                Input::InjectText(e.text.text);
                break;
            default:
                break;
        }
    }
}

// The overlay is drawn last, over the game's picture, so a readback after this includes the
// panels.
void SdlBackend::Render() {
    if (window_ == nullptr) return;
    renderer_.RenderFrame(drawableWidth_, drawableHeight_);
    overlay_.Draw();
}

void SdlBackend::Present() {
    if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

// Call it between Render and Present: after a swap the back buffer's contents are undefined. The
// GL context must be current.
bool SdlBackend::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) const {
    if (window_ == nullptr) return false;
    width = drawableWidth_;
    height = drawableHeight_;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> flipped(row * static_cast<size_t>(height));
    // Packs rows without padding, matching the `row` stride. The setting stays in the context
    // afterwards.
    gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl().ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    rgba.resize(flipped.size());
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<size_t>(y) * row],
                    &flipped[static_cast<size_t>(height - 1 - y) * row], row);
    }
    // The window has no use for alpha; a PNG of it should not be see-through.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool SdlBackend::SaveScreenshot(const std::string& path) const {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    // ReadPixels succeeds even for a drawable of zero size, so the dimensions are checked
    // separately before encoding.
    if (!ReadPixels(rgba, w, h) || w <= 0 || h <= 0) {
        Debug::LogError("Screenshot: there is no frame to save");
        return false;
    }
    // The last argument is the bytes per row, four per pixel; the function returns 0 on failure.
    if (stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
        Debug::LogError("Screenshot: cannot write " + path);
        return false;
    }
    Debug::Log("Screenshot: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

void SdlBackend::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Debug::LogWarning(std::string("OpenURL: ") + SDL_GetError());
}

std::string SdlBackend::GetClipboard() {
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    // SDL allocated the text, so SDL must free it, after the copy into `out`. Freeing null is
    // harmless.
    SDL_free(text);
    return out;
}

void SdlBackend::SetClipboard(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

NetworkReachability SdlBackend::internetReachability() {
    // A desktop is taken as online; the game's connectivity checks ask the network stand-ins.
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}
