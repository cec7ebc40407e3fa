/*
 * Tests the queue of delayed calls and the local sign-in. A scheduled call waits for a number of
 * polls and never runs inside the call that schedules it. Sign-in shows the same timing: its state
 * changes together with the answer, after the set number of frames.
 */
#include "engine/services/sign_in.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/services/deferred_calls.h"

using namespace engine::services;

namespace {

struct Quiet : ::testing::Test {
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override { engine::log::SetStderrEnabled(true); }
};
using SignInTest = Quiet;

TEST(DeferredCalls, RunInTheDuePollInOrderAndNeverInsideTheSchedulingCall) {
    DeferredCalls calls;
    std::vector<int> ran;
    // Scheduled first but run last, since the due poll counts before the order of scheduling.
    // Calls due in the same poll keep their scheduling order, hence 1 before 10.
    calls.After(2, [&] { ran.push_back(2); });
    calls.After(1, [&] { ran.push_back(1); });
    calls.After(0, [&] { ran.push_back(10); });  // counts as the next Poll
    EXPECT_TRUE(ran.empty());
    calls.Poll();
    EXPECT_EQ(ran, (std::vector<int>{1, 10}));
    calls.Poll();
    EXPECT_EQ(ran, (std::vector<int>{1, 10, 2}));
    // Scheduled from inside a call: waits for a later Poll.
    calls.After(1, [&] { calls.After(1, [&] { ran.push_back(4); }); ran.push_back(3); });
    calls.Poll();
    // The inner call was scheduled before 3 was added, yet 3 is last here: a delay of 1 set during
    // a Poll means the next one.
    EXPECT_EQ(ran.back(), 3);
    calls.Poll();
    EXPECT_EQ(ran.back(), 4);
    EXPECT_TRUE(calls.Empty());
}

TEST_F(SignInTest, SucceedsAfterTheSetDelay) {
    LocalSignInSettings settings;
    settings.answerDelayFrames = 3;
    LocalSignIn signIn(settings);
    int calls = 0;
    bool result = false;
    signIn.Authenticate([&](bool ok, const std::string&) {
        ++calls;
        result = ok;
    });
    // With a delay of 3, the first two polls change neither the answer count nor the signed-in
    // state; the third changes both.
    for (int frame = 1; frame <= 2; ++frame) {
        signIn.Poll();
        EXPECT_EQ(calls, 0) << "frame " << frame;
        EXPECT_FALSE(signIn.IsSignedIn());
    }
    signIn.Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
    EXPECT_TRUE(signIn.IsSignedIn());
    // Signing out takes effect at once, without a Poll.
    signIn.SignOut();
    EXPECT_FALSE(signIn.IsSignedIn());
}

TEST_F(SignInTest, InjectedFailureAnswersFalseWithItsMessage) {
    LocalSignInSettings settings;
    settings.authenticateSucceeds = false;
    settings.failureMessage = "no account";
    LocalSignIn signIn(settings);
    std::string message;
    bool result = true;
    signIn.Authenticate([&](bool ok, const std::string& m) {
        result = ok;
        message = m;
    });
    signIn.Poll();
    EXPECT_FALSE(result);
    EXPECT_EQ(message, "no account");
    EXPECT_FALSE(signIn.IsSignedIn());

    // The starting state does not depend on authenticateSucceeds, which is still false here, and
    // needs no request or Poll.
    settings.startSignedIn = true;
    LocalSignIn already(settings);
    EXPECT_TRUE(already.IsSignedIn());
}

}  // namespace
