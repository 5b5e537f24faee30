/*
 * Simulates particle effects in steps, run once per frame by Stepping::StepAll or on demand
 * through Simulate. A step moves and ends the live particles, then emits new ones, then tells the
 * listeners. Emission goes from StepEmission, which splits the step into cycles, through EmitOver,
 * which counts what is due, down to EmitOne. The control methods work on the flags and lists in
 * runtime_, which the next step acts on: `playing` stays set until the last particle is gone
 * unless Stop or disabling clears it, and `awaitingRest` records that a `stopped` event is still
 * owed.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/BootService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

constexpr float kGravity = 9.81f;
// Keeps a cycle from having no length: StepEmission could not use up its step on a looping cycle
// of 0 seconds.
constexpr float kMinDuration = 0.05f;
// Lifetimes count down by sums of frame times that land a hair above zero; a particle with less
// than this left has ended.
constexpr float kLifetimeTolerance = 1e-5f;

// Particle systems step in the after-update phase of every frame of a boot, from the boot's first
// enabled system on.
struct Stepping {
    Stepping() { BootService<Stepping>::AddSystem(Engine::Phase::AfterUpdate, &Stepping::StepAll); }

    void StepAll() {
        const auto systems = RenderWorld::particleSystems();
        if (systems.empty()) return;
        // Listeners may enable, disable or play other systems; walk a snapshot, by handle.
        snapshot.assign(systems.begin(), systems.end());
        for (const Ref<ParticleSystem>& ref : snapshot) {
            ParticleSystem* p = ref.Get();
            // Checked here and not when the snapshot is taken, because a listener run earlier in
            // this walk may have destroyed or disabled the system.
            if (p == nullptr || !p->isActiveAndEnabled()) continue;
            p->Simulate(p->main().useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
        }
        snapshot.clear();
    }

    std::vector<Ref<ParticleSystem>> snapshot;  // reused from frame to frame
};

void EnsureStepping() {
    BootService<Stepping>::Get();
}

}  // namespace

float ParticleSystem::MinMaxCurve::Pick() const {
    // A constant takes no number from Random, so turning a constant into a range shifts the random
    // values of everything picked after it.
    return min == max ? min : Random::Range(min, max);
}

Color ParticleSystem::MinMaxGradient::Pick() const {
    return min == max ? min : Color::Lerp(min, max, Random::value());
}

std::vector<ParticleSystem*> ParticleSystem::Hierarchy(bool withChildren) const {
    // The cast lets the const IsAlive share this list with the methods that change the systems.
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    return gameObject()->GetComponentsInChildren<ParticleSystem>();
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Hierarchy(withChildren))
        p->PlaySelf();
}

void ParticleSystem::PlaySelf() {
    if (!isActiveAndEnabled()) return;
    Runtime& rt = runtime_.value;
    // A system paused in mid-run resumes where it was, with its time and particles intact. One
    // that was paused while not playing falls through and starts from the beginning.
    if (rt.paused) {
        rt.paused = false;
        if (rt.playing) return;
    }
    if (rt.playing) return;
    rt.playing = true;
    rt.emitting = true;
    rt.awaitingRest = true;
    // The delay is stored as negative time: a delay of 2 starts the clock at -2, and StepEmission
    // emits nothing until it reaches 0. Particles still alive from an earlier run stay and keep
    // their old indices, while new ones count from 0 again.
    rt.time = -std::max(0.0f, main_.startDelay.Pick());
    rt.emitDebt = 0.0f;
    rt.emitted = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Hierarchy(withChildren)) {
        Runtime& rt = p->runtime_.value;
        // `awaitingRest` is left alone, so a system that had played still raises `stopped` from a
        // later Simulate, once its particles are gone. The pause has to be lifted for that, as
        // Simulate does nothing while paused.
        rt.playing = false;
        rt.emitting = false;
        rt.paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            rt.particles.clear();
            rt.ended.clear();
        }
    }
}

void ParticleSystem::Pause(bool withChildren) {
    // Set on systems that are not playing as well; live particles freeze too, since Simulate
    // returns before moving them.
    for (ParticleSystem* p : Hierarchy(withChildren))
        p->runtime_.value.paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Hierarchy(withChildren)) {
        p->runtime_.value.particles.clear();
        p->runtime_.value.ended.clear();
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* p : Hierarchy(withChildren)) {
        // `playing` also counts during the start delay and while paused, when there may be no
        // particle to see.
        if (p->runtime_.value.playing || !p->runtime_.value.particles.empty()) return true;
    }
    return false;
}

void ParticleSystem::Emit(int count) {
    // Does not touch `awaitingRest`, so particles emitted without a Play never lead to a `stopped`
    // event or a stop action.
    for (int i = 0; i < count; ++i)
        EmitOne();
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
    return transform()->TransformPoint(particle.position);
}

void ParticleSystem::EmitOne() {
    Runtime& rt = runtime_.value;
    // At the limit the particle is dropped before it takes a random number or an emission index.
    if (static_cast<int>(rt.particles.size()) >= std::max(0, main_.maxParticles)) return;

    Vector3 position(0.0f), direction = Math::kForward;
    if (shape_.enabled) {
        const float thickness = std::clamp(shape_.radiusThickness, 0.0f, 1.0f);
        switch (shape_.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                Vector3 p = Random::insideUnitSphere();
                const float len = glm::length(p);
                // A point at the very centre has no direction of its own; forward stands in and
                // avoids a division by zero.
                Vector3 n = len > 1e-6f ? p / len : Math::kForward;
                if (shape_.shapeType == ParticleSystemShapeType::Hemisphere && n.z < 0.0f)
                    n.z = -n.z;
                // Thickness blends from the surface to the drawn distance: with radius 2,
                // thickness 0.25 and len 0.6 the particle starts 2 * (0.75 + 0.15) = 1.8 from the
                // centre.
                position = n * shape_.radius * ((1.0f - thickness) + thickness * len);
                direction = n;
                break;
            }
            case ParticleSystemShapeType::Cone:
            case ParticleSystemShapeType::Circle: {
                const Vector2 d = Random::insideUnitCircle();
                const float len = glm::length(d);
                const Vector2 radial = len > 1e-6f ? d / len : Vector2(0.0f);
                const float f = (1.0f - thickness) + thickness * len;
                position = Vector3(radial * shape_.radius * f, 0.0f);
                if (shape_.shapeType == ParticleSystemShapeType::Cone) {
                    // Further out on the disc, further out of the cone's axis.
                    const float tilt = glm::radians(std::clamp(shape_.angle, 0.0f, 90.0f)) * f;
                    direction = Vector3(radial * std::sin(tilt), std::cos(tilt));
                } else {
                    direction = len > 1e-6f ? Vector3(radial, 0.0f) : Math::kForward;
                }
                break;
            }
            case ParticleSystemShapeType::Box:
                position = Vector3(Random::Range(-0.5f, 0.5f), Random::Range(-0.5f, 0.5f),
                                   Random::Range(-0.5f, 0.5f)) *
                           shape_.boxSize;
                break;
        }
    }

    Particle p;
    Vector3 velocity = direction * main_.startSpeed.Pick();
    // In world space the transform is applied once, here, so the particle no longer follows the
    // object. In local space it stays relative to the object, and WorldPosition converts it when
    // asked.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
        position = transform()->TransformPoint(position);
        velocity = transform()->TransformDirection(velocity);
    }
    p.position = position;
    p.velocity = velocity;
    p.startLifetime = std::max(0.0f, main_.startLifetime.Pick());
    p.remainingLifetime = p.startLifetime;
    p.startSize = main_.startSize.Pick();
    p.rotation = main_.startRotation.Pick();
    p.startColor = main_.startColor.Pick();
    // Set to the values at age 0, because the particle can be drawn before StepParticles first
    // computes them.
    p.color = colorOverLifetime_.enabled ? p.startColor * colorOverLifetime_.start : p.startColor;
    p.size = sizeOverLifetime_.enabled ? p.startSize * sizeOverLifetime_.start : p.startSize;
    p.index = rt.emitted++;
    rt.particles.push_back(p);
}

// `from` and `to` are seconds within one cycle. The particles due are counted first and emitted
// together at the end, so the burst chances are drawn before the particles' own random values.
void ParticleSystem::EmitOver(float from, float to) {
    if (!emission_.enabled) return;
    Runtime& rt = runtime_.value;
    int count = 0;
    // Fractions carry over between steps: at 10 per second and steps of 0.05 the debt grows by
    // 0.5, which makes one particle every second step. The small tolerance below lets a sum that
    // rounding left just short of 1 count as whole.
    rt.emitDebt += std::max(0.0f, emission_.rateOverTime) * (to - from);
    if (rt.emitDebt >= 1.0f - 1e-4f) {
        const int whole = static_cast<int>(std::floor(rt.emitDebt + 1e-4f));
        count += whole;
        rt.emitDebt = std::max(0.0f, rt.emitDebt - static_cast<float>(whole));
    }
    const float duration = std::max(main_.duration, kMinDuration);
    for (const Burst& b : emission_.bursts) {
        // The floor avoids a division by zero and lets the loop below advance when a burst repeats
        // without limit.
        const float interval = std::max(b.repeatInterval, 1e-4f);
        // The first repetition at or after `from`.
        int k = b.time >= from ? 0 : static_cast<int>(std::ceil((from - b.time) / interval));
        for (;; ++k) {
            if (b.cycleCount > 0 && k >= b.cycleCount) break;
            const float t = b.time + static_cast<float>(k) * interval;
            // `to` is excluded because the next span starts there; a burst exactly on the border
            // would otherwise fire twice.
            if (t >= to || t >= duration) break;
            if (t < from) continue;
            if (b.probability >= 1.0f || Random::value() < b.probability)
                count += std::max(0, b.count);
        }
    }
    Emit(count);
}

void ParticleSystem::StepParticles(float dt) {
    Runtime& rt = runtime_.value;
    if (dt <= 0.0f || rt.particles.empty()) return;
    Vector3 gravity(0.0f, -kGravity * main_.gravityModifier, 0.0f);
    if (main_.simulationSpace == ParticleSystemSimulationSpace::Local && gravity.y != 0.0f)
        gravity = transform()->InverseTransformDirection(gravity);
    size_t kept = 0;
    for (size_t i = 0; i < rt.particles.size(); ++i) {
        Particle p = rt.particles[i];
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, with gravityModifier 1 and dt 0.1, the velocity becomes -0.981 and the particle
        // drops 0.0981.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (p.remainingLifetime <= kLifetimeTolerance) {
            // Recorded after the move, so listeners get the place where the particle ended.
            // Simulate reports it once the step is done.
            rt.ended.emplace_back(p.index, WorldPosition(p));
            continue;
        }
        // Runs from 0 at birth to 1 at the end: a lifetime of 2 with 0.5 left gives 0.75. A size
        // module going from 1 to 0 then leaves a quarter of the start size.
        const float age =
            p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
        if (colorOverLifetime_.enabled) {
            p.color =
                p.startColor * Color::Lerp(colorOverLifetime_.start, colorOverLifetime_.end, age);
        }
        if (sizeOverLifetime_.enabled) {
            p.size = p.startSize * (sizeOverLifetime_.start +
                                    (sizeOverLifetime_.end - sizeOverLifetime_.start) * age);
        }
        // Survivors are packed towards the front in emission order. `kept` never passes `i`, so no
        // unread particle is overwritten.
        rt.particles[kept++] = p;
    }
    rt.particles.resize(kept);
}

void ParticleSystem::StepEmission(float dt) {
    Runtime& rt = runtime_.value;
    float remaining = dt;
    if (rt.time < 0.0f) {
        // The delay takes what it needs and the rest of the step emits: at time -0.02 a step of
        // 0.05 waits 0.02 and emits over 0.03.
        const float wait = std::min(remaining, -rt.time);
        rt.time += wait;
        remaining -= wait;
        if (rt.time < 0.0f) return;
    }
    const float duration = std::max(main_.duration, kMinDuration);
    // A long frame may cover several short cycles; each is emitted on its own.
    for (int cycles = 0; remaining > 0.0f && rt.emitting && cycles < 1000; ++cycles) {
        // A step of 0.12 over looping cycles of 0.05 is emitted as spans of 0.05, 0.05 and 0.02,
        // so bursts fire in each cycle. The cap of 1000 passes bounds the work of a huge step;
        // time beyond it is dropped.
        const float span = std::min(remaining, duration - rt.time);
        EmitOver(rt.time, rt.time + span);
        rt.time += span;
        remaining -= span;
        if (rt.time >= duration - 1e-6f) {
            if (main_.loop) {
                rt.time = 0.0f;
            } else {
                rt.time = duration;
                rt.emitting = false;
            }
        }
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    Runtime& rt = runtime_.value;
    if (rt.paused) return;
    float dt = deltaTime * std::max(0.0f, main_.simulationSpeed);
    // A step of 0 does not return early: a stopped system without particles must still be able to
    // come to rest and report it.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;

    // Particles step before emission, so those emitted in this step are not aged by it.
    StepParticles(dt);
    if (rt.playing && rt.emitting) StepEmission(dt);
    if (rt.playing && !rt.emitting && rt.particles.empty()) rt.playing = false;
    const bool cameToRest = rt.awaitingRest && !rt.playing && rt.particles.empty();
    // Cleared before the listeners run, so a Play from one of them sets it afresh and earns a
    // `stopped` event of its own.
    if (cameToRest) rt.awaitingRest = false;

    if (!rt.ended.empty()) {
        std::vector<std::pair<int, Vector3>> ended;
        // Listeners may call Clear, Stop or even Simulate on this system; swapping the list out
        // keeps them from changing it during the walk.
        ended.swap(rt.ended);
        for (const auto& [index, position] : ended)
            particleEnded.Invoke(index, position);
        if (rt.ended.empty()) {
            ended.clear();
            rt.ended.swap(ended);  // keep the storage for the next step
        }
    }
    if (cameToRest) {
        stopped.Invoke();
        // A listener may have disabled the object or the system, in which case the stop action is
        // skipped.
        if (!isActiveAndEnabled()) return;
        switch (main_.stopAction) {
            case ParticleSystemStopAction::None:
                break;
            case ParticleSystemStopAction::Disable:
                gameObject()->SetActive(false);
                break;
            case ParticleSystemStopAction::Destroy:
                Object::Destroy(gameObject());
                break;
        }
    }
}

void ParticleSystem::OnEnable() {
    detail::RenderRegistry::Add(this, slot_);
    EnsureStepping();
    if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    detail::RenderRegistry::Remove(this, slot_);
    Runtime& rt = runtime_.value;
    rt.particles.clear();
    rt.ended.clear();
    rt.playing = false;
    rt.emitting = false;
    rt.paused = false;
    // Forgetting the owed event means that disabling a system raises no `stopped`, now or after it
    // is enabled again. Time and counters need no reset here, as PlaySelf sets them.
    rt.awaitingRest = false;
}
