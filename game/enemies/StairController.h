#pragma once
// One step of the multiplier stair: its body, its multiplier label and the confetti at its two
// ends. The stair sizes and paints it once; the step the reward comes from flashes white and
// throws confetti when the climb is over.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

class MeshRenderer;
class TextMesh;

class StairController : public Component {
public:
    // Set in the template.
    Ref<GameObject> _stairModel;  // with a mesh renderer
    Ref<TextMesh> _stairText;
    Ref<GameObject> _confetiEffectLeft;
    Ref<GameObject> _confetiEffectRight;

    static constexpr float HIGHLIGHT_TIME = 0.2f;
    // The confetti stand this far out along the body's half width.
    static constexpr float CONFETTI_SPREAD = 0.45f;

    void Awake() override;

    // `size`: the width as a fraction of the template's.
    void SetUpStair(float size, std::shared_ptr<Material> color, std::string multiplierText);
    void DoEndColorAnimation();

private:
    Ref<MeshRenderer> _renderer;
};
