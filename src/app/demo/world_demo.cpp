/*
 * Puts physics, triggers and tweens to work in one small scene. The pusher finds its body at the
 * start and then acts in the physics step, the trigger log only answers physics callbacks, and the
 * tween is set up once and then left to the tween system. Only the trigger counts go into the
 * state hash.
 */
#include "app/demo/world_demo.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/runtime/state_hash.h"
#include "engine/tween/tween.h"

namespace app {

using namespace engine;

SPROUT_REGISTER_COMPONENT(WorldDemoPusher, engine::Component)
SPROUT_REGISTER_COMPONENT(WorldDemoTriggerLog, engine::Component)
SPROUT_REGISTER_COMPONENT(WorldDemoTween, engine::Component)

void WorldDemoPusher::Start() {
    body_ = GetComponent<physics::Rigidbody2D>();
    if (!body_) log::Warning("WorldDemoPusher on \"" + gameObject()->Path() + "\": no Rigidbody2D to push");
}

void WorldDemoPusher::FixedUpdate() {
    // Without a body this does nothing; the warning was given once, in Start.
    if (body_) body_->AddForce(force);
}

void WorldDemoTriggerLog::OnTriggerEnter2D(physics::Collider& other) {
    ++enters;
    log::Info(label + ": enter " + other.gameObject()->name());
    if (render::ParticleSystem* p = burst.Get()) p->Play();
}

void WorldDemoTriggerLog::OnTriggerExit2D(physics::Collider& other) {
    ++exits;
    log::Info(label + ": exit " + other.gameObject()->name());
}

void WorldDemoTriggerLog::HashState(StateHasher& h) const {
    h.AddInt(enters);
    h.AddInt(exits);
}

void WorldDemoTween::Start() {
    // The target is relative to the start: with the default offset, an object at (2, 1) swings
    // between y 1 and y 1.5.
    Vec3 to = transform().LocalPosition() + Vec3{offset.x, offset.y, 0};
    tween::Tween::LocalMove(transform(), to, duration).SetEase(ease).SetLoops(-1, tween::LoopType::Yoyo);
}

}  // namespace app
