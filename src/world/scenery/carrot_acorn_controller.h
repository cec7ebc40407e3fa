#pragma once
// CarrotAcornController: the carrot acorn, there only once its save key is
// true; otherwise it removes itself when its scene starts.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace world::scenery {

class CarrotAcornController : public engine::Component {
    SPROUT_COMPONENT(CarrotAcornController)
public:
    std::string identifier;

    void Start() override;
    static void Describe(engine::TypeBuilder<CarrotAcornController>& t) {
        t.Field("identifier", &CarrotAcornController::identifier);
    }
};

}  // namespace world::scenery
