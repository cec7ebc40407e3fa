#pragma once
// The real game booted into Main with its pause menu, and helpers to pause,
// find the tabs and count the sounds the menu plays.
#include <gtest/gtest.h>

#include "booted_game.h"
#include "core/hub/game_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "ui/pause/pause_controller.h"

namespace ui::pause::test {

class PauseFixture : public ::testing::Test {
protected:
    static constexpr const char* kScroll = "event:/UI/Select";

    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        game.Step(5);
        gm = core::hub::GameManager::Instance();
        progress = player::progress::PlayerManager::Instance();
        player = player::character::PlayerController::Connected();
        ASSERT_TRUE(gm && progress && player);
        engine::Scene* main = engine::SceneManager::GetSceneByName("Main");
        ASSERT_NE(main, nullptr);
        for (engine::GameObject* root : main->roots())
            if (root->name() == "PauseMenu") pause = root->GetComponent<PauseController>();
        ASSERT_NE(pause, nullptr);
        ASSERT_EQ(pause->menus.size(), 3u);
    }

    // Start pressed and released (the menu opens on the frame after the
    // press), then a frame without input: the menu takes no tab push held
    // through its opening.
    void PressStart() {
        game.Press("Return");
        game.Step();
    }
    void OpenPause() {
        PressStart();
        ASSERT_TRUE(gm->GetPaused());
        ASSERT_TRUE(pause->opened);
    }
    size_t Plays(const char* event) {
        auto* sound = engine::audio::AudioSystem::Current()->GetNullBackend();
        return sound ? sound->Entries(event, engine::audio::AudioAction::Play).size() : 0;
    }
    template <class T>
    T* Tab(int i) {
        return dynamic_cast<T*>(pause->menus[static_cast<size_t>(i)].PauseMenu.Get());
    }

    test_support::BootedGame game{"Main"};
    core::hub::GameManager* gm = nullptr;
    player::progress::PlayerManager* progress = nullptr;
    player::character::PlayerController* player = nullptr;
    PauseController* pause = nullptr;
};

}  // namespace ui::pause::test
