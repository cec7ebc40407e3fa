// Sizing of the touch controls for the device (coefficient) and placement of
// the buttons inside the safe area, by anchor; the stick is scaled only.
#include <cmath>

#include "engine/touch/on_screen_button.h"
#include "engine/touch/on_screen_stick.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "input/devices/set_fixed_size_touch_button.h"
#include "input/devices/set_fixed_size_touch_stick.h"
#include "input/devices/touch_screen.h"
#include "input_fixture.h"

namespace input::devices::test {
namespace {

// Both answers are plain fields, so a test can change the screen between two frames.
struct FakeScreen : core::seams::TouchScreen {
    float coefficient = 1;
    // Left unset, this is an empty rectangle, which the buttons treat as the whole screen.
    engine::Rect area;
    float TouchSizeCoefficient() const override { return coefficient; }
    engine::Rect TouchSafeArea() const override { return area; }
};

struct TouchSizingTest : InputFixture {
    FakeScreen screen;
    engine::GameObject* canvas = nullptr;

    TouchSizingTest() {
        engine::ui::UiSystem::SetScreenSize({1920, 1080});
        // The seam is handed the address of a fixture member, so it must be reset before that
        // member dies. The destructor body does so, as it runs before members are destroyed.
        core::base::Seam<core::seams::TouchScreen>::Connect(&screen);
    }
    ~TouchSizingTest() override { core::base::Seam<core::seams::TouchScreen>::Reset(); }

