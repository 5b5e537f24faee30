/*
 * Drops coloured bits through the effect's rectangle. Emit picks a bit's start, end, speed and
 * turning at random, and Place computes its pose from those and the share of its life gone by, so
 * nothing builds up from frame to frame. The rectangle is read in Emit, so a resize shows in bits
 * emitted afterwards.
 */
#include "game/art/UiConfetti.h"

#include <cmath>
#include <string>

#include "game/art/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace {

const Color kBits[] = {UiKit::Colors::Gold,   UiKit::Colors::Green,  UiKit::Colors::Blue,
                       UiKit::Colors::Orange, UiKit::Colors::Purple, UiKit::Colors::Red,
                       UiKit::Colors::White};
constexpr float kSway = 60.0f;  // canvas units either side

}  // namespace

RectTransform* UiConfetti::MakeParticle(GameObject& parent, int index) {
    // Seven colours against a shape pattern of three: the sequence repeats after 21 bits.
    const Color color = kBits[static_cast<size_t>(index) % std::size(kBits)];
    // Long strips and small squares.
    const Vector2 size = index % 3 == 0 ? Vector2(22.0f, 22.0f) : Vector2(34.0f, 14.0f);
    GameObject* bit = UiKit::Node(&parent, "Confetti" + std::to_string(index), {0.5f, 0.5f}, size);
    UiKit::AddImage(bit, "", color);
    bit->SetActive(false);
    return bit->GetComponent<RectTransform>();
}

void UiConfetti::Emit(Particle& p, int /*index*/) {
    const Rect area = gameObject()->GetComponent<RectTransform>()->rect();
    const float x = Random::Range(area.x, area.x + area.width);
    // The 40 units clear a bit's half diagonal at its largest, about 24, so it starts and ends
    // outside the rectangle.
    p.from = Vector2(x, area.y + area.height + 40.0f);
    p.to = Vector2(x + Random::Range(-120.0f, 120.0f), area.y - 40.0f);
    p.delay = Random::Range(0.0f, _spread);
    p.life = Random::Range(_fallTimeMin, _fallTimeMax);
    // Degrees a second here, while UiCoinBurst keeps a starting angle in radians in the same
    // field.
    p.spin = Random::Range(-540.0f, 540.0f);
    p.mark = Random::Range(0.0f, 6.2831853f);  // where its sway starts
    p.size = Random::Range(0.8f, 1.3f);
}

void UiConfetti::Place(Particle& p, float t) {
    const float seconds = t * p.life;
    Vector2 at = p.from + (p.to - p.from) * t;
    at.x += kSway * std::sin(p.mark + seconds * 4.0f);
    p.rect.Get()->SetAnchoredPosition(at);
    Transform* tr = p.rect.Get()->transform();
    tr->SetLocalEulerAngles({0.0f, 0.0f, p.spin * seconds});
    // Turning over as it falls.
    tr->SetLocalScale(Vector3(p.size, p.size * std::cos(p.mark + seconds * 6.0f), 1.0f));
}
