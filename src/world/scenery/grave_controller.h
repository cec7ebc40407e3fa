#pragma once
// GraveController: a grave with a mound of earth. Dug (called by a scene
// event: the mound is broken with a tool) shows the open grave; the grave
// holding the golden shovel also shows the shovel and remembers it
// ("grave_golden_dug"), so it stays dug, mound gone, from then on.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace world::scenery {

class GraveController : public engine::Component {
    SPROUT_COMPONENT(GraveController)
public:
    bool hasGoldenShovel = false;
    engine::Ref<engine::GameObject> moundObject;
    engine::Ref<engine::GameObject> dugDisplay;
    engine::Ref<engine::GameObject> goldenShovelDisplay;

    void Awake() override;
    void Start() override;
    void Dug();
    static const std::string& GetGoldenDugIdentifier();

    static void Describe(engine::TypeBuilder<GraveController>& t) {
        t.Field("hasGoldenShovel", &GraveController::hasGoldenShovel)
            .Field("moundObject", &GraveController::moundObject)
            .Field("dugDisplay", &GraveController::dugDisplay)
            .Field("goldenShovelDisplay", &GraveController::goldenShovelDisplay)
            .Method("Dug", &GraveController::Dug);
    }
};

}  // namespace world::scenery
