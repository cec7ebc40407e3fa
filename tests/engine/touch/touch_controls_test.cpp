// The on-screen stick and button driven by scripted fingers (and the mouse)
// against a laid-out interface: values, release, two fingers at once, taps
// shorter than a frame, hiding, and what is drawn over a control.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ui/ui_test_support.h"
#include "engine/base/log.h"
#include "engine/input/action_set.h"
#include "engine/touch/on_screen_button.h"
#include "engine/touch/on_screen_stick.h"

namespace engine::touch::test {
namespace {

using ui::testing::UiFixture;

// TestSet takes no arguments and so cannot reach the fixture; this pointer passes it the current
// fixture's set. The fixture's constructor fills it and the destructor clears it.
input::ActionSet* g_set = nullptr;
input::ActionSet* TestSet() { return g_set; }

struct TouchFixture : UiFixture {
    // Declared before the references below, because members are initialised in order: each
    // reference comes from this set, and move needs the four directions to exist already.
    input::ActionSet set{devices.input};
    input::Action& left = set.CreateAction("Left");
    input::Action& right = set.CreateAction("Right");
    input::Action& down = set.CreateAction("Down");
    input::Action& up = set.CreateAction("Up");
    input::TwoAxisAction& move = set.CreateTwoAxisAction(left, right, down, up);
    input::Action& use = set.CreateAction("Use");
    OnScreenStick* stick = nullptr;
    OnScreenButton* button = nullptr;

    TouchFixture() {
        g_set = &set;
        // The controls look up their actions by name through this source, so the names assigned
        // below refer to the actions of this fixture's set.
        SetActionSetSource(&TestSet);
        // A 200-unit ring left of centre with a knob; a button right of centre.
        GameObject* ring = Element("Stick", nullptr, {-400, 0}, {200, 200});
        ring->AddComponent<ui::Image>();
        GameObject* knobGo = Element("Knob", ring, {0, 0}, {80, 80});
        // The knob lies over the ring's centre. If it took part in hit testing, touches there
        // would land on it and not on the ring that carries the stick.
        knobGo->AddComponent<ui::Image>()->raycastTarget = false;
        stick = ring->AddComponent<OnScreenStick>();
        stick->actionLeft = "Left";
        stick->actionRight = "Right";
        stick->actionDown = "Down";
        stick->actionUp = "Up";
        // Half the ring's width of 200, so a finger 50 units from the centre gives 0.5 and one at
        // the edge gives 1.
        stick->movementRange = 100;
        stick->knob = ui::RectOf(knobGo);
        GameObject* b = Element("Use", nullptr, {400, 0}, {160, 160});
        b->AddComponent<ui::Image>();
        button = b->AddComponent<OnScreenButton>();
        button->action = "Use";
        Frame();  // lay out, so fingers can hit the controls
    }
    // Runs before the members are destroyed, so the source is gone before the set it points to.
    ~TouchFixture() override {
        SetActionSetSource(nullptr);
        g_set = nullptr;
    }

