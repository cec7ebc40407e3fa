#pragma once
// iiiForceUnlockController: whatever blocks the way to the iii cat's secret
// for a player who has every obtainable hat and has torn all documents but
// one; it removes its object as soon as that holds.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace world::scenery {

class iiiForceUnlockController : public engine::Component {
    SPROUT_COMPONENT(iiiForceUnlockController)
public:
    void Update() override;
    static void Describe(engine::TypeBuilder<iiiForceUnlockController>&) {}

private:
    bool removed_ = false;
};

}  // namespace world::scenery
