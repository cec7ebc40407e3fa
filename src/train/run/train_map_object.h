#pragma once
// TrainMapObject: the map asset of one train car. Beside the map's own
// settings it lists the car's alternative layouts, the enemies of the first
// pass and the conductor's radio line said the first time the car is entered.
//   data/assets/Database/Maps/train_car_1.json: {"type": "TrainMapObject", ...}
#include <vector>

#include "core/hub/map_object.h"
#include "engine/scene/template.h"
#include "ui/dialogue/dialogue.h"

namespace train::run {

class TrainMapObject : public core::hub::MapObject {
    SPROUT_ASSET(TrainMapObject)
public:
    std::vector<const engine::Template*> Configs;  // layouts; one is picked when the car loads
    std::vector<const engine::Template*> Enemies;  // enemy choices of the first pass
    ui::dialogue::Dialogue RadioDialogue;

    // The radio line, or null when there is none or it was said already. The
    // "_said" flag is set before the line is shown, so a line skipped (another
    // popup was open) never comes back.
    const ui::dialogue::Dialogue* GetRadioDialogue() const;

    static void Describe(engine::TypeBuilder<TrainMapObject>& t) {
        t.Field("Configs", &TrainMapObject::Configs)
            .Field("Enemies", &TrainMapObject::Enemies)
            .Field("RadioDialogue", &TrainMapObject::RadioDialogue);
    }
};

}  // namespace train::run
