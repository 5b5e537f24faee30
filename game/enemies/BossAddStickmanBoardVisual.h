#pragma once
// The bonus board shown when the crowd reaches the boss: four zones, each with a flash image
// over it and its score text. The picked zone flashes while the game is still frozen, so its
// tweens run on real time.
#include <vector>

#include "platform/core/Component.h"

class Image;
class Text;

class BossAddStickmanBoardVisual : public Component {
public:
    static constexpr float FLASH_TIME = 0.1f;
    static constexpr int FLASH_LOOPS = 8;

    struct ScoreSegment {
        Ref<Image> FlashImage;
        Ref<Text> ScoreText;
    };
    // Index 0 to 3, in the order of the board's zones; filled in the template.
    std::vector<ScoreSegment> _scoreSegments;

    void Awake() override;
    void Start() override;

    void PickSegment(int segmentIndex);
};
