#pragma once
// Developer panels: tools drawn over the game in a window (the level editor's side panel, the
// developer window), each a callback that the window backend's overlay runs once a frame between
// the overlay's frame start and its drawing. The overlay is drawn after the game's frame and its
// interface, before the picture is shown, with Dear ImGui: a panel's callback calls ImGui
// directly, and only the folders whose row of the module map lists `imgui` include its headers.
//
// Panels live for one boot. A panel runs only while shown, and only where a backend draws the
// overlay: the headless backend runs none, and nothing there ever wants input. The window backend
// starts ImGui the first frame a panel is shown, so a run that never shows one never starts it.
//
// Input: while the overlay has the mouse (the pointer over a panel's window, a drag that began on
// one) or the keyboard (a text field being typed in), those events do not reach the game's input
// at all; WantsInput() says so, for code that reads the pointer some other way.
#include <functional>

class DevPanels {
public:
    using Draw = std::function<void()>;

    // Adds a panel; its id, never 0. Adding or removing panels from inside a panel's callback is
    // allowed: a panel added then first runs the next frame, one removed does not run again.
    static int Add(Draw draw, bool shown = true);
    // An id that is not there (0, removed, of another boot) does nothing.
    static void Remove(int id);
    static void SetShown(int id, bool shown);
    static void Toggle(int id);
    static bool IsShown(int id);

    static bool WantsMouse();
    static bool WantsKeyboard();
    static bool WantsInput() { return WantsMouse() || WantsKeyboard(); }

    // For backends: whether any panel is shown, running the shown ones in the order they were
    // added, and what the overlay captured in its last frame.
    static bool anyShown();
    static void RunShown();
    static void SetCapture(bool mouse, bool keyboard);
};
