// The pause menu: it stops time and the player, opens on its last tab, moves
// one tab per push by keys and by pad, and is toggled by Start, Cancel and
// interact, never while the player is dead.
#include "pause_fixture.h"

#include "core/seams/core_maps.h"
#include "core/seams/persistence_save.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "ui/pause/pause_menu_options_controller.h"
#include "expect_logged_errors.h"

namespace ui::pause::test {
namespace {

TEST_F(PauseFixture, PausingStopsTimeAndThePlayer) {
    const engine::Vec3 before = player->transform().Position();
    OpenPause();
    game.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(pause->index, 2) << "the menu opens on its last tab";
    game.Events({"key down DownArrow"});
    game.Step(30);
    game.Events({"key up DownArrow"});
    EXPECT_EQ(player->transform().Position().y, before.y) << "the world takes no input while paused";
    PressStart();
    EXPECT_FALSE(gm->GetPaused());
    game.Step(2);
    EXPECT_FALSE(pause->opened);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    game.Events({"key down DownArrow"});
    game.Step(30);
    EXPECT_NE(player->transform().Position().y, before.y) << "and moves again once resumed";
}

TEST_F(PauseFixture, TabsMoveOnePushAtATimeByKeysAndPad) {
    struct Case {
        const char* name;
        const char* deviceAdded;
        const char* leftDown;
        const char* leftUp;
        const char* rightDown;
        const char* rightUp;
    } cases[] = {
        {"keys", nullptr, "key down LeftArrow", "key up LeftArrow", "key down RightArrow", "key up RightArrow"},
        {"pad", "pad 0 added gamepad Test Pad", "pad 0 axis leftx -1", "pad 0 axis leftx 0", "pad 0 axis leftx 1",
         "pad 0 axis leftx 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.deviceAdded) game.Events({c.deviceAdded});
        game.Step(2);
        if (c.deviceAdded) game.Events({"pad 0 button down start"}), game.Events({"pad 0 button up start"});
        else PressStart();
        ASSERT_TRUE(pause->opened);
        ASSERT_EQ(pause->index, 2);
        // The options tab selects its first button for a pad; nothing is selected for keys
        // (Return is the pause key there).
        game.Step();
        auto* options = Tab<PauseMenuOptionsController>(2);
        ASSERT_NE(options, nullptr);
        auto* events = engine::ui::EventSystem::Current();
        ASSERT_NE(events, nullptr);
        EXPECT_EQ(events->currentSelectedGameObject(), c.deviceAdded ? options->defaultButton.Get() : nullptr);
        const size_t scrolls = Plays(kScroll);
        game.Events({c.rightDown});  // already on the last tab: nothing, and no sound
        game.Events({c.rightUp});
        EXPECT_EQ(pause->index, 2);
        EXPECT_EQ(Plays(kScroll), scrolls);
        game.Events({c.leftDown});
        game.Step(40);  // held: no repeat
        EXPECT_EQ(pause->index, 1);
        EXPECT_EQ(Plays(kScroll), scrolls + 1);
        game.Events({c.leftUp});
        game.Events({c.leftDown});
        game.Events({c.leftUp});
        EXPECT_EQ(pause->index, 0);
        game.Events({c.leftDown});  // no wrap-around
        game.Events({c.leftUp});
        EXPECT_EQ(pause->index, 0);
        game.Step(60);
        EXPECT_GT(pause->menus[0].canvasGroup->alpha, 0.9f) << "the shown tab fades in on unscaled time";
        EXPECT_EQ(pause->menus[2].canvasGroup->alpha, 0.0f);
        gm->Unpause();
        game.Step(2);
        ASSERT_FALSE(pause->opened);
    }
}

TEST_F(PauseFixture, StartCancelAndInteractToggleUnlessThePlayerIsDead) {
    OpenPause();
    game.Press("Z");  // interact resumes
    EXPECT_FALSE(gm->GetPaused());
    game.Step(2);
    game.Press("Escape");  // the hats tab's button is Cancel
    EXPECT_TRUE(gm->GetPaused());
    game.Press("Escape");
    EXPECT_FALSE(gm->GetPaused());
    game.Step(2);
    player->Die();
    ASSERT_TRUE(player->IsDead());
    game.Press("Return");
    game.Press("Escape");
    EXPECT_FALSE(gm->GetPaused()) << "no pause while dead";
}

// Stands in for the loading manager: records the scene change asked for.
struct LoaderRecorder : core::seams::SceneLoader {
    std::string scene;
    bool IsLoading() const override { return false; }
    void LoadScene(const std::string& sceneToLoad, engine::Scene*, core::base::LoadingScreenType, bool) override {
        scene = sceneToLoad;
    }
};

TEST_F(PauseFixture, OptionsOpenTheirPopupAndQuitSavesOnTheWayToTheMenu) {
    OpenPause();
    engine::LogCapture capture;
    pause->Options();
    EXPECT_FALSE(gm->GetPaused()) << "options resume the game first";
    ASSERT_NE(gm->GetCurrentPopup(), nullptr);
    gm->LosePopup();
    game.Step(2);

    OpenPause();
    auto* store = core::base::Seam<core::seams::SaveStore>::Get();
    ASSERT_NE(store, nullptr);
    store->SetData("saved", false, false);
    LoaderRecorder loader;
    struct Swapped {
        core::seams::SceneLoader* real = core::base::Seam<core::seams::SceneLoader>::Get();
        ~Swapped() { core::base::Seam<core::seams::SceneLoader>::Connect(real); }
    } restore;
    core::base::Seam<core::seams::SceneLoader>::Connect(&loader);
    pause->Quit();
    EXPECT_TRUE(store->GetData("saved", false, false)) << "quitting saves";
    if (engine::SceneManager::SceneExists(PauseController::kMenuScene)) {
        EXPECT_EQ(loader.scene, PauseController::kMenuScene);
    } else {
        // A build without the title menu stays in the game and says why.
        EXPECT_EQ(loader.scene, "");
        EXPECT_TRUE(capture.Contains("no \"Menu\" scene"));
    }
}

}  // namespace
}  // namespace ui::pause::test
