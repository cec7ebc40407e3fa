#pragma once
// IRSController: a spawn gate. Every frame its object is removed unless
// `identifier` is empty or false in the save, and `identifierToSpawn` is
// empty or true: content that shows up once one flag is set and goes once
// another is.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace combat::critters {

class IRSController : public engine::Component {
    SPROUT_COMPONENT(IRSController)
public:
    std::string identifier;
    std::string identifierToSpawn;

    void Update() override;
    // The gate's rule on the current save (true: the object stays).
    bool ShouldStay() const;

    static void Describe(engine::TypeBuilder<IRSController>& t) {
        t.Field("identifier", &IRSController::identifier).Field("identifierToSpawn", &IRSController::identifierToSpawn);
    }
};

}  // namespace combat::critters
