#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/ui/canvas_group.h"
#include "ui_test_support.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;

namespace {

struct Menu : UiFixture {
    Button* a = nullptr;
    Button* b = nullptr;
    Button* c = nullptr;
    std::vector<std::string> clicks;

    Menu() {
        a = MakeButton("A", {0, 100});
        b = MakeButton("B", {0, 0});
        c = MakeButton("C", {0, -100});
        for (Button* btn : {a, b, c}) {
            // A label child: a press on it presses the button.
            GameObject* label = Element("Label", btn->gameObject(), {}, {180, 40});
            label->AddComponent<Text>()->SetText(btn->gameObject()->name());
            std::string name = btn->gameObject()->name();
            btn->onClick.AddListener([this, name] { clicks.push_back(name); });
        }
    }
    std::string SelectedName() const { return events->SelectedName(); }
    // "touch 1 down U V" coordinates for a point given from the screen's
    // centre in pixels (y up), which is where the canvas puts (0, 0).
    static std::string TouchAt(Vec2 offset) {
        Vec2 p = offset + Vec2{960, 540};
        return std::to_string(p.x / 1920) + " " + std::to_string((1080 - p.y) / 1080);
    }
    static std::string MouseAt(Vec2 offset) {
        Vec2 w = Window(offset + Vec2{960, 540});
        return std::to_string(w.x) + " " + std::to_string(w.y);
    }
};

}  // namespace

// The same walk through the menu (down, down, submit) by each kind of device.
TEST_F(Menu, NavigateAndSubmitWithEveryDevice) {
    events->firstSelected = a->gameObject();
    Frame();
    ASSERT_EQ(SelectedName(), "A");
    struct Case {
        const char* device;
        std::function<std::string(std::uint64_t)> script;  // from a start frame
        const char* selected;
        const char* clicked;
    } cases[] = {
        {"keyboard",
         [](std::uint64_t f) {
             return std::to_string(f) + " key down DownArrow\n" + std::to_string(f + 1) + " key up DownArrow\n" +
                    std::to_string(f + 2) + " key down DownArrow\n" + std::to_string(f + 3) + " key up DownArrow\n" +
                    std::to_string(f + 4) + " key down Return\n" + std::to_string(f + 5) + " key up Return\n";
         },
         "C", "C"},
        {"controller",
         [](std::uint64_t f) {
             return std::to_string(f) + " pad 0 added gamepad Test Pad\n" + std::to_string(f) + " pad 0 button down dpup\n" +
                    std::to_string(f + 1) + " pad 0 button up dpup\n" + std::to_string(f + 2) +
                    " pad 0 axis lefty -0.9\n" +  // stick up
                    std::to_string(f + 3) + " pad 0 axis lefty 0\n" + std::to_string(f + 4) + " pad 0 button down a\n" +
                    std::to_string(f + 5) + " pad 0 button up a\n" + std::to_string(f + 6) + " pad 0 removed\n";
         },
         "A", "A"},
        {"touch",
         [](std::uint64_t f) {
             return std::to_string(f) + " touch 5 down " + TouchAt({30, 2}) + "\n" +  // on B's label, off centre
                    std::to_string(f + 1) + " touch 5 move " + TouchAt({40, 5}) + "\n" + std::to_string(f + 2) +
                    " touch 5 up\n";
         },
         "B", "B"},
        {"mouse",
         [](std::uint64_t f) {
             return std::to_string(f) + " mouse move " + MouseAt({0, -100}) + "\n" + std::to_string(f + 1) +
                    " mouse down left\n" + std::to_string(f + 2) + " mouse up left\n";
         },
         "C", "C"},
    };
    for (const Case& k : cases) {
        clicks.clear();
        Script(k.script(NextFrame()));
        Frame(10);
        EXPECT_EQ(SelectedName(), k.selected) << k.device;
        EXPECT_EQ(clicks, std::vector<std::string>{k.clicked}) << k.device;
    }
}

