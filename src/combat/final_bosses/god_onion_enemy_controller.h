#pragma once
// GodOnionEnemyController: the very last boss. It hangs dormant over its map
// until the trapped IRS member calls it (godStartChannel), then hovers at
// targetY, drifts after the player's x, lasers, vomits wobbling radioactive
// balls and drops forks on the player's far side. Beaten, it falls slowly
// out of the sky while small explosions go off, and the final ending is
// recorded.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "combat/hazards/laser_controller.h"
#include "combat/hazards/radioactive_fork_controller.h"
#include "combat/life/enemy_base.h"
#include "ui/dialogue/dialogue.h"

namespace engine::render {
class ParticleSystem;
}

namespace combat::final_bosses {

class GodOnionEnemyController : public life::EnemyBase {
    SPROUT_COMPONENT(GodOnionEnemyController)
public:
    float vomitStretch = 0.5f;
    float vomitScreenshake = 0.5f;
    float laserScale = 0.25f;
    float laserChargeTime = 1;
    int laserDamage = 4;
    float laserKnockback = 4;
    float vomitBallScale = 2.5f;
    int forksToSpawn = 5;
    float forkScale = 1.5f;
    engine::Vec2 forkOffsets{};  // x: sideways from the player; y: top of a random height
    float targetY = 5;           // the hover height, in its parent's space
    std::string godStartChannel = "god_start";
    std::string godReadyChannel = "god_ready";
    std::string resetMelonChannel = "reset_melon";
    float fallingSpeed = 1;      // units a second
    float fallingSpinSpeed = 0.5f;  // degrees a second
    float fallingExplosionAudioTimeMin = 0.5f;
    float fallingExplosionAudioTimeMax = 0.75f;
    ui::dialogue::Dialogue introDialogue;
    audio::fmod::FMODAudio vomitAudio, pressureAudio, smallExplosionAudio;
    engine::Ref<engine::render::ParticleSystem> vomitParticleSystem;
    engine::Ref<engine::GameObject> laserParent;
    engine::Ref<engine::render::ParticleSystem> explosionParticleSystem;
    const engine::Template* laserPrefab = nullptr;
    const engine::Template* vomitPrefab = nullptr;
    const engine::Template* forkPrefab = nullptr;
    // Created when it dies: what carries the game on to the ending.
    const engine::Template* endingPrefab = nullptr;

    // --- run time ---
    engine::Vec3 aim{};
    bool spawnedLaser = false, talked = false, start = false;
    int amountOfForksSpawned = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Hitstun(float stunTime) override;
    void Die() override;

    // Attacks, raised every frame until they call Cooldown().
    void AttackIntro();
    void AttackVomit();
    void AttackLaser();
    void AttackFork();
    // Events.
    void Vomit();
    void EndAttack();
    void GodStart() { start = true; }
    void PlayExplosionAudio();

    hazards::LaserController* GetCurrentLaserController() const { return currentLaserController_.Get(); }
    hazards::RadioactiveForkController* GetLastForkController() const { return lastForkController_.Get(); }
    bool GetForkAttackRunning() const { return forkAttackRunning_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<GodOnionEnemyController>& t);

private:
    void ClearCameraFocus() const;
    // The player's position in the onion's parent's space.
    engine::Vec3 PlayerLocal(const life::LifeBase& player) const;

    engine::Ref<hazards::LaserController> currentLaserController_;
    engine::Ref<hazards::RadioactiveForkController> lastForkController_;
    bool forkAttackRunning_ = false;
    float explosionAudioTimer_ = 0;
    bool explosionAudioRunning_ = false;
    int vomitId_ = -2;
};

}  // namespace combat::final_bosses
