/*
 * Drives single tweens through the runtime as a game would: a test creates them, advances whole
 * frames and reads the target back. A frame is 1/64 s, so a 1 s tween takes 64 frames and values
 * on the way can be worked out by hand. Together the tests cover a tween's life from delay and
 * start value through loops to completion, kill or the death of its target, and what callbacks may
 * do meanwhile. Many tweens are created without keeping the handle, since the system runs them by
 * itself.
 */
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tween_fixture.h"
#include "expect_logged_errors.h"

using namespace engine;
using namespace engine::tween;

TEST_F(TweenFixture, ValueTweensOfEveryKindReachTheirEndsOnTime) {
    int completed = 0;
    Tween::To(target, &TweenTarget::value, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tween::To(target, &TweenTarget::vec, Vec3(2, 4, 6), 1.0f).SetEase(Ease::Linear);
    Tween::To(target, &TweenTarget::color, Color(0, 0, 0, 0), 1.0f).SetEase(Ease::Linear);
    Frame(32);  // half way
    EXPECT_FLOAT_EQ(target->value, 5.0f);
    EXPECT_EQ(target->vec, Vec3(1, 2, 3));
    EXPECT_EQ(target->color, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(completed, 0);
    Frame(32);
    EXPECT_FLOAT_EQ(target->value, 10.0f);
    EXPECT_EQ(target->vec, Vec3(2, 4, 6));
    EXPECT_EQ(target->color, Color(0, 0, 0, 0));
    EXPECT_EQ(completed, 1);
    // Finished tweens leave the active list, and the further frames below must not fire the
    // callback again.
    EXPECT_EQ(ActiveCount(), 0u);
    Frame(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, GetterSetterTweenAndTheDefaultEase) {
    // The lambdas hold this local by reference and the tween is still active when the test ends,
    // so no frame may run after the body returns.
    float speed = 2;
    Tween t = Tween::To(target, [&] { return speed; }, [&](float v) { speed = v; }, 0, 1.0f);  // OutQuad
    Frame(32);
    // OutQuad has covered 0.75 of the way at half time, so going from 2 to 0 leaves 0.5.
    EXPECT_FLOAT_EQ(speed, 2 - 2 * 0.75f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
    Tween::To(target, &TweenTarget::value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frame(16);
    target->value = 6;  // moved during the delay: the tween starts from here
    // The first 16 frames use up the rest of the delay and the other 32 are half the tween: 6 +
    // (10 - 6) / 2 = 8. A start value read at creation would give 5 instead.
    Frame(16 + 32);
    EXPECT_FLOAT_EQ(target->value, 8.0f);
}

TEST_F(TweenFixture, FromSetsTheStartAtOnceAndEndsOnTheCurrentValue) {
    target->value = 3;
    Tween::To(target, &TweenTarget::value, 0.0f, 1.0f).From().SetEase(Ease::Linear);
    // From swaps the ends and writes the start right away, before any frame, so the object is not
    // seen at its old value first.
    EXPECT_FLOAT_EQ(target->value, 0.0f);
    Frame(64);
    EXPECT_FLOAT_EQ(target->value, 3.0f);

    go->transform().SetLocalScale({1, 1, 1});
    Tween::Scale(go->transform(), 1.0f, 0.5f).From(Vec3(0, 0, 1)).SetEase(Ease::Linear);
    EXPECT_EQ(go->transform().LocalScale(), Vec3(0, 0, 1));
    Frame(16);
    // After 16 of 32 frames, x and y are half way from 0 to 1, while z starts and ends on 1.
    EXPECT_EQ(go->transform().LocalScale(), Vec3(0.5f, 0.5f, 1));

    // A relative end is added to the start value: the first tween left 3, so this one ends on 3 +
    // 2 = 5.
    Tween::To(target, &TweenTarget::value, 2.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frame(64);
    EXPECT_FLOAT_EQ(target->value, 5.0f);
}

TEST_F(TweenFixture, StopLeavesTheValueCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> stop;
        float value;
        int callbacks;
    };
    // Each way of stopping comes after 16 of 64 frames, at 2.5. Killing keeps that value and skips
    // the callback; completing writes 10 and runs it. Kill by target returns the number of tweens
    // it stopped.
    std::vector<Case> cases = {
        {"kill by handle", [](Tween& t) { t.Kill(); }, 2.5f, 0},
        {"complete by handle", [](Tween& t) { t.Complete(); }, 10, 1},
        {"kill by target", [this](Tween&) { EXPECT_EQ(tween::Kill(target), 1); }, 2.5f, 0},
        {"complete by target", [this](Tween&) { EXPECT_EQ(tween::Kill(target, true), 1); }, 10, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->value = 0;
        int callbacks = 0;
        Tween t = Tween::To(target, &TweenTarget::value, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++callbacks;
        });
        Frame(16);
        c.stop(t);
        EXPECT_FLOAT_EQ(target->value, c.value);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(IsTweening(target));
        // Enough frames for the whole tween, to show that a stopped one neither writes again nor
        // calls back late.
        Frame(64);
        EXPECT_FLOAT_EQ(target->value, c.value);
        EXPECT_EQ(callbacks, c.callbacks);
    }
}

TEST_F(TweenFixture, KillByTargetLeavesOtherTargetsAlone) {
    auto* other = GameObject::Create("Other")->AddComponent<TweenTarget>();
    Tween::To(target, &TweenTarget::value, 1.0f, 1.0f);
    Tween::To(target, &TweenTarget::vec, Vec3(1, 1, 1), 1.0f);
    Tween::To(other, &TweenTarget::value, 1.0f, 1.0f);
    Tween::LocalMoveX(go->transform(), 1.0f, 1.0f);  // targets the object, not the component
    EXPECT_EQ(tween::Kill(target), 2);
    EXPECT_TRUE(IsTweening(other));
    EXPECT_TRUE(IsTweening(go));
    // Naming the transform reaches the tween that IsTweening found under the object: both stand
    // for the same target. Only the tween on the other component is left.
    EXPECT_EQ(tween::Kill(go->transform()), 1);
    EXPECT_EQ(ActiveCount(), 1u);
}

TEST_F(TweenFixture, TweenOfADestroyedTargetDiesSilently) {
    int callbacks = 0;
    Tween t = Tween::To(target, &TweenTarget::value, 1.0f, 0.25f).OnComplete([&] { ++callbacks; });
    Tween moved = Tween::LocalMove(go->transform(), {5, 0, 0}, 0.25f).OnComplete([&] { ++callbacks; });
    auto* owner = GameObject::Create("Owner");
    auto* linked = GameObject::Create("Linked")->AddComponent<TweenTarget>();
    // The linked component itself survives, so this tween can die only through its link to the
    // owner.
    Tween l = Tween::To(linked, &TweenTarget::value, 1.0f, 0.25f).SetLink(owner).OnComplete([&] { ++callbacks; });
    Frame(2);
    GameObject::Destroy(go);
    GameObject::Destroy(owner);
    Frame(64);  // the setters would write into freed objects if anything still ran
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(moved.IsActive());
    EXPECT_FALSE(l.IsActive());
    // Two of 16 frames ran before the owner went, so the value has to stop short of its end.
    EXPECT_LT(linked->value, 1.0f);
}

TEST_F(TweenFixture, UnscaledTweenRunsAtTimeScaleZeroAndScaledOneFreezes) {
    float scaled = 0, unscaled = 0;
    Tween::To(target, [&] { return scaled; }, [&](float v) { scaled = v; }, 1, 0.5f).SetEase(Ease::Linear);
    Tween::To(target, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetUpdate(Unscaled);
    rt.SetTimeScale(0);
    Frame(16);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    rt.SetTimeScale(0.5f);
    Frame(16);
    // At half speed, 16 frames add 0.125 s to the scaled clock, a quarter of the 0.5 s tween. The
    // unscaled tween gets the full 0.25 s and finishes.
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenFixture, LoopsRestartYoyoAndForever) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float value;
        bool active;
    } cases[] = {
        {2, LoopType::Restart, 48, 5, true},    // 1.5 passes: half way through the second
        {2, LoopType::Restart, 64, 10, false},
        {2, LoopType::Yoyo, 48, 5, true},       // on the way back
        {2, LoopType::Yoyo, 40, 7.5f, true},
        {2, LoopType::Yoyo, 64, 0, false},      // back at the start
        {3, LoopType::Yoyo, 96, 10, false},
        {-1, LoopType::Restart, 1000, 2.5f, true},
    };
    // A pass is 32 frames. Yoyo after 40 is 8 frames into the way back: 10 - 2.5 = 7.5. The
    // endless case has done 31 passes (992 frames) and 8 frames more, giving 2.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops, " << c.frames << " frames");
        target->value = 0;
        int callbacks = 0;
        Tween t = Tween::To(target, &TweenTarget::value, 10.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++callbacks; });
        Frame(c.frames);
        EXPECT_FLOAT_EQ(target->value, c.value);
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(callbacks, c.active ? 0 : 1);
        // Cases that are still active must end here: their tween would go on writing to the target
        // in the next case, and its callback refers to a counter that is about to go out of scope.
        // On a finished tween the call does nothing.
        t.Kill();
    }
    // An endless tween completes at the end of the pass it is in.
    target->value = 0;
    Tween t = Tween::To(target, &TweenTarget::value, 10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Frame(40);  // second pass, going back
    // The pass under way runs backwards, so completing lands on the start value 0 and not on 10.
    t.Complete();
    EXPECT_FLOAT_EQ(target->value, 0.0f);
}

TEST_F(TweenFixture, TransformHelpersMoveOnlyWhatTheySay) {
    Transform& tr = go->transform();
    auto* parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    go->SetParent(parent, false);
    tr.SetLocalPosition({1, 2, 3});
    tr.SetLocalEulerAngles({0, 0, 30});
    tr.SetLocalScale({1, 1, 1});
    // Three tweens share one target and must not overwrite each other: each may change only its
    // own axis, leaving y = 2 and z = 3 of the position alone.
    Tween::LocalMoveX(tr, 5.0f, 0.25f);
    Tween::ScaleY(tr, 3.0f, 0.25f);
    Tween::LocalRotateZ(tr, 0.0f, 0.25f);
    Frame(16);
    EXPECT_EQ(tr.LocalPosition(), Vec3(5, 2, 3));
    EXPECT_EQ(tr.LocalScale(), Vec3(1, 3, 1));
    EXPECT_EQ(tr.LocalEulerAngles(), Vec3(0, 0, 0));

    Tween::Move(tr, {0, 0, 0}, 0.25f);  // world: the parent is at x = 10
    Tween::Scale(tr, 2.0f, 0.25f);
    Frame(16);
    // World x = 0 under a parent at x = 10 is local x = -10.
    EXPECT_EQ(tr.LocalPosition(), Vec3(-10, 0, 0));
    EXPECT_EQ(tr.LocalScale(), Vec3(2, 2, 2));

    Tween::LocalRotate(tr, {0, 0, -90}, 0.5f).SetEase(Ease::Linear);
    Tween::MoveY(tr, 4.0f, 0.5f).SetEase(Ease::Linear);
    Frame(16);
    // Half of the turn reads as -45, not 315, so the angles come back signed.
    EXPECT_EQ(tr.LocalEulerAngles(), Vec3(0, 0, -45));
    EXPECT_EQ(tr.Position(), Vec3(0, 2, 0));
}

TEST_F(TweenFixture, CurveEaseDrivesATween) {
    EaseCurve up = EaseCurve::FromKeys({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});  // out and back
    Tween::To(target, &TweenTarget::value, 8.0f, 1.0f).SetEase(up);
    Frame(32);
    EXPECT_FLOAT_EQ(target->value, 8.0f);
    Frame(32);
    // The end value is scaled by where the curve ends, here 0, so the finished tween rests on its
    // start value and not on 8.
    EXPECT_FLOAT_EQ(target->value, 0.0f);
}

TEST_F(TweenFixture, CallbacksMayChainKillAndCreateTweensSafely) {
    std::vector<std::string> order;
    Tween::To(target, &TweenTarget::value, 1.0f, 0.25f).OnComplete([&] {
        order.push_back("first");
        // Start the next one on the same target, and kill an unrelated one mid-step.
        Tween::To(target, &TweenTarget::value, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
            order.push_back("second");
        });
        // This runs while the system is stepping its tweens, so removing one and adding another
        // must not upset the walk over them.
        tween::Kill(go);
    });
    Tween::LocalMoveX(go->transform(), 9.0f, 10.0f);
    Frame(16);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_FALSE(IsTweening(go));
    Frame(16);  // the chained tween started the frame after
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_FLOAT_EQ(target->value, 2.0f);

    // Completing by target while a callback completes others.
    Tween::To(target, &TweenTarget::value, 5.0f, 1.0f).OnComplete([&] { tween::Kill(target, true); });
    Tween::To(target, &TweenTarget::vec, Vec3(1, 1, 1), 1.0f);
    tween::Kill(target, true);
    EXPECT_EQ(target->vec, Vec3(1, 1, 1));
    EXPECT_EQ(ActiveCount(), 0u);
}

TEST_F(TweenFixture, DelayedCallRunsOnItsClock) {
    int calls = 0;
    Tween::Call(target, 0.25f, [&] { ++calls; }).SetUpdate(Unscaled);
    Tween::Call(target, 0.25f, [&] { ++calls; });
    rt.SetTimeScale(0);
    Frame(16);
    // 16 frames are 0.25 s of real time, but the scaled clock stood still, so only the unscaled
    // call has fired.
    EXPECT_EQ(calls, 1);
    rt.SetTimeScale(1);
    Frame(16);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenFixture, MisuseIsReportedAndHarmless) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture log;
    Tween none;
    // Each setter on an empty handle must still return something to chain on, and none may touch a
    // tween.
    none.SetEase(Ease::InQuad).SetDelay(1).OnComplete([] {}).Kill(true);  // an empty handle
    EXPECT_FALSE(none.IsActive());
    Tween t = Tween::To(target, &TweenTarget::value, 1.0f, 1.0f);
    // One frame starts the tween, after which its start value is fixed.
    Frame();
    t.From(5.0f);
    EXPECT_TRUE(log.Contains("From after the tween started"));
    // A refused From leaves the value near its beginning; had it been applied, the value would be
    // about 5.
    EXPECT_LT(target->value, 1.0f);
    // An empty std::function throws when called, so the missing getter has to be caught at
    // creation, which hands back an inactive handle.
    Tween bad = Tween::To(target, std::function<float()>(), [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(log.Contains("a getter and a setter are needed"));
}
