#pragma once
// The bot that plays a daily run for its record (tests/app/daily_replay_test.cpp)
// and for the verify-run benchmark: through the title, the station and the cars,
// pressing only what a player would.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/object/game_object.h"
#include "key_bot.h"
#include "player/character/player_controller.h"
#include "scene_search.h"
#include "train/run/train_config_loader_controller.h"
#include "train/run/train_enemy_spawner_controller.h"
#include "train/run/train_manager.h"
#include "ui/messages/death_popup_controller.h"

namespace test_support {

// Continues from the title, boards, fights the cars' enemies with the sword
// until it has `fightUntilKills` kills, then walks into them until it faints
// (or `maxFrames` have passed); rides on through a car without enemies.
class DailyBot : KeyBot {
    using Vec2 = engine::Vec2;
    using Key = engine::input::Key;

public:
    DailyBot(app::GameHost& host, int fightUntilKills, int maxFrames)
        : host_(host), fightUntilKills_(fightUntilKills), maxFrames_(maxFrames) {}

    bool Step() {
        if (std::getenv("DAILY_BOT_TRACE") && frame_ % 300 == 0) Trace();
        Decide();
        host_.Step();
        ++frame_;
        return !Posted() && frame_ < maxFrames_;
    }
    static bool Posted() {
        const auto* train = train::run::TrainManager::Instance();
        return train && train->HasPostedDailyScore();
    }
    int frame() const { return frame_; }

private:
    void Trace() {
        const auto* train = train::run::TrainManager::Instance();
        auto* player = player::character::PlayerController::Connected();
        std::printf("frame %d %s daily %d kills %d hp %d at (%.1f, %.1f)\n", frame_, test_support::CurrentMapIndex().c_str(),
                    train && train->DoingDailyV2(), train ? train->GetKills() : -1, player ? player->CurrentHealth() : -1,
                    player ? player->transform().Position().x : 0.f, player ? player->transform().Position().y : 0.f);
    }
    void Decide() {
        ++timer_;
        auto* player = player::character::PlayerController::Connected();
        auto* gm = core::hub::GameManager::Instance();
        if (!host_.runtime().FindScene("Main")) {  // the title: Continue
            Title();
            return;
        }
        LetGoOfThePad();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        if (gm && gm->GetCurrentPopup()) {  // the radio: read it through; the death popup: wait
            Hold({});
            if (!dynamic_cast<ui::messages::DeathPopupController*>(gm->GetCurrentPopup()) && timer_ % 20 == 0)
                Tap(Key::Z);
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        const auto* train = train::run::TrainManager::Instance();
        if (map != "demo_station" && train) {
            if (const engine::GameObject* enemy = NearestEnemy(*train, at)) {
                const Vec2 to = enemy->transform().Position().xy();
                GoTo(at, to);
                if (train->GetKills() < fightUntilKills_ && timer_ % 15 == 0) Tap(Key::X);
                return;
            }
        }
        engine::GameObject* exit = test_support::FindNamed(host_.runtime(), map == "demo_station" ? "station_train" : "exit");
        if (!exit) {
            Hold({});
            return;
        }
        GoTo(at, exit->transform().Position().xy());
    }

    // A pad's A on the title and then on its first button, Continue (down in
    // one frame, up in the next); the pad goes once the game is on.
    void Title() {
        using engine::input::PadButton;
        using engine::input::RawEvent;
        if (!pad_) {
            Queue(RawEvent::PadAddedEvent(0));
            pad_ = true;
        }
        if (padDown_) {
            Queue(RawEvent::PadButtonEvent(0, PadButton::A, false));
            padDown_ = false;
        } else if (!core::seams::IsSceneLoading() && timer_ % 40 == 39) {
            Queue(RawEvent::PadButtonEvent(0, PadButton::A, true));
            padDown_ = true;
        }
    }
    void LetGoOfThePad() {
        if (!pad_) return;
        if (padDown_) Queue(engine::input::RawEvent::PadButtonEvent(0, engine::input::PadButton::A, false));
        Queue(engine::input::RawEvent::PadRemovedEvent(0));
        pad_ = padDown_ = false;
    }

    static const engine::GameObject* NearestEnemy(const train::run::TrainManager& train, Vec2 at) {
        const auto* loader = train.currentTrainConfigLoaderController.Get();
        if (!loader) return nullptr;
        const engine::GameObject* best = nullptr;
        float bestD = 1e9f;
        for (const auto& spot : loader->trainEnemySpawners) {
            const auto* s = spot.Get();
            const engine::GameObject* e = s ? s->enemyObject.Get() : nullptr;
            if (!e || !e->activeInHierarchy()) continue;
            const Vec2 p = e->transform().Position().xy();
            const float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
            if (d < bestD) bestD = d, best = e;
        }
        return best;
    }

    app::GameHost& host_;
    int fightUntilKills_, maxFrames_;
    int frame_ = 0, timer_ = 0;
    bool pad_ = false, padDown_ = false;
};

}  // namespace test_support
