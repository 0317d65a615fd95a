#pragma once
// A particle emitter simulated on the CPU: main settings (duration, looping,
// start lifetime/speed/size/colour ranges, max particles, gravity, drag, local
// or world simulation space), emission over time plus bursts, an emission
// shape, colour and size over each particle's life, and a seed that makes a
// run repeatable. Particles are readable and writable (GetParticles/
// SetParticles) with two custom data streams of 4-vectors. Advances in the
// animation step; a ParticleSystemRenderer beside it draws the particles as
// camera-facing quads (WorldPosition, ColorOf and SizeOf give where and how).

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Curve.h"
#include "engine/math/MathTypes.h"

namespace eng {

struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
    float startSize = 1.0f;
    Color startColor{1.0f};
    float rotation = 0.0f;  // degrees
    std::uint32_t randomSeed = 0;
    Vec4 custom1{0.0f};
    Vec4 custom2{0.0f};
};

// A colour at a point of a particle's life (0 born, 1 gone).
struct ParticleColorKey {
    float time = 0.0f;
    Color color{1.0f};
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Point, Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSystemCustomData { Custom1 = 0, Custom2 = 1 };

class ParticleSystem : public Behaviour {
  public:
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };

    // Main settings.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    Color startColor{1.0f};
    Color startColor2{1.0f};  // start colours are drawn between the two
    float gravityModifier = 0.0f;
    // The share of its speed a particle loses per second (air resistance).
    float drag = 0.0f;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    // Shape: cone angle in degrees; box size; radii.
    ParticleSystemShapeType shape = ParticleSystemShapeType::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    Vec3 shapeBox{1.0f};
    // Over each particle's normalised age: its start colour is multiplied by
    // the keys (in time order, straight between them; none: white), its start
    // size by the curve (no keys: 1).
    std::vector<ParticleColorKey> colorOverLifetime;
    Curve sizeOverLifetime;
    // Seed: a fixed one replays the same particles on every Play.
    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    void Play();
    // Stops emitting; living particles finish (or all vanish with clear).
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    void Emit(int count);
    // Takes room for maxParticles and joins the animation step now, so that
    // a later Emit or Play allocates nothing (a pooled effect in a race).
    void Prewarm();
    // Advances by t seconds (the animation step calls this every frame).
    void Simulate(float t, bool restart);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    // Copies up to out.size() particles (all when out is empty, resizing it);
    // returns how many were copied.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the particles with the first `count` of `in` (all when -1),
    // at most maxParticles.
    void SetParticles(const std::vector<Particle>& in, int count = -1);
    int GetCustomParticleData(std::vector<Vec4>& out, ParticleSystemCustomData stream) const;
    void SetCustomParticleData(const std::vector<Vec4>& in, ParticleSystemCustomData stream);

    // The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    Vec3 WorldPosition(const Particle& p) const;
    Vec3 WorldVelocity(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    float NextFloat();
    float Draw(const MinMax& r);
    void EmitOne();
    void Reseed();
    void Join();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    std::uint32_t rng_ = 1;
};

}  // namespace eng
