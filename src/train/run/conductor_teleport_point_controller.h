#pragma once
// ConductorTeleportPointController: a spot the conductor may teleport to; it
// is clear while the player stands farther than safePlayerDistance from it.
// Every living point is listed in Instances, in creation order.
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"

namespace train::run {

class ConductorTeleportPointController : public engine::Component {
    SPROUT_COMPONENT(ConductorTeleportPointController)
public:
    float safePlayerDistance = 1;
    engine::Vec3 offset{0, 0, 0};
    engine::Ref<engine::GameObject> playerObject;  // run time

    static std::vector<ConductorTeleportPointController*> Instances;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool IsClear() const;

    static void Describe(engine::TypeBuilder<ConductorTeleportPointController>& t);

private:
    bool listed_ = false;
};

}  // namespace train::run
