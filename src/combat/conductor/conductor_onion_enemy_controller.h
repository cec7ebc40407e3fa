#pragma once
// ConductorOnionEnemyController: the train's boss. A sword fighter that
// vanishes and reappears at its car's teleport points, dashes past the player
// with a katana and throws shurikens from the points. Its defeat is always a
// fake-out: it keeps one health point, says a parting line, jumps off screen
// and the train counts as beaten. The first meeting has its own introduction
// and parting line; later meetings pick one at random.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/enemy_base.h"
#include "engine/render/renderer.h"
#include "train/run/conductor_teleport_point_controller.h"
#include "ui/dialogue/dialogue.h"

namespace engine::physics {
class Collider;
}

namespace combat::conductor {

class ConductorOnionEnemyController : public life::EnemyBase {
    SPROUT_COMPONENT(ConductorOnionEnemyController)
public:
    static constexpr engine::Vec3 kAwayPosition{0, 999, 0};  // out of the car while vanished
    static constexpr int kTeleportTries = 15;

    float toolDistance = 1;
    float toolDelayTime = 1;
    float teleportTime = 0.5f;
    float dashTime = 1;
    int dashesPerAttack = 3;
    float dashDistance = 12;
    float dashSpeed = 5;
    int shurikens = 3;
    float shurikenTime = 1.5f;
    float jumpDelay = 0.5f;
    std::string defaultSortingLayerName = "Default";
    std::string effectsSortingLayerName = "Effects";
    std::vector<ui::dialogue::Dialogue> introDialogues, dieDialogues;
    audio::fmod::FMODAudio useToolAudio, throwShurikenAudio, dashAudio, poofAudio;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> dashKatanaObject;
    engine::Ref<engine::GameObject> shurikenRoot;
    engine::Ref<engine::render::SortingGroup> sortingGroup;
    const engine::Template* poofPrefab = nullptr;
    const engine::Template* shurikenPrefab = nullptr;

    // --- run time ---
    engine::Vec3 input{}, aim{};
    bool introductionDialogueSaid = false, stopAiming = false, teleported = false, readyToJumpAway = false,
         firstTime = false;
    float toolDelayTimer = 0, teleportTimer = 0, dashTimer = 0, dashSide = 1, shurikenTimer = 0,
          shurikenCooldown = 0, jumpDelayTimer = 0;
    int dashesLeft = 0, shurikensLeft = 0;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void Die() override;
    void BossDeathFakeout() override;

    // Attacks, raised every frame until they call Cooldown().
    void AttackIntro();
    void AttackRun();
    void AttackTeleportRun();
    void AttackDash();
    void AttackShuriken();

    void TeleportAway();
    // False (and it stays where it is) when no point is clear of the player.
    bool TeleportToRandomPoint();
    void SpawnPoof();
    bool WithinToolDistance() const;
    void SetSortingLayer(bool effects);

    bool GetDashing() const { return dashing_; }
    bool GetJumpingAway() const { return readyToJumpAway; }
    const train::run::ConductorTeleportPointController* GetLastPoint() const { return lastPoint_.Get(); }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ConductorOnionEnemyController>& t);

private:
    bool ColliderSolid() const;
    void MoveTo(engine::Vec3 position);
    void SetAnimatorBool(int& id, const char* name, bool value);
    void Say(const ui::dialogue::Dialogue* line);
    void JumpAwayStep();
    void ThrowShuriken();

    engine::Ref<engine::physics::Collider> col2D_;
    engine::Ref<train::run::ConductorTeleportPointController> lastPoint_;
    bool teleportPending_ = false, dashing_ = false, throwing_ = false;
    int runningId_ = -2, jumpingId_ = -2;
};

}  // namespace combat::conductor
