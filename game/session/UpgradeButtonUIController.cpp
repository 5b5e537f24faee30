/*
 * Dresses an upgrade button for one of three states: affordable, offered for an advert, or out of
 * reach. SetUpButton picks the state and records whether a tap can buy; the idle timer in Update
 * reads that record to decide if a hint is due. Hints and the arrow are only parameters set on
 * animators here.
 */
#include "game/session/UpgradeButtonUIController.h"

#include "game/art/UiBurst.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

namespace {

void Show(Image& image, const ImageLook& look) {
    image.SetSprite(look.sprite);
    image.SetColor(look.color);
}

}  // namespace

void UpgradeButtonUIController::Awake() {
    CheckSceneRefs(*this, "UpgradeButtonUIController",
                   {SCENE_REF(_button), SCENE_REF(_backGround), SCENE_REF(_backGroundBase),
                    SCENE_REF(_mainIcon), SCENE_REF(_goldIcon), SCENE_REF(_watchAdObject),
                    SCENE_REF(_priceObject), SCENE_REF(_levelText), SCENE_REF(_priceText),
                    SCENE_REF(_upgradeParticle), SCENE_REF(_animator), SCENE_REF(_arrowAnimator)});
}

void UpgradeButtonUIController::Update() {
    _idleTime += Time::deltaTime();
    // The timer restarts even when the button cannot be bought and no hint plays, so the next hint
    // is a full interval away.
    if (_idleTime > _maxIdleTime) {
        PlayAskForUpgrade();
        _idleTime = 0.0f;
    }
}

void UpgradeButtonUIController::SetText(Text& text, std::string value) {
    // Text that already matches is left alone, so repeated set-ups with the same values do not
    // touch the label.
    if (text.text() != value) text.SetText(std::move(value));
}

void UpgradeButtonUIController::SetUpButton(int level, float price, bool isEnough,
                                            bool isShowingAd) {
    // Levels count from zero in the data and from one on screen: level 0 reads "LEVEL 1".
    SetText(*_levelText, "LEVEL " + std::to_string(level + 1));
    SetText(*_priceText, MathUtils::GetConvertedNumberToString(price));
    // An advert offer wears the same colours as an affordable price, since both can be taken.
    const bool enoughLook = isEnough || isShowingAd;
    Show(*_backGround, enoughLook ? _enoughBackGround : _notEnoughBackGround);
    Show(*_backGroundBase, enoughLook ? _enoughBackGroundBase : _notEnoughBackGroundBase);
    Show(*_mainIcon, enoughLook ? _enoughMainIcon : _notEnoughMainIcon);
    Show(*_goldIcon, enoughLook ? _enoughGoldIcon : _notEnoughGoldIcon);
    // Enough coins win over an advert: with both flags true the price is shown.
    if (isEnough) {
        _priceObject->SetActive(true);
        _watchAdObject->SetActive(false);
        _canBuy = true;
        _arrowAnimator->SetBool(IS_JUMPING, true);
    } else if (isShowingAd) {
        _priceObject->SetActive(false);
        _watchAdObject->SetActive(true);
        _canBuy = true;
    } else {
        _priceObject->SetActive(true);
        _watchAdObject->SetActive(false);
        _canBuy = false;
        _arrowAnimator->SetBool(IS_JUMPING, false);
    }
}

void UpgradeButtonUIController::PlayAskForUpgrade() {
    if (_canBuy && _animator) _animator->SetTrigger(ASK_FOR_UPGRADE);
}

void UpgradeButtonUIController::PlayUpgradeEffect() {
    _upgradeParticle->Play();
    // A purchase counts as activity, so the hint waits a full interval after it.
    _idleTime = 0.0f;
}
