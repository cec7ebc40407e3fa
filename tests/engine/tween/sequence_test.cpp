#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tween_fixture.h"

using namespace engine;
using namespace engine::tween;

namespace {
Tween Linear(Tween t) { return t.SetEase(Ease::Linear); }
}  // namespace

TEST_F(TweenFixture, SequenceAppendsJoinsIntervalsAndCallbacksInTimeOrder) {
    std::vector<std::string> log;
    Transform& tr = go->transform();
    Sequence s = Sequence::Create(go);
    s.Append(Linear(Tween::LocalMoveX(tr, 4.0f, 0.5f)))
        .Join(Linear(Tween::ScaleX(tr, 3.0f, 0.25f)))  // starts with the move
        .AppendCallback([&] { log.push_back("moved"); })
        .AppendInterval(0.25f)
        .Append(Linear(Tween::To(target, &TweenTarget::value, 1.0f, 0.25f)).OnComplete([&] { log.push_back("value"); }))
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frame(8);  // 0.125 s
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(tr.LocalScale().x, 2.0f);
    Frame(24);  // 0.5 s: the move ends, the callback runs
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(tr.LocalScale().x, 3.0f);
    EXPECT_EQ(log, std::vector<std::string>{"moved"});
    Frame(16);  // 0.75 s: the interval, nothing moves
    EXPECT_FLOAT_EQ(target->value, 0.0f);
    Frame(8);
    EXPECT_FLOAT_EQ(target->value, 0.5f);
    Frame(8);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "value", "done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, EndlessPulseSequenceRepeatsUntilItsOwnerGoes) {
    // Scale to 2 in 0.1 s, to 1 in 0.3 s, to 2 in 0.1 s, to 1 in 1 s, repeated; unscaled.
    Transform& tr = go->transform();
    tr.SetLocalScale({1, 1, 1});
    Sequence s = Sequence::Create(target);
    s.Append(Linear(Tween::Scale(tr, 2.0f, 0.125f)))
        .Append(Linear(Tween::Scale(tr, 1.0f, 0.375f)))
        .Append(Linear(Tween::Scale(tr, 2.0f, 0.125f)))
        .Append(Linear(Tween::Scale(tr, 1.0f, 1.0f)))
        .SetLoops(-1)
        .SetUpdate(Unscaled);
    rt.SetTimeScale(0);
    struct Probe {
        int frame;  // frames of 1/64 s since the start
        float scale;
    } probes[] = {{4, 1.5f}, {8, 2}, {20, 1.5f}, {32, 1}, {40, 2}, {72, 1.5f}, {104, 1},
                  {108, 1.5f}, {112, 2}, {136, 1}, {144, 2}, {4 * 104 + 4, 1.5f}};
    int at = 0;
    for (const Probe& p : probes) {
        Frame(p.frame - at);
        at = p.frame;
        EXPECT_FLOAT_EQ(tr.LocalScale().x, p.scale) << "frame " << p.frame;
    }
    EXPECT_TRUE(s.IsActive());
    GameObject::Destroy(go);  // takes the owner component with it
    Frame(2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, RestartingLoopRewindsAndYoyoPlaysBack) {
    int pings = 0;
    Sequence s = Sequence::Create(target);
    s.Append(Linear(Tween::To(target, &TweenTarget::value, 4.0f, 0.25f)))
        .AppendCallback([&] { ++pings; })
        .Append(Linear(Tween::To(target, &TweenTarget::vec, Vec3(8, 0, 0), 0.25f)))
        .SetLoops(3);
    Frame(30);
    EXPECT_FLOAT_EQ(target->value, 4.0f);
    EXPECT_FLOAT_EQ(target->vec.x, 7.0f);
    Frame(10);  // second pass, 0.125 s in: both went back to their start values first
    EXPECT_FLOAT_EQ(target->value, 2.0f);
    EXPECT_FLOAT_EQ(target->vec.x, 0.0f);
    Frame(56);
    EXPECT_EQ(pings, 3);
    EXPECT_FALSE(s.IsActive());

    target->value = 0;
    Sequence y = Sequence::Create(target);
    y.Append(Linear(Tween::To(target, &TweenTarget::value, 4.0f, 0.5f))).SetLoops(2, LoopType::Yoyo);
    Frame(48);  // 0.75 s: half way back
    EXPECT_FLOAT_EQ(target->value, 2.0f);
    Frame(16);
    EXPECT_FLOAT_EQ(target->value, 0.0f);
    EXPECT_FALSE(y.IsActive());
}

TEST_F(TweenFixture, CompletingARunningSequenceFinishesEverythingInIt) {
    std::vector<std::string> log;
    auto build = [&] {
        target->value = 0;
        Sequence s = Sequence::Create(target);
        s.Append(Linear(Tween::To(target, &TweenTarget::value, 1.0f, 0.5f)))
            .AppendCallback([&] { log.push_back("half"); })
            .Append(Linear(Tween::To(target, &TweenTarget::color, Color(0, 0, 0, 0), 0.5f)))
            .Join(Linear(Tween::ShakeRotation(go->transform(), 0.5f, {0, 0, 30})))
            .OnComplete([&] { log.push_back("end"); });
        return s;
    };
    go->transform().SetLocalEulerAngles({0, 0, 10});
    Sequence s = build();
    Frame(40);  // into the shake
    EXPECT_NE(go->transform().LocalEulerAngles().z, 10.0f);
    // Restarting: the running one is stopped and completed first.
    s.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"half", "end"}));
    EXPECT_EQ(target->color, Color(0, 0, 0, 0));
    EXPECT_EQ(go->transform().LocalEulerAngles(), Vec3(0, 0, 10));
    s = build();
    Frame(8);
    EXPECT_FLOAT_EQ(target->value, 0.25f);

    // Completing one that has not started yet still runs every step.
    log.clear();
    Sequence fresh = build();
    tween::Kill(target, true);
    EXPECT_EQ(log, (std::vector<std::string>{"half", "end", "half", "end"}));  // the running one, then the fresh one
    EXPECT_FALSE(fresh.IsActive());
}

