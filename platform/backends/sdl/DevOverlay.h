#pragma once
// The developer overlay of the window backend: Dear ImGui over the game's picture, running the
// panels of platform/devtools/DevPanels.h. It starts the first frame a panel is shown (never in a
// run that shows none) and draws after the game's frame and interface, before the swap. Its GL
// backend is ImGui's OpenGL 3 one, built for OpenGL ES 3 or for desktop OpenGL 3.3 core after the
// context the window got.
//
// Sizes: ImGui's style and font grow with the window, from 1 at 720 pixels wide (or 1280 high,
// whichever is less) up, so that a panel reads alike on a small window and on a phone's 1080 x
// 2340; the font is baked at the drawable's pixels, so a high-DPI window draws it sharp.
union SDL_Event;
struct SDL_Window;

class DevOverlay {
public:
    DevOverlay() = default;
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;
    ~DevOverlay();

    // The window and the kind of context it got; nothing starts yet.
    void Attach(SDL_Window* window, bool gles);
    // Hands the event to ImGui once it has started; true when the game should not see it (a
    // press or a touch on a panel's window, a key or text while ImGui types). `gameHoldsMouse`: the
    // game owns a press of the left button, whose moves and release it keeps.
    bool Filter(const SDL_Event& event, bool gameHoldsMouse);
    // Runs the shown panels and draws them, when there are any.
    void Draw();
    // Frees ImGui and its GL objects; call with the context still current.
    void Shutdown();
    bool started() const { return started_; }
    // The scale of the style and font now in use.
    float scale() const { return scale_; }

    // The style's scale for a drawable of this size, in pixels.
    static float ScaleFor(int drawableWidth, int drawableHeight);

private:
    bool Start();
    void FitToWindow();
    bool OverAWindow(float x, float y) const;
    bool FilterTouch(const SDL_Event& event);

    // A finger on a panel is ImGui's mouse (its SDL backend reads the mouse only): one at a time,
    // in window coordinates; `touchTapped_` keeps a tap shorter than a frame seen as a press.
    long long touchFinger_ = -1;
    float touchX_ = 0.0f, touchY_ = 0.0f;
    bool touchDown_ = false, touchTapped_ = false, touchFeeding_ = false;

    SDL_Window* window_ = nullptr;
    bool gles_ = true;
    bool started_ = false;
    bool failed_ = false;
    bool drewLastFrame_ = false;
    float scale_ = 0.0f;
    float pixelRatio_ = 0.0f;
};
