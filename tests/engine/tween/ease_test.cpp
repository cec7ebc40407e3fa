/*
 * Checks the easing math in two layers. The stock eases are tested as plain functions, by rules
 * that hold across whole families and by values that follow from the formulas. EaseCurve is then
 * tested built from keys in code and loaded from JSON, with the same Hermite numbers expected from
 * both routes. No runtime or frame clock is involved, so a failure here points at the math or the
 * loader.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.h"
#include "engine/tween/ease.h"
#include "expect_logged_errors.h"

using namespace engine;
using namespace engine::tween;

// Walking the enum by number relies on its values running from 0 to kEaseCount - 1, in the same
// order as the names table.
TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(EnumNames<Ease>::names[i]);
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);  // outside the range: clamped
        EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
        // No jump at either end.
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
        // The tolerance leaves room for steep ends: InCirc at 1 - 1e-6 is about 1 - sqrt(2e-6) =
        // 0.9986.
        EXPECT_NEAR(Evaluate(e, 1 - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(Ease, OutMirrorsInAndInOutJoinsThem) {
    // Each family: Out(t) = 1 - In(1 - t); InOut is In on the first half, squeezed.
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(EnumNames<Ease>::names[static_cast<int>(f[0])]);
        bool ownInOut = f[0] == Ease::InBack || f[0] == Ease::InElastic;  // wider overshoot / period in InOut
        for (float t = 0.05f; t < 1; t += 0.1f) {
            EXPECT_NEAR(Evaluate(f[1], t), 1 - Evaluate(f[0], 1 - t), 1e-4) << t;
            if (!ownInOut) {
                // For InQuad at t = 0.25, In gives 0.0625, so InOut must give 0.03125 at 0.125
                // and, mirrored, 0.96875 at 0.875.
                EXPECT_NEAR(Evaluate(f[2], t / 2), Evaluate(f[0], t) / 2, 1e-4) << t;
                EXPECT_NEAR(Evaluate(f[2], 1 - t / 2), 1 - Evaluate(f[0], t) / 2, 1e-4) << t;
            }
        }
        // The midpoint also holds for the two families that skip the half-by-half checks above.
        EXPECT_NEAR(Evaluate(f[2], 0.5f), 0.5f, 1e-4);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::InQuart, 0.5f, 0.0625f},    {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)}, {Ease::InExpo, 0.5f, 0.03125f}, {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutElastic, 0.1f, 1.25f},
    };
    // InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. InBack below 0 and OutElastic above 1 show that
    // the input is clamped but the result is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumNames<Ease>::names[static_cast<int>(c.ease)]);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5);
    }
}

TEST(EaseCurve, HermiteKeysTangentsAndTimeSpan) {
    // Tangents 0 at both ends: the smoothstep 3s^2 - 2s^3.
    EaseCurve flat = EaseCurve::FromKeys({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6);
    // Tangents 1: a straight line; over a span of 2 s the curve is played across its span.
    EaseCurve line = EaseCurve::FromKeys({{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}});
    // The argument is a fraction of the span: 0.3 of 2 s is 0.6 s, and a slope of 0.5 per second
    // gives 0.3.
    EXPECT_NEAR(line.Evaluate(0.3f), 0.3f, 1e-6);
    // A bump up and back down.
    EaseCurve bump = EaseCurve::FromKeys({{0, 0}, {0.5f, 1}, {1, 0}}, true);
    EXPECT_NEAR(bump.Evaluate(0.5f), 1.0f, 1e-6);
    EXPECT_NEAR(bump.Evaluate(1.0f), 0.0f, 1e-6);
    // Flat tangents would give exactly 0.5 here, so the strict comparison shows that the outer
    // keys have a slope.
    EXPECT_GT(bump.Evaluate(0.25f), 0.5f);
    // No keys: the standard ease.
    EXPECT_EQ(EaseCurve(Ease::OutQuad).Evaluate(0.5f), 0.75f);
}

TEST(EaseCurve, LoadsFromDataAndRejectsBadKeys) {
    test_support::ExpectLoggedErrors expectErrors;
    struct Case {
        const char* text;
        float at;  // evaluate at 0.25
        float expected;
        bool ok;
    } cases[] = {
        {R"("InQuad")", 0.25f, 0.0625f, true},
        {R"([[0, 0], [1, 1]])", 0.25f, 0.25f, true},  // smooth tangents of a line: the line
        {R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})", 0.25f, 0.15625f, true},
        {R"([{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, {"time": 1, "value": 1}])", 0.25f, 0.109375f, true},
        {R"("Wobbly")", 0, 0, false},
        {R"([[0, "a"]])", 0, 0, false},
        {R"([[1, 0], [0, 1]])", 0, 0, false},
        {R"(42.5)", 0, 0, false},
    };
    // In the object form with tangents left out, the last key gets the line's slope of 1: 0.15625
    // - 0.046875 * 1 = 0.109375.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        LoadContext ctx;
        // Starting from Linear makes a rejected load visible: the curve must still return its
        // input.
        EaseCurve curve(Ease::Linear);
        LoadValue(curve, json::parse(c.text), ctx);
        EXPECT_EQ(ctx.errors == 0, c.ok);
        if (c.ok) EXPECT_NEAR(curve.Evaluate(c.at), c.expected, 1e-5);
        else EXPECT_EQ(curve.Evaluate(0.25f), 0.25f);  // left as it was
    }
    // Round trip.
    LoadContext ctx;
    EaseCurve a;
    // These tangents bend the curve to 0.4785 at 0.3, where smooth ones would give 0.3, so a save
    // that dropped them would fail the comparison below.
    LoadValue(a, json::parse(R"([[0, 0, 0, 2], [1, 1, 0.5, 0]])"), ctx);
    EaseCurve b;
    LoadValue(b, SaveValue(a), ctx);
    EXPECT_EQ(ctx.errors, 0);
    EXPECT_FLOAT_EQ(a.Evaluate(0.3f), b.Evaluate(0.3f));
}
