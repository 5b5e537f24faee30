#pragma once
// The window backend: an SDL2 window with an OpenGL ES 3.0 context (desktop OpenGL 3.3 core when
// no ES context can be had), mouse, touch and keys as the engine's input, SDL audio and rumble,
// and the renderer.
//
// Input: the left mouse button and every touch finger become fingers (the mouse is pointer 0; a
// touch takes the lowest free pointer id), in screen pixels from the bottom-left; SDL's mouse
// events made up from touches are ignored so that a touch counts once. Escape and the phone's
// back key are Escape. The screen size follows the drawable's size in pixels (high-DPI aware), the
// safe area the drawable inside the insets it was opened with.
//
// Developer panels (platform/devtools/DevPanels.h) are drawn over the frame with Dear ImGui; what
// ImGui takes (a press on a panel, typing in one of its fields) the game's input never sees.
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/DevOverlay.h"
#include "platform/backends/sdl/GlRenderer.h"
#include "platform/core/Backend.h"
#include "platform/core/Screen.h"
#include "platform/math/MathTypes.h"

class SdlAudioDevice;
class SdlHaptics;
struct SDL_Window;

class SdlBackend : public Backend {
public:
    struct Options {
        int width = 720;
        int height = 1280;
        std::string title = "Stickfolk";
        bool vsync = true;
        bool audio = true;
        // False skips OpenGL ES and opens desktop OpenGL 3.3 core, the fallback (its tests).
        bool openGlEs = true;
        // The safe area is the drawable inside these (a phone's notch and bars, --safe-area).
        ScreenInsets safeAreaInsets;
    };

    SdlBackend();
    ~SdlBackend() override;

    // Opens the window and the context; false (reason logged) when there is no display or no
    // context. Safe to call once.
    bool Open(const Options& options);
    // Connects audio and haptics to this boot's mixer and haptics; call after Engine::Boot.
    void AttachDevices();
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    // Which GL the context is ("OpenGL ES 3.0 Mesa ...").
    const std::string& glVersion() const { return glVersion_; }
    const char* videoDriver() const;

    const char* name() const override { return "sdl"; }
    bool drawsFrames() const override { return isOpen(); }
    void PollInput() override;
    // Draws the frame; the picture is shown by Present, so that it can be read back first.
    void Render() override;
    void Present();
    // The last drawn frame as RGBA rows, top row first.
    bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) const;
    // Writes the last drawn frame as a PNG; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& path) const;
    const RendererStats& renderStats() const { return renderer_.lastFrame(); }
    const DevOverlay& overlay() const { return overlay_; }

    void OpenURL(const std::string& url) override;
    std::string GetClipboard() override;
    void SetClipboard(const std::string& text) override;
    NetworkReachability internetReachability() override;

private:
    void UpdateScreenSize();
    Vector2 ToScreen(float windowX, float windowY) const;
    Vector2 FingerToScreen(float normalizedX, float normalizedY) const;
    int PointerFor(long long fingerId, bool allocate);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string glVersion_;
    GlRenderer renderer_;
    DevOverlay overlay_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::unique_ptr<SdlHaptics> haptics_;
    bool audioWanted_ = true;
    ScreenInsets safeAreaInsets_;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool mouseDown_ = false;
    std::vector<std::pair<long long, int>> touches_;  // SDL finger id -> pointer id
};
