/*
 * Sets up a world in which a hazard can be tried on different targets through one interface. A
 * test calls Place to get a target, puts its hazard at the target's `aim`, lets frames pass and
 * then asks Hurt or Broken, whichever suits the kind. The tween system and the camera belong to
 * the fixture and are lent to the runtime and the camera seam, so the order of SetUp and TearDown
 * matters.
 */
#pragma once
// The combat test world with tweens, a camera that counts its shakes, and the
// four kinds of target every hazard meets: the player, an enemy, a crate and
// a bomb door.
#include <memory>
#include <string>

#include "../life/combat_fixture.h"
#include "core/maps/doorway_controller.h"
#include "core/seams/core_camera.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_system.h"

namespace combat::hazards::test {

struct CountingCamera : core::seams::GameCamera {
    int shakes = 0;
    void Shake(float) override { ++shakes; }
    void RotShake(float) override {}
    void SetSecondaryFocus(engine::GameObject*) override {}
    engine::GameObject* GetSecondaryFocus() const override { return nullptr; }
};

enum class Target { Player, Enemy, Crate, Door };

inline const char* Name(Target t) {
    switch (t) {
        case Target::Player: return "player";
        case Target::Enemy: return "enemy";
        case Target::Crate: return "crate";
        case Target::Door: return "door";
    }
    // Reached only by a value outside the enum, as each named target returns above.
    return "?";
}

class HazardFixture : public combat::life::test::CombatFixture {
protected:
    void SetUp() override {
        // The base goes first because the runtime `rt` has to exist before a system can be added
        // to it.
        CombatFixture::SetUp();
        tweens = std::make_unique<engine::tween::TweenSystem>();
        rt->AddSystem(tweens.get(), engine::SystemOrder::Tweens);
        core::base::Seam<core::seams::GameCamera>::Connect(&camera);
    }
    void TearDown() override {
        core::base::Seam<core::seams::GameCamera>::Connect(nullptr);
        // The runtime was given a raw pointer to the tween system, so it is taken down before the
        // system is freed.
        CombatFixture::TearDown();
        tweens.reset();
    }

    static engine::GameObject* Make(const char* templateName, engine::Vec2 at) {
        const engine::Template* t = engine::Templates::Get(templateName);
        // A missing template is reported by name as a failure and gives null instead of an object.
        EXPECT_NE(t, nullptr) << templateName;
        return t ? engine::Instantiate(t, engine::Vec3{at.x, at.y, 0}) : nullptr;
    }
    // A closed bomb door in its doorway.
    core::maps::DoorwayController* BombDoor(engine::Vec2 at) {
        engine::GameObject* go = Make("Doorway", at);
        auto* doorway = go->GetComponent<core::maps::DoorwayController>();
        // These settings go in before the doorway's first frame, so it starts as a closed bomb
        // door.
        doorway->opened = false;
        doorway->doorType = core::maps::DoorType::Bomb;
        doorway->spawnerIndex = "test_door_" + std::to_string(++doors_);  // each its own save key
        return doorway;
    }

    // One target of each kind; `aim` is the middle of what can be hit.
    struct Placed {
        engine::Ref<engine::GameObject> object;
        combat::life::LifeBase* life = nullptr;
        core::maps::DoorwayController* doorway = nullptr;
        engine::Vec2 aim{};
        int startHealth = 0;
        bool Hurt() const { return life && life->GetCurrentHealth() < startHealth; }
        // Meaningful for doors and crates: a door counts as broken when open, a crate when its
        // object is gone. For a player or an enemy this is false even after death.
        bool Broken() const {
            if (doorway) return doorway->opened;
            return life == nullptr && !object.Get();
        }
    };
    Placed Place(Target kind, engine::Vec2 at) {
        Placed p;
        switch (kind) {
            case Target::Player:
                p.life = Player(at);
                p.aim = at;
                break;
            case Target::Enemy:
                p.life = Living<combat::life::EnemyBase>("Enemy", "Enemy", at, 12);
                p.aim = at;
                break;
            case Target::Crate:
                p.object = Make("Crate", at);
                p.aim = at + engine::Vec2{0, 0.35f};
                break;
            case Target::Door:
                p.doorway = BombDoor(at);
                p.aim = at;
                break;
        }
        if (p.life) {
            // Doors leave `object` empty, which is why Broken looks at the doorway first.
            p.object = p.life->gameObject();
            // Read before the Step below, so health lost in that first frame already counts as
            // hurt.
            p.startHealth = p.life->GetCurrentHealth();
        }
        Step();  // everything starts
        return p;
    }

    std::unique_ptr<engine::tween::TweenSystem> tweens;
    CountingCamera camera;

private:
    int doors_ = 0;
};

}  // namespace combat::hazards::test
