#pragma once
// Fills chosen pools in advance, spread over frames, so that the first gate or volley of a level
// does not create hundreds of objects at once.
//
// When the controller starts it waits one frame, then works through its entries in order: each
// fills its pool up to PreloadAmount objects, LoadAmountPerFrame of them a frame (at least one),
// and the next entry starts on the frame after the last batch of the one before. Pools outlive
// scenes, so a pool that already holds PreloadAmount objects (the last level's) gets none.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/gameplay/Pool.h"

class PoolController : public Component {
public:
    struct SinglePoolObject {
        Ref<::Pool> Pool;
        int PreloadAmount = 0;
        int LoadAmountPerFrame = 0;
    };

    std::vector<SinglePoolObject> _preloadPools;

    void Start() override;

    // Whether the preload routine is still running.
    bool IsPreloading() const { return _isPreloading; }

private:
    Coroutine Co_PreloadPools();

    bool _isPreloading = false;
};
