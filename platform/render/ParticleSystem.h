#pragma once
// Particle effects, simulated the same way headless and in a window.
//
// Guarantees:
// - Deterministic: every random choice (start values, shape positions, burst chances) comes from
//   the engine's Random, and the simulation steps once per frame, after Update and the routines,
//   by the frame's game time (or real time with useUnscaledTime) times simulationSpeed.
// - A step ages every particle by the step, moves it by its velocity (gravity bends it), ends the
//   particles whose lifetime is spent, then emits: the emission rate over the step, and each
//   burst whose time falls inside the step ([start, end) of the system's cycle time). A particle
//   emitted in a step is not aged until the next one, so a particle of lifetime L ends exactly
//   L seconds of steps after the step that emitted it.
// - particleEnded is raised once for every particle that ends by running out of lifetime, after
//   the step, with the particle's emission index (0, 1, 2, ... since the last Play) and its world
//   position. Particles removed by Clear, by a stop that clears, or by the object being disabled
//   end silently. This is how interface particles count arrivals.
// - Play starts emission from the cycle's beginning (children too, by default); playing an
//   already playing system changes nothing. Stop ends emission and, with StopEmitting, lets the
//   live particles finish. A system that played raises `stopped` in the step in which it has
//   no particle left and will emit no more, then applies its stopAction.
// - playOnAwake plays the system each time it is enabled (pooled effects replay when they are
//   taken from the pool); disabling it stops it and clears it.
// A copy made by Instantiate takes the settings and listeners, but none of the particles.
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
// What happens to the object once the system has stopped.
enum class ParticleSystemStopAction { None, Disable, Destroy };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSystemRenderMode { Billboard, Mesh };

class ParticleSystem : public Component {
public:
    // A value picked per particle, uniformly between two constants (equal for a constant).
    struct MinMaxCurve {
        float min = 0.0f;
        float max = 0.0f;
        MinMaxCurve(float constant = 0.0f) : min(constant), max(constant) {}
        MinMaxCurve(float lowest, float highest) : min(lowest), max(highest) {}
        float Pick() const;
    };
    // A colour picked per particle: one random fraction between the two colours (equal for a
    // constant), so every channel lies between the two colours' channels.
    struct MinMaxGradient {
        Color min = Color::white();
        Color max = Color::white();
        MinMaxGradient(Color constant = Color::white()) : min(constant), max(constant) {}
        MinMaxGradient(Color a, Color b) : min(a), max(b) {}
        Color Pick() const;
    };

    struct MainModule {
        float duration = 5.0f;  // seconds of one cycle; at least 0.05
        bool loop = true;
        MinMaxCurve startDelay{0.0f};
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        MinMaxCurve startRotation{0.0f};  // degrees
        MinMaxGradient startColor{Color::white()};
        float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };

    struct Burst {
        float time = 0.0f;  // seconds into the cycle
        int count = 30;
        int cycleCount = 1;            // repetitions per cycle; 0: repeat all cycle long
        float repeatInterval = 0.01f;  // seconds between repetitions
        float probability = 1.0f;      // chance that a repetition emits
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };

    // Where particles start and which way they fly, in the system's local space. Sphere and
    // hemisphere (the +z half) fly outwards; a cone emits from a disc of `radius` in the x-y
    // plane, flying along +z spread by up to `angle`; a circle emits from its rim or disc in the
    // x-y plane, flying outwards; a box emits from a volume of size `boxSize`, flying along +z.
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 0: from the surface only, 1: from the whole volume
        float angle = 25.0f;           // cone, degrees
        Vector3 boxSize{1.0f};
    };

    // Multiplies the start colour from `start` to `end` over each particle's life.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::white();
        Color end = Color::white();
    };
    // Multiplies the start size from `start` to `end` over each particle's life.
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1.0f;
        float end = 1.0f;
    };

    struct Particle {
        Vector3 position{0.0f};  // in the simulation space
        Vector3 velocity{0.0f};
        Color startColor = Color::white();
        Color color = Color::white();
        float startSize = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;  // degrees
        float startLifetime = 1.0f;
        float remainingLifetime = 1.0f;
        int index = 0;  // emission order since the last Play
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;

    MainModule& main() { return main_; }
    const MainModule& main() const { return main_; }
    EmissionModule& emission() { return emission_; }
    const EmissionModule& emission() const { return emission_; }
    ShapeModule& shape() { return shape_; }
    const ShapeModule& shape() const { return shape_; }
    ColorOverLifetimeModule& colorOverLifetime() { return colorOverLifetime_; }
    const ColorOverLifetimeModule& colorOverLifetime() const { return colorOverLifetime_; }
    SizeOverLifetimeModule& sizeOverLifetime() { return sizeOverLifetime_; }
    const SizeOverLifetimeModule& sizeOverLifetime() const { return sizeOverLifetime_; }

    // With children: this system and every particle system below it, active ones only.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every particle silently.
    void Clear(bool withChildren = true);
    // Emits `count` particles now (playing or not), as the shape and main module say.
    void Emit(int count);

    bool isPlaying() const { return runtime_.value.playing && !runtime_.value.paused; }
    bool isEmitting() const { return isPlaying() && runtime_.value.emitting; }
    bool isPaused() const { return runtime_.value.paused; }
    bool isStopped() const { return !runtime_.value.playing && particleCount() == 0; }
    // Playing or still showing particles (with children: any of them).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(runtime_.value.particles.size()); }
    // Seconds into the current cycle (negative during the start delay).
    float time() const { return runtime_.value.time; }
    std::span<const Particle> particles() const { return runtime_.value.particles; }
    Vector3 WorldPosition(const Particle& particle) const;

    // How the backend draws the particles.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    ParticleSystemRenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(ParticleSystemRenderMode mode) { renderMode_ = mode; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // (emission index, world position) of each particle that ran out of lifetime.
    Event<int, Vector3> particleEnded;
    // Once each time the system comes to rest after playing.
    Event<> stopped;

    // Runs one step of `deltaTime` seconds (before simulationSpeed) now. The engine calls it
    // every frame for every enabled system.
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::RenderRegistry;

    struct Runtime {
        std::vector<Particle> particles;
        std::vector<std::pair<int, Vector3>> ended;  // this step's ends, reported after it
        bool playing = false;
        bool emitting = false;
        bool paused = false;
        bool awaitingRest = false;  // played since the last `stopped`
        float time = 0.0f;
        float emitDebt = 0.0f;
        int emitted = 0;
    };

    std::vector<ParticleSystem*> Hierarchy(bool withChildren) const;
    void PlaySelf();
    void EmitOne();
    void EmitOver(float from, float to);
    void StepParticles(float dt);
    void StepEmission(float dt);

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    ColorOverLifetimeModule colorOverLifetime_;
    SizeOverLifetimeModule sizeOverLifetime_;
    std::shared_ptr<Material> material_;
    ParticleSystemRenderMode renderMode_ = ParticleSystemRenderMode::Billboard;
    std::shared_ptr<Mesh> mesh_;
    detail::PerInstance<Runtime> runtime_;
    detail::ServiceSlot slot_;
};
