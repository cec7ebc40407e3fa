#pragma once
// CorruptOnionEnemyController: the story's last boss in the arena. It first
// sends its IRS squad (untouchable until enough of them fell), then
// transforms (new name and portrait, bigger, radioactive) and fights with a
// fork swing, vomit and a charged laser. Its defeat ends the game while a
// document that counts for the ending is still whole; otherwise it is a
// fake-out: it presses a detonator and the nuke carries the player to
// `nukeMap`.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/enemy_base.h"
#include "core/base/loading_screen_type.h"
#include "ui/dialogue/dialogue.h"

namespace engine::render {
class ParticleSystem;
}
namespace engine::anim {
class Animator;
}
namespace core::hub {
class MapObject;
}

namespace combat::final_bosses {

class CorruptOnionEnemyController : public life::EnemyBase {
    SPROUT_COMPONENT(CorruptOnionEnemyController)
public:
    std::string corruptIndex;
    const engine::render::Sprite* corruptDialogueSprite = nullptr;
    engine::Vec3 mutatedScale{1, 1, 1};
    float vomitStretch = 0.5f;
    float vomitScreenshake = 0.5f;
    int irsAmount = 3;
    std::string irsAttackChannel;
    std::string irsFallenChannel;
    float toolDistance = 1;
    float forkDelayTime = 1;
    float laserScale = 0.25f;
    float laserChargeTime = 1;
    int laserDamage = 4;
    float laserKnockback = 4;
    float detonatorWaitTime = 0.25f;
    float nukeWaitTime = 0.25f;
    float nukeShake = 0.5f;
    const core::hub::MapObject* nukeMap = nullptr;
    std::string nukeSpawnerIndex;
    core::base::LoadingScreenType nukeLoadingScreenType = core::base::LoadingScreenType::Nuke;
    ui::dialogue::Dialogue irsDialogue, transformDialogue, deathDialogue, fakeoutDialogue;
    audio::fmod::FMODAudio useToolAudio, vomitAudio, buttonAudio;
    engine::Ref<engine::render::ParticleSystem> vomitParticleSystem;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> radioactiveAura;
    engine::Ref<engine::GameObject> laserParent;
    engine::Ref<engine::anim::Animator> detonatorAnimator;
    const engine::Template* laserPrefab = nullptr;
    const engine::Template* vomitPrefab = nullptr;
    engine::Vec3 input{}, aim{};
    bool irsDialogueSaid = false;
    bool transformDialougeSaid = false;
    int irsFallen = 0;
    float forkDelayTimer = 0;
    engine::Ref<engine::GameObject> currentLaserObject;
    bool spawnedLaser = false;
    bool setOffNuke = false;
    bool stopAiming = false;
    bool pressedButton = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Attacks bound in the template.
    void AttackIntro();
    void AttackVomit();
    void AttackFork();
    void AttackLaser();
    // Events (animation or scene).
    void Vomit();
    void Corrupt();
    void EndAttack();
    void IRSFell();

    void Introduced() override;
    void Hitstun(float stunTime) override;
    void Die() override;
    void BossDeathFakeout() override;
    bool WithinToolDistance() const;

    bool GetCorrupted() const { return corrupted_; }
    bool GetNukeRequested() const { return nukeRequested_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<CorruptOnionEnemyController>& t);

private:
    void Say(const ui::dialogue::Dialogue& line);
    void NukeStep();
    void SetTrigger(engine::anim::Animator* animator, int& id, const char* name);
    bool corrupted_ = false;
    bool nukeRequested_ = false;
    bool nukeMapWarned_ = false;
    int runningId_ = -2, corruptedId_ = -2, vomitId_ = -2, pressId_ = -2;
};

}  // namespace combat::final_bosses
