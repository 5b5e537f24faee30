#include "platform/backends/sdl/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/devtools/DevPanels.h"

// ImGui's OpenGL 3 backend built for OpenGL ES 3, under names of its own (see CMakeLists.txt).
bool ImGui_ImplOpenGL3Es_Init(const char* glsl_version);
void ImGui_ImplOpenGL3Es_Shutdown();
void ImGui_ImplOpenGL3Es_NewFrame();
void ImGui_ImplOpenGL3Es_RenderDrawData(ImDrawData* draw_data);
bool ImGui_ImplOpenGL3Es_CreateFontsTexture();
void ImGui_ImplOpenGL3Es_DestroyFontsTexture();

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The font's size at scale 1, in window pixels.
constexpr float kFontSize = 15.0f;
// The window size at which the style is ImGui's own.
constexpr float kBaseWidth = 720.0f;
constexpr float kBaseHeight = 1280.0f;

struct GlCalls {
    bool (*init)(const char*);
    void (*shutdown)();
    void (*newFrame)();
    void (*render)(ImDrawData*);
    bool (*createFonts)();
    void (*destroyFonts)();
};

const GlCalls& Gl(bool gles) {
    static const GlCalls es{&ImGui_ImplOpenGL3Es_Init,
                            &ImGui_ImplOpenGL3Es_Shutdown,
                            &ImGui_ImplOpenGL3Es_NewFrame,
                            &ImGui_ImplOpenGL3Es_RenderDrawData,
                            &ImGui_ImplOpenGL3Es_CreateFontsTexture,
                            &ImGui_ImplOpenGL3Es_DestroyFontsTexture};
    static const GlCalls desktop{&ImGui_ImplOpenGL3_Init,
                                 &ImGui_ImplOpenGL3_Shutdown,
                                 &ImGui_ImplOpenGL3_NewFrame,
                                 &ImGui_ImplOpenGL3_RenderDrawData,
                                 &ImGui_ImplOpenGL3_CreateFontsTexture,
                                 &ImGui_ImplOpenGL3_DestroyFontsTexture};
    return gles ? es : desktop;
}

// ImGui's own flags are worked out at the start of a frame, so a field that became active during
// the last one would not take the keys until the frame after: the active item answers at once.
bool TakesKeyboard() {
    const ImGuiIO& io = ImGui::GetIO();
    return io.WantCaptureKeyboard || io.WantTextInput || ImGui::IsAnyItemActive();
}

}  // namespace

DevOverlay::~DevOverlay() {
    Shutdown();
}

float DevOverlay::ScaleFor(int drawableWidth, int drawableHeight) {
    const float fit = std::min(static_cast<float>(drawableWidth) / kBaseWidth,
                               static_cast<float>(drawableHeight) / kBaseHeight);
    // In quarter steps, so that a window resized by a few pixels does not bake the font again.
    return std::max(1.0f, std::round(fit * 4.0f) / 4.0f);
}

void DevOverlay::Attach(SDL_Window* window, bool gles) {
    window_ = window;
    gles_ = gles;
}

bool DevOverlay::Start() {
    if (started_) return true;
    if (failed_ || window_ == nullptr) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // panels place themselves; nothing is written to the folder
    io.LogFilename = nullptr;
    if (!ImGui_ImplSDL2_InitForOpenGL(window_, SDL_GL_GetCurrentContext()) ||
        !Gl(gles_).init(gles_ ? "#version 300 es" : "#version 330 core")) {
        Debug::LogWarning("Developer overlay: ImGui could not start; panels are not drawn");
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        failed_ = true;
        return false;
    }
    started_ = true;
    Debug::Log(std::string("Developer overlay: ImGui ") + ImGui::GetVersion() + " on " +
               (gles_ ? "OpenGL ES 3" : "OpenGL 3.3 core"));
    return true;
}

