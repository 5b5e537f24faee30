#pragma once
// A moving bridge: a row of platforms across a gap in the road, each sliding from side to side,
// each starting a little later than the one before, so that the crowd has to time its crossing.
// Stickmen that miss a platform fall.
//
// The platforms are copies of the template's deactivated platform child, made under the bridge
// as a record asks for them and kept for good: a record with fewer platforms deactivates the rest,
// and a later one with more reuses them before making new ones. They touch one another along the
// road, the first starting at the bridge's origin, all starting at the left end of their slide.
// Their colours alternate through _bridgeColors (the theme's object light and dark colours in the
// play scene), and the next colour carries over from one set-up to the next. Each slide is one
// tween, back and forth without end, with the tweening engine's default ease.
//
// Platforms are walkable ground (layer 3) on kinematic bodies: the tween moves them and the
// physics reads where they are at each step. Contacts have no friction, so a stickman on a platform
// keeps its place in its crowd while the platform slides under it, and falls once it has slid
// away.
#include <string>
#include <vector>

#include "game/level/IStageObject.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Json.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"

class GameObject;

class Bridge : public Component, public IStageObject {
public:
    struct BridgeData {
        Vector3 Postion{0.0f};
        Quaternion Rotation = Math::Identity();
        int NumberOfBridge = 3;
        Vector2 BridgeSize{7.0f, 3.0f};  // across the road (x) and along it (y)
        float MoveDistance = 4.0f;       // each platform slides between -this and +this
        float TimePerLoop = 2.0f;        // seconds of one slide from one side to the other
        float TimeDelayBetweenBridge = 0.5f;
        JSON_RECORD(Postion, Rotation, NumberOfBridge, BridgeSize, MoveDistance, TimePerLoop,
                    TimeDelayBetweenBridge)
    };

    // Set on the template.
    std::string _objectID = "MovingBridge";
    Ref<GameObject> _bridgeTemplate;  // the platform, a deactivated child
    std::vector<Color> _bridgeColors{Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.5f, 0.5f, 0.5f, 1.0f)};

    void Awake() override;
    void Start() override;

    void ImportData(std::string data) override;
    void ExportData(std::string& ID, std::string& data) override;

    // Builds and arranges the platforms from the record and starts them moving.
    void SetUp();

    const BridgeData& customParameters() const { return _customParameters; }
    // Every platform made so far, the deactivated ones included, in the order along the road.
    const std::vector<Ref<GameObject>>& existingBridgeSegments() const {
        return _existingBridgeSegments;
    }
    int colorIndex() const { return _colorIndex; }

private:
    // A routine handle that a copy of the bridge does not take over: the routine belongs to the
    // original, and the copy must not be able to stop it.
    struct RoutineSlot {
        CoroutineHandle handle;
        RoutineSlot() = default;
        RoutineSlot(const RoutineSlot& other)
            : handle(Object::IsCloning() ? CoroutineHandle{} : other.handle) {}
        RoutineSlot& operator=(const RoutineSlot& other) {
            handle = Object::IsCloning() ? CoroutineHandle{} : other.handle;
            return *this;
        }
    };

    void RefreshFromTransform();
    void CheckRecord();
    void CreateSegments();
    void ArrangeSegments();
    void ColorSegment(GameObject& segment);
    Coroutine Co_MoveBridge();

    BridgeData _customParameters;
    int _numberOfBridge = 3;
    Vector2 _bridgeSize{7.0f, 3.0f};
    float _moveDistance = 4.0f;
    float _timePerLoop = 2.0f;
    float _timeDelayBetweenBridge = 0.5f;
    RoutineSlot _moveRoutine;
    std::vector<Ref<GameObject>> _existingBridgeSegments;
    int _colorIndex = 0;
};
