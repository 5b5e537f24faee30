#pragma once
// What the engine asks of the device. The headless backend answers from memory (tests, CI,
// simulations); the window backend from SDL.
#include <string>

#include "platform/core/Application.h"

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* name() const = 0;
    // Whether frames are drawn for someone to see (or shoot): a window, also one of SDL's
    // offscreen driver. Code that shows something only a viewer can answer (a close button)
    // asks this to choose between drawing it and answering by itself.
    virtual bool drawsFrames() const { return false; }
    // Reads pending device events into the engine's input state, once per frame before anything
    // else.
    virtual void PollInput() {}
    // Draws the frame, once per frame after everything else.
    virtual void Render() {}

    // Gets the address as one argument, already checked by Application::OpenURL.
    virtual void OpenURL(const std::string& url) = 0;
    virtual std::string GetClipboard() = 0;
    virtual void SetClipboard(const std::string& text) = 0;
    virtual NetworkReachability internetReachability() = 0;
};
