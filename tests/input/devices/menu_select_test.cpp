// Menu selection by each kind of device: with a pad the selection starts on
// the first visible element, follows the event system and skips hidden
// elements forwards only; with keys, mouse or touch nothing is selected and
// the colour components hide the selected look.
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "input/devices/menu_select.h"
#include "input/devices/options_button_look.h"
#include "input/devices/set_select_button_for_joystick.h"
#include "input/devices/set_select_button_for_joystick_inverse.h"
#include "input/devices/set_select_button_for_joystick_options.h"
#include "input/devices/test_input_system.h"
#include "input_fixture.h"

namespace input::devices::test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::Button;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

struct MenuTest : InputFixture {
    engine::ui::EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    std::vector<Button*> buttons;
    MenuSelect* menu = nullptr;

    // The managers, an event system and a canvas; `padFirst` connects a pad
    // before the menu exists.
    void BootUi(bool padFirst) {
        engine::ui::UiSystem::SetScreenSize({1920, 1080});
        Boot();
        events = GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        if (padFirst) ConnectPad();
    }
    Button* MakeButton(const std::string& name, float y, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent);
        engine::ui::RectTransform& r = engine::ui::EnsureRectTransform(*go);
        r.SetSizeDelta({200, 60});
        r.SetAnchoredPosition({0, y});
        go->AddComponent<engine::ui::Image>();
        return go->AddComponent<Button>();
    }
    // A vertical menu of `count` buttons "B0".."Bn"; `hidden` are inactive
    // before the menu component wakes.
    void MakeMenu(int count, std::vector<int> hidden = {}) {
        GameObject* root = GameObject::Create("Menu", canvas);
        engine::ui::EnsureRectTransform(*root);
        for (int i = 0; i < count; ++i) buttons.push_back(MakeButton("B" + std::to_string(i), 200.0f - 100.0f * i, root));
        for (int i : hidden) buttons[static_cast<size_t>(i)]->gameObject()->SetActive(false);
        root->SetActive(false);
        menu = root->AddComponent<MenuSelect>();
        for (Button* b : buttons) menu->menu.emplace_back(b);
        root->SetActive(true);
    }
    std::string Selected() const {
        GameObject* go = events->currentSelectedGameObject();
        return go ? go->name() : "none";
    }
    GameObject* B(int i) { return buttons[static_cast<size_t>(i)]->gameObject(); }
};

TEST_F(MenuTest, WithAPadTheMenuStartsOnTheFirstVisibleElementAndFollowsNavigation) {
    BootUi(true);
    MakeMenu(4, {0});
    Frame();
    EXPECT_EQ(Selected(), "B1");
    EXPECT_EQ(menu->currentElement, 1);
    EXPECT_TRUE(log->Contains("Select Menu : #1 name:B1"));
    Step("pad 0 button down dpdown");  // the event system moves the selection
    Frame();
    EXPECT_EQ(Selected(), "B2");
    EXPECT_EQ(menu->currentElement, 2);  // and the menu follows it
    EXPECT_EQ(menu->GetCurrentSelected(), B(2));
}

TEST_F(MenuTest, HidingTheSelectedElementMovesForwardOnlyAndRetriesWhileNothingFollows) {
    BootUi(true);
    MakeMenu(4);
    Frame();
    menu->SelectObject(B(2));
    EXPECT_TRUE(log->Contains("Select Object: 2 name:B2"));
    Frame();
    B(2)->SetActive(false);
    Frame();
    EXPECT_EQ(Selected(), "B3");  // not B1
    EXPECT_EQ(menu->currentElement, 3);

    B(3)->SetActive(false);
    log->Clear();
    Frame(3);
    // Nothing after it: the hidden element keeps the selection, the index
    // stays, and the attempt repeats every frame.
    EXPECT_EQ(Selected(), "B3");
    EXPECT_FALSE(B(3)->activeInHierarchy());
    EXPECT_EQ(menu->currentElement, 3);
    EXPECT_EQ(log->Count("Select Update:3"), 3u);
    B(3)->SetActive(true);
    Frame();
    EXPECT_EQ(Selected(), "B3");
    log->Clear();
    Frame();
    EXPECT_EQ(log->Count("Select Update"), 0u);  // valid again: no more attempts
}

