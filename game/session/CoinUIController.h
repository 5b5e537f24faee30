#pragma once
// The coin counter: the player's coins in the short number format, punched a little at every
// change.
#include "platform/core/Component.h"

class GameObject;
class PlayerData;
class Text;

class CoinUIController : public Component {
public:
    // Set in the scene.
    Ref<Text> _coinText;
    Ref<GameObject> _coinParent;  // what the punch scales

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows `value` and punches the counter.
    void CoinChangeValue(float value);

private:
    void ShowValue(float value);

    Ref<PlayerData> _playerData;
};
