#pragma once
// JerrySpawnerController: the one unique enemy with a spawner of its own.
// Jerry comes until it is beaten ("jerry_killed"); after that the spawner
// only offers its reward item while that item can still be obtained.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace combat::bosses {

class JerrySpawnerController : public engine::Component {
    SPROUT_COMPONENT(JerrySpawnerController)
public:
    const engine::Template* jerryPrefab = nullptr;
    const player::progress::ItemObject* itemRewardObject = nullptr;
    const engine::Template* itemRewardPrefab = nullptr;
    engine::Ref<engine::GameObject> jerryObject;
    bool jerrySpawned = false;

    void Start() override;
    void Update() override;
    void SpawnRewards();
    static const std::string& GetJerryKilledIdentifier();

    static void Describe(engine::TypeBuilder<JerrySpawnerController>& t);
};

}  // namespace combat::bosses
