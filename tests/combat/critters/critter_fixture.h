#pragma once
// The combat test world with tweens and animators, for the creatures and
// companions built from their templates.
#include <memory>
#include <string>

#include "../life/combat_fixture.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_system.h"

namespace combat::critters::test {

class CritterFixture : public combat::life::test::CombatFixture {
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
    static engine::GameObject* Make(const char* templateName, engine::Vec2 at) {
        const engine::Template* t = engine::Templates::Get(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        return t ? engine::Instantiate(t, engine::Vec3{at.x, at.y, 0}) : nullptr;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* g : main->roots())
            if (g->name() == name && !g->IsDestroying()) ++n;
        return n;
    }

    std::unique_ptr<engine::tween::TweenSystem> tweens;
};

}  // namespace combat::critters::test
