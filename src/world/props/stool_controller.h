#pragma once
// StoolController: a gap where the carried stool can be set down. Until it
// is placed the gap blocks; once placed (its save flag) the stool shows.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace player::character {
class InteractionController;
}

namespace world::props {

class StoolController : public engine::Component {
    SPROUT_COMPONENT(StoolController)
public:
    std::string identifier;  // save flag: the stool has been placed
    const player::progress::ItemObject* itemObject = nullptr;
    engine::Vec3 interactionOffset{};
    audio::fmod::FMODAudio stoolAudio;
    engine::Ref<engine::GameObject> stoolDisplayObject;
    engine::Ref<engine::GameObject> stoolCollisionObject;
    const engine::Template* interactionPrefab = nullptr;
    engine::Ref<player::character::InteractionController> interactionController;

    void Start() override;
    void Place();
    void UpdateStool();
    bool GetPlaced() const;

    static void Describe(engine::TypeBuilder<StoolController>& t) {
        t.Field("identifier", &StoolController::identifier)
            .Field("itemObject", &StoolController::itemObject)
            .Field("interactionOffset", &StoolController::interactionOffset)
            .Field("stoolAudio", &StoolController::stoolAudio)
            .Field("stoolDisplayObject", &StoolController::stoolDisplayObject)
            .Field("stoolCollisionObject", &StoolController::stoolCollisionObject)
            .Field("interactionPrefab", &StoolController::interactionPrefab)
            .Method("Place", &StoolController::Place);
    }

private:
    bool Carried() const;
};

}  // namespace world::props
