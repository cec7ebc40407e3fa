#pragma once
// The combat test world with tweens (the ghost fades, the donut's sprinkles
// slide out), and enemies made from their real templates.
#include <memory>
#include <string>

#include "../life/combat_fixture.h"
#include "engine/tween/tween_system.h"

namespace combat::enemies::test {

class RosterFixture : public combat::life::test::CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        tweens = std::make_unique<engine::tween::TweenSystem>();
        rt->AddSystem(tweens.get(), engine::SystemOrder::Tweens);
    }
    void TearDown() override {
        CombatFixture::TearDown();
        tweens.reset();
    }

    template <class T = combat::life::EnemyBase>
    T* Spawn(const char* name, engine::Vec2 at) {
        const engine::Template* t = engine::Templates::Get(name);
        EXPECT_NE(t, nullptr) << name;
        engine::GameObject* go = t ? engine::Instantiate(t, engine::Vec3{at.x, at.y, 0}) : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Live roots of the main scene with this name.
    int Count(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* g : main->roots())
            if (g->name() == name && !g->IsDestroying()) ++n;
        return n;
    }

    std::unique_ptr<engine::tween::TweenSystem> tweens;
};

}  // namespace combat::enemies::test
