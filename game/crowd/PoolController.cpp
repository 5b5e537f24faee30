#include "game/crowd/PoolController.h"

#include <algorithm>
#include <string>

#include "platform/core/Debug.h"

void PoolController::Start() {
    StartCoroutine(Co_PreloadPools());
}

Coroutine PoolController::Co_PreloadPools() {
    _isPreloading = true;
    co_await NextFrame();
    for (size_t i = 0; i < _preloadPools.size(); ++i) {
        // Copied: the list may change while the routine waits.
        const SinglePoolObject entry = _preloadPools[i];
        const int perFrame = std::max(1, entry.LoadAmountPerFrame);
        int madeThisFrame = 0;
        for (int made = 0; made < entry.PreloadAmount; ++made) {
            ::Pool* pool = entry.Pool.Get();
            if (pool == nullptr) {
                Debug::LogWarning("PoolController: preload entry " + std::to_string(i) +
                                  " has no pool; skipped");
                break;
            }
            // Pools outlive the scene: a play scene opened again finds them filled by the last
            // one and only tops them up, or every level would leave hundreds more behind.
            if (pool->totalCount() >= entry.PreloadAmount) break;
            if (pool->PreloadNow(1) < 1) break;  // the pool said why
            if (++madeThisFrame >= perFrame) {
                madeThisFrame = 0;
                co_await NextFrame();
            }
        }
    }
    _isPreloading = false;
}
