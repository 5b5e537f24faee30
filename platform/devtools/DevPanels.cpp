/*
 * Keeps the developer panels and the two capture flags in one registry held by BootService. Add
 * and SetCapture fetch it with Get; the other calls use Current and do nothing, or answer false,
 * when there is none. Ids tie the calls together: Add hands one out and later calls look the panel
 * up again, so no pointer into the vector outlives a call. SetCapture stores what WantsMouse and
 * WantsKeyboard read.
 */
#include "platform/devtools/DevPanels.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/BootService.h"

namespace {

struct Panel {
    int id = 0;
    DevPanels::Draw draw;
    bool shown = true;
};

struct PanelRegistry {
    std::vector<Panel> panels;
    // Only counts up, so the id of a removed panel is not given to a later one; starting at 1
    // leaves 0 free to mean no panel.
    int nextId = 1;
    bool mouse = false, keyboard = false;

    // The pointer is good only until the vector next changes.
    Panel* Find(int id) {
        auto it =
            std::find_if(panels.begin(), panels.end(), [id](const Panel& p) { return p.id == id; });
        return it != panels.end() ? &*it : nullptr;
    }
};

Panel* FindPanel(int id) {
    PanelRegistry* r = BootService<PanelRegistry>::Current();
    return r != nullptr && id != 0 ? r->Find(id) : nullptr;
}

}  // namespace

int DevPanels::Add(Draw draw, bool shown) {
    PanelRegistry* r = BootService<PanelRegistry>::Get();
    // An empty callback is refused here, since calling an empty std::function in RunShown would
    // throw.
    if (r == nullptr || !draw) return 0;
    const int id = r->nextId++;
    r->panels.push_back({id, std::move(draw), shown});
    return id;
}

void DevPanels::Remove(int id) {
    if (PanelRegistry* r = BootService<PanelRegistry>::Current())
        std::erase_if(r->panels, [id](const Panel& p) { return p.id == id; });
}

void DevPanels::SetShown(int id, bool shown) {
    if (Panel* p = FindPanel(id)) p->shown = shown;
}

void DevPanels::Toggle(int id) {
    if (Panel* p = FindPanel(id)) p->shown = !p->shown;
}

bool DevPanels::IsShown(int id) {
    const Panel* p = FindPanel(id);
    return p != nullptr && p->shown;
}

bool DevPanels::WantsMouse() {
    const PanelRegistry* r = BootService<PanelRegistry>::Current();
    return r != nullptr && r->mouse;
}

bool DevPanels::WantsKeyboard() {
    const PanelRegistry* r = BootService<PanelRegistry>::Current();
    return r != nullptr && r->keyboard;
}

bool DevPanels::anyShown() {
    const PanelRegistry* r = BootService<PanelRegistry>::Current();
    return r != nullptr &&
           std::any_of(r->panels.begin(), r->panels.end(), [](const Panel& p) { return p.shown; });
}

void DevPanels::RunShown() {
    PanelRegistry* r = BootService<PanelRegistry>::Current();
    if (r == nullptr) return;
    // By id, looked up again each time: a callback may add or remove panels (and so move the
    // vector) while it runs.
    std::vector<int> ids;
    for (const Panel& p : r->panels)
        if (p.shown) ids.push_back(p.id);
    for (const int id : ids) {
        Panel* p = r->Find(id);
        // With ids 1, 2 and 3 collected, panel 1 may remove or hide panel 2; 2 is then skipped and
        // 3 still runs.
        if (p == nullptr || !p->shown) continue;
        const Draw draw = p->draw;  // the panel may remove itself while drawing
        draw();
    }
}

void DevPanels::SetCapture(bool mouse, bool keyboard) {
    if (PanelRegistry* r = BootService<PanelRegistry>::Get()) {
        r->mouse = mouse;
        r->keyboard = keyboard;
    }
}
