#pragma once
// Particles of the interface: a fixed set of images below the effect's object, emitted together
// by Play and each moved over a life of its own by the kind of effect (a coin burst, confetti).
// Every particle that reaches the end of its life raises onParticleFinished once; Stop hides the
// rest, which then never finish. The images are made at the first Play and reused by the next.
//
// Particles run on the game's clock (scaled time): they stand still while the game is frozen.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/MathTypes.h"

class RectTransform;

class UiParticleEffect : public Component {
public:
    // Raised once for every particle that ends, as it ends.
    Event<> onParticleFinished;

    void Play();
    void Stop();
    // Whether any particle of the last Play is still waiting or moving.
    bool isPlaying() const;

    void Update() override;

protected:
    struct Particle {
        Ref<RectTransform> rect;
        float delay = 0.0f;  // seconds after Play before it shows
        float life = 1.0f;   // seconds it moves once shown
        float age = 0.0f;    // seconds since Play
        bool alive = false;
        // Free for the kind of effect: where it starts, passes and ends (in the effect's own
        // space), how it turns, its size.
        Vector2 from{0.0f}, via{0.0f}, to{0.0f};
        float spin = 0.0f;
        float size = 1.0f;
        float mark = 0.0f;  // seconds into its life when its next phase starts
    };

    // How many particles the effect has.
    virtual int ParticleCount() const = 0;
    // Makes particle `index` below `parent`: a rectangle centred on the effect's own point.
    virtual RectTransform* MakeParticle(GameObject& parent, int index) = 0;
    // Chooses a particle's life and path at Play.
    virtual void Emit(Particle& particle, int index) = 0;
    // Places a particle at `t`, 0 to 1 of its life.
    virtual void Place(Particle& particle, float t) = 0;

private:
    std::vector<Particle> _particles;
};
