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

class StageEditor;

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

    // Saves the stage (the panel's Save button, and Ctrl+S in the scene) and shows the answer.
    void Save();

    // Runs inside the overlay's frame (DevPanels calls it).
    void Draw();

private:
    Host _host;
    int _panel = 0;
    std::string _status;
};
