#pragma once
// The level editor's side panel, drawn with Dear ImGui over the editor scene: the picked object's
// record with every member editable by its type, the palette, duplicate and delete, the road's
// segments and gaps, the end segment and its boss timings, undo and redo, and the save with its
// answer. Every change goes through StageEditor; the panel holds no stage state of its own.
//
// The panel registers itself with DevPanels while it lives (shown) and removes itself when it
// goes; its owner (the editor scene's controller) keeps it for the scene's life.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "game/editor/RecordMembers.h"

class StageEditor;
struct EditResult;

class StageEditorPanel {
public:
    static constexpr const char* kTitle = "Stage";

    struct Host {
        StageEditor& editor;
        // The entry the panel shows; the scene's picking sets it, the panel changes it (an added
        // or duplicated object is picked, a deleted one is not).
        std::optional<size_t>& picked;
        // How far down the road the camera looks: where an added object is placed.
        std::function<float()> viewAlong;
        // Plays the stage as it is edited and comes back to the editor afterwards.
        std::function<void()> play;
    };

    explicit StageEditorPanel(Host host);
    ~StageEditorPanel();
    StageEditorPanel(const StageEditorPanel&) = delete;
    StageEditorPanel& operator=(const StageEditorPanel&) = delete;

    int panelId() const { return _panel; }
    // What the last save (or refused edit) answered, for the panel's status line.
    const std::string& status() const { return _status; }
    // Whether the stage has edits its file does not hold, or has no file of its own yet (one
    // built from stage 0's, or from none).
    bool unsaved() const;

    // Saves the stage (the panel's Save button, and Ctrl+S in the scene) and shows the answer.
    void Save();

    // Runs inside the overlay's frame (DevPanels calls it).
    void Draw();

private:
    // A value being dragged or typed in a widget that applies it only when let go, because the
    // edit is heavy (a member builds its object again, a road change lays the road again): the
    // widget's ImGui id and the value it shows meanwhile.
    struct HeldValue {
        unsigned id = 0;
        MemberValue value;
    };

    // A frame around the picked object in the view, under the panel's window.
    void OutlinePicked();
    // The sections, each drawn by its own file.
    void DrawHeader();
    void DrawObject();
    void DrawMembers(size_t index);
    void DrawAdd();
    void DrawRoad();
    void DrawEnd();

    // A widget `draw(label, value)` (true when it changed the value) over `value`, which it
    // shows as held while the widget is in use; true the frame the widget lets go of an edit,
    // `value` then being the edited value.
    template <class T, class Widget>
    bool EditOnRelease(const char* label, T& value, Widget draw);
    // An edit's answer: a refusal becomes the status line, and a later edit clears it.
    bool Took(const EditResult& result);
    void SetStatus(std::string text, bool warning);
    // The entry shown, when there is one (a pick past the end after an undo is dropped).
    std::optional<size_t> Picked() const;

    Host _host;
    int _panel = 0;
    std::string _status;
    bool _statusWarns = false;
    bool _statusIsRefusal = false;
    std::optional<HeldValue> _held;
    // Steps the active pose widget has applied since it was taken hold of: from the second on,
    // a step continues the gesture.
    int _gestureSteps = 0;
    size_t _addChoice = 0;
    bool _playAsked = false;
};
