#pragma once
// BossSpawnerController: puts a boss in its arena once the way is clear,
// remembers "boss_" + identifier + "_killed" when the boss is gone, and hands
// out the rewards (a grow-once reward plant and a reward item) right after
// the fight and again on every later visit.
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/crop_object.h"

namespace combat::bosses {

class BossSpawnerController : public engine::Component {
    SPROUT_COMPONENT(BossSpawnerController)
public:
    std::string identifier;
    const engine::Template* bossPrefab = nullptr;
    bool saveDeath = true;
    bool relocatePlayer = false;
    engine::Vec2 relocatedPlayerPosition{};
    const player::progress::CropObject* rewardCrop = nullptr;
    engine::Vec3 cropRewardPosition{};
    const engine::Template* itemRewardPrefab = nullptr;
    engine::Vec3 itemRewardOffset{};  // a world position, not an offset
    std::vector<engine::Ref<engine::GameObject>> objectsBlockingSpawn;
    const engine::Template* plantPrefab = nullptr;
    engine::Ref<engine::GameObject> bossObject;
    bool bossSpawned = false;

    void Start() override;
    void Update() override;

    void SpawnBoss();
    void SpawnRewards();
    void SpawnRewardPlant();
    void SpawnRewardItem();
    // "boss_" + identifier + "_killed".
    const std::string& GetKilledKey();
    bool GetKilled();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<BossSpawnerController>& t);

private:
    bool WayClear() const;
    void Finish();
    std::string killedKey_;
    bool done_ = false;
};

}  // namespace combat::bosses
