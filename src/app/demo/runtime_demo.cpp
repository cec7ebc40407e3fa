/*
 * Gives the frame loop visible work: motion set from an angle, timed spawning, delayed destruction
 * and keyboard movement. The spawner makes motes from a template, and each mote then picks its own
 * drift and sets its own end. Both draw from the one shared random generator, so the order of
 * their draws decides every place and velocity. The orbiter's angle and the spawner's count go
 * into the state hash.
 */
#include "app/demo/runtime_demo.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace app {

using namespace engine;

void DemoOrbiter::Start() { centre_ = transform().LocalPosition(); }

void DemoOrbiter::Update() {
    // The angle is kept in degrees: at speed 90 and a 1/60 s frame it grows by 1.5. The position
    // is set from the centre each time, not added to, so rounding in it doesn't pile up.
    angle_ += speed * Time::deltaTime();
    float a = angle_ * kDeg2Rad;
    transform().SetLocalPosition(centre_ + Vec3{std::cos(a) * radius, std::sin(a) * radius, 0});
    transform().SetLocalEulerAngles({0, 0, angle_});
}

void DemoOrbiter::HashState(StateHasher& h) const { h.AddFloat(angle_); }

void DemoSpawner::Start() { StartRoutine(SpawnLoop()); }

Routine DemoSpawner::SpawnLoop() {
    while (spawned_ < maxCount) {
        // The wait comes first, so nothing appears at once. With the defaults, 20 motes take about
        // 10 seconds.
        co_await WaitForSeconds(interval);
        Random& r = Random::Shared();
        Vec3 at{r.RangeFloat(-area, area), r.RangeFloat(-area, area), 0};
        // Only a mote that was really made counts towards maxCount; otherwise the loop tries again
        // after another interval.
        if (GameObject* go = Instantiate(mote, at)) {
            ++spawned_;
            go->SetName("Mote " + std::to_string(spawned_));
            log::Info("spawned " + go->name());
        }
    }
    log::Info("spawner done");
}

void DemoSpawner::HashState(StateHasher& h) const { h.AddInt(spawned_); }

void DemoMote::Start() {
    Random& r = Random::Shared();
    // Replaces whatever velocity the template set.
    velocity = Vec2{r.RangeFloat(-1, 1), r.RangeFloat(-1, 1)};
    // Called by name, so the string must match the method registered in Describe.
    Invoke("Expire", lifetime);
}

void DemoMote::Update() { transform().Translate(Vec3(velocity * Time::deltaTime(), 0)); }

void DemoMote::Expire() { GameObject::Destroy(gameObject()); }

void DemoMote::OnDestroy() { log::Info("destroyed " + name()); }

void DemoWalker::Update() {
    auto* in = input::InputSystem::Current();
    if (!in) return;
    using input::Key;
    Vec2 d{};
    if (in->GetKey(Key::LeftArrow) || in->GetKey(Key::A)) d.x -= 1;
    if (in->GetKey(Key::RightArrow) || in->GetKey(Key::D)) d.x += 1;
    if (in->GetKey(Key::DownArrow) || in->GetKey(Key::S)) d.y -= 1;
    if (in->GetKey(Key::UpArrow) || in->GetKey(Key::W)) d.y += 1;
    // Normalizing keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71). Opposite
    // keys have already cancelled to 0.
    transform().Translate(Vec3(d.Normalized() * (speed * Time::deltaTime()), 0));
    if (in->GetKeyDown(Key::Space)) log::Info("walker jumps at frame " + std::to_string(Time::frameCount()));
}

SPROUT_REGISTER_COMPONENT(DemoOrbiter, Component)
SPROUT_REGISTER_COMPONENT(DemoWalker, Component)
SPROUT_REGISTER_COMPONENT(DemoSpawner, Component)
SPROUT_REGISTER_COMPONENT(DemoMote, Component)

}  // namespace app
