#pragma once
// The sheep: stands still, watches the player and fires rings of wool, the
// ring turning between straight and diagonal from one volley to the next.
#include "audio/fmod/fmod_audio.h"
#include "combat/enemies/walker_enemy_base.h"

namespace combat::enemies {

class SheepEnemyController : public WalkerEnemyBase {
    SPROUT_COMPONENT(SheepEnemyController)
public:
    int ballsOfWool = 4;
    float shootSquash = 0.5f;
    audio::fmod::FMODAudio bleatAudio;
    const engine::Template* woolProjectilePrefab = nullptr;
    engine::Ref<engine::GameObject> woolRoot;
    engine::Vec3 facing{};
    bool diagonal = false;

    void Start() override;
    // It never walks: no input, no Move.
    void Update() override;
    void FixedUpdate() override;
    void AttackWool();

    static void Describe(engine::TypeBuilder<SheepEnemyController>& t) {
        t.Field("ballsOfWool", &SheepEnemyController::ballsOfWool)
            .Field("shootSquash", &SheepEnemyController::shootSquash)
            .Field("bleatAudio", &SheepEnemyController::bleatAudio)
            .Field("woolProjectilePrefab", &SheepEnemyController::woolProjectilePrefab)
            .Field("woolRoot", &SheepEnemyController::woolRoot)
            .Method("AttackWool", &SheepEnemyController::AttackWool);
    }
};

}  // namespace combat::enemies
