#pragma once
// The ear of the scene. Sound is not placed in space here, so a listener hears every source the
// same and the game sounds the same with or without one; the component is kept for scenes built
// the way the common engines build them, and warns when two are enabled at once. The volume and
// the pause act on everything the mixer plays, for this boot.
#include "platform/core/Component.h"

class AudioListener : public Component {
public:
    static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};
