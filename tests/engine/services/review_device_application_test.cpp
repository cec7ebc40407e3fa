/*
 * Tests the local review flow, device facts and application calls. A review takes two steps, each
 * answered by a callback from Poll: a request yields a ReviewInfo, and a launch spends it and
 * opens the address through the function given to LocalReview. Device facts start from fallback
 * settings and can be mixed with what the system reports. The application remembers the last
 * accepted address, the quit request and the frame settings, which the tests read back directly.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "engine/base/log.h"
#include "engine/services/application.h"
#include "engine/services/device.h"
#include "engine/services/review.h"

using namespace engine::services;

namespace {

// Restores stderr logging when the scope ends, also when a failed ASSERT returns early from the
// test.
struct QuietLog {
    QuietLog() { engine::log::SetStderrEnabled(false); }
    ~QuietLog() { engine::log::SetStderrEnabled(true); }
};

TEST(LocalReview, RequestThenLaunchOpensTheConfiguredAddressOnce) {
    QuietLog quiet;
    LocalApplication app;  // does not start a browser
    LocalReviewSettings settings;
    settings.answerDelayFrames = 2;
    settings.reviewUrl = "https://example.com/review";
    // The opener holds app by reference, so app is declared before review and is destroyed after
    // it.
    LocalReview review(settings, [&](const std::string& url) { return app.OpenUrl(url); });
    // Empty until the callback runs, which tells "no answer yet" apart from "answered with an
    // invalid info".
    std::optional<ReviewInfo> info;
    review.RequestReviewFlow([&](ReviewError error, const ReviewInfo& i) {
        EXPECT_EQ(error, ReviewError::None);
        info = i;
    });
    review.Poll();
    EXPECT_FALSE(info) << "two frames of delay";
    review.Poll();
    // ASSERT and not EXPECT, because info is dereferenced below.
    ASSERT_TRUE(info && info->IsValid());

    std::vector<bool> launches;
    review.LaunchReviewFlow(*info, [&](bool ok) { launches.push_back(ok); });
    review.LaunchReviewFlow(*info, [&](bool ok) { launches.push_back(ok); });  // already used
    // A default ReviewInfo did not come from a request and is refused. Refusals wait for the same
    // two polls as the successful launch and keep their place in the order.
    review.LaunchReviewFlow(ReviewInfo{}, [&](bool ok) { launches.push_back(ok); });
    review.Poll();
    EXPECT_TRUE(launches.empty());
    review.Poll();
    EXPECT_EQ(launches, (std::vector<bool>{true, false, false}));
    // Three launches were asked for, but the two refused ones do not count.
    EXPECT_EQ(review.LaunchCount(), 1);
    EXPECT_EQ(app.LastOpenedUrl(), "https://example.com/review");
}

TEST(LocalReview, InjectedErrorsReachTheCaller) {
    LocalReviewSettings settings;
    settings.requestError = ReviewError::ServiceUnavailable;
    LocalReview review(settings);
    // Starts at None, so ServiceUnavailable can only have been set by the callback.
    ReviewError seen = ReviewError::None;
    ReviewInfo info{99};
    review.RequestReviewFlow([&](ReviewError e, const ReviewInfo& i) {
        seen = e;
        info = i;
    });
    review.Poll();
    EXPECT_EQ(seen, ReviewError::ServiceUnavailable);
    EXPECT_FALSE(info.IsValid());
    EXPECT_EQ(ToString(seen), "service unavailable");

    // Replacing the settings of the live object clears requestError, so the next request succeeds
    // and only the launch is set to fail.
    review.Settings() = LocalReviewSettings{};
    review.Settings().launchFails = true;
    review.RequestReviewFlow([&](ReviewError, const ReviewInfo& i) { info = i; });
    review.Poll();
    bool ok = true;
    review.LaunchReviewFlow(info, [&](bool r) { ok = r; });
    review.Poll();
    EXPECT_FALSE(ok);
}

TEST(LocalDevice, SettingsAloneGiveTheSameFactsEverywhere) {
    DeviceFacts fallback;
    fallback.screenWidth = 1920;
    fallback.screenHeight = 1080;
    fallback.processorFrequencyMHz = 2000;
    fallback.model = "iPhone11,6";
    // With askSystem off, the facts come from the fallback alone, so the exact values below hold
    // on whatever machine runs the test.
    LocalDevice device(fallback, /*askSystem=*/false);
    const DeviceFacts& f = device.Facts();
    EXPECT_EQ(f.processorFrequencyMHz, 2000);
    EXPECT_EQ(f.model, "iPhone11,6");
    // A field the fallback leaves alone keeps the default of DeviceFacts.
    EXPECT_EQ(f.processorCount, DeviceFacts{}.processorCount);
    EXPECT_EQ(f.orientation, ScreenOrientation::LandscapeLeft);
    // Pins the enum's number as well as its name, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(f.orientation), 3);
    EXPECT_EQ(f.safeArea, (engine::Rect{0, 0, 1920, 1080})) << "an unset safe area is the whole screen";

    // The safe area was never set, so it follows the new size and does not stay at 1920 by 1080.
    device.SetScreenSize(1280, 720);
    EXPECT_EQ(device.Facts().safeArea, (engine::Rect{0, 0, 1280, 720}));
    device.Refresh();
    EXPECT_EQ(device.Facts().screenWidth, 1280) << "the window's size outlives a refresh";

    // Once set explicitly, the safe area no longer follows the screen: resizing to 2778 by 1284
    // leaves the rectangle as given.
    fallback.safeArea = {90, 63, 2598, 1179};
    LocalDevice notched(fallback);
    notched.SetScreenSize(2778, 1284);
    EXPECT_EQ(notched.Facts().safeArea, (engine::Rect{90, 63, 2598, 1179}));
}

