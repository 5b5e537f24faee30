#pragma once
// A control that does something when clicked: a press and a release on the same button, as the
// common engines define a click. A button that is not interactable still catches the pointer.
#include "platform/core/Event.h"
#include "platform/ui/EventSystem.h"

class Button : public Selectable {
public:
    // Raised on each click while the button is interactable.
    Event<> onClick;

    // Clicks the button from code (scripts, tests): the same as a click by the pointer, without
    // asking what is on top of it.
    void Click();

    void OnPointerClick(const PointerEventData& data) override;
};
