// Fitting the game to the device: the safe area (corrections table, platform,
// whole window) and the rectangles that follow it, the hardware class and
// what it decides, the version text and the social start-up's consent.
#include <gtest/gtest.h>

#include "core/base/seam.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/services/services.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/device/build_info.h"
#include "platform/device/detect_hardware.h"
#include "platform/device/mobile_environment.h"
#include "platform/device/safe_area_rect.h"
#include "platform/device/set_max_fps.h"
#include "platform/device/set_quality.h"
#include "platform/device/social_start_up.h"
#include "platform/device/start_up_services.h"
#include "platform/device/version_text_controller.h"

namespace platform::device {
namespace {

using engine::services::DeviceFacts;
using engine::services::ScreenOrientation;

// Facts for a device with a fixed 2532 x 1170 screen, whatever the model. Leaving out platformArea
// gives an empty rectangle, meaning the platform reports no safe area. The other facts keep their
// defaults.
DeviceFacts Phone(std::string model, ScreenOrientation o, engine::Rect platformArea = {}) {
    DeviceFacts f;
    f.model = std::move(model);
    f.orientation = o;
    f.screenWidth = 2532;
    f.screenHeight = 1170;
    f.safeArea = platformArea;
    return f;
}

TEST(SafeArea, TableThenPlatformThenWholeWindow) {
    struct Case {
        const char* what;
        DeviceFacts facts;
        engine::Rect area;
        bool custom;
        engine::Vec2 anchorMin, anchorMax;
    };
    // Rectangles are x, y, width, height, while anchors are corners as fractions of the screen.
    // For the notch on the left, min is 96/2532 and 63/1170, about 0.038 and 0.054, and max is
    // (96+2436)/2532 and (63+1107)/1170, so 1 and 1. That case also reports a platform area
    // starting at 132, which must lose to the table.
    const Case cases[] = {
        {"table, notch on the left", Phone("iPhone13,2", ScreenOrientation::LandscapeLeft, {132, 0, 2268, 1170}),
         {96, 63, 2436, 1107}, true, {96.f / 2532, 63.f / 1170}, {1, 1}},
        {"table, notch on the right", Phone("iPhone13,2", ScreenOrientation::LandscapeRight), {0, 63, 2436, 1107}, true,
         {0, 63.f / 1170}, {2436.f / 2532, 1}},
        {"a listed model held upright is not corrected", Phone("iPhone13,2", ScreenOrientation::Portrait, {0, 100, 2532, 1000}),
         {0, 100, 2532, 1000}, false, {0, 100.f / 1170}, {1, 1100.f / 1170}},
        {"platform safe area", Phone("Pixel 7", ScreenOrientation::LandscapeLeft, {80, 0, 2452, 1170}),
         {80, 0, 2452, 1170}, false, {80.f / 2532, 0}, {1, 1}},
        {"desktop: the whole window", Phone("Desktop", ScreenOrientation::LandscapeLeft), {0, 0, 2532, 1170}, false,
         {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected value, so the check fails if SafeAreaFor leaves
        // the flag unwritten.
        bool custom = !c.custom;
        const engine::Rect a = SafeAreaFor(c.facts, &custom);
        EXPECT_EQ(custom, c.custom);
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        EXPECT_EQ(a.width, c.area.width);
        EXPECT_EQ(a.height, c.area.height);
        engine::Vec2 min, max;
        SafeAreaAnchors(a, {2532, 1170}, min, max);
        // Anchors come from a division and are compared with a tolerance; the rectangles above
        // hold whole numbers and are compared exactly.
        EXPECT_NEAR(min.x, c.anchorMin.x, 1e-5);
        EXPECT_NEAR(min.y, c.anchorMin.y, 1e-5);
        EXPECT_NEAR(max.x, c.anchorMax.x, 1e-5);
        EXPECT_NEAR(max.y, c.anchorMax.y, 1e-5);
    }
}

// A runtime with the platform's services, whose device facts the test sets.
struct DeviceFixture : ::testing::Test {
    std::unique_ptr<engine::services::Services> services;
    std::unique_ptr<engine::Runtime> rt;

    explicit DeviceFixture() { engine::log::SetStderrEnabled(false); }
    // The runtime goes before the services, so components that are torn down with it can still
    // reach them.
    ~DeviceFixture() override {
        rt.reset();
        services.reset();
        engine::log::SetStderrEnabled(true);
    }
    // Creates the services before the runtime, in the reverse of the order used for teardown. A
    // test that calls this more than once resets the runtime itself between passes.
    void Start(const DeviceFacts& facts) {
        engine::services::ServicesSettings s;
        s.device = facts;
        services = std::make_unique<engine::services::Services>(s);
        rt = std::make_unique<engine::Runtime>();
        rt->SetActiveScene(rt->CreateScene("Managers"));
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt->Frame(1.0 / 60);
    }
};

TEST_F(DeviceFixture, SafeAreaRaisedOnceAndFollowedByRects) {
    Start(Phone("iPhone14,3", ScreenOrientation::LandscapeLeft));
    auto* env = engine::GameObject::Create("MobileEnvironment")->AddComponent<MobileEnvironment>();
    // No frame has run yet: registering as the touch screen and keeping the screen awake both
    // happen as the component is added.
    EXPECT_EQ(core::base::Seam<core::seams::TouchScreen>::Get(), env);
    EXPECT_TRUE(services->Application().ScreenNeverSleeps());
    int raised = 0;
    // Joined before the first frame, since the one expected event is raised in the frames that
    // follow.
    env->SafeAreaEvt.Add([&](const engine::Rect&) { ++raised; });

    engine::GameObject* panel = engine::GameObject::Create("Panel");
    auto& rect = engine::ui::EnsureRectTransform(*panel);
    panel->AddComponent<SafeAreaRect>();
    Frame(5);
    EXPECT_EQ(raised, 1);  // from the empty rectangle to the table's, then never again
    EXPECT_EQ(env->CurrentSafeArea().x, 96);
    EXPECT_NEAR(rect.AnchorMin().x, 96.f / 2532, 1e-5);
    // (96 + 2682) / 2532 is about 1.097, so the anchor is allowed to go past 1 and is not clamped
    // to the screen.
    EXPECT_NEAR(rect.AnchorMax().x, (96.f + 2682) / 2532, 1e-5);  // the table's rectangle is wider than this screen
    EXPECT_EQ(env->TouchSafeArea().width, 2682);

    // The platform reports a new area (a desktop whose window was resized).
    engine::GameObject::Destroy(panel);
    // The new size matches nothing in the table, but the table's rectangle depends on model and
    // orientation, so no second event may follow.
    services->LocalDeviceStandIn().SetScreenSize(1000, 500);
    Frame();
    EXPECT_EQ(raised, 1);  // a table device keeps the table's rectangle
}

TEST_F(DeviceFixture, CoefficientFallsBackWhenTheScreenReportsNoDensity) {
    DeviceFacts facts = Phone("Desktop", ScreenOrientation::LandscapeLeft);
    // A density of 0 stands for unknown. No physical size can be worked out from it, so the
    // coefficient must be exactly 1.
    facts.dpi = 0;
    facts.screenWidth = 960;
    Start(facts);
    engine::GameObject::Create("MobileEnvironment")->AddComponent<MobileEnvironment>();
    EXPECT_FLOAT_EQ(core::base::Seam<core::seams::TouchScreen>::Get()->TouchSizeCoefficient(), 1.0f);
}

TEST(DetectHardware, LevelFromTheFacts) {
    DeviceFacts hd;  // full HD, 2000 MHz, shader 45, 4 processors, 2 GB video, 4 GB system
    hd.model = "Desktop";
    hd.screenWidth = 1920;
    hd.screenHeight = 1080;
    hd.processorFrequencyMHz = 2000;
    hd.graphicsShaderLevel = 45;
    hd.processorCount = 4;
    hd.graphicsMemoryMB = 2048;
    hd.systemMemoryMB = 4096;
    QualityEstimate q = EstimateQuality(hd);
    // 20 x 2000 x 4 x 2 = 320000. The variants below start from these facts and change a few of
    // them, so differences in the result trace back to the changed fields.
    EXPECT_EQ(q.fillrate, 20LL * 2000 * 4 * 2);
    EXPECT_EQ(q.level, 1);

    DeviceFacts unknown = hd;
    unknown.processorFrequencyMHz = 0;  // computes with 2000
    EXPECT_EQ(EstimateQuality(unknown).fillrate, q.fillrate);
    EXPECT_EQ(EstimateQuality(unknown).frequency, 2000);

    DeviceFacts weak = hd;
    weak.graphicsShaderLevel = 5;   // p / 4
    weak.processorCount = 2;        // / 2
    weak.graphicsMemoryMB = 512;    // / 2
    weak.systemMemoryMB = 1024;     // / 2
    // 10 x 2000 = 20000, divided by 4 and three times by 2, gives 625. Each division comes out
    // even, so the order of the integer divisions does not change the expected value.
    EXPECT_EQ(EstimateQuality(weak).fillrate, 10LL * 2000 / 4 / 2 / 2 / 2);
    EXPECT_EQ(EstimateQuality(weak).level, 0);

    DeviceFacts phone = hd;
    // The platform frequency copied from hd is still 2000, so a result of 12920 can come from
    // nowhere but the table.
    phone.model = "iPhone14,2";  // the table's 12920 MHz wins over the platform's
    phone.graphicsShaderLevel = 50;
    phone.graphicsMemoryMB = 4096;
    phone.systemMemoryMB = 16384;
    EXPECT_EQ(EstimateQuality(phone).frequency, 12920);
    EXPECT_EQ(EstimateQuality(phone).level, 3);
}

TEST_F(DeviceFixture, HardwareClassChoosesQualityAndFrameRate) {
    struct Case {
        int shader;
        bool high;
    };
    for (const Case c : {Case{45, true}, Case{5, false}}) {
        SCOPED_TRACE(c.shader);
        // Just the shader level and the video memory differ between the passes; the remaining
        // facts keep their defaults, and these two are enough to change the class.
        DeviceFacts facts;
        facts.graphicsShaderLevel = c.shader;
        facts.graphicsMemoryMB = c.high ? 2048 : 256;
        Start(facts);
        // Known values that differ from what the high class sets, 1 and the platform default, so
        // the checks can tell a changed setting from an untouched one. They have to be in place
        // before the components run.
        services->Application().SetVSyncCount(0);
        services->Application().SetTargetFrameRate(30);
        engine::GameObject* managers = engine::GameObject::Create("DetectHardware");
        auto* hw = managers->AddComponent<DetectHardware>();
        managers->AddComponent<SetMaxFPS>();
        // A separate object, because SetQuality switches off the object it sits on when the
        // hardware is low; on the managers object it would take the other components with it.
        engine::GameObject* dressing = engine::GameObject::Create("Dressing");
        dressing->AddComponent<SetQuality>();
        Frame();
        EXPECT_EQ(hw->IsHighHardware(), c.high);
        EXPECT_EQ(dressing->activeSelf(), c.high);
        // High: follow the display (vsync, the platform's rate); low: untouched.
        EXPECT_EQ(services->Application().VSyncCount(), c.high ? 1 : 0);
        EXPECT_EQ(services->Application().TargetFrameRate(),
                  c.high ? engine::services::kPlatformDefaultFrameRate : 30);
        // The next pass replaces the services, so the runtime and its components have to be gone
        // by then.
        rt.reset();
    }
}

TEST_F(DeviceFixture, VersionTextShowsVersionAndBuild) {
    // The build text is cut at the '#': "89#first store build" is shown as 89, and the note after
    // it stays out of sight.
    EXPECT_EQ(VersionText("v", "1.2.0", "89#first store build", false), "v1.2.0(build 89)");
    EXPECT_EQ(VersionText("", "1.2.0", "89", true), "1.2.0(build 89) debug");
    Start({});
    engine::GameObject* go = engine::GameObject::Create("Version");
    auto* text = go->AddComponent<engine::ui::Text>();
    // The prefix is set after the component is added but before the frame that writes the text.
    go->AddComponent<VersionTextController>()->versionPrefix = "v";
    Frame();
    // rfind with position 0 matches at the start of the string alone, so this is a prefix check.
    // It leaves room for the " debug" ending shown above.
    EXPECT_EQ(text->text().rfind("v" + std::string(ApplicationVersion()) + "(build " + std::string(BuildInfo::Shown()) + ")", 0),
              0u);
    EXPECT_FALSE(ApplicationVersion().empty());
}

TEST_F(DeviceFixture, SocialStartUpTracksOnlyWithConsent) {
    // One object serves the three passes and changes its answer through the flag; in the pass
    // without a service it is not plugged in.
    struct Consent : ConsentService {
        bool given = false;
        bool HasTrackingConsent() const override { return given; }
    } consent;
    for (int given : {-1, 0, 1}) {  // no consent service, refused, given
        SCOPED_TRACE(given);
        // Social() is state shared by the whole process. Without the reset, "Start Game" would
        // pile up and the check for a single event would fail in the second pass.
        Social() = {};
        consent.given = given == 1;
        // Plugged before the component is created, because consent is looked at while it is being
        // added; the checks follow without a frame in between.
        PlugTrackingConsent(given < 0 ? nullptr : &consent);
        Start({});
        engine::GameObject::Create("StartUp")->AddComponent<SocialStartUp>();
        // Having no consent service counts as a refusal, yet activation and the start event happen
        // in each of the three passes.
        EXPECT_EQ(Social().advertiserTracking, given == 1);
        EXPECT_TRUE(Social().activated);
        ASSERT_EQ(Social().events.size(), 1u);
        EXPECT_EQ(Social().events[0], "Start Game");
        rt.reset();
    }
    // The consent object is local to this test, so the pointer to it is taken back before it goes
    // out of scope.
    PlugTrackingConsent(nullptr);
    Social() = {};
}

}  // namespace
}  // namespace platform::device
