#pragma once
// GraffitiController: graffiti that is there only once its save key is true;
// otherwise it removes itself when its scene starts.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace world::scenery {

class GraffitiController : public engine::Component {
    SPROUT_COMPONENT(GraffitiController)
public:
    std::string identifier;

    void Start() override;
    static void Describe(engine::TypeBuilder<GraffitiController>& t) {
        t.Field("identifier", &GraffitiController::identifier);
    }
};

}  // namespace world::scenery
