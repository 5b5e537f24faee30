#pragma once
// What the level editor keeps of itself while its stage is played: the edits' history, where the
// camera was and what was picked, so that coming back to the stage finds the editor as it was
// left. (The edited stage itself is held by the level builder, which builds it for the play scene
// and again for the editor.) It lives for one boot.
#include <cstddef>
#include <optional>

#include "game/editor/EditHistory.h"
#include "platform/math/MathTypes.h"

struct LevelEditorSession {
    int stage = 0;
    EditHistory history;
    Vector3 cameraPosition{0.0f};
    std::optional<size_t> picked;

    // Kept when the editor plays `session.stage`; the one kept before is dropped.
    static void Keep(LevelEditorSession session);
    // The session kept for `stage`, taken out (nothing is kept afterwards); nothing when none is
    // kept for that stage.
    static std::optional<LevelEditorSession> Resume(int stage);
    static void Drop();
};
