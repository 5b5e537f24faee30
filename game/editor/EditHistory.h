#pragma once
// The level editor's list of edits, for undo and redo.
//
// Every edit is a command that was applied when it was pushed; Undo reverts the newest one still
// applied and Redo applies again the one undone last. Pushing an edit after an undo drops what was
// undone (the redo tail): the history is a line, never a tree. A gesture (a drag of an object, a
// turn of a dial) pushes one command per step and asks to join the last: the steps fold into the
// command that opened the gesture, so one undo takes the whole drag back.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class StageDocument;

class EditCommand {
public:
    explicit EditCommand(std::string label) : _label(std::move(label)) {}
    virtual ~EditCommand() = default;
    EditCommand(const EditCommand&) = delete;
    EditCommand& operator=(const EditCommand&) = delete;

    virtual void Apply(StageDocument& document) = 0;
    virtual void Revert(StageDocument& document) = 0;
    // Takes `next`, the following step of the same gesture, into this command; false when it is
    // no step of this one (another object, another kind of edit).
    virtual bool Absorb(const EditCommand& next) {
        (void)next;
        return false;
    }

    // For the panel: "Move MultiplierGate", "Resize road segment 2".
    const std::string& label() const { return _label; }

private:
    std::string _label;
};

class EditHistory {
public:
    EditHistory() = default;
    // A history moved from is left empty, as a new one.
    EditHistory(EditHistory&& other) noexcept { *this = std::move(other); }
    EditHistory& operator=(EditHistory&& other) noexcept;

    // `command` has been applied. With `joinLast`, a command that continues the newest one (and
    // nothing was undone since) is folded into it instead of becoming an edit of its own.
    void Push(std::unique_ptr<EditCommand> command, bool joinLast = false);
    bool Undo(StageDocument& document);
    bool Redo(StageDocument& document);

    bool canUndo() const { return _applied > 0; }
    bool canRedo() const { return _applied < _commands.size(); }
    // Empty when there is nothing to undo (redo).
    std::string undoLabel() const;
    std::string redoLabel() const;
    size_t size() const { return _commands.size(); }
    // The stage as it stands now is the one saved; unsaved() is true again after any edit, undo
    // or redo that leaves it. A history starts with the stage as it was loaded, which is saved.
    void MarkSaved() { _savedAt = _applied; }
    bool unsaved() const { return _savedAt != _applied; }

private:
    static constexpr size_t kNoSavedState = static_cast<size_t>(-1);

    std::vector<std::unique_ptr<EditCommand>> _commands;
    size_t _applied = 0;  // the commands before this index are applied
    bool _gestureOpen = false;
    // The count of applied commands when the stage was saved; kNoSavedState once the edits that
    // led there are gone from the line.
    size_t _savedAt = 0;
};
