#include "game/stage_objects/RangerPad.h"
#include "game/level/StageObjectLimits.h"

#include <algorithm>

#include "game/crowd/CharacterController.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/StageRecordChecks.h"
#include "game/stage_objects/WoodenBox.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "utils/SceneRefs.h"

namespace {

// The first mark sits this far into the strip, and none closer than this to the crates.
constexpr float kMarkMargin = 4.0f;

}  // namespace

void RangerPad::Awake() {
    _collider = GetComponent<BoxCollider>();
    const auto isBox = [](const Ref<GameObject>& box) {
        return box && box->GetComponent<WoodenBox>() != nullptr;
    };
    CheckSceneRefs(*this, "RangerPad",
                   {SCENE_REF(_collider), SCENE_REF(_rangerEndPart),
                    SceneRef{"_leftWoodenBox", isBox(_leftWoodenBox)},
                    SceneRef{"_rightWoodenBox", isBox(_rightWoodenBox)}, SCENE_REF(_strip),
                    SCENE_REF(_markTemplate)});
}

void RangerPad::Start() {
    RefreshTransformData();
    SetUp();
}

void RangerPad::ImportData(std::string data) {
    ReadRecord(_objectID, data, _customParamters);
    RangePadData& record = _customParamters;
    record.Rotation = StageRecordChecks::Rotation(_objectID, "Rotation", record.Rotation);
    record.BoxesDistance = StageRecordChecks::Length(
        _objectID, "BoxesDistance", record.BoxesDistance, StageObjectLimits::kMaxPadLength);
    // Zero or fewer hit points leave a crate out: that is no mistake.
    if (record.LeftBoxHP > StageObjectLimits::kMaxBoxHP)
        record.LeftBoxHP = StageRecordChecks::Count(_objectID, "LeftBoxHP", record.LeftBoxHP,
                                                    StageObjectLimits::kMaxBoxHP);
    if (record.RightBoxHP > StageObjectLimits::kMaxBoxHP)
        record.RightBoxHP = StageRecordChecks::Count(_objectID, "RightBoxHP", record.RightBoxHP,
                                                     StageObjectLimits::kMaxBoxHP);
    SetUp();
}

void RangerPad::ExportData(std::string& ID, std::string& data) {
    RefreshTransformData();
    ID = _objectID;
    data = WriteRecord(_customParamters);
}

void RangerPad::RefreshTransformData() {
    _customParamters.Postion = transform()->position();
    _customParamters.Rotation = transform()->rotation();
}

void RangerPad::SetUp() {
    if (!enabled()) return;  // its template is incomplete; the wake-time check said what
    transform()->SetPositionAndRotation(_customParamters.Postion, _customParamters.Rotation);
    _boxesDistance = _customParamters.BoxesDistance;
    _leftBoxHP = _customParamters.LeftBoxHP;
    _rightBoxHP = _customParamters.RightBoxHP;

    _collider->SetCenter({0.0f, 0.0f, _boxesDistance * 0.5f});
    _collider->SetSize({ZONE_WIDTH, ZONE_HEIGHT, _boxesDistance});
    // A pad of no length has nothing inside it: the crowd would take its bows for a blink.
    _collider->SetEnabled(_boxesDistance > 0.0f);
    _rangerEndPart->transform()->SetLocalPosition({0.0f, 0.0f, _boxesDistance});
    SetUpBox(*_leftWoodenBox, _leftBoxHP);
    SetUpBox(*_rightWoodenBox, _rightBoxHP);
    PaintStrip();
}

void RangerPad::SetUpBox(GameObject& box, int HP) const {
    if (HP <= 0) {
        box.SetActive(false);
        return;
    }
    box.SetActive(true);
    // A crate that has burst has no behaviour left to set up.
    if (auto* wooden = box.GetComponent<WoodenBox>()) wooden->SetUp(HP);
}

void RangerPad::PaintStrip() {
    // A strip of no length would be a mere line; it is left out.
    _strip->SetActive(_boxesDistance > 0.0f);
    _strip->transform()->SetLocalScale({1.0f, 1.0f, std::max(_boxesDistance, 1e-3f)});
    const float room = _boxesDistance - 2.0f * kMarkMargin;
    const int count =
        room < 0.0f ? 0 : std::min(static_cast<int>(room / MARK_SPACING) + 1, MAX_MARKS);
    while (static_cast<int>(_marks.size()) < count)
        _marks.emplace_back(Instantiate(_markTemplate.Get(), transform()));
    // The marks share the strip evenly between its margins.
    const float step = count > 1 ? room / static_cast<float>(count - 1) : 0.0f;
    const float first = count > 1 ? kMarkMargin : _boxesDistance * 0.5f;
    for (size_t i = 0; i < _marks.size(); ++i) {
        GameObject* mark = _marks[i].Get();
        if (mark == nullptr) continue;
        const bool used = static_cast<int>(i) < count;
        mark->SetActive(used);
        if (used)
            mark->transform()->SetLocalPosition({0.0f, 0.0f, first + step * static_cast<float>(i)});
    }
    if (_markTemplate->activeSelf()) _markTemplate->SetActive(false);
}

void RangerPad::OnTriggerEnter(Collider* other) {
    if (_isActivated || other == nullptr || !other->CompareTag(GameConstants::PLAYER_TAG)) return;
    PlaySceneController* session = PlaySceneController::Instance();
    _characterController = session != nullptr ? session->GetCharacterController() : nullptr;
    CharacterController* crowd = _characterController.Get();
    if (crowd == nullptr) {
        Debug::LogWarning("RangerPad on \"" + name() +
                          "\": a crowd entered outside a play session");
        return;
    }
    crowd->SetStickmanToRange();
    _isActivated = true;
}

void RangerPad::OnTriggerExit(Collider* other) {
    if (other == nullptr || !other->CompareTag(GameConstants::PLAYER_TAG)) return;
    if (CharacterController* crowd = _characterController.Get()) crowd->SetStickmanToNormal();
}

void RangerPad::StopSlowdownStickman() {
    Debug::Log("Release Stickman");
    CharacterController* crowd = _characterController.Get();
    if (crowd == nullptr) {
        // A crate reached from outside the pad's zone: the session's crowd is the one it slowed.
        PlaySceneController* session = PlaySceneController::Instance();
        crowd = session != nullptr ? session->GetCharacterController() : nullptr;
    }
    if (crowd != nullptr) crowd->ReleaseGroupAfterBreakBox();
}