void DevOverlay::FitToWindow() {
    int w = 0, h = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &ww, &wh);
    const float ratio = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
    const float scale = ScaleFor(w, h);
    if (scale == scale_ && ratio == pixelRatio_) return;
    scale_ = scale;
    pixelRatio_ = ratio;
    // ImGui works in window coordinates: sizes are scaled by the style's scale, the font is baked
    // at the drawable's pixels and drawn back down by the pixel ratio.
    ImGuiStyle& style = ImGui::GetStyle();
    style = ImGuiStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 4.0f;
    style.FrameRounding = 3.0f;
    style.ScaleAllSizes(scale);
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    const float pixels = std::round(kFontSize * scale * ratio);
    if (io.Fonts->AddFontFromFileTTF(kFontPath, pixels, &config) == nullptr) {
        ImFontConfig fallback;
        fallback.SizePixels = std::round(13.0f * scale * ratio);
        io.Fonts->AddFontDefault(&fallback);
    }
    io.FontGlobalScale = 1.0f / ratio;
    Gl(gles_).destroyFonts();
    Gl(gles_).createFonts();
}

bool DevOverlay::OverAWindow(float x, float y) const {
    const ImGuiContext& g = *GImGui;
    const ImVec2 p(x, y);
    for (const ImGuiWindow* w : g.Windows) {
        // Active: drawn in the last frame (ImGui moves it to WasActive at the next frame's start).
        if (w->Active && !w->Hidden && (w->Flags & ImGuiWindowFlags_NoMouseInputs) == 0 &&
            w->OuterRectClipped.Contains(p))
            return true;
    }
    return false;
}

bool DevOverlay::FilterTouch(const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN) {
        if (touchFinger_ >= 0 || !drewLastFrame_) return false;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const float x = e.tfinger.x * static_cast<float>(w);
        const float y = e.tfinger.y * static_cast<float>(h);
        if (!OverAWindow(x, y)) return false;
        touchFinger_ = e.tfinger.fingerId;
        touchX_ = x;
        touchY_ = y;
        touchDown_ = touchTapped_ = true;
        return true;
    }
    if (touchFinger_ < 0 || e.tfinger.fingerId != touchFinger_) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    touchX_ = e.tfinger.x * static_cast<float>(w);
    touchY_ = e.tfinger.y * static_cast<float>(h);
    if (e.type == SDL_FINGERUP) {
        touchDown_ = false;
        touchFinger_ = -1;
    }
    return true;
}

bool DevOverlay::Filter(const SDL_Event& e, bool gameHoldsMouse) {
    // With every panel hidden ImGui runs no frames, and hears nothing it would act on later (a
    // press long gone taken for a click the frame a panel shows again).
    if (!started_ || !DevPanels::anyShown()) return false;
    if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP)
        return FilterTouch(e);
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (!drewLastFrame_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (gameHoldsMouse || e.button.which == SDL_TOUCH_MOUSEID) return false;
            // Where the press is, not where the pointer was last frame: a move and a press can
            // come in one poll.
            return OverAWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) ||
                   ImGui::IsAnyItemActive() || ImGui::GetTopMostPopupModal() != nullptr;
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            return TakesKeyboard();
        default:
            return false;
    }
}

void DevOverlay::Draw() {
    if (!DevPanels::anyShown()) {
        if (drewLastFrame_) DevPanels::SetCapture(false, false);
        drewLastFrame_ = false;
        return;
    }
    if (!Start()) return;
    FitToWindow();
    Gl(gles_).newFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    if (touchDown_ || touchTapped_ || touchFeeding_) {
        // The finger in place of the mouse, and one frame more after it lifts, so that ImGui sees
        // the release where it happened.
        io.MousePos = ImVec2(touchX_, touchY_);
        io.MouseDown[0] = touchDown_ || touchTapped_;
        touchFeeding_ = touchDown_ || touchTapped_;
        touchTapped_ = false;
    }
    ImGui::NewFrame();
    DevPanels::RunShown();
    ImGui::Render();
    Gl(gles_).render(ImGui::GetDrawData());
    DevPanels::SetCapture(io.WantCaptureMouse, TakesKeyboard());
    drewLastFrame_ = true;
}

void DevOverlay::Shutdown() {
    if (!started_) return;
    Gl(gles_).shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    started_ = false;
    drewLastFrame_ = false;
    scale_ = 0.0f;
    pixelRatio_ = 0.0f;
}
