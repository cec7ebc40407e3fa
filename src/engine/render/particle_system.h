#pragma once
// ParticleSystem: simple 2D particles. Emission by rate and bursts over a
// cycle of `duration` seconds (repeating when looping), particles with a
// lifetime, start speed, size, rotation and colour, optional damping and a
// constant acceleration, colour over life and an end size. Simulated in
// LateUpdate on scaled time (so they freeze at time scale 0), drawn as sprites.
// Random draws use the engine's private generator (Random::Engine()).
//
// Play, Stop, StopAndClear, Clear and IsAlive also act on particle systems
// below this one (as a combined effect), unless asked not to.
#include <array>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine::render {

// A number drawn uniformly in [min, max]; data: 2 or [1, 3].
struct FloatRange {
    float min = 0, max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float a, float b) : min(a), max(b) {}
    float Draw() const;
    bool operator==(const FloatRange&) const = default;
};

struct ParticleBurst {
    SPROUT_RECORD(ParticleBurst)
public:
    float time = 0;  // seconds into the cycle
    int count = 10;
    static void Describe(TypeBuilder<ParticleBurst>& t) {
        t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    }
};

enum class ParticleShape { Point, Circle, Box };
enum class SimulationSpace { Local, World };

}  // namespace engine::render

namespace engine {
template <>
struct EnumNames<render::ParticleShape> {
    static constexpr std::array names{"Point", "Circle", "Box"};
};
template <>
struct EnumNames<render::SimulationSpace> {
    static constexpr std::array names{"Local", "World"};
};
template <>
struct FieldTraits<render::FloatRange> {
    static void Load(render::FloatRange& v, const json& j, LoadContext& ctx);
    static json Save(const render::FloatRange& v) {
        return v.min == v.max ? json(v.min) : json::array({v.min, v.max});
    }
    static void Copy(render::FloatRange& d, const render::FloatRange& s, const CloneContext&) { d = s; }
};
}  // namespace engine

namespace engine::render {

class ParticleSystem : public Renderer {
    SPROUT_COMPONENT(ParticleSystem)
public:
    // Settings.
    float duration = 5;  // one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1};
    FloatRange startSpeed{1};
    FloatRange startSize{0.25f};     // world units across
    FloatRange startRotation{0};     // degrees
    Color startColor = Color::White();
    float rateOverTime = 10;         // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Circle;
    float radius = 0;                // Circle: spawn distance up to this
    Vec2 boxSize{1, 1};              // Box: spawn area
    float direction = 90;            // degrees; the middle of the emission arc
    float arc = 360;                 // degrees of spread around `direction`
    float damping = 0;               // velocity *= 1 / (1 + damping * dt)
    Vec2 acceleration{0, 0};         // world units / s^2 (0: no gravity)
    Gradient colorOverLifetime;      // multiplies the start colour
    float endSize = 1;               // size multiplier at the end of life
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 256;
    const Sprite* sprite = nullptr;  // none: a soft-edged white disc

    static void Describe(TypeBuilder<ParticleSystem>& t) {
        t.Field("duration", &ParticleSystem::duration)
            .Field("looping", &ParticleSystem::looping)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("startRotation", &ParticleSystem::startRotation)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("rateOverTime", &ParticleSystem::rateOverTime)
            .Field("bursts", &ParticleSystem::bursts)
            .Field("shape", &ParticleSystem::shape)
            .Field("radius", &ParticleSystem::radius)
            .Field("boxSize", &ParticleSystem::boxSize)
            .Field("direction", &ParticleSystem::direction)
            .Field("arc", &ParticleSystem::arc)
            .Field("damping", &ParticleSystem::damping)
            .Field("acceleration", &ParticleSystem::acceleration)
            .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
            .Field("endSize", &ParticleSystem::endSize)
            .Field("simulationSpace", &ParticleSystem::simulationSpace)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("sprite", &ParticleSystem::sprite)
            .Method("Play", &ParticleSystem::PlayAll)
            .Method("Stop", &ParticleSystem::StopAll)
            .Method("StopAndClear", &ParticleSystem::StopAndClearAll)
            .Method("Clear", &ParticleSystem::ClearAll);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Starts (or restarts a stopped) emission cycle. Already emitting: nothing changes.
    void Play(bool withChildren = true);
    // The same with the looping flag chosen now.
    void Play(bool loop, bool withChildren) {
        looping = loop;
        Play(withChildren);
    }
    // Emission ends; live particles run out their lives.
    void Stop(bool withChildren = true);
    // Emission ends and every particle goes at once.
    void StopAndClear(bool withChildren = true);
    // Removes the live particles; emission goes on.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whatever the state.
    void Emit(int count);

    void SetStartColor(Color c) { startColor = c; }
    void SetLooping(bool loop) { looping = loop; }

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    // Emitting, or particles still alive (here or, by default, below).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    float PlaybackTime() const { return time_; }

    // Advances the simulation by `dt` seconds (LateUpdate does this each frame).
    void Simulate(float dt);

    void Draw(Painter& painter) override;
    bool WorldBounds(Rect& out) const override;

    struct Particle {
        Vec2 position, velocity;  // local or world, per simulationSpace
        float age = 0, lifetime = 1, size = 0.25f, rotation = 0;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

private:
    void PlayAll() { Play(true); }
    void StopAll() { Stop(true); }
    void StopAndClearAll() { StopAndClear(true); }
    void ClearAll() { Clear(true); }
    void PlaySelf();
    void StopSelf(bool clear);
    void EmitBurstsBetween(float from, float to);
    void EmitOne();
    template <class Fn>
    void ForEachInTree(bool withChildren, Fn&& fn);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
};

}  // namespace engine::render
