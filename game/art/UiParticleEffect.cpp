/*
 * Keeps a pool of particle images and runs it again at each Play. Play fills the pool and lets the
 * derived effect choose timing and path through Emit; Update ages the live particles and passes
 * their progress to Place until they end. The alive flag decides which slots Update works on, and
 * Stop simply clears it.
 */
#include "game/art/UiParticleEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

void UiParticleEffect::Play() {
    const int count = std::max(0, ParticleCount());
    while (static_cast<int>(_particles.size()) < count) {
        Particle made;
        made.rect = MakeParticle(*gameObject(), static_cast<int>(_particles.size()));
        _particles.push_back(made);
    }
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        RectTransform* rect = p.rect.Get();
        if (rect == nullptr) continue;
        p.age = 0.0f;
        // Slots beyond a count that has shrunk since an earlier Play stay in the pool, hidden and
        // not alive.
        p.alive = static_cast<int>(i) < count;
        if (p.alive) Emit(p, static_cast<int>(i));
        rect->gameObject()->SetActive(false);
    }
}

void UiParticleEffect::Stop() {
    for (Particle& p : _particles) {
        p.alive = false;
        if (RectTransform* rect = p.rect.Get()) rect->gameObject()->SetActive(false);
    }
}

bool UiParticleEffect::isPlaying() const {
    return std::any_of(_particles.begin(), _particles.end(),
                       [](const Particle& p) { return p.alive; });
}

void UiParticleEffect::Update() {
    const float dt = Time::deltaTime();
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        if (!p.alive) continue;
        RectTransform* rect = p.rect.Get();
        if (rect == nullptr) {
            p.alive = false;
            continue;
        }
        p.age += dt;
        if (p.age < p.delay) continue;
        // With delay 0.2, life 0.5 and age 0.45, t is 0.5; a life of zero ends the particle once
        // its delay is over.
        const float t = p.life > 0.0f ? (p.age - p.delay) / p.life : 1.0f;
        if (t >= 1.0f) {
            p.alive = false;
            rect->gameObject()->SetActive(false);
            // A listener may stop the effect; the particles left are then no longer alive.
            onParticleFinished.Invoke();
            // p is not used after the call: a listener that calls Play may grow the vector and
            // move its elements.
            continue;
        }
        rect->gameObject()->SetActive(true);
        Place(p, t);
    }
}
