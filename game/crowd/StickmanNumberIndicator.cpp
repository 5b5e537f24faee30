#include "game/crowd/StickmanNumberIndicator.h"

#include <string>

void StickmanNumberIndicator::SetStickmanNumberText(int number) {
    if (TextMesh* text = _stickmanNumberText.Get()) text->SetText(std::to_string(number));
}
