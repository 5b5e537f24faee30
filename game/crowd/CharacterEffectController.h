#pragma once
// The look of the player's crowd: the chosen colour on every stickman through one shared property
// block, a white flash when the colour changes or a unit is bought, and the growth effect and
// floating "+N" when gates add members.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/tween/Tween.h"

class CharacterController;
class SingleStickmanController;

class CharacterEffectController : public Component {
public:
    Ref<GameObject> _addStickmanEffect;  // template
    Ref<GameObject> _numberTextEffect;   // template
    Ref<CharacterController> characterController;
    Ref<GameObject> _unitDeathEffect;  // template
    Ref<GameObject> _bloodPoolEffect;  // template
    std::vector<Ref<SingleStickmanController>> _stickmans;
    MaterialPropertyBlock _stickmanMaterialPropertyBlock;
    Tween _flashTween;
    Color _currentColor = Color(1.0f, 1.0f, 1.0f, 1.0f);

    void SetUp();
    void ChangeStickmanColor(std::shared_ptr<Material> material);
    void DoFlashingEffect(int number);
    const MaterialPropertyBlock& GetCurrentPropertyBlock() const {
        return _stickmanMaterialPropertyBlock;
    }
    void PlayAddStickmanEffect(int addingNumber, Vector3 position);
    void OnDestroy() override;

private:
    void SetMaterialPropertyBlock(const std::shared_ptr<Material>& material);
    void ApplyFlashColor(Color color);
    // The flash's working colour, from _currentColor to white and back.
    Color _flashColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
};
