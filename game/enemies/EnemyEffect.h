#pragma once
// The ground aura under an enemy group: a disc as large as the group, which outlives the group
// for a moment when it is wiped out, growing and fading away where it stood.
#include "game/crowd/AbstractStickmansBrain.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class EnemyEffect : public Component {
public:
    // The aura's scale is the radius of a disc as large as the group, held to this range.
    static constexpr float MIN_AURA_SCALE = 2.0f;
    static constexpr float MAX_AURA_SCALE = 100.0f;
    // When the group dies, the aura grows by this much while it fades out over this long.
    static constexpr float DIE_GROWTH = 1.5f;
    static constexpr float DIE_FADE_TIME = 0.3f;

    Ref<AbstractStickmansBrain> _stickmanBrain;  // found at start
    Ref<GameObject> _auraEffect;                 // its renderer is on a child
    bool _changingSize = true;

    void Awake() override;
    void Start() override;

    // clamp(sqrt(count / pi), MIN_AURA_SCALE, MAX_AURA_SCALE).
    static float AuraScale(int count);

private:
    void OnGroupDie();
    void OnFadeEnded();
};
