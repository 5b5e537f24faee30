#pragma once
// When a debugging aid applies: in release builds, in development builds (the platform's
// development-build flag), while the run-time debug mode is on, or a combination of them.
#include <cstdint>

namespace Kestrelway::Utils {

enum class DebugModeFlag : int32_t {
    NotSet = 0,
    Release = 1,
    DevBuild = 2,
    Always = 3,  // release or development
    DebugMode = 4,
    DebugMode_DevBuild = 6,
};

constexpr bool HasFlag(DebugModeFlag flag, DebugModeFlag bit) {
    return (static_cast<int32_t>(flag) & static_cast<int32_t>(bit)) != 0;
}

}  // namespace Kestrelway::Utils
