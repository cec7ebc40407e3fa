/*
 * Removes its object at Start while the train's loop count is still 0; without a TrainManager the
 * object goes too.
 */
#include "train/run/vovid_train_controller.h"

#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "train/run/train_manager.h"

namespace train::run {

SPROUT_REGISTER_COMPONENT(VovidTrainController, engine::Component)

void VovidTrainController::Start() {
    const TrainManager* train = TrainManager::Instance();
    if (!train || train->GetLoop() == 0) engine::GameObject::Destroy(gameObject());
}

}  // namespace train::run
