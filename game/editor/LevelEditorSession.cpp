/*
 * Holds at most one session in a boot service: Keep replaces it, Resume moves it out for a
 * matching stage and Drop clears it.
 */
#include "game/editor/LevelEditorSession.h"

#include <utility>

#include "platform/core/BootService.h"

namespace {
using Kept = std::optional<LevelEditorSession>;
}  // namespace

void LevelEditorSession::Keep(LevelEditorSession session) {
    BootService<Kept>::Get()->emplace(std::move(session));
}

std::optional<LevelEditorSession> LevelEditorSession::Resume(int stage) {
    Kept* kept = BootService<Kept>::Current();
    if (kept == nullptr || !kept->has_value() || (*kept)->stage != stage) return std::nullopt;
    std::optional<LevelEditorSession> out = std::move(*kept);
    // A moved-from optional still counts as holding a value, so without this a second Resume would
    // return a hollow session.
    kept->reset();
    return out;
}

void LevelEditorSession::Drop() {
    if (Kept* kept = BootService<Kept>::Current()) kept->reset();
}
