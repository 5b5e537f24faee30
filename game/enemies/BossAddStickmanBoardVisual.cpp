/*
 * Checks the board's zones, hides their flash images and flashes the zone picked; a single
 * incomplete zone turns the whole board off.
 */
#include "game/enemies/BossAddStickmanBoardVisual.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void BossAddStickmanBoardVisual::Awake() {
    for (size_t i = 0; i < _scoreSegments.size(); ++i) {
        const ScoreSegment& s = _scoreSegments[i];
        if (!s.FlashImage || !s.ScoreText) {
            Debug::LogError("BossAddStickmanBoardVisual on \"" + gameObject()->name() +
                            "\": field '_scoreSegments[" + std::to_string(i) +
                            "]' lacks its flash image or score text");
            // With the list empty, Start has nothing to hide and PickSegment refuses every index
            // with a warning, so neither reaches a missing image or text.
            _scoreSegments.clear();
            return;
        }
    }
}

void BossAddStickmanBoardVisual::Start() {
    for (const ScoreSegment& s : _scoreSegments)
        s.FlashImage->SetColor(s.FlashImage->color().WithAlpha(0.0f));
}

void BossAddStickmanBoardVisual::PickSegment(int segmentIndex) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (segmentIndex < 0 || static_cast<size_t>(segmentIndex) >= _scoreSegments.size()) {
        Debug::LogWarning("BossAddStickmanBoardVisual: no segment " + std::to_string(segmentIndex) +
                          " to flash");
        return;
    }
    const ScoreSegment& s = _scoreSegments[static_cast<size_t>(segmentIndex)];
    // Eight passes of 0.1 s take 0.8 s. The count is even, so the yoyo ends where it began: the
    // image clear and the text in its own colour.
    DOFade(s.FlashImage.Get(), 1.0f, FLASH_TIME)
        .SetLoops(FLASH_LOOPS, LoopType::Yoyo)
        .SetUpdate(true);
    DOColor(s.ScoreText.Get(), Color(0.0f, 0.0f, 0.0f, 1.0f), FLASH_TIME)
        .SetLoops(FLASH_LOOPS, LoopType::Yoyo)
        .SetUpdate(true);
}
