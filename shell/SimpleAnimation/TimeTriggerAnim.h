#pragma once
#include <cstdint>

namespace Kestrelway::SimpleAnimation {

// When an animation plays its show animation by itself: never, each time its element is enabled,
// or once when it starts.
enum class TimeTriggerAnim : uint8_t { NotSet = 0, OnEnable = 1, OnStart = 2 };

}  // namespace Kestrelway::SimpleAnimation
