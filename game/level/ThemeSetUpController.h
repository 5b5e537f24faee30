#pragma once
// Dresses the play scene with the theme of a stage's block of eight.
//
// For now it only records the stage it was asked for; loading and applying themes comes with the
// level builder.
#include "platform/Component.h"

class ThemeSetUpController : public Component {
public:
    void SetUpTheme(int level) { _level = level; }
    int RequestedLevel() const { return _level; }

private:
    int _level = -1;
};
