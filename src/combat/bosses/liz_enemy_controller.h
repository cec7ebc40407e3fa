#pragma once
// LizEnemyController: chases and swings her tool at close range, vomits, and
// grows stretchy hands out of her body (a pull hand that grabs, or fists that
// slam and explode). Every hand she grows costs her one health point.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/enemy_base.h"

namespace engine::render {
class ParticleSystem;
}

namespace combat::bosses {

class PullHandController;

class LizEnemyController : public life::EnemyBase {
    SPROUT_COMPONENT(LizEnemyController)
public:
    float chaseTime = 1.5f;
    float pullAmount = 1;  // given to her pull hands
    float handScreenshake = 0.5f;
    float handKnockback = 2;
    float vomitStretch = 0.5f;
    float vomitScreenshake = 0.5f;
    engine::Ref<engine::render::ParticleSystem> vomitParticleSystem;
    const engine::Template* vomitPrefab = nullptr;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::GameObject> armRoot;  // where the hands' arms attach
    const engine::Template* pullHandPrefab = nullptr;
    const engine::Template* fistHandPrefab = nullptr;
    engine::Ref<engine::render::ParticleSystem> gutsParticleSystem;
    float toolDistance = 1;
    audio::fmod::FMODAudio attackAudio, mutateAudio, vomitAudio, footstepAudio;
    engine::Vec3 input{}, aim{};
    float chaseTimer = 0;
    engine::Ref<PullHandController> pullHandController;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void AttackChase();
    void AttackVomit();
    void AttackPull();
    void AttackFist();
    // Animation events.
    void Vomit();
    void EndAttack();
    void Footstep();

    void HandSpawnEffects();
    bool WithinToolDistance() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<LizEnemyController>& t);

private:
    engine::GameObject* GrowHand(const engine::Template* hand);
    int runningId_ = -2, vomitId_ = -2;
    bool handWarned_ = false;
};

}  // namespace combat::bosses
