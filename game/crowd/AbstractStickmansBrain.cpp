/*
 * Holds a crowd's member count and state and passes changes on to its visual and its number
 * indicator. UpdateStickmanNumber changes the count in bulk and has the visual match it, while
 * RemoveSingleStickman takes off one member that the visual only has to forget. Both lead to Die
 * when nobody is left.
 */
#include "game/crowd/AbstractStickmansBrain.h"

#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/StickmanNumberIndicator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void AbstractStickmansBrain::SetUp(int) {
    _stickmanGroupVisualController =
        gameObject()->GetComponentInChildren<AbstractStickmanGroupVisual>();
    _indicator = gameObject()->GetComponentInChildren<StickmanNumberIndicator>();
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->SetUpGroup(this);
    // Adding zero just sends the current count to the visual and the indicator, so both must have
    // been found by now. A count still at zero would make the crowd die here.
    UpdateStickmanNumber(0, false);
}

void AbstractStickmansBrain::UpdateStickmanNumber(int addingNumber, bool isChangingVisual) {
    _numberOfStickman += addingNumber;
    // The total is not clamped: 3 members and -5 give -2, and the visual receives that number
    // after Die has run.
    if (_numberOfStickman <= 0) Die();
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->UpdateGroupNumber(_numberOfStickman, isChangingVisual);
    if (StickmanNumberIndicator* indicator = _indicator.Get())
        indicator->SetStickmanNumberText(_numberOfStickman);
}

void AbstractStickmansBrain::RemoveSingleStickman(GameObject* stickman) {
    --_numberOfStickman;
    if (StickmanNumberIndicator* indicator = _indicator.Get())
        indicator->SetStickmanNumberText(_numberOfStickman);
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->RemoveSingleStickman(stickman);
    if (_numberOfStickman <= 0) Die();
}

void AbstractStickmansBrain::SetGroupIdle() {
    _currentState = BrainState::Idle;
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->SetGroupIdle();
}

void AbstractStickmansBrain::StartGroupMoving() {
    _currentState = BrainState::Run;
}

void AbstractStickmansBrain::Attack(AbstractStickmansBrain*) {
    _currentState = BrainState::Attack;
}

void AbstractStickmansBrain::Die() {
    _currentState = BrainState::Died;
    if (StickmanNumberIndicator* indicator = _indicator.Get())
        indicator->gameObject()->SetActive(false);
    // Invoked last, so that subscribers already see the Died state.
    OnGroupDie.Invoke();
}

void AbstractStickmansBrain::Celebrrate() {}

Vector3 AbstractStickmansBrain::GetGroupPosForAttack() const {
    if (const AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        return visual->GetAttackTarget();
    return transform()->position();
}

GameObject* AbstractStickmansBrain::GetGroupPositionObject() const {
    const AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get();
    return visual != nullptr ? visual->gameObject() : nullptr;
}
