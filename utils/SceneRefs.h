#pragma once
// The scene references a component is built with (fields its builder or template sets) are
// checked once, when it wakes: each one missing is one error line naming the object and the
// field, and a component missing any disables itself. From then on its code trusts them.
//
//   void CameraController::Awake() {
//       if (!CheckSceneRefs(*this, "CameraController",
//                           {SCENE_REF(_menuCamera), SCENE_REF(_gameplayCamera)}))
//           return;
//       ...
//   }
#include <initializer_list>
#include <string_view>

class Component;

struct SceneRef {
    std::string_view field;
    bool set;
};

// A field by its own name, set when it reads non-null.
#define SCENE_REF(field) (SceneRef{#field, static_cast<bool>(field)})

// True when every field is set. Otherwise logs one error line per missing field, as
// `CameraController on "CameraRig": field '_menuCamera' is not set`, disables `component` and
// answers false.
bool CheckSceneRefs(Component& component, std::string_view type,
                    std::initializer_list<SceneRef> fields);
