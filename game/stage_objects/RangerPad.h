#pragma once
// A stretch of road on which the player's crowd carries bows. Its trigger (on the ranger pad
// layer, so that arrows leaving it go back to their pool) runs from the pad's origin
// `_boxesDistance` along the road; the end part at its far end holds up to two wooden crates
// and the finish detector.
//
// The crowd takes its bows the first time it enters and puts them away whenever it leaves; a
// crate it pushes against slows it, and a crate that bursts lets it run on.
//
// The strip painted on the road is stretched to the pad's length and marked with bows at even
// spacing; the marks are copies of a deactivated mark template, kept when a later record asks
// for fewer.
#include <string>
#include <vector>

#include "game/level/IStageObject.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/MathTypes.h"
#include "platform/physics/BoxCollider.h"

class CharacterController;

class RangerPad : public Component, public IStageObject {
public:
    struct RangePadData {
        Vector3 Postion{0.0f};
        Quaternion Rotation = Math::Identity();
        float BoxesDistance = 30.0f;
        int LeftBoxHP = 10;
        int RightBoxHP = 10;
        JSON_RECORD(Postion, Rotation, BoxesDistance, LeftBoxHP, RightBoxHP)
    };

    // The trigger's width and height across the road.
    static constexpr float ZONE_WIDTH = 15.0f;
    static constexpr float ZONE_HEIGHT = 15.0f;
    // One bow mark on the strip every this many units; a very long pad spaces them wider.
    static constexpr float MARK_SPACING = 7.5f;
    static constexpr int MAX_MARKS = 40;

    std::string _objectID = "RangerPad";
    RangePadData _customParamters;
    float _boxesDistance = 0.0f;
    int _leftBoxHP = 0;
    int _rightBoxHP = 0;
    Ref<GameObject> _rangerEndPart;
    Ref<GameObject> _leftWoodenBox;
    Ref<GameObject> _rightWoodenBox;
    Ref<BoxCollider> _collider;
    Ref<CharacterController> _characterController;
    bool _isActivated = false;
    // The painted strip, one unit long before it is stretched, and its marks.
    Ref<GameObject> _strip;
    Ref<GameObject> _markTemplate;  // template, a deactivated child
    std::vector<Ref<GameObject>> _marks;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    void ImportData(std::string data) override;
    void ExportData(std::string& ID, std::string& data) override;

    void SetUp();
    // A crate of this pad has burst: the crowd runs on at its normal speed.
    void StopSlowdownStickman();

private:
    void RefreshTransformData();
    void SetUpBox(GameObject& box, int HP) const;
    void PaintStrip();
};
