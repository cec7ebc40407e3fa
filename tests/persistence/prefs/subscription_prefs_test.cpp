/*
 * Checks integer and float preference holders that tell subscribers about assignments. A holder
 * loads its key when created and keeps its own copy from then on; setting a value stores it under
 * the key and calls the subscribers in the order they joined. The tests look at both ends, the
 * holder and the static store behind it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs/prefs.h"
#include "persistence/prefs/subscription_prefs.h"

using namespace persistence::prefs;

namespace {
struct PrefsTest : ::testing::Test {
    PrefsTest() { engine::Prefs::Open(""); }  // memory only
    // The store is static, so keys left behind would reach the next test.
    ~PrefsTest() override { engine::Prefs::DeleteAll(); }
};
}  // namespace

TEST_F(PrefsTest, ANewKeyReadsZeroAndIsWrittenBack) {
    EXPECT_FALSE(engine::Prefs::HasKey("isReviewed"));
    SubscriptionIntPrefs pref("isReviewed");
    EXPECT_EQ(pref.Value(), 0);
    EXPECT_TRUE(engine::Prefs::HasKey("isReviewed"));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(engine::Prefs::GetInt("isReviewed", -1), 0);
    EXPECT_EQ(pref.ToString(), "0");
}

TEST_F(PrefsTest, LoadsTheStoredValueAndNotifiesEveryAssignment) {
    engine::Prefs::SetInt("currentReminderTime", 7);
    SubscriptionIntPrefs pref("currentReminderTime");
    EXPECT_EQ(pref.Value(), 7);

    std::vector<int> seen;
    auto first = pref.Subscribe([&](int v) { seen.push_back(v); });
    pref.Subscribe([&](int v) { seen.push_back(v * 100); });
    pref.SetValue(3);
    pref.SetValue(3);  // unchanged values notify too
    EXPECT_EQ(seen, (std::vector<int>{3, 300, 3, 300}));
    EXPECT_EQ(engine::Prefs::GetInt("currentReminderTime"), 3);

    pref.UnSubscribe(first);
    pref.UnSubscribe(first);   // twice does nothing
    pref.UnSubscribe(12345);   // never subscribed
    seen.clear();
    pref.SetValue(4);
    // Only the second subscriber is left: 4 x 100.
    EXPECT_EQ(seen, (std::vector<int>{400}));

    // Two holders of one key do not see each other until created again.
    SubscriptionIntPrefs other("currentReminderTime");
    other.SetValue(9);
    EXPECT_EQ(pref.Value(), 4);
    EXPECT_EQ(SubscriptionIntPrefs("currentReminderTime").Value(), 9);
}

TEST_F(PrefsTest, FloatKind) {
    engine::Prefs::SetFloat("volume", 0.25f);
    SubscriptionFloatPrefs pref("volume");
    EXPECT_EQ(pref.Value(), 0.25f);
    float got = -1;
    pref.Subscribe([&](float v) { got = v; });
    pref.SetValue(62.25f);
    EXPECT_EQ(got, 62.25f);
    EXPECT_EQ(engine::Prefs::GetFloat("volume"), 62.25f);
    EXPECT_EQ(pref.ToString(), "62.25");
}

TEST_F(PrefsTest, ASubscriberMaySubscribeDuringACall) {
    SubscriptionIntPrefs pref("k");
    int late = 0;
    // Each call of the outer subscriber adds one more inner one. The second assignment runs the
    // inner one added by the first, while the one it adds itself waits, so late is 1 and not 2.
    pref.Subscribe([&](int) { pref.Subscribe([&](int) { ++late; }); });
    pref.SetValue(1);
    EXPECT_EQ(late, 0);  // joins from the next assignment
    pref.SetValue(2);
    EXPECT_EQ(late, 1);
}
