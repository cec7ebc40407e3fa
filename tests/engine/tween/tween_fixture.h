#pragma once
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

// A tween target with one value of each kind.
class TweenTarget : public engine::Component {
    SPROUT_COMPONENT(TweenTarget)
public:
    float value = 0;
    engine::Vec3 vec;
    engine::Color color{1, 1, 1, 1};
    static void Describe(engine::TypeBuilder<TweenTarget>&) {}
};

struct TweenFixture : ::testing::Test {
    engine::Runtime rt;
    engine::tween::TweenSystem system;
    engine::GameObject* go = nullptr;
    TweenTarget* target = nullptr;

    TweenFixture() {
        rt.AddSystem(&system, engine::SystemOrder::Tweens);
        rt.CreateScene("Test");
        go = engine::GameObject::Create("Target");
        target = go->AddComponent<TweenTarget>();
    }
    ~TweenFixture() override { rt.RemoveSystem(&system); }
    // Frames of exactly 1/64 s, so times add up without rounding.
    void Frame(int n = 1) { rt.Frames(n, 1.0 / 64); }
};
