#pragma once
// Easing curves: how a tween's progress through its duration becomes progress towards its end.
//
// Every curve maps 0 to exactly 0 and 1 to exactly 1, so a tween that reaches its end writes its
// end value and a tween played back to its start writes its start value. Back and Elastic may
// leave [0, 1] on the way. The enumerators are numbered as the common tweening engines number
// them, so an ease stored in scene data reads the same there and here.
#include <cstdint>

enum class Ease : uint8_t {
    Unset = 0,  // the default ease (DOTween::defaultEase) of the moment the tween is made
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {

// How far Back eases pull back or overshoot, and the amplitude Elastic eases start from.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The eased progress for progress t in [0, 1] (values outside are clamped).
// overshootOrAmplitude: Back's overshoot, or Elastic's amplitude (below 1 counts as 1).
// period: Elastic's period as a fraction of the duration; 0 picks the usual 0.3 (0.45 for
// InOutElastic). Unset and unknown values evaluate as Linear.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
               float period = 0.0f);

}  // namespace Easing
