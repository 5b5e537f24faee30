/*
 * Sends pointer clicks and clicks from code through one interactable check before raising onClick.
 */
#include "platform/ui/Button.h"

void Button::Click() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}
