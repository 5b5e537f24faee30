#pragma once
// A burst of interface sparks: small images that fly out from the centre, shrink and fade, made
// to play by a tween each. Stands in for an interface particle effect (a button that was just
// upgraded, the colour wheel landing).
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

class GameObject;
class Image;

class UiBurst : public Component {
public:
    // Set in the scene: the sparks, each a child of this object at its centre.
    std::vector<Ref<Image>> _sparks;
    float _radius = 220.0f;   // canvas units the sparks fly out
    float _duration = 0.55f;  // seconds a burst lasts
    bool _unscaled = false;   // plays on real time (under a frozen game)

    void Awake() override;
    // Starts a burst, cutting short one that still plays.
    void Play();

    // How many bursts have been played (tests, traces).
    int playCount() const { return _playCount; }

private:
    int _playCount = 0;
};

namespace UiKit {
// A burst of `count` sparks of `color` centred on `parent`, flying `radius` canvas units.
UiBurst* AddBurst(GameObject* parent, const char* name, Color color, int count = 10,
                  float radius = 220.0f);
}  // namespace UiKit
