/*
 * Checks that components whose scene references were left unset report each missing field by name
 * and switch themselves off. A table pairs a function that builds a component with the exact error
 * lines it should log. The test runs each entry on a fresh, inactive object, activates it, steps
 * the headless engine and compares the logged errors and the enabled state with the table. The
 * references have to be set before the activation, because that is when the component wakes and
 * checks them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/crowd/CameraController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/StickmanNumberIndicator.h"
#include "game/level/RoadSegmentController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"

namespace {

GameObject* Child(GameObject& parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    return go;
}

// A component built the way a builder builds it, with some of its scene references left out: it
// wakes with one error line per missing field and disables itself; with none missing it wakes
// quietly and stays on.
struct Case {
    const char* object;
    // Adds the component to the given object, sets the chosen fields and returns the component,
    // whose enabled state is checked later.
    std::function<Component*(GameObject&)> build;
    // Compared as whole lines and in order. An empty list also means that the component must stay
    // enabled.
    std::vector<std::string> errors;
};

TEST(SceneRefsTest, AComponentMissingASceneReferenceSaysWhichAndDisablesItself) {
    const std::vector<Case> cases = {
        {"CameraRig",
         [](GameObject& go) {
             auto* c = go.AddComponent<CameraController>();
             c->_menuCamera = Child(go, "MenuCamera");
             return c;
         },
         {"CameraController on \"CameraRig\": field '_gameplayCamera' is not set"}},
        {"CameraRig",
         [](GameObject& go) {
             auto* c = go.AddComponent<CameraController>();
             c->_menuCamera = Child(go, "MenuCamera");
             c->_gameplayCamera = Child(go, "GameplayCamera");
             return c;
         },
         {}},
        {"NumberIndicator",
         [](GameObject& go) { return go.AddComponent<StickmanNumberIndicator>(); },
         {"StickmanNumberIndicator on \"NumberIndicator\": field '_stickmanNumberText' is not "
          "set"}},
        {"Player",
         [](GameObject& go) {
             go.AddComponent<SplineFollower>();
             auto* c = go.AddComponent<CharacterMovementController>();
             // Two fields are left unset here, so one wake must log two lines rather than stop at
             // the first.
             c->_stickmanMoveTarget = Child(go, "StickmanMoveTarget");
             return c;
         },
         {"CharacterMovementController on \"Player\": field '_stickmanParent' is not set",
          "CharacterMovementController on \"Player\": field '_cameraTarget' is not set"}},
        // Empty-road caps are needed by hole pieces only.
        {"Hole",
         [](GameObject& go) {
             auto* c = go.AddComponent<RoadSegmentController>();
             // Set before the object wakes, since the type decides which fields are required.
             c->_segmentType = SegmentType::leftHole;
             c->_middleSegment = Child(go, "Body");
             c->_frontCover = Child(go, "FrontCover");
             c->_backCover = Child(go, "BackCover");
             c->_emptyRoadBackCover = Child(go, "EmptyRoadBackCover");
             return c;
         },
         {"RoadSegmentController on \"Hole\": field '_emptyRoadFrontCover' is not set"}},
        {"Straight",
         [](GameObject& go) {
             // The segment type keeps its default and both empty-road caps stay unset, which must
             // not be reported for this piece.
             auto* c = go.AddComponent<RoadSegmentController>();
             c->_middleSegment = Child(go, "Body");
             c->_frontCover = Child(go, "FrontCover");
             c->_backCover = Child(go, "BackCover");
             return c;
         },
         {}},
    };
    // One engine serves all the cases, so each has to start with a clear log and remove its object
    // at the end.
    EngineHarness h;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.object);
        h.ClearLog();
        GameObject* go = GameObject::Create(test.object);
        // Inactive while it is being built: on an active object the component could wake as soon
        // as it is added, before any of its fields are set.
        go->SetActive(false);
        Component* component = test.build(*go);
        go->SetActive(true);
        h.Step(2);  // trusting its references from now on, it must not trip over the missing one

        std::vector<std::string> errors;
        for (const EngineHarness::LogLine& line : h.log()) {
            // Other kinds of log line are ignored, so a component may log information without
            // failing the test.
            if (line.type == LogType::Error) errors.push_back(line.message);
        }
        EXPECT_EQ(errors, test.errors);
        // Ties the two results together: a component that logged nothing but is disabled fails,
        // and so does one that complained but stayed on.
        EXPECT_EQ(component->enabled(), test.errors.empty());
        Object::Destroy(go);
        // Gives the engine a step to finish the removal before the next object is created.
        h.Step();
    }
}

}  // namespace
