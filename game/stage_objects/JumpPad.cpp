/*
 * Keeps a row of pads matched to its record and makes stickmen jump on contact. ImportData reads
 * and limits the record, Start takes the place from the transform, and both end in SetUp, which
 * places the row and its pads. ExportData refreshes the record from the transform before writing
 * it.
 */
#include "game/stage_objects/JumpPad.h"
#include "game/level/StageObjectLimits.h"

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/StageRecordChecks.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "utils/SceneRefs.h"

void JumpPad::Awake() {
    CheckSceneRefs(*this, "JumpPad", {SCENE_REF(_padTemplate)});
}

void JumpPad::Start() {
    // After an import the transform already holds the record's place at height 0, so reading it
    // back leaves a loaded row where it is.
    RefreshTransformData();
    SetUp();
}

void JumpPad::ImportData(std::string data) {
    ReadRecord(_objectID, data, _customParameters);
    // Limited before SetUp, since the count decides how many copies are instantiated.
    _customParameters.NumberOfPads = StageRecordChecks::Count(
        _objectID, "NumberOfPads", _customParameters.NumberOfPads, StageObjectLimits::kMaxJumpPads);
    _customParameters.Rotation =
        StageRecordChecks::Rotation(_objectID, "Rotation", _customParameters.Rotation);
    SetUp();
}

void JumpPad::ExportData(std::string& ID, std::string& data) {
    RefreshTransformData();
    ID = _objectID;
    data = WriteRecord(_customParameters);
}

void JumpPad::RefreshTransformData() {
    _customParameters.Postion = transform()->position();
    _customParameters.Rotation = transform()->rotation();
}

void JumpPad::SetUp() {
    if (!enabled()) return;  // its template is incomplete; the wake-time check said what
    const Vector3& at = _customParameters.Postion;
    // The pads lie on the road, whatever height the record says.
    transform()->SetPositionAndRotation({at.x, 0.0f, at.z}, _customParameters.Rotation);
    _numberOfPad = _customParameters.NumberOfPads;

    // Creates only the shortfall: with 3 pads kept, a count of 5 adds two, while a count of 2 adds
    // none and the loop below switches the third off.
    while (static_cast<int>(_pads.size()) < _numberOfPad)
        _pads.emplace_back(Instantiate(_padTemplate.Get(), transform()));
    for (size_t i = 0; i < _pads.size(); ++i) {
        GameObject* pad = _pads[i].Get();
        // An empty entry keeps its slot, so the other pads' places do not shift.
        if (pad == nullptr) continue;
        const int index = static_cast<int>(i);
        if (index < _numberOfPad) {
            // Brings back a pad that an earlier, smaller record switched off.
            pad->SetActive(true);
            // Centres the row: 4 pads of 2.5 lie at x -3.75, -1.25, 1.25 and 3.75.
            const float x = _padSize * 0.5f + _padSize * static_cast<float>(index) -
                            _padSize * static_cast<float>(_numberOfPad) * 0.5f;
            pad->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        } else {
            pad->SetActive(false);
        }
    }
    if (_padTemplate->activeSelf()) _padTemplate->SetActive(false);
}

void JumpPad::OnTriggerEnter(Collider* other) {
    GameObject* go = other != nullptr ? other->gameObject() : nullptr;
    if (go == nullptr || go->layer() != GameConstants::PLAYER_LAYER) return;
    auto* stickman = go->GetComponent<SingleStickmanController>();
    if (stickman == nullptr) return;
    stickman->Jump();
    // Checked after the jump, so that later stickmen still jump, only without the sound.
    if (_isSoundPlayed) return;
    _isSoundPlayed = true;
    if (SoundVibrationManager* sound = SoundVibrationManager::Instance()) sound->PlayJumpSound();
}
