/*
 * Builds interface objects on a test canvas and checks that data, links and language changes reach
 * the live components. The first test parses inline JSON through the runtime's loader, then reads
 * fields, follows navigation and presses a button to see the loaded listener run. Its data also
 * holds wrong values, which must be logged while the fields keep their defaults. The second test
 * builds a label in code and switches languages around it. It works on the shared localization
 * table, so it has to put that table back at the end.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/localized_text.h"
#include "ui_test_support.h"
#include "expect_logged_errors.h"

using namespace engine;
using namespace engine::ui;
using namespace engine::ui::testing;

namespace {

// Parsed objects are parented to the canvas object, which is why paths inside the JSON start with
// "Canvas/" while FindChild paths start at "Menu".
struct SceneData : UiFixture {
    std::vector<GameObject*> Build(const char* text) {
        LoadContext ctx;
        ctx.file = "inline";
        return rt.BuildObjects(json::parse(text), rt.ActiveScene(), canvasObject, ctx);
    }
};

}  // namespace

TEST_F(SceneData, WidgetsLoadFromDataWithLinksAndListeners) {
    test_support::ExpectLoggedErrors expectErrors;
    // The JSON below contains mistakes on purpose, so their messages are kept off stderr and read
    // back from the capture instead.
    log::SetStderrEnabled(false);
    LogCapture log;
    Build(R"([
      {"name": "Menu", "components": [
         {"type": "RectTransform", "sizeDelta": [400, 300]},
         {"type": "VerticalLayoutGroup", "spacing": 10, "childAlignment": "MiddleCenter",
          "padding": {"left": 5, "top": 8}, "childForceExpandHeight": false}],
       "children": [
         {"name": "First", "components": [
            {"type": "Image", "color": "#FF0000FF", "type2": 1},
            {"type": "Button", "colors": {"selectedColor": [0, 1, 0], "fadeDuration": 0.25},
             "navigation": {"mode": "Explicit", "selectOnDown": "Canvas/Menu/Second"},
             "onClick": [{"target": "Canvas/Menu/Second/Label", "component": "Text", "method": "SetText", "arg": "clicked"}]},
            {"type": "LayoutElement", "preferredHeight": 50}]},
         {"name": "Second", "components": [
            {"type": "Image", "fillMethod": "Sideways"},
            {"type": "Button"}],
          "children": [{"name": "Label", "components": [{"type": "Text", "text": "<b>hi</b>", "alignment": "Middle"}]}]}]}
    ])");
    log::SetStderrEnabled(true);
    GameObject* first = canvasObject->FindChild("Menu/First");
    GameObject* second = canvasObject->FindChild("Menu/Second");
    ASSERT_TRUE(first && second);
    auto* b1 = first->GetComponent<Button>();
    EXPECT_EQ(b1->navigation.mode, Navigation::Mode::Explicit);
    // First comes before Second in the JSON, so this link names an object that did not exist yet
    // when First was read. It must be resolved by the time Build returns.
    EXPECT_EQ(b1->FindSelectableOnDown(), second->GetComponent<Button>());
    EXPECT_FLOAT_EQ(b1->colors.fadeDuration, 0.25f);
    // The data gives three numbers, [0, 1, 0]; the missing alpha becomes 1.
    EXPECT_EQ(b1->colors.selectedColor, Color(0, 1, 0, 1));
    // The JSON names no target graphic, so the button has taken the Image on its own object.
    EXPECT_EQ(b1->targetGraphic.Get(), first->GetComponent<Image>());
    auto* group = canvasObject->FindChild("Menu")->GetComponent<VerticalLayoutGroup>();
    EXPECT_FLOAT_EQ(group->padding.top, 8);
    EXPECT_EQ(group->childAlignment, TextAnchor::MiddleCenter);
    // Runs the listener described in the data: it finds the Text on Label and calls SetText with
    // "clicked", replacing "<b>hi</b>".
    b1->Press();
    EXPECT_EQ(second->FindChild("Label")->GetComponent<Text>()->text(), "clicked");
    // Bad values are named in the log and leave the defaults.
    EXPECT_TRUE(log.Contains("unknown value \"Sideways\""));
    EXPECT_TRUE(log.Contains("unknown value \"Middle\""));
    EXPECT_TRUE(log.Contains("type2"));
    EXPECT_EQ(second->GetComponent<Image>()->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(second->FindChild("Label")->GetComponent<Text>()->alignment, TextAnchor::UpperLeft);
}

TEST_F(SceneData, LocalizedTextFollowsTheLanguage) {
    auto& loc = i18n::Localization::Main();
    ASSERT_TRUE(loc.LoadFromText("Key,English,Français\nmenu_play,Play,Jouer\n", "inline"));
    ASSERT_TRUE(loc.SetLanguage("English"));
    GameObject* label = Element("Label", nullptr);
    auto* text = label->AddComponent<Text>();
    // The label is off while the component is added and filled in, so term and textCase are
    // already set when it first becomes active.
    label->SetActive(false);
    auto* localized = label->AddComponent<LocalizedText>();
    localized->term = "menu_play";
    localized->textCase = TextCase::Upper;
    label->SetActive(true);
    EXPECT_EQ(text->text(), "PLAY");
    auto* cycler = label->AddComponent<LanguageCycler>();
    cycler->Next();
    EXPECT_EQ(text->text(), "JOUER");
    cycler->Next();  // past the last language: the first again
    EXPECT_EQ(text->text(), "PLAY");
    label->SetActive(false);  // switched off, it stops listening
    // The text stays "PLAY" through this change, and switching the label on again must catch up
    // with the language missed meanwhile.
    loc.SetLanguage("Français");
    EXPECT_EQ(text->text(), "PLAY");
    label->SetActive(true);
    EXPECT_EQ(text->text(), "JOUER");
    loc.SetLanguage("English");
    loc.Load();  // the game's table back for later tests
}