// Select walks from the index (exclusive) in the sign's direction to the first
// visible element; leaving the list selects nothing and keeps the index.
TEST_F(MenuTest, SelectWalksEitherWayPastHiddenElements) {
    BootUi(true);
    MakeMenu(4, {2});
    Frame();
    struct Case {
        int index, sign;
        const char* selected;
        int current;
    } cases[] = {
        {-1, +1, "B0", 0}, {1, +1, "B3", 3}, {3, -1, "B1", 1}, {4, -1, "B3", 3}, {0, -1, "B3", 3}, {3, +1, "B3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.sign));
        menu->Select(c.index, c.sign);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(menu->currentElement, c.current);
    }
}

// A current index outside the list (a list rebuilt shorter, bad scene data)
// picks from the nearest end instead of never selecting again.
TEST_F(MenuTest, AnIndexOutsideTheListSelectsFromTheNearestEnd) {
    BootUi(true);
    MakeMenu(4);
    Frame();
    menu->SelectObject(B(3));
    menu->menu.resize(2);  // the list is rebuilt with two elements
    Frame();
    EXPECT_EQ(Selected(), "B1");
    EXPECT_EQ(menu->currentElement, 1);

    events->SetSelectedGameObject(nullptr);
    menu->currentElement = -3;
    Frame();
    EXPECT_EQ(Selected(), "B0");
    EXPECT_EQ(menu->currentElement, 0);
}

TEST_F(MenuTest, ConnectingAPadLaterSelectsTheFirstElement) {
    BootUi(false);
    MakeMenu(3);
    Frame(2);
    EXPECT_EQ(Selected(), "none");
    EXPECT_TRUE(log->Contains("Select fail, joystick not have"));
    ConnectPad();
    Frame();
    EXPECT_EQ(Selected(), "B0");
}

TEST_F(MenuTest, DefaultStartSelectIsSelectedFirst) {
    BootUi(true);
    GameObject* root = GameObject::Create("Menu", canvas);
    engine::ui::EnsureRectTransform(*root);
    for (int i = 0; i < 3; ++i) buttons.push_back(MakeButton("B" + std::to_string(i), 200.0f - 100.0f * i, root));
    Button* outside = MakeButton("Outside", -200, canvas);
    root->SetActive(false);
    menu = root->AddComponent<MenuSelect>();
    for (Button* b : buttons) menu->menu.emplace_back(b);
    menu->defaultStartSelect = B(2);
    root->SetActive(true);
    Frame();
    EXPECT_EQ(Selected(), "B2");
    EXPECT_EQ(menu->currentElement, 2);

    // An object outside the menu is refused: the selection stays in the menu.
    events->SetSelectedGameObject(nullptr);
    menu->SelectObject(outside->gameObject());
    EXPECT_TRUE(log->Contains("Outside is not in its menu"));
    EXPECT_EQ(Selected(), "none");
    Frame();
    EXPECT_EQ(Selected(), "B2");  // the current element again
}

TEST_F(MenuTest, WithKeysMouseOrTouchNothingIsSelected) {
    BootUi(false);
    MakeMenu(3);
    Frame();
    Step("key down DownArrow");
    Step({"key up DownArrow", "touch 1 down 0.5 0.3"});
    Step("touch 1 up");
    Frame();
    EXPECT_EQ(menu->currentElement, 0);
    // The event system may select what a pointer presses, but MenuSelect
    // never picks anything itself.
    EXPECT_FALSE(log->Contains("Select Menu"));
    EXPECT_FALSE(log->Contains("Select Update"));
}

TEST_F(MenuTest, EmptyOrAllHiddenMenusSelectNothing) {
    BootUi(true);
    MakeMenu(0);
    Frame(2);
    EXPECT_EQ(Selected(), "none");
    EXPECT_FALSE(log->Contains("Select Update"));

    buttons.clear();
    MakeMenu(2, {0, 1});
    menu->currentElement = 1;
    Frame(2);
    EXPECT_EQ(Selected(), "none");
    EXPECT_EQ(menu->currentElement, 1);  // the index is kept
}

TEST_F(MenuTest, ColourComponentsShowTheSelectedLookOnlyWithAPad) {
    BootUi(false);
    MakeMenu(2);
    auto colors = [](Button* b) {
        engine::ui::ColorBlock c = b->GetColors();
        return c;
    };
    for (Button* b : buttons) {
        engine::ui::ColorBlock c = b->GetColors();
        c.normalColor = kWhite;
        c.selectedColor = kRed;
        c.highlightedColor = kGrey;
        b->SetColors(c);
    }
    auto* plain = B(0)->AddComponent<SetSelectButtonForJoystick>();
    auto* inverse = B(1)->AddComponent<SetSelectButtonForJoystickInverse>();
    Frame();
    EXPECT_EQ(plain->oldColor, kRed);
    EXPECT_EQ(colors(buttons[0]).selectedColor, kWhite);  // no visible selection
    EXPECT_EQ(inverse->oldColor, kWhite);
    EXPECT_EQ(colors(buttons[1]).normalColor, kRed);  // always looks selected
    EXPECT_EQ(colors(buttons[0]).highlightedColor, kGrey);  // other colours untouched

    ConnectPad();
    EXPECT_EQ(colors(buttons[0]).selectedColor, kRed);
    EXPECT_EQ(colors(buttons[1]).normalColor, kWhite);
    Step("pad 0 removed");
    EXPECT_EQ(colors(buttons[0]).selectedColor, kWhite);
    EXPECT_EQ(colors(buttons[1]).normalColor, kRed);

    // Gone components leave the event.
    GameObject::Destroy(plain);
    GameObject::Destroy(inverse);
    Frame();
    EXPECT_EQ(dm2->AddJoystickEvt.Count(), 0);
}

// The options screens' button, as far as the options colour component sees it.
struct FakeOptionsButton : engine::Component, OptionsButtonLook {
    SPROUT_COMPONENT(FakeOptionsButton)
public:
    Color selected = kRed, deselected = kGrey;
    int refreshes = 0;
    Color GetSelectedColor() const override { return selected; }
    void SetSelectedColor(Color c) override { selected = c; }
    Color GetDeselectedColor() const override { return deselected; }
    void RefreshLook() override { ++refreshes; }
};
SPROUT_REGISTER_COMPONENT(FakeOptionsButton, engine::Component)

TEST_F(MenuTest, TheOptionsColourComponentUsesTheDeselectedColourWithoutAPad) {
    BootUi(false);
    GameObject* go = GameObject::Create("Option", canvas);
    auto* button = go->AddComponent<FakeOptionsButton>();
    auto* rule = go->AddComponent<SetSelectButtonForJoystickOptions>();
    Frame();
    EXPECT_EQ(rule->oldColor, kRed);
    EXPECT_EQ(button->selected, kGrey);
    EXPECT_EQ(button->refreshes, 1);
    ConnectPad();
    EXPECT_EQ(button->selected, kRed);
    EXPECT_EQ(button->refreshes, 2);

    // Beside nothing it can colour, the component only warns.
    GameObject::Create("Stray", canvas)->AddComponent<SetSelectButtonForJoystickOptions>();
    Frame();
    EXPECT_TRUE(log->Contains("no selectable element"));
}

TEST_F(MenuTest, TheDiagnosticComponentLogsPadButtons) {
    BootUi(false);
    GameObject::Create("TestInputSystem")->AddComponent<TestInputSystem>();
    ConnectPad();
    Step({"pad 0 button down a", "pad 0 button down leftshoulder"});
    EXPECT_TRUE(log->Contains("Press Test Pad button:a"));
    EXPECT_TRUE(log->Contains("Press Test Pad button:leftshoulder"));
}

}  // namespace
}  // namespace input::devices::test