TEST(LocalDevice, AskingTheSystemWorksWithoutSdlVideo) {
    // SDL's init state is shared by the process. If another test left video running, the display
    // facts might not come from the fallback, so the test stops here.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    DeviceFacts fallback;
    fallback.screenWidth = 800;
    fallback.screenHeight = 600;
    LocalDevice device(fallback, /*askSystem=*/true);
    // Processor count and memory depend on the machine, so only lower bounds are checked.
    EXPECT_GE(device.Facts().processorCount, 1);
    EXPECT_GT(device.Facts().systemMemoryMB, 0);
    EXPECT_EQ(device.Facts().screenWidth, 800) << "no video: the display facts come from the settings";
}

TEST(LocalApplication, OpensOnlyWebAddressesAndKeepsTheFrameSettings) {
    QuietLog quiet;
    LocalApplication app;
    EXPECT_TRUE(app.OpenUrl("https://discord.gg/example"));
    EXPECT_EQ(app.LastOpenedUrl(), "https://discord.gg/example");
    // Other schemes, text shaped like a command line option, a web address containing a space and
    // an empty string are all refused. The check after the loop shows that a refusal leaves
    // LastOpenedUrl as it was.
    for (const char* bad : {"file:///etc/passwd", "mailto:a@b.c", "--help", "https://a.example/ x", ""}) {
        EXPECT_FALSE(app.OpenUrl(bad)) << bad;
    }
    EXPECT_EQ(app.LastOpenedUrl(), "https://discord.gg/example");

    EXPECT_FALSE(app.IsQuitRequested());
    app.RequestQuit();
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(app.TargetFrameRate(), kPlatformDefaultFrameRate);
    // An unusually high rate is stored as given and not clamped.
    app.SetTargetFrameRate(1000);
    app.SetVSyncCount(0);
    EXPECT_EQ(app.TargetFrameRate(), 1000);
    EXPECT_EQ(app.VSyncCount(), 0);
    app.SetScreenNeverSleeps(true);  // no video: kept until it can be applied
    app.Poll();
    EXPECT_TRUE(app.ScreenNeverSleeps());
}

}  // namespace
