#pragma once
// What the engine asks of the device. The headless backend answers from memory (tests, CI,
// simulations); the window backend from SDL.
#include <string>

#include "platform/core/Application.h"

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* name() const = 0;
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
