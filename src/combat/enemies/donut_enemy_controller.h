#pragma once
// The donut: stands and spins a ring of display sprinkles; each attack
// either reloads the ring (`ammo` sprinkles) when it is empty or fires the
// first sprinkle at the player.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "combat/enemies/donut_display_sprinkle_controller.h"
#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

class DonutEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(DonutEnemyController)
public:
    int ammo = 1;
    float spinSpeed = 32;  // degrees per second
    audio::fmod::FMODAudio shootAudio;
    engine::Ref<engine::GameObject> sprinklesRoot;
    const engine::Template* displaySprinklePrefab = nullptr;
    const engine::Template* actualSprinklePrefab = nullptr;
    std::vector<engine::Ref<DonutDisplaySprinkleController>> displaySprinkles;

    void Update() override;
    void AttackShoot();
    // Spreads the held sprinkles evenly round the ring.
    void UpdateDisplayRotations(bool instant);

    static void Describe(engine::TypeBuilder<DonutEnemyController>& t) {
        t.Field("ammo", &DonutEnemyController::ammo)
            .Field("spinSpeed", &DonutEnemyController::spinSpeed)
            .Field("shootAudio", &DonutEnemyController::shootAudio)
            .Field("sprinklesRoot", &DonutEnemyController::sprinklesRoot)
            .Field("displaySprinklePrefab", &DonutEnemyController::displaySprinklePrefab)
            .Field("actualSprinklePrefab", &DonutEnemyController::actualSprinklePrefab)
            .Method("AttackShoot", &DonutEnemyController::AttackShoot);
    }

private:
    void Reload();
    void Fire();
};

}  // namespace combat::enemies
