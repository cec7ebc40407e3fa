#pragma once
// TrainEnemySpawnerController: one enemy spot of a car's layout. In the first
// pass it places one of the car's own enemies; later passes place any enemy
// of the game (or, for the car's first spot, maybe the dark double) with the
// loop's elite modifiers.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"

namespace combat::life {
class EnemyBase;
}  // namespace combat::life

namespace train::run {

class TrainMapObject;

class TrainEnemySpawnerController : public engine::Component {
    SPROUT_COMPONENT(TrainEnemySpawnerController)
public:
    engine::Vec3 debugCubeSize{1, 1, 1};  // size of the editor marker
    engine::Ref<engine::GameObject> enemyObject;  // the placed enemy's object
    engine::Ref<combat::life::EnemyBase> enemyBase;

    // Places this spot's enemy; true when it placed the dark double.
    bool Setup(const TrainMapObject* car, bool attemptForDarkGorbelBoy);
    // No living enemy on this spot (destroyed, or nothing placed).
    bool IsEnemyDead() const { return !enemyObject.Get(); }

    static void Describe(engine::TypeBuilder<TrainEnemySpawnerController>& t);
};

}  // namespace train::run