TEST_F(TweenFixture, NestedSequencesAndChildrenWithDeadTargets) {
    auto* other = GameObject::Create("Other")->AddComponent<TweenTarget>();
    Sequence inner = Sequence::Create(target);
    inner.Append(Linear(Tween::To(other, &TweenTarget::value, 2.0f, 0.25f)))
        .Append(Linear(Tween::To(target, &TweenTarget::value, 3.0f, 0.25f)));
    Sequence outer = Sequence::Create(target);
    outer.AppendInterval(0.25f).Append(inner).SetLoops(2);
    Frame(24);  // 0.375 s: inside the inner one
    EXPECT_FLOAT_EQ(other->value, 1.0f);
    GameObject::Destroy(other->gameObject());
    Frame(20);  // the dead child is skipped; the rest goes on
    EXPECT_FLOAT_EQ(target->value, 2.25f);
    EXPECT_TRUE(outer.IsActive());
    Frame(52);  // the second pass, to the end
    EXPECT_FLOAT_EQ(target->value, 3.0f);
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenFixture, SequenceRefusesTweensItCannotOwn) {
    LogCapture log;
    Tween running = Tween::To(target, &TweenTarget::value, 1.0f, 1.0f);
    Frame();
    Sequence s = Sequence::Create(target);
    s.Append(running);
    EXPECT_TRUE(log.Contains("running or already in a sequence"));
    Tween child = Tween::To(target, &TweenTarget::vec, Vec3(1, 1, 1), 1.0f);
    s.Append(child);
    child.Kill();  // its sequence owns it
    EXPECT_TRUE(log.Contains("stopped through its sequence"));
    EXPECT_TRUE(child.IsActive());
    child.SetDelay(1);  // it has its place already
    EXPECT_TRUE(log.Contains("SetDelay after the tween joined a sequence"));
    Sequence inner = Sequence::Create(target);
    s.Append(inner);
    inner.Append(s);  // a sequence inside itself
    EXPECT_TRUE(log.Contains("build a sequence before nesting it"));
    Frame();
    s.Append(Tween::To(target, &TweenTarget::color, Color(), 1.0f));
    EXPECT_TRUE(log.Contains("adding to a sequence after the tween started"));
    s.Kill();
    EXPECT_FALSE(child.IsActive());  // killed with its sequence
}
