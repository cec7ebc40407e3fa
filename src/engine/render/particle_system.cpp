/*
 * Simulates and draws a pool of short-lived sprites. Play and Stop set two flags: one for
 * emission, one that stays up until the last particle is gone. LateUpdate drives Simulate, which
 * ages and moves the live particles before emitting new ones from bursts and a steady rate. Draw
 * and WorldBounds then read the same pool, whose positions are in world or emitter space depending
 * on simulationSpace.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/painter.h"
#include "engine/render/sprite_library.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace engine::render {

SPROUT_REGISTER_COMPONENT(ParticleSystem, engine::render::Renderer)
SPROUT_REGISTER_RECORD(ParticleBurst)

float FloatRange::Draw() const { return min == max ? min : Random::Engine().RangeFloat(min, max); }

namespace {
constexpr int kParticleCap = 100000;

// An inactive child hides its whole subtree, whereas a disabled system is skipped alone and its
// children are still visited.
template <class Fn>
void VisitChildren(const GameObject* go, Fn& fn) {
    for (const GameObject* child : go->children()) {
        if (!child->activeInHierarchy()) continue;
        if (auto* ps = child->GetComponent<ParticleSystem>(); ps && ps->enabled()) fn(*ps);
        VisitChildren(child, fn);
    }
}
}  // namespace

// The callback runs on this system first, without checking that it is enabled.
template <class Fn>
void ParticleSystem::ForEachInTree(bool withChildren, Fn&& fn) {
    fn(*this);
    if (withChildren && gameObject()) VisitChildren(gameObject(), fn);
}

void ParticleSystem::Awake() {
    Renderer::Awake();
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kParticleCap)));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) PlaySelf();
}

// Clearing also drops the playing flag, so enabling again starts with no old particles.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    StopSelf(true);
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

// A system that is already emitting is left alone. After a Stop with particles still alive, the
// clock restarts and those particles live on.
void ParticleSystem::PlaySelf() {
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
}

// Without clearing, live particles finish their lives and Simulate lowers playing_ after the last
// one.
void ParticleSystem::StopSelf(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}
void ParticleSystem::Stop(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) { p.StopSelf(false); });
}
void ParticleSystem::StopAndClear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) { p.StopSelf(true); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    bool alive = IsEmitting() || !particles_.empty();
    if (alive || !withChildren || !gameObject()) return alive;
    auto check = [&alive](const ParticleSystem& p) { alive = alive || p.IsEmitting() || !p.particles_.empty(); };
    VisitChildren(gameObject(), check);
    return alive;
}

// Does not need the system to be playing: Simulate moves and ages particles whatever the flags
// say.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    int cap = std::clamp(maxParticles, 0, kParticleCap);
    if (static_cast<int>(particles_.size()) >= cap) return;
    Random& r = Random::Engine();
    float half = std::clamp(arc, 0.0f, 360.0f) / 2;
    // The arc is centred on the direction: direction 90 with arc 90 gives angles from 45 to 135
    // degrees.
    float angle = (direction + (half > 0 ? r.RangeFloat(-half, half) : 0.0f)) * kDeg2Rad;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    Particle p;
    switch (shape) {
        case ParticleShape::Point: break;
        // Offsets along the launch direction, so particles fly outwards and a narrow arc fills
        // just a wedge of the circle.
        case ParticleShape::Circle: p.position = dir * (radius > 0 ? r.RangeFloat(0, radius) : 0.0f); break;
        case ParticleShape::Box:
            p.position = {r.RangeFloat(-boxSize.x / 2, boxSize.x / 2), r.RangeFloat(-boxSize.y / 2, boxSize.y / 2)};
            break;
    }
    p.velocity = dir * startSpeed.Draw();
    // The lower bound keeps the age / lifetime division in Draw away from zero.
    p.lifetime = std::max(1e-3f, startLifetime.Draw());
    p.size = startSize.Draw();
    p.rotation = startRotation.Draw();
    p.color = startColor;
    // World particles take the emitter's placement once, at birth, and do not follow it later.
    // Velocity gets the rotation but not the scale. Local particles stay untransformed until
    // drawn.
    if (simulationSpace == SimulationSpace::World && gameObject()) {
        const Transform& t = transform();
        p.position = Affine2D::FromWorld(t.World()).Apply(p.position);
        p.velocity = Affine2D::Rotation(t.RotationZ()).ApplyVector(p.velocity);
    }
    particles_.push_back(p);
}

// The range includes its start but not its end, so a burst on the boundary between two steps fires
// once.
void ParticleSystem::EmitBurstsBetween(float from, float to) {
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;  // time scale 0: frozen
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, and i stays put so that one gets its step too. The
            // pool's order is not preserved.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // This form slows without reversing, however long the step: damping 2 with dt 0.5 halves
        // the velocity.
        if (damping > 0) p.velocity *= 1.0f / (1.0f + damping * dt);
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (playing_ && emitting_) {
        float cycle = duration > 1e-3f ? duration : 1e-3f;
        float from = time_, to = time_ + dt, emitTime = dt;
        // A step crossing the cycle's end splits its bursts. In a looping cycle of 1, going from
        // 0.9 by 0.2 covers 0.9..1, then wraps to 0.1 and covers 0..0.1.
        if (to < cycle) {
            EmitBurstsBetween(from, to);
            time_ = to;
        } else {
            EmitBurstsBetween(from, cycle);
            if (looping) {
                time_ = std::fmod(to - cycle, cycle);
                EmitBurstsBetween(0, time_);
            } else {
                // The steady rate counts just the time left in the final cycle, not the full step.
                emitTime = cycle - from;
                time_ = cycle;
                emitting_ = false;
            }
        }
        // Fractions carry over between frames. At rate 10 and dt 0.016 each step adds 0.16, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        emitAccumulator_ += std::max(0.0f, rateOverTime) * emitTime;
        int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(Painter& painter) {
    if (particles_.empty()) return;
    const Sprite* s = sprite && sprite->image ? sprite : Sprites::Disc();
    if (!s || !s->image) return;
    Affine2D toScreen = simulationSpace == SimulationSpace::World
                            ? painter.WorldToScreen()
                            : Affine2D::Then(painter.WorldToScreen(), Affine2D::FromWorld(transform().World()));
    float aspect = s->rect.width > 0 ? s->rect.height / s->rect.width : 1;
    SpriteDrawOptions o;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        o.color = p.color * colorOverLifetime.Evaluate(t);
        // endSize is a factor on the starting size: size 2 with endSize 0.5 is 1.5 wide at half
        // life. Height follows the sprite's aspect.
        float w = p.size * Lerp(1, endSize, t), h = w * aspect;
        // Applied from the inside out: scale and centre the unit square, rotate, then move.
        // Centring first makes the particle spin about its middle.
        Affine2D m = Affine2D::Then(Affine2D::Translation(p.position),
                                    Affine2D::Then(p.rotation != 0 ? Affine2D::Rotation(p.rotation) : Affine2D{},
                                                   Affine2D{w, 0, 0, h, -w / 2, -h / 2}));
        painter.DrawSprite(*s, Affine2D::Then(toScreen, m), o);
    }
}

// Returns false and leaves `out` untouched when there are no particles.
bool ParticleSystem::WorldBounds(Rect& out) const {
    if (particles_.empty()) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Particle& p : particles_) {
        // Pads by the full size, not half, since a rotated square's corners reach about 0.71 of
        // its size from the centre.
        float r = p.size * std::max(1.0f, endSize);
        x0 = std::min(x0, p.position.x - r), x1 = std::max(x1, p.position.x + r);
        y0 = std::min(y0, p.position.y - r), y1 = std::max(y1, p.position.y + r);
    }
    if (simulationSpace == SimulationSpace::Local && gameObject()) {
        Affine2D m = Affine2D::FromWorld(transform().World());
        Vec2 c[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
        out = BoundsOf(c, 4);
    } else {
        out = {x0, y0, x1 - x0, y1 - y0};
    }
    return true;
}

}  // namespace engine::render

namespace engine {

// Any other JSON shape reports an error and leaves v unchanged.
void FieldTraits<render::FloatRange>::Load(render::FloatRange& v, const json& j, LoadContext& ctx) {
    if (j.is_number()) {
        v = render::FloatRange(j.get<float>());
    } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = render::FloatRange(j[0].get<float>(), j[1].get<float>());
    } else {
        ctx.Error("expected a number or [min, max]");
    }
}

}  // namespace engine