    // A screen point (pixels, y up) as a touch line's position (0..1, y down).
    static std::string At(Vec2 p) {
        const Vec2 s = ui::UiSystem::ScreenSize();
        // Dividing by the screen size gives fractions, and 1 minus the y part turns it over: on a
        // screen 1000 high, y 900 becomes 0.1.
        return std::to_string(p.x / s.x) + " " + std::to_string(1 - p.y / s.y);
    }
    // Offset 0 is the next frame to run. After a Script call, Frame(2) therefore plays the lines
    // with offsets 0 and 1.
    std::string Line(int frameOffset, const std::string& rest) const {
        return std::to_string(NextFrame() + frameOffset) + " " + rest + "\n";
    }
    Vec2 StickCentre() const { return Centre(stick->gameObject()); }
    Vec2 ButtonCentre() const { return Centre(button->gameObject()); }
};

TEST_F(TouchFixture, DragWithinTheRingGivesOffsetOverRangeAndReleaseGivesZero) {
    const Vec2 c = StickCentre();
    Script(Line(0, "touch 7 down " + At(c + Vec2{10, 0})) + Line(1, "touch 7 move " + At(c + Vec2{50, -30})) +
           Line(3, "touch 7 move " + At(c + Vec2{0, 300})) + Line(5, "touch 7 up"));
    // The finger went down 10 units right of the centre and moved to 50, yet x is 0.5 and not 0.4:
    // the value is measured from the ring's centre and not from where the touch began.
    Frame(2);
    EXPECT_NEAR(stick->Value().x, 0.5f, 0.02f);
    EXPECT_NEAR(stick->Value().y, -0.3f, 0.02f);
    Frame();  // the action set reads what the stick wrote last frame
    EXPECT_NEAR(move.X(), 0.5f, 0.02f);
    EXPECT_NEAR(move.Y(), -0.3f, 0.02f);
    // Each direction has its own non-negative action: y of -0.3 reaches Down as 0.3, and Left
    // stays at 0 while x is positive.
    EXPECT_NEAR(down.Value(), 0.3f, 0.02f);
    EXPECT_EQ(left.Value(), 0);

    // Offset 3. The finger is 300 units above the centre, which would be 3.0 without the clamp.
    Frame();  // dragged far past the ring: clamped to length 1, knob at the range
    EXPECT_NEAR(stick->Value().x, 0.0f, 0.02f);
    EXPECT_NEAR(stick->Value().y, 1.0f, 0.001f);
    EXPECT_LE(stick->Value().Length(), 1.0f + 1e-5f);
    EXPECT_NEAR(stick->knob->AnchoredPosition().y, 100.0f, 0.5f);

    Frame(2);  // lifted
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Value(), (Vec2{0, 0}));
    EXPECT_EQ(stick->knob->AnchoredPosition(), (Vec2{0, 0}));
    // The stick is already at zero, but the actions show it one frame later, as they did with the
    // drag.
    Frame();
    EXPECT_EQ(move.Value(), (Vec2{0, 0}));
    EXPECT_EQ(up.Value(), 0);
}

TEST_F(TouchFixture, ButtonHoldsItsActionUntilItsFingerLiftsEvenOffTheButton) {
    const Vec2 b = ButtonCentre();
    Script(Line(0, "touch 3 down " + At(b)) + Line(2, "touch 3 move " + At({100, 100})) + Line(4, "touch 3 up"));
    Frame();
    EXPECT_TRUE(button->IsHeld());
    EXPECT_FLOAT_EQ(button->transform().LocalScale().x, 0.9f);
    // The button was held in the frame before; the action reports the press in this one.
    Frame();
    EXPECT_TRUE(use.WasPressed());
    EXPECT_EQ(use.LastSource(), input::InputKind::Touch);
    EXPECT_EQ(set.LastInputType(), input::InputKind::Touch);
    // Plays offsets 2 and 3. The finger moves to a point off the button at offset 2.
    Frame(2);
    EXPECT_TRUE(use.IsPressed()) << "sliding off keeps the hold";
    // The finger lifts at offset 4 and the action reports the release at offset 5. Running one
    // frame fewer would show the button free but WasReleased not yet set.
    Frame(2);
    EXPECT_FALSE(button->IsHeld());
    EXPECT_FLOAT_EQ(button->transform().LocalScale().x, 1.0f);
    EXPECT_TRUE(use.WasReleased());
}

TEST_F(TouchFixture, StickAndButtonFollowTheirOwnFingersAtOnce) {
    const Vec2 c = StickCentre(), b = ButtonCentre();
    Script(Line(0, "touch 1 down " + At(c)) + Line(1, "touch 1 move " + At(c + Vec2{-100, 0})) +
           Line(2, "touch 2 down " + At(b)) + Line(3, "touch 1 move " + At(c + Vec2{-60, 0})) +
           // a third finger landing on the held stick does not take it over
           Line(3, "touch 9 down " + At(c + Vec2{0, 90})) + Line(5, "touch 2 up") + Line(7, "touch 1 up"));
    Frame(4);
    // The slot is not the finger number in the script: finger 1, the first to land, has slot 0.
    EXPECT_EQ(stick->PointerSlot(), 0);
    EXPECT_TRUE(button->IsHeld());
    // Finger 1 is 60 units left of the centre, so x is -0.6. Had finger 9 taken over, the value
    // would be about (0, 0.9).
    EXPECT_NEAR(stick->Value().x, -0.6f, 0.02f);
    EXPECT_NEAR(stick->Value().y, 0.0f, 0.02f);
    Frame();
    EXPECT_TRUE(use.IsPressed());
    EXPECT_NEAR(move.X(), -0.6f, 0.02f);
    Frame();  // the button's finger lifts; the stick holds on
    EXPECT_FALSE(button->IsHeld());
    EXPECT_TRUE(stick->IsHeld());
    // Plays offsets 6 and 7. Finger 9 is never lifted and still rests on the ring, but the stick
    // lets go with the finger that held it.
    Frame(2);
    EXPECT_FALSE(stick->IsHeld());
    Frame();
    EXPECT_FALSE(use.IsPressed());
    EXPECT_EQ(move.Value(), (Vec2{0, 0}));
}

TEST_F(TouchFixture, TapBetweenTwoFramesStillPressesOnce) {
    const Vec2 b = ButtonCentre();
    // Both lines have offset 0, so the finger is already up again when the frame ends. The press
    // still has to reach the action, which reads the controls a frame later.
    Script(Line(0, "touch 4 down " + At(b)) + Line(0, "touch 4 up"));
    int presses = 0, releases = 0;
    // Counts over four frames, so the test does not depend on which frame reports the press or the
    // release, only that each comes once.
    for (int i = 0; i < 4; ++i) {
        Frame();
        presses += use.WasPressed();
        releases += use.WasReleased();
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(use.IsPressed());
}

TEST_F(TouchFixture, TouchesMissingTheControlsOrCoveredByAnotherElementDoNothing) {
    // An opaque panel drawn over the button takes its touches.
    GameObject* cover = Element("Cover", nullptr, {400, 0}, {300, 300});
    cover->AddComponent<ui::Image>();
    // Lays out the panel before any touch arrives. At 300 by 300 around the same centre, it covers
    // the whole 160 by 160 button.
    Frame();
    Script(Line(0, "touch 1 down " + At(ButtonCentre())) + Line(0, "touch 2 down " + At({960, 900})) +
           Line(1, "touch 1 up") + Line(1, "touch 2 up"));
    // One frame more than the script needs, so a wrongly accepted press would have reached the
    // action.
    Frame(3);
    EXPECT_FALSE(button->IsHeld());
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_FALSE(use.IsPressed());
}

TEST_F(TouchFixture, HidingAHeldControlLetsGoAndAMissingActionIsLoggedOnce) {
    LogCapture logs;
    const Vec2 c = StickCentre(), b = ButtonCentre();
    Script(Line(0, "touch 1 down " + At(c + Vec2{0, 60})) + Line(0, "touch 2 down " + At(b)));
    Frame(2);
    ASSERT_TRUE(stick->IsHeld());
    EXPECT_TRUE(use.IsPressed());
    // Hiding releases the control at once, as the IsHeld check before the next Frame shows. The
    // action follows with that frame.
    stick->gameObject()->SetActive(false);
    button->gameObject()->SetActive(false);
    EXPECT_FALSE(stick->IsHeld());
    Frame();
    EXPECT_EQ(move.Value(), (Vec2{0, 0}));
    EXPECT_FALSE(use.IsPressed());

    // No action called "Jump" exists in the set, so looking it up fails.
    button->SetActionName("Jump");
    button->gameObject()->SetActive(true);
    Frame();
    // Finger 2 is still down from the first script and must lift first. Two separate taps then
    // press the button with its missing action, so a warning for each press would be counted as 2.
    Script(Line(0, "touch 2 up") + Line(1, "touch 5 down " + At(b)) + Line(2, "touch 5 up") +
           Line(3, "touch 6 down " + At(b)) + Line(4, "touch 6 up"));
    Frame(6);
    int warnings = 0;
    for (const LogEntry& e : logs.Entries()) warnings += e.text.find("\"Jump\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(use.IsPressed());
}

TEST_F(TouchFixture, MousePressesWhileNoFingerIsDown) {
    // Mouse lines take window coordinates, unlike touch lines, which take fractions of the screen.
    const Vec2 b = Window(ButtonCentre());
    Script(Line(0, "mouse move " + std::to_string(b.x) + " " + std::to_string(b.y)) + Line(1, "mouse down left") +
           Line(3, "mouse up left"));
    Frame(2);
    EXPECT_TRUE(button->IsHeld());
    // The mouse has a pointer value of its own, which tells it apart from the slots of fingers.
    EXPECT_EQ(button->PointerSlot(), TouchControl::kMousePointer);
    Frame();
    EXPECT_TRUE(use.IsPressed());
    // The action keeps the kind of device behind the press: a click on an on-screen button counts
    // as mouse input and not as touch.
    EXPECT_EQ(use.LastSource(), input::InputKind::KeyboardMouse);
    Frame(2);
    EXPECT_FALSE(button->IsHeld());
}

TEST_F(TouchFixture, ActionsBoundFromCodeWinOverNames) {
    input::Action& other = set.CreateAction("Other");
    // The button's name is still "Use", so both ways to find an action are present and the bound
    // one must win.
    button->BindAction(&other);
    Script(Line(0, "touch 1 down " + At(ButtonCentre())) + Line(2, "touch 1 up"));
    // Two frames: the first starts the hold and the second lets the action read it. The finger
    // lifts at offset 2, after the checks.
    Frame(2);
    EXPECT_TRUE(other.IsPressed());
    EXPECT_FALSE(use.IsPressed());
}

}  // namespace
}  // namespace engine::touch::test
