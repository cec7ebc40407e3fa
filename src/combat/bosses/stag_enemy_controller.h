#pragma once
// StagEnemyController: a charger that also roars bunnies in through a
// spawner channel and vomits a radioactive ball. As a boss it fights among
// barrels; met in the open it is an encounter that, beaten, runs off to a
// fixed point instead of dying, and is remembered as fought
// ("deer_fight_" + fightIdentifier + "_fought").
#include <string>
#include <vector>

#include "combat/bosses/charging_enemy_base.h"

namespace combat::bosses {

class StagEnemyController : public ChargingEnemyBase {
    SPROUT_COMPONENT(StagEnemyController)
public:
    std::string fightIdentifier;
    float bunnyRoarSquash = 0.5f;
    float bunnyRoarShake = 0.5f;
    std::string bunnySpawnerSpawnChannel, bunnySpawnerKillChannel;
    int fleeLayer = 16;
    float minFleeDistance = 0.5f;
    float vomitStretch = 0.5f;
    float vomitScreenshake = 0.5f;
    engine::Vec3 nuclearProjectileSize{1, 1, 1};
    audio::fmod::FMODAudio roarAudio, vomitAudio;
    const engine::Template* fleeParticlePrefab = nullptr;
    const engine::Template* vomitPrefab = nullptr;
    engine::Ref<engine::GameObject> fleeTargetTransform;
    std::vector<engine::Ref<engine::GameObject>> barrelObjects;
    engine::Ref<engine::GameObject> vomitSpawnPoint;
    bool fleeing = false;

    void Start() override;
    void Update() override;
    void Die() override;

    void AttackBunnyRoar();
    void AttackVomit();
    // From the vomit animation: the ball leaves the mouth.
    void Vomit();
    bool WasFought();
    const std::string& GetFightIdentifier();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<StagEnemyController>& t);

protected:
    void BaseStep() override;

private:
    void FleeStep();
    std::string foughtKey_;
    int fleeingId_ = -2, roarId_ = -2, vomitId_ = -2;
};

}  // namespace combat::bosses
