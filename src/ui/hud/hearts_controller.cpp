/*
 * Turns the player's health points into hearts and hands each heart its share. Start refreshes
 * instantly and Update refreshes on every frame, but Refresh returns early unless the maximum or
 * current count has changed. On a change it goes through HeartsFor for the counts, HeartCount for
 * the number of objects and FillOf for each fill.
 */
#include "ui/hud/hearts_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "player/progress/player_manager.h"
#include "ui/hud/heart_controller.h"
#include "ui/hud/hud_ratio.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(HeartsController, engine::Component)

void HeartsController::Describe(engine::TypeBuilder<HeartsController>& t) {
    t.Field("healAudio", &HeartsController::healAudio).Field("heartPrefab", &HeartsController::heartPrefab);
}

void HeartsController::Start() {
    heartControllers.reserve(16);
    Refresh(true);
}

void HeartsController::Update() { Refresh(false); }

// With a maximum of 10, a health of 7 and 4 per heart this gives 2.5 and 1.75 hearts. Being dead
// forces the current count to 0 whatever the health says.
HeartsController::Counts HeartsController::HeartsFor(int maxHealth, int health, int healthPerHeart, bool dead) {
    Counts c;
    c.maxHearts = std::max(0.0f, SafeRatio(static_cast<float>(maxHealth), static_cast<float>(healthPerHeart),
                                           "the health per heart", logged_));
    c.hearts = dead ? 0.0f
                    : SafeRatio(static_cast<float>(health), static_cast<float>(healthPerHeart), "the health per heart",
                                logged_);
    return c;
}

// For 1.75 hearts, heart 0 gets 1, heart 1 gets 0.75 and heart 2 gets 0.
float HeartsController::FillOf(float hearts, int i) { return std::clamp(hearts - static_cast<float>(i), 0.0f, 1.0f); }

int HeartsController::HeartCount(float maxHearts) {
    if (!(maxHearts > 0)) return 0;
    // The limit is applied before the cast, as converting a float too large for int is undefined.
    // 2.5 gives 3 and 1000 gives 64.
    return std::min(kMostHearts, static_cast<int>(std::ceil(std::min(maxHearts, static_cast<float>(kMostHearts)))));
}

void HeartsController::Refresh(bool instant) {
    player::progress::PlayerManager* pm = player::progress::PlayerManager::Instance();
    if (!pm) return;
    const Counts c = HeartsFor(pm->GetMaxHealth(), pm->GetCurrentHealth(), pm->GetHealthPerHeart(), pm->GetDead());
    // Without refreshed_, a first reading of 0 and 0 would pass for unchanged.
    if (refreshed_ && c.maxHearts == maxHearts && c.hearts == hearts) return;
    const bool rose = refreshed_ && c.hearts > hearts;
    refreshed_ = true;
    maxHearts = c.maxHearts;
    hearts = c.hearts;
    // Silent on the first reading and while the time scale is 0.
    if (!instant && rose && engine::Time::timeScale() != 0) healAudio.Play();

    // Hearts are only ever added; gone ones (destroyed from outside) are dropped.
    std::erase_if(heartControllers, [](const engine::Ref<HeartController>& h) { return !h.Get(); });
    const int want = HeartCount(maxHearts);
    while (heartPrefab && static_cast<int>(heartControllers.size()) < want) {
        engine::GameObject* go = engine::Instantiate(heartPrefab, gameObject());
        HeartController* heart = go ? go->GetComponent<HeartController>() : nullptr;
        // Without this exit a prefab that yields no heart would keep the loop running forever.
        if (!heart) break;
        heartControllers.emplace_back(heart);
    }
    for (size_t i = 0; i < heartControllers.size(); ++i)
        if (HeartController* h = heartControllers[i].Get()) h->Refresh(FillOf(hearts, static_cast<int>(i)), instant);
}

}  // namespace ui::hud
