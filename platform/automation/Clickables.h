#pragma once
// What an input script can click right now: every button on screen that would take a tap, by
// the path a "click" entry takes ("/Root/Canvas/Panel/NextLevelButton": anchored at its root, so
// it finds exactly this object). A tester reads them from the trace to find "next level" or
// "try again" without knowing the layout.
//
// A button counts when it is active and interactable (its canvas groups allowing) and a tap at
// the middle of its rectangle would press it: on the screen, not covered by anything that catches
// the pointer, not scaled to nothing while it appears or after it hid.
#include <string>
#include <vector>

class Clickables {
public:
    // Every running scene's buttons in scene order, each scene's objects depth first.
    static std::vector<std::string> OnScreen();
};
