/*
 * Runs shakes on transforms and on plain values through getters and setters, and checks what holds
 * whatever directions are drawn: offsets stay within the strength, and the value ends exactly
 * where it began. Most tests advance the fixture's 1/64 s frames; the vibrato test steps the
 * tweens directly to land on waypoints. The last one guards the shared random generator against
 * being advanced by a shake.
 */
#include <cmath>

#include "engine/time/random.h"
#include "tween_fixture.h"

using namespace engine;
using namespace engine::tween;

TEST_F(TweenFixture, ShakesEndExactlyOnTheStartPose) {
    struct Case {
        const char* name;
        Vec3 strength;
        bool fadeOut;
        int kind;  // 0 position, 1 rotation, 2 scale
    } cases[] = {
        {"rotation, z only, fading", {0, 0, 90}, true, 1},
        {"position, two axes, steady", {0.5f, 0.25f, 0}, false, 0},
        {"position, three axes", {1, 1, 1}, true, 0},
        {"scale", {0.2f, 0.2f, 0}, true, 2},
    };
    // A duration of 1 s is 64 frames: the loop samples 63 of them, and the single frame after it
    // must finish the shake.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& tr = go->transform();
        const Vec3 pos{1, 2, 3}, euler{0, 0, 20}, scale{1, 1, 1};
        tr.SetLocalPosition(pos);
        tr.SetLocalEulerAngles(euler);
        tr.SetLocalScale(scale);
        Tween t = c.kind == 0   ? Tween::ShakePosition(tr, 1.0f, c.strength, 10, 90, false, c.fadeOut)
                  : c.kind == 1 ? Tween::ShakeRotation(tr, 1.0f, c.strength, 10, 90, false, c.fadeOut)
                                : Tween::ShakeScale(tr, 1.0f, c.strength, 10, 90, false, c.fadeOut);
        // Reads whichever property this case shakes, so the checks below serve all three kinds.
        auto read = [&] { return c.kind == 0 ? tr.LocalPosition() : c.kind == 1 ? tr.LocalEulerAngles() : tr.LocalScale(); };
        const Vec3 start = read();
        float moved = 0;
        for (int f = 0; f < 63; ++f) {
            Frame();
            // Plain subtraction works for the angles too: 20 degrees plus or minus 90 stays
            // between -70 and 110, clear of the wrap at a half turn.
            Vec3 off = read() - start;
            moved = std::max(moved, off.Length());
            // Never beyond the strength, and only on the axes that have one.
            EXPECT_LE(std::fabs(off.x), c.strength.x + 1e-4f);
            EXPECT_LE(std::fabs(off.y), c.strength.y + 1e-4f);
            EXPECT_LE(std::fabs(off.z), c.strength.z + 1e-4f);
        }
        // Without a lower bound, a shake that did nothing would pass. The 90 degree case must
        // swing more than 9 degrees at some frame.
        EXPECT_GT(moved, 0.1f * c.strength.Length());
        Frame();
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(read(), start);
        // The other two properties were never touched.
        if (c.kind != 0) {
            EXPECT_EQ(tr.LocalPosition(), pos);
        }
        if (c.kind != 1) {
            EXPECT_EQ(tr.LocalEulerAngles(), euler);
        }
        if (c.kind != 2) {
            EXPECT_EQ(tr.LocalScale(), scale);
        }
    }
}

TEST_F(TweenFixture, VibratoIsDirectionChangesAndRandomnessTheTurn) {
    // With no randomness a one-axis shake swings straight back and forth: each
    // of the 10 waypoints in a second reverses the last, fading by a tenth each.
    Vec3 v;
    Tween::Shake(target, [&] { return v; }, [&](Vec3 x) { v = x; }, 1.0f, {0, 4, 0}, 10, 0, false, true);
    // Steps of 0.1 s hit the waypoints exactly, which frames of 1/64 s would not.
    tween::Step(0.1f, 0.1f);
    const float first = v.y;
    // The sign of the first swing is left open, so later signs are derived from it.
    EXPECT_NEAR(std::fabs(first), 4 * 0.9f, 1e-3);
    for (int k = 2; k < 10; ++k) {
        tween::Step(0.1f, 0.1f);
        // Dividing by 0.9 undoes the first fade. With first = 3.6, k = 2 gives -3.2, k = 3 gives
        // 2.8 and k = 9 gives 0.4.
        float expected = (k % 2 ? first : -first) / 0.9f * (10 - k) / 10.0f;
        EXPECT_NEAR(v.y, expected, 1e-3) << k;
    }
    tween::Step(0.1f, 0.1f);
    EXPECT_EQ(v, Vec3(0, 0, 0));
}

TEST_F(TweenFixture, SnappedShakeStaysOnWholeUnitsAndVec2ShakesWork) {
    Vec2 anchored{10, 20};
    // The start is on whole units, so whole offsets keep the sum whole. A Vec2 has no place for
    // the third strength, 99.
    Tween::Shake(target, [&] { return anchored; }, [&](Vec2 x) { anchored = x; }, 0.5f, {6, 6, 99}, 20, 90, true);
    for (int f = 0; f < 31; ++f) {
        Frame();
        EXPECT_EQ(anchored.x, std::round(anchored.x));
        EXPECT_EQ(anchored.y, std::round(anchored.y));
    }
    Frame();
    EXPECT_EQ(anchored, Vec2(10, 20));
}

TEST_F(TweenFixture, ShakesDrawFromTheEngineGeneratorOnly) {
    Random::Shared().InitState(1234);
    const auto before = Random::Shared().GetState();
    Tween::ShakePosition(go->transform(), 0.5f, {1, 1, 0});
    Tween::ShakeRotation(go->transform(), 0.5f, {0, 0, 45});
    // Both shakes last 32 frames, so 40 cover their whole life, creation and end included.
    Frame(40);
    const auto after = Random::Shared().GetState();
    // The seeded state must come through unchanged: a shake may not shift the sequence that other
    // users of the shared generator see.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(before.s[i], after.s[i]);
}
