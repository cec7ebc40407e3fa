// Drag-to-scroll by mouse and by finger: the content follows on its axis,
// flings on with a decaying speed, springs back inside its range; a press
// that barely moved is a click; the menu cursor picks the nearest element.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../engine/ui/ui_test_support.h"
#include "input/swipe/clicked.h"
#include "input/swipe/swipe.h"
#include "input/swipe/swipe_button.h"
#include "input/swipe/swipe_menu_cursor.h"

namespace input::swipe {

// A clickable element that counts its clicks.
class CountingClick : public engine::Component, public Clicked {
    SPROUT_COMPONENT(CountingClick)
public:
    int clicks = 0;
    void OnClickExternal() override { ++clicks; }
    static void Describe(engine::TypeBuilder<CountingClick>&) {}
};
SPROUT_REGISTER_COMPONENT(CountingClick, engine::Component)

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::testing::UiFixture;

// A 400 x 400 viewport at the screen's centre holding a 400 x 1000 list.
template <class S>
struct ListFixture : UiFixture {
    S* swipe = nullptr;
    engine::ui::RectTransform* content = nullptr;
    std::vector<CountingClick*> items;

    ListFixture() {
        GameObject* viewport = Element("Viewport", nullptr, {}, {400, 400});
        viewport->AddComponent<engine::ui::Image>();
        swipe = viewport->AddComponent<S>();
        GameObject* list = Element("Content", viewport, {}, {400, 1000});
        content = &engine::ui::EnsureRectTransform(*list);
        swipe->content = content;
        for (int i = 0; i < 3; ++i) {
            GameObject* item = Element("Item" + std::to_string(i), list, {0, 100.0f - 100.0f * i}, {300, 80});
            item->AddComponent<engine::ui::Image>();
            items.push_back(item->AddComponent<CountingClick>());
        }
        Frame();
    }
    // Screen point (y up, origin bottom-left) from the screen's centre.
    static Vec2 At(Vec2 offset) { return offset + Vec2{960, 540}; }
    static std::string Mouse(Vec2 offset) {
        const Vec2 w = Window(At(offset));
        return "mouse move " + std::to_string(w.x) + " " + std::to_string(w.y);
    }
    static std::string Finger(const char* verb, Vec2 offset) {
        const Vec2 p = At(offset);
        return std::string("touch 1 ") + verb + " " + std::to_string(p.x / 1920) + " " + std::to_string(1 - p.y / 1080);
    }
    void Line(const std::string& event) {
        Script(std::to_string(NextFrame()) + " " + event + "\n");
        Frame();
    }
    // A press at `from`, then `steps` frames each moving the pointer by `step`, then a release.
    void Drag(bool finger, Vec2 from, Vec2 step, int steps) {
        Vec2 at = from;
        if (finger) {
            Line(Finger("down", at));
        } else {
            Line(Mouse(at));
            Line("mouse down left");
        }
        for (int i = 0; i < steps; ++i) {
            at = at + step;
            Line(finger ? Finger("move", at) : Mouse(at));
        }
        Line(finger ? "touch 1 up" : "mouse up left");
    }
};

using SwipeList = ListFixture<Swipe>;
using SwipeButtonList = ListFixture<SwipeButton>;

TEST_F(SwipeList, DragFollowsOneAxisThenFlingsDecayingAndSpringsBack) {
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        content->SetAnchoredPosition({0, 0});
        swipe->currentPowerPointer = {};
        Drag(finger, {0, 0}, {7, 20}, 5);  // up and a little right: only y follows
        // Five steps of 20, then the release frame's first step of the fling.
        const float released = content->AnchoredPosition().y;
        EXPECT_NEAR(released, 100 + 20 * (1 - engine::ui::testing::kDt * 0.9), 0.5f);
        EXPECT_EQ(content->AnchoredPosition().x, 0);
        // The fling goes on, each frame a little less.
        float last = released, lastStep = 1e9f;
        for (int i = 0; i < 10; ++i) {
            Frame();
            const float step = content->AnchoredPosition().y - last;
            EXPECT_GT(step, 0);
            EXPECT_LT(step, lastStep);
            lastStep = step;
            last = content->AnchoredPosition().y;
        }
        EXPECT_NEAR(swipe->currentPowerPointer.y, 20 * std::pow(1 - engine::ui::testing::kDt * 0.9, 11), 0.5);
    }

    // Flung past the start of its range (y below 0): it comes back to the end.
    content->SetAnchoredPosition({0, 0});
    swipe->currentPowerPointer = {};
    swipe->speedBrake = 30;  // a short fling
    swipe->speedReturnBound = 6;
    Drag(false, {0, 0}, {0, -40}, 4);
    EXPECT_LT(content->AnchoredPosition().y, -150);
    Frame(240);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1.0f);
}

TEST(SwipeRange, SpringBackAndBrake) {
    EXPECT_FLOAT_EQ(SpringBack(-100, 0, 600, 0.1f, 2), -80);   // 20% of the way to 0
    EXPECT_FLOAT_EQ(SpringBack(700, 0, 600, 1.0f, 5), 600);    // the rate is held to 1
    EXPECT_FLOAT_EQ(SpringBack(300, 0, 600, 0.1f, 2), 300);    // inside: untouched
    EXPECT_FLOAT_EQ(Brake({10, -10}, 0.5f, 0.9f).x, 5.5f);
}