    void BootWithCanvas() {
        Boot();
        canvas = engine::GameObject::Create("TouchCanvas");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    // Both anchors sit on one point, so the size delta is the button's real size and the offset is
    // measured from that point alone.
    engine::ui::RectTransform* Button(const char* name, engine::Vec2 anchor, engine::Vec2 offset) {
        engine::GameObject* go = engine::GameObject::Create(name, canvas);
        go->SetActive(false);  // set up fully before it wakes, as scene data would
        engine::ui::RectTransform& r = engine::ui::EnsureRectTransform(*go);
        r.SetAnchors(anchor, anchor);
        r.SetAnchoredPosition(offset);
        r.SetSizeDelta({100, 100});
        go->AddComponent<engine::ui::Image>();
        go->AddComponent<engine::touch::OnScreenButton>();
        go->AddComponent<SetFixedSizeTouchButton>();
        go->SetActive(true);
        return &r;
    }
};

// The factor is dpi / 160, times 1.5 once width / dpi reaches tablet size. The rows put that
// switch somewhere above 6 inches and no higher than about 7.8. NAN falls back to 160 as 0 does:
// 800 / 160 is 5 inches, so the factor stays 1.
TEST(TouchCoefficient, FollowsDensityAndIsLargerOnTablets) {
    struct Case {
        float dpi;
        int width;
        float expected;
    } cases[] = {
        {160, 960, 1.0f},     // the reference density, 6 inches wide
        {480, 2400, 3.0f},    // a dense phone, 5 inches
        {264, 2048, 2.475f},  // a tablet, 7.8 inches: 1.65 x 1.5
        {0, 1920, 1.5f},      // unknown dpi: the reference density (12 inches wide)
        {NAN, 800, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(TouchSizeCoefficientFor(c.dpi, c.width), c.expected, 1e-4f) << c.dpi;
}

// Each axis is shifted on its own: anchor 0 adds the near inset, anchor 1 subtracts the far one,
// and 0.5 leaves the offset alone. For x that gives -100 + 40 = -60, -100 - 80 = -180, or -100.
TEST(TouchSafeArea, OffsetMovesByTheInsetsOnTheAnchorsSides) {
    // Insets: left 40, right 80, bottom 20, top 30 on a 1920 x 1080 screen.
    const engine::Rect area{40, 20, 1920 - 40 - 80, 1080 - 20 - 30};
    const engine::Vec2 screen{1920, 1080}, offset{-100, 100};
    struct Case {
        engine::Vec2 anchor, expected;
    } cases[] = {
        {{0, 1}, {-60, 70}},    {{0, 0.5f}, {-60, 100}},  {{0, 0}, {-60, 120}},
        {{0.5f, 1}, {-100, 70}}, {{0.5f, 0.5f}, {-100, 100}}, {{0.5f, 0}, {-100, 120}},
        {{1, 1}, {-180, 70}},   {{1, 0.5f}, {-180, 100}},  {{1, 0}, {-180, 120}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = SafeAreaAdjustedOffset(offset, c.anchor, area, screen, 1);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.anchor.x << "," << c.anchor.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.anchor.x << "," << c.anchor.y;
    }
    // Two screen pixels per canvas unit halve the shift.
    EXPECT_NEAR(SafeAreaAdjustedOffset(offset, {1, 0}, area, screen, 2).x, -140, 1e-3f);
}

TEST_F(TouchSizingTest, ButtonsScaleThenFollowTheSafeArea) {
    screen.coefficient = 2;
    screen.area = {0, 0, 1920 - 80, 1080};  // the right 80 pixels are covered
    BootWithCanvas();
    engine::ui::RectTransform* br = Button("BottomRight", {1, 0}, {-100, 110});
    engine::ui::RectTransform* mid = Button("Centre", {0.5f, 0.5f}, {10, -20});
    Frame();
    // startOffset keeps the scaled offset before any safe area shift: (-100, 110) x 2.
    EXPECT_EQ(br->gameObject()->GetComponent<SetFixedSizeTouchButton>()->startOffset, (engine::Vec2{-200, 220}));
    EXPECT_EQ(br->SizeDelta(), (engine::Vec2{200, 200}));
    EXPECT_EQ(br->AnchoredPosition(), (engine::Vec2{-280, 220})) << "80 pixels left of its scaled place";
    // Anchored at the centre on both axes, so it is scaled but no inset applies to it.
    EXPECT_EQ(mid->AnchoredPosition(), (engine::Vec2{20, -40}));

    // The notch moves to the bottom: placed again from the scaled offset, sizes untouched.
    screen.area = {0, 50, 1920, 1080 - 50};
    Frame();
    // The shift starts again from startOffset: y is 220 + 50, and x is back at -200 because the
    // right inset is gone. Shifting from the current position would have kept the old 80 pixels.
    EXPECT_EQ(br->AnchoredPosition(), (engine::Vec2{-200, 270}));
    EXPECT_EQ(br->SizeDelta(), (engine::Vec2{200, 200}));
    EXPECT_EQ(mid->AnchoredPosition(), (engine::Vec2{20, -40}));
    // An empty safe area means the whole screen.
    screen.area = {};
    Frame();
    EXPECT_EQ(br->AnchoredPosition(), (engine::Vec2{-200, 220}));
}

TEST_F(TouchSizingTest, StickScalesOffsetRingKnobAndRangeButDoesNotMove) {
    screen.coefficient = 1.5f;
    // All four sides are inset by 100 pixels, so a stick that followed the safe area would end up
    // at (355, 340) instead of (255, 240).
    screen.area = {100, 100, 1720, 880};
    BootWithCanvas();
    engine::GameObject* ring = engine::GameObject::Create("Stick", canvas);
    ring->SetActive(false);
    engine::ui::RectTransform& r = engine::ui::EnsureRectTransform(*ring);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetAnchoredPosition({170, 160});
    r.SetSizeDelta({200, 200});
    engine::GameObject* knobGo = engine::GameObject::Create("Knob", ring);
    engine::ui::RectTransform& k = engine::ui::EnsureRectTransform(*knobGo);
    k.SetSizeDelta({90, 90});
    auto* stick = ring->AddComponent<engine::touch::OnScreenStick>();
    stick->movementRange = 70;
    // The knob and the range are set while the ring is inactive, so the sizing component finds
    // both when it wakes.
    stick->knob = &k;
    ring->AddComponent<SetFixedSizeTouchStick>();
    ring->SetActive(true);
    // The second frame shows that scaling happens once: applied again, the ring would grow from
    // 300 to 450.
    Frame(2);
    EXPECT_EQ(r.AnchoredPosition(), (engine::Vec2{255, 240}));
    EXPECT_EQ(r.SizeDelta(), (engine::Vec2{300, 300}));
    EXPECT_EQ(k.SizeDelta(), (engine::Vec2{135, 135}));
    // The range grows by the same 1.5 as ring and knob (70 to 105), so the knob's travel keeps its
    // proportion to the ring.
    EXPECT_FLOAT_EQ(stick->movementRange, 105);
}

// The object has neither a button nor a stick, so each sizing component lacks the control it works
// on.
TEST_F(TouchSizingTest, MissingControlIsLoggedAndLeftAlone) {
    BootWithCanvas();
    engine::GameObject* go = engine::GameObject::Create("Lonely", canvas);
    go->AddComponent<SetFixedSizeTouchButton>();
    go->AddComponent<SetFixedSizeTouchStick>();
    Frame(2);
    int warnings = 0;
    for (const engine::LogEntry& e : log->Entries()) warnings += e.text.find("Lonely") != std::string::npos;
    // One warning for each component over two frames; a warning repeated on every frame would
    // break the count.
    EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace input::devices::test
