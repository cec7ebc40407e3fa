#pragma once
// RottenCatAppleEnemyController: a bouncer that spins in bursts of a fixed
// length and, between them, coughs up worms (never more than its limit
// alive; two per cough once it is down to half health). It empties every
// melon hole when it arrives and takes its worms with it when it dies.
#include <string>
#include <vector>

#include "combat/bosses/bouncing_enemy_base.h"

namespace combat::bosses {

class RottenCatAppleEnemyController : public BouncingEnemyBase {
    SPROUT_COMPONENT(RottenCatAppleEnemyController)
public:
    float coughSquash = 0.5f;
    float landSquash = 0.5f;
    float jumpStretch = 0.5f;
    float spinningTime = 3;
    engine::Vec3 spinOffset{};  // the picture's offset while spinning
    int maxAmountOfWorms = 3;
    float coughScreenshake = 0.5f;
    float wormVomitSpeed = 1;  // the impulse given to a new worm
    std::string resetMelonChannel = "reset_melon";
    audio::fmod::FMODAudio meowAudio, coughAudio;
    const engine::Template* wormPrefab = nullptr;
    float spinningTimer = 0;
    std::vector<engine::Ref<engine::GameObject>> wormChildren;

    void Start() override;
    void Update() override;

    // Runs every frame while current: arms the burst, then spins until it is over.
    void AttackSpin();
    void AttackCough();
    void StartSpinning();
    void StopSpinning();
    void SpawnWorm();

    bool GetSpinning() const { return spinning_; }
    // Worms it coughed up that are still there.
    int LiveWorms() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<RottenCatAppleEnemyController>& t);

private:
    bool spinning_ = false;
    bool armed_ = false;  // the burst's timer is set
    int spinId_ = -2;
    void SetSpin(bool value);
};

}  // namespace combat::bosses