TEST_F(SwipeButtonList, SmallStepsClickButALargerOneDrags) {
    struct Case {
        bool finger;
        float step;
        int steps;
        int clicks;
    };
    // 3 pixels a frame (9 squared) stays under 20; one frame of 5 (25) is a drag.
    for (const Case c : {Case{true, 3, 3, 1}, Case{false, 3, 3, 1}, Case{true, 5, 1, 0}, Case{false, 5, 1, 0}}) {
        SCOPED_TRACE(std::to_string(c.finger) + " " + std::to_string(c.step));
        content->SetAnchoredPosition({0, 0});
        swipe->currentPowerPointer = {};
        items[1]->clicks = 0;
        Drag(c.finger, {0, -c.step * c.steps / 2}, {0, c.step}, c.steps);  // over the middle item
        EXPECT_EQ(items[1]->clicks, c.clicks);
        EXPECT_EQ(items[0]->clicks + items[2]->clicks, 0);
    }
    // Its x range takes the whole content width: a horizontal list 400 wide may go to -400.
    swipe->positioning = Positioning::horisontal;
    content->SetAnchoredPosition({-380, 0});
    swipe->currentPowerPointer = {};
    Frame(30);
    EXPECT_NEAR(content->AnchoredPosition().x, -380, 0.01f);
}

TEST_F(SwipeButtonList, AButtonInsideTheListStillDragsItAndClicksOnlyOnce) {
    GameObject* item = items[1]->gameObject();
    auto* button = item->AddComponent<engine::ui::Button>();
    button->onClick.AddListener([this] { items[1]->OnClickExternal(); });
    Frame();
    Drag(true, {0, -20}, {0, 10}, 4);  // a drag that starts on the button
    EXPECT_GT(content->AnchoredPosition().y, 30);
    EXPECT_EQ(items[1]->clicks, 0);
    content->SetAnchoredPosition({0, 0});
    swipe->currentPowerPointer = {};
    Drag(false, {0, 0}, {0, 1}, 1);  // a tap: the button's click, not a second one
    EXPECT_EQ(items[1]->clicks, 1);
}

// A row of three headers and the highlight that slides under them.
struct MenuRow : UiFixture {
    SwipeMenuCursor* cursor = nullptr;
    engine::ui::RectTransform* highlight = nullptr;
    std::vector<CountingClick*> headers;

    MenuRow() {
        GameObject* row = Element("Row", nullptr, {}, {900, 100});
        row->AddComponent<engine::ui::Image>();
        cursor = row->AddComponent<SwipeMenuCursor>();
        cursor->positioning = Positioning::horisontal;
        cursor->speedReturnBound = 10;
        GameObject* hl = Element("Highlight", row, {-300, 0}, {100, 90});
        highlight = &engine::ui::EnsureRectTransform(*hl);
        cursor->content = highlight;
        for (int i = 0; i < 3; ++i) {
            GameObject* h = Element("Header" + std::to_string(i), row, {-300.0f + 300.0f * i, 0}, {120.0f + 40 * i, 80});
            headers.push_back(h->AddComponent<CountingClick>());
            cursor->AddMenu(h);
        }
        Frame();
    }
};

TEST_F(MenuRow, ReleaseChoosesTheNearestAndTheHighlightSettlesOnIt) {
    // Dragged from the first header to just past the middle of the row.
    highlight->SetAnchoredPosition({170, 0});
    EXPECT_EQ(cursor->NearestElement(), headers[2]->gameObject());
    highlight->SetAnchoredPosition({150, 0});  // equally far from 0 and 300: the first in the list
    EXPECT_EQ(cursor->NearestElement(), headers[1]->gameObject());

    Frame(10);
    EXPECT_EQ(headers[0]->clicks + headers[1]->clicks + headers[2]->clicks, 0);  // at rest nothing is clicked
    highlight->SetAnchoredPosition({-300, 0});
    cursor->currentPowerPointer = {};
    cursor->OnPointerDown({});
    highlight->SetAnchoredPosition({200, 0});
    cursor->OnPointerUp({});
    EXPECT_EQ(headers[2]->clicks, 1);
    Frame(120);
    EXPECT_NEAR(highlight->AnchoredPosition().x, 300, 4);
    EXPECT_NEAR(highlight->SizeDelta().x, 200 + 20, 6);  // it rests once near enough
    EXPECT_EQ(headers[2]->clicks, 1);  // chosen once, not on every frame
    EXPECT_EQ(headers[0]->clicks + headers[1]->clicks, 0);

    // Pointed at from outside with force: it jumps there at once, and the
    // glide does not swap it for the nearest on the way.
    cursor->SetTargetElementExternal(headers[0]->gameObject(), true);
    EXPECT_EQ(highlight->AnchoredPosition().x, -300);
    EXPECT_EQ(highlight->SizeDelta().x, 140);
    cursor->SetTargetElementExternal(headers[2]->gameObject(), false);
    Frame(2);
    EXPECT_EQ(headers[1]->clicks, 0);
    EXPECT_GT(highlight->AnchoredPosition().x, -300);
}

}  // namespace
}  // namespace input::swipe
