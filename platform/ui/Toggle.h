#pragma once
// An on/off switch: each click flips it. Its graphic (a check mark) is enabled exactly while it is
// on.
#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

class Toggle : public Selectable {
public:
    // Raised with the new state whenever it changes, except through SetIsOnWithoutNotify.
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& data) override;

private:
    void ShowState();

    Ref<Graphic> graphic_;
    bool isOn_ = true;
};
