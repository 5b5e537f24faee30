/*
 * Walks the whole list before disabling the component, so one call reports each missing field in
 * list order; an empty list counts as complete and logs nothing.
 */
#include "utils/SceneRefs.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"

bool CheckSceneRefs(Component& component, std::string_view type,
                    std::initializer_list<SceneRef> fields) {
    bool complete = true;
    for (const SceneRef& ref : fields) {
        if (ref.set) continue;
        complete = false;
        Debug::LogError(std::string(type) + " on \"" + component.name() + "\": field '" +
                        std::string(ref.field) + "' is not set");
    }
    if (!complete) component.SetEnabled(false);
    return complete;
}