TEST_F(Menu, HeldDirectionRepeatsAndEdgesStay) {
    a->Select();
    const auto f = NextFrame();
    Script(std::to_string(f) + " key down DownArrow\n" + std::to_string(f + 40) + " key up DownArrow\n");
    Frame(1);
    EXPECT_EQ(SelectedName(), "B");  // the push
    Frame(29);
    EXPECT_EQ(SelectedName(), "B");  // nothing until the first repeat at 0.5 s
    Frame(1);
    EXPECT_EQ(SelectedName(), "C");
    Frame(15);
    EXPECT_EQ(SelectedName(), "C");  // nothing further down: it stays
}

TEST_F(Menu, ExplicitLinksAndNoneMode) {
    a->navigation.mode = Navigation::Mode::Explicit;
    a->navigation.selectOnDown = c;
    b->navigation.mode = Navigation::Mode::None;  // skipped by automatic search too
    EXPECT_EQ(a->FindSelectableOnDown(), c);
    EXPECT_EQ(a->FindSelectableOnUp(), nullptr);
    Frame();
    EXPECT_EQ(c->FindSelectableOnUp(), a);
    b->interactable = false;  // not interactable: not a target either
    b->navigation.mode = Navigation::Mode::Automatic;
    EXPECT_EQ(c->FindSelectableOnUp(), a);
}

TEST_F(Menu, NothingSelectedIsNotAnInactiveSelection) {
    b->Select();
    EXPECT_TRUE(b->IsSelected());
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Selected(), b->gameObject());  // still selected, though hidden
    const auto f = NextFrame();
    Script(std::to_string(f) + " key down DownArrow\n" + std::to_string(f + 1) + " key down Return\n");
    Frame(3);
    EXPECT_EQ(Selected(), b->gameObject());  // a hidden selection takes no moves or submits
    EXPECT_TRUE(clicks.empty());
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(b->IsSelected());  // shown again, it knows it is selected
    events->ClearSelection();
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_FALSE(b->IsSelected());
    c->Select();
    GameObject::Destroy(c->gameObject());
    Frame();
    EXPECT_EQ(Selected(), nullptr);  // a destroyed selection reads as none
}

TEST_F(Menu, ColourFadesRunOnUnscaledTime) {
    ColorBlock colors;
    colors.normalColor = Color::White();
    colors.selectedColor = {1, 0, 0, 1};
    colors.pressedColor = {0, 0, 1, 1};
    colors.fadeDuration = 0.5f;
    a->colors = colors;
    Frame();
    rt.SetTimeScale(0);
    Frame();
    Graphic* g = a->targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Tint(), Color::White());
    a->Select();
    Frame(15);  // 0.25 s of real time with the game stopped
    EXPECT_NEAR(g->Tint().g, 0.5f, 1e-3);
    EXPECT_NEAR(g->Tint().r, 1.0f, 1e-3);
    Frame(15);
    EXPECT_EQ(g->Tint(), Color(1, 0, 0, 1));
    EXPECT_EQ(g->color, Color::White());  // the authored colour is untouched

    // Changing the colour block of a selected element fades to the new look.
    a->colors.selectedColor = {0, 1, 0, 1};
    Frame(30);
    EXPECT_EQ(g->Tint(), Color(0, 1, 0, 1));
    // The multiplier scales every colour.
    a->colors.colorMultiplier = 0.5f;
    Frame(30);
    EXPECT_EQ(g->Tint(), Color(0, 0.5f, 0, 0.5f));
}

