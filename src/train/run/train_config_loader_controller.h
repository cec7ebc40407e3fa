#pragma once
// TrainConfigLoaderController: fills a car when it loads. It picks one of the
// car's layouts at random, places it under itself and fills the layout's
// enemy spots; the first spot may roll the dark double, who then stays alone
// in the car. The car is clear once every placed enemy is gone.
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"

namespace train::run {

class TrainEnemySpawnerController;
class TrainMapObject;

class TrainConfigLoaderController : public engine::Component {
    SPROUT_COMPONENT(TrainConfigLoaderController)
public:
    std::vector<engine::Ref<TrainEnemySpawnerController>> trainEnemySpawners;
    bool setup = false;

    void Start() override;
    // Places the layout for this car (the game's current map when null).
    void Place(const TrainMapObject* car);
    // False until placed; true with no spots; else every spot's enemy is gone.
    bool GetRoomClear() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<TrainConfigLoaderController>& t);

private:
    bool placed_ = false;
};

}  // namespace train::run
