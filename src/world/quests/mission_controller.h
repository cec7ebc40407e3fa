#pragma once
// MissionController: one page of a mission board popup. Before its first
// frame it shows the request (pageObject) or, once the save flag under
// `identifier` is set, the torn-off stub (tearObject).
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"

namespace world::quests {

class MissionController : public engine::Component {
    SPROUT_COMPONENT(MissionController)
public:
    std::string identifier;
    engine::Ref<engine::GameObject> pageObject;
    engine::Ref<engine::GameObject> tearObject;

    void Start() override;

    static void Describe(engine::TypeBuilder<MissionController>& t) {
        t.Field("identifier", &MissionController::identifier)
            .Field("pageObject", &MissionController::pageObject)
            .Field("tearObject", &MissionController::tearObject);
    }
};

}  // namespace world::quests
