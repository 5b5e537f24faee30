/*
 * Plays a burst by tweening a fixed set of child images, reused from one burst to the next.
 * AddBurst wires them up on an inactive object. Awake then checks and hides them, and Play shows,
 * throws and fades them.
 */
#include "game/art/UiBurst.h"

#include <cmath>
#include <string>

#include "game/art/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "utils/SceneRefs.h"

void UiBurst::Awake() {
    for (const Ref<Image>& spark : _sparks) {
        if (!CheckSceneRefs(*this, "UiBurst", {SCENE_REF(spark)})) return;
    }
    for (const Ref<Image>& spark : _sparks)
        spark->gameObject()->SetActive(false);
}

void UiBurst::Play() {
    ++_playCount;
    const size_t count = _sparks.size();
    for (size_t i = 0; i < count; ++i) {
        Image* spark = _sparks[i].Get();
        GameObject* go = spark->gameObject();
        RectTransform* rect = go->GetComponent<RectTransform>();
        Transform* t = go->transform();
        // Tweens are killed by target, and the three started below have three different targets. A
        // fade left over would hide the spark partway through the new burst.
        DOTween::Kill(rect);
        DOTween::Kill(t);
        DOTween::Kill(spark);
        go->SetActive(true);
        // Evenly round the circle, every other one a little shorter, so the burst is not a ring.
        const float angle =
            6.2831853f * (static_cast<float>(i) + 0.25f) / static_cast<float>(count);
        // With 10 sparks and a radius of 220, the first flies 220 units at 9 degrees and the
        // second 154 at 45.
        const float reach = _radius * (i % 2 == 0 ? 1.0f : 0.7f);
        rect->SetAnchoredPosition(Vector2(0.0f));
        t->SetLocalScale(Vector3(1.0f));
        spark->SetColor(spark->color().WithAlpha(1.0f));
        DOAnchorPos(rect, Vector2(std::cos(angle), std::sin(angle)) * reach, _duration)
            .SetEase(Ease::OutCubic)
            .SetUpdate(_unscaled);
        DOScale(t, 0.2f, _duration).SetEase(Ease::InQuad).SetUpdate(_unscaled);
        // All three tweens last equally long, so the end of the fade is the end of the spark.
        DOFade(spark, 0.0f, _duration)
            .SetEase(Ease::InQuad)
            .SetUpdate(_unscaled)
            .OnComplete(Callback<>([go] { go->SetActive(false); }, go));
    }
}

namespace UiKit {

UiBurst* AddBurst(GameObject* parent, const char* name, Color color, int count, float radius) {
    GameObject* root = Node(parent, name, {0.5f, 0.5f}, Vector2(10.0f));
    root->SetActive(false);  // wired before it wakes
    auto* burst = root->AddComponent<UiBurst>();
    burst->_radius = radius;
    for (int i = 0; i < count; ++i) {
        // Even sparks are the larger ones and also fly the full radius in Play.
        const float size = i % 2 == 0 ? 70.0f : 46.0f;
        Image* spark =
            AddIcon(root, "Spark" + std::to_string(i), i % 3 == 0 ? Icon::Star : Icon::Glow, size,
                    {0.5f, 0.5f}, Vector2(0.0f), color);
        burst->_sparks.push_back(spark);
    }
    root->SetActive(true);
    return burst;
}

}  // namespace UiKit
