/*
 * Sends coins out from the centre, holds them a moment and then flies them to the target. Emit
 * draws a coin's random path and timing once. Place works out its position and scale from those
 * and the share of its life gone by, keeping no state between calls.
 */
#include "game/art/UiCoinBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/art/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"

namespace {
constexpr float kFlightSpread = 0.2f;  // a coin's flight is up to this much longer
}  // namespace

float UiCoinBurst::LongestLife() const {
    // The sum Emit makes for the last coin at the longest flight, so the two must change together.
    // The defaults give 0.04 * 19 + 0.35 + 0.12 + 0.6 * 1.2 = 1.95 seconds.
    return _stagger * static_cast<float>(std::max(0, _count - 1)) + _burstTime + _hangTime +
           _flyTime * (1.0f + kFlightSpread);
}

RectTransform* UiCoinBurst::MakeParticle(GameObject& parent, int index) {
    GameObject* coin =
        UiKit::Node(&parent, "Coin" + std::to_string(index), {0.5f, 0.5f}, Vector2(_coinSize));
    UiKit::AddImage(coin, UiKit::SpriteOf(UiKit::Icon::Coin), UiKit::Colors::White);
    coin->SetActive(false);
    return coin->GetComponent<RectTransform>();
}

void UiCoinBurst::Emit(Particle& p, int index) {
    const float angle = Random::Range(0.0f, 6.2831853f);
    const float radius = Random::Range(_burstRadiusMin, _burstRadiusMax);
    p.from = Vector2(0.0f);
    p.via = Vector2(std::cos(angle), std::sin(angle)) * radius;
    p.to = Vector2(0.0f);
    // The target's place is read here and not again in Place; with no target the coin returns to
    // the centre.
    if (RectTransform* target = _target.Get()) {
        const Vector3 local = transform()->InverseTransformPoint(target->transform()->position());
        p.to = Vector2(local.x, local.y);
    }
    // Every coin bursts at once; they leave for the counter one after the other.
    p.delay = 0.0f;
    p.mark = _burstTime + _hangTime + _stagger * static_cast<float>(index);
    p.life = p.mark + _flyTime * (1.0f + Random::Range(0.0f, kFlightSpread));
    p.spin = Random::Range(0.0f, 6.2831853f);  // where its flip starts
    p.size = Random::Range(0.85f, 1.1f);
}

void UiCoinBurst::Place(Particle& p, float t) {
    const float seconds = t * p.life;
    Vector2 at;
    float scale;
    if (seconds < _burstTime) {
        const float k = seconds / _burstTime;
        at = p.from + (p.via - p.from) * Easing::Evaluate(Ease::OutCubic, k);
        scale = 0.3f + 0.7f * Easing::Evaluate(Ease::OutBack, k);
    } else if (seconds < p.mark) {
        at = p.via;
        scale = 1.0f;
    } else {
        // The floor keeps a flight time of zero from dividing by zero.
        const float k = (seconds - p.mark) / std::max(p.life - p.mark, 1e-4f);
        at = p.via + (p.to - p.via) * Easing::Evaluate(Ease::InCubic, k);
        scale = 1.0f - 0.3f * k;
    }
    p.rect.Get()->SetAnchoredPosition(at);
    // A coin turning about its upright axis as it goes.
    const float flip = 0.35f + 0.65f * std::abs(std::cos(p.spin + seconds * 7.0f));
    // Only the width takes the flip, which stays between 0.35 and 1 so the coin never thins to
    // nothing.
    p.rect.Get()->transform()->SetLocalScale(Vector3(p.size * scale * flip, p.size * scale, 1.0f));
}
