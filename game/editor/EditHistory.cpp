/*
 * Undo and redo move one index along a vector of commands, and Push cuts the vector at that index.
 * Both moves also close the open gesture, so a later step cannot fold into an older command.
 */
#include "game/editor/EditHistory.h"

#include <utility>

EditHistory& EditHistory::operator=(EditHistory&& other) noexcept {
    if (this == &other) return *this;
    _commands = std::exchange(other._commands, {});
    _applied = std::exchange(other._applied, 0);
    _gestureOpen = std::exchange(other._gestureOpen, false);
    _savedAt = std::exchange(other._savedAt, 0);
    return *this;
}

void EditHistory::Push(std::unique_ptr<EditCommand> command, bool joinLast) {
    if (joinLast && _gestureOpen && _applied == _commands.size() && _applied > 0 &&
        _commands.back()->Absorb(*command)) {
        // Absorbing changes the newest command in place, so the same count no longer means the
        // saved stage.
        if (_savedAt == _applied) _savedAt = kNoSavedState;
        return;
    }
    // The save point lies in the tail about to be cut. Saved at 3 and undone to 1, two new edits
    // would reach 3 again with a different stage.
    if (_savedAt > _applied && _savedAt != kNoSavedState) _savedAt = kNoSavedState;
    _commands.resize(_applied);
    _commands.push_back(std::move(command));
    _applied = _commands.size();
    _gestureOpen = true;
}

bool EditHistory::Undo(StageDocument& document) {
    if (!canUndo()) return false;
    _gestureOpen = false;
    _commands[--_applied]->Revert(document);
    return true;
}

bool EditHistory::Redo(StageDocument& document) {
    if (!canRedo()) return false;
    _gestureOpen = false;
    _commands[_applied++]->Apply(document);
    return true;
}

std::string EditHistory::undoLabel() const {
    return canUndo() ? _commands[_applied - 1]->label() : std::string();
}

std::string EditHistory::redoLabel() const {
    return canRedo() ? _commands[_applied]->label() : std::string();
}
