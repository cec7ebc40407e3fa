#pragma once
// PickledGangEscapeController: the jar the pickled gang is kept in. Once the
// gang's rescue is saved, the scene shows the broken glass and the reward
// they left instead of the jar.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/scene/template.h"

namespace world::scenery {

class PickledGangEscapeController : public engine::Component {
    SPROUT_COMPONENT(PickledGangEscapeController)
public:
    std::string identifier;
    const engine::Template* glassPrefab = nullptr;
    const engine::Template* rewardPrefab = nullptr;

    void Start() override;
    static void Describe(engine::TypeBuilder<PickledGangEscapeController>& t) {
        t.Field("identifier", &PickledGangEscapeController::identifier)
            .Field("glassPrefab", &PickledGangEscapeController::glassPrefab)
            .Field("rewardPrefab", &PickledGangEscapeController::rewardPrefab);
    }
};

}  // namespace world::scenery