TEST_F(Menu, SubmitShowsPressedForTheFadeTime) {
    b->colors.fadeDuration = 0.1f;  // six frames
    b->Select();
    Frame();
    rt.SetTimeScale(0);
    const auto f = NextFrame();
    Script(std::to_string(f) + " key down Space\n" + std::to_string(f + 1) + " key up Space\n");
    std::vector<SelectionState> states;
    for (int i = 0; i < 8; ++i) {
        Frame();
        states.push_back(b->CurrentState());
    }
    using S = SelectionState;
    // Pressed for the frame of the submit and the five after it (0.1 s), then selected again.
    EXPECT_EQ(states, (std::vector<S>{S::Pressed, S::Pressed, S::Pressed, S::Pressed, S::Pressed, S::Pressed,
                                       S::Selected, S::Selected}));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(Menu, PointerEnterSelectsWhenAsked) {
    b->selectOnPointerEnter = true;
    Frame();
    const auto f = NextFrame();
    Script(std::to_string(f) + " mouse move " + MouseAt({0, 100}) + "\n" +  // over A: highlighted only
           std::to_string(f + 2) + " mouse move " + MouseAt({0, 0}) + "\n");  // over B: selected
    Frame();
    EXPECT_EQ(a->CurrentState(), SelectionState::Highlighted);
    EXPECT_EQ(Selected(), nullptr);
    Frame(2);
    EXPECT_EQ(a->CurrentState(), SelectionState::Normal);
    EXPECT_EQ(SelectedName(), "B");
    EXPECT_EQ(events->ObjectUnderPointer()->name(), "Label");
    // A press on empty space takes the selection away.
    const auto g = NextFrame();
    Script(std::to_string(g) + " mouse move " + MouseAt({800, 400}) + "\n" + std::to_string(g) + " mouse down left\n" +
           std::to_string(g + 1) + " mouse up left\n");
    Frame(2);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_TRUE(events->PointerReleasedThisFrame());
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(Menu, CanvasGroupBlocksWithoutBeingInteractable) {
    // A popup over the menu: it takes pointer hits, but its button cannot be used.
    GameObject* popup = Element("Popup", nullptr, {0, 0}, {1920, 1080});
    popup->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    auto* group = popup->AddComponent<CanvasGroup>();
    group->interactable = false;
    Button* ok = MakeButton("Ok", {0, -300}, popup);
    ok->onClick.AddListener([this] { clicks.push_back("Ok"); });
    Frame();
    EXPECT_FALSE(ok->IsInteractable());
    EXPECT_EQ(ok->CurrentState(), SelectionState::Disabled);
    auto tap = [&](Vec2 p) {
        const auto f = NextFrame();
        Script(std::to_string(f) + " touch 1 down " + TouchAt(p) + "\n" + std::to_string(f + 1) + " touch 1 up\n");
        Frame(3);
    };
    tap({0, 0});      // B lies under the popup
    tap({0, -300});   // the popup's own button
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Selected(), nullptr);
    group->interactable = true;
    tap({0, -300});
    EXPECT_EQ(clicks, std::vector<std::string>{"Ok"});
    group->blocksRaycasts = false;  // now presses fall through to the menu
    tap({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "B"}));
}

TEST_F(Menu, ReleaseAwayFromThePressedButtonIsNoClick) {
    const auto f = NextFrame();
    Script(std::to_string(f) + " touch 1 down " + TouchAt({0, 0}) + "\n" + std::to_string(f + 1) + " touch 1 move " +
           TouchAt({0, 100}) + "\n" + std::to_string(f + 2) + " touch 1 up\n");
    Frame(1);
    EXPECT_EQ(b->CurrentState(), SelectionState::Pressed);
    EXPECT_TRUE(events->PointerPressedThisFrame());
    Frame(3);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(SelectedName(), "B");  // the press selected it
    EXPECT_EQ(b->CurrentState(), SelectionState::Selected);
}

namespace {
// Tries to move the selection from inside its own select handler.
class Grabby : public Component, public SelectHandler {
    SPROUT_COMPONENT(Grabby)
public:
    Ref<GameObject> other;
    void OnSelect() override { EventSystem::Current()->SetSelectedGameObject(other.Get()); }
};
}  // namespace
SPROUT_REGISTER_COMPONENT(Grabby, engine::Component)

TEST_F(Menu, SelectingInsideASelectIsRefused) {
    auto* grabby = a->gameObject()->AddComponent<Grabby>();
    grabby->other = c->gameObject();
    log::SetStderrEnabled(false);
    LogCapture log;
    a->Select();
    log::SetStderrEnabled(true);
    EXPECT_EQ(SelectedName(), "A");
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    EXPECT_TRUE(log.Contains("while another selection was running"));
}
