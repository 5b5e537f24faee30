#pragma once
// A row of pads across the road. Every player stickman that runs onto a pad jumps in place,
// which carries it over a hole or an obstacle while the crowd runs on beneath it; the first
// stickman to touch the row plays the jump sound.
//
// The pads are copies of a deactivated pad template below the row, centred on the row's origin,
// `_padSize` apart. A record with fewer pads than before deactivates the extra ones (they are
// kept for a later record with more). The pads' triggers belong to the row's kinematic body, so
// their contacts arrive here.
#include <string>
#include <vector>

#include "game/level/IStageObject.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/MathTypes.h"

class JumpPad : public Component, public IStageObject {
public:
    struct JumpPadData {
        Vector3 Postion{0.0f};
        Quaternion Rotation = Math::Identity();
        int NumberOfPads = 4;
        JSON_RECORD(Postion, Rotation, NumberOfPads)
    };

    // More pads than this would be a row far wider than any road.

    std::string _objectID = "JumpPad";
    JumpPadData _customParameters;
    int _numberOfPad = 0;
    Ref<GameObject> _padTemplate;  // template, a deactivated child
    std::vector<Ref<GameObject>> _pads;
    float _padSize = 2.5f;
    bool _isSoundPlayed = false;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider* other) override;

    void ImportData(std::string data) override;
    void ExportData(std::string& ID, std::string& data) override;

    void SetUp();

private:
    void RefreshTransformData();
};
