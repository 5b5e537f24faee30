#pragma once
// One upgrade button's look: its level, its price and whether it offers a purchase, an advert or
// nothing; a hint now and then that it can be bought; a burst when it was.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

class Animator;
class Button;
class GameObject;
class Image;
class Text;
class UiBurst;

// What an image shows in one of the button's looks.
struct ImageLook {
    std::string sprite;
    Color color;
};

class UpgradeButtonUIController : public Component {
public:
    static constexpr const char* ASK_FOR_UPGRADE = "AskForUpgrade";
    static constexpr const char* IS_JUMPING = "IsJumping";

    // Set in the scene.
    Ref<Button> _button;
    Ref<Image> _backGround;      // the button's face
    Ref<Image> _backGroundBase;  // the darker slab under it
    ImageLook _enoughBackGround, _notEnoughBackGround;
    ImageLook _enoughBackGroundBase, _notEnoughBackGroundBase;
    Ref<Image> _mainIcon;
    ImageLook _enoughMainIcon, _notEnoughMainIcon;
    Ref<Image> _goldIcon;
    ImageLook _enoughGoldIcon, _notEnoughGoldIcon;
    Ref<GameObject> _watchAdObject;
    Ref<GameObject> _priceObject;
    Ref<Text> _levelText;
    Ref<Text> _priceText;
    Ref<UiBurst> _upgradeParticle;
    Ref<Animator> _animator;
    Ref<Animator> _arrowAnimator;
    float _maxIdleTime = 10.0f;

    void Awake() override;
    void Update() override;

    void SetUpButton(int level, float price, bool isEnough, bool isShowingAd);
    void PlayAskForUpgrade();
    void PlayUpgradeEffect();

    bool CanBuy() const { return _canBuy; }
    float IdleTime() const { return _idleTime; }

private:
    void SetText(Text& text, std::string value);

    float _idleTime = 0.0f;
    bool _canBuy = false;
};
