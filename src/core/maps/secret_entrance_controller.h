#pragma once
// A secret entrance: once its save flag is set it puts an interaction point
// beside itself, and using that changes the map.
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace core::maps {

class SecretEntranceController : public engine::Component {
    SPROUT_COMPONENT(SecretEntranceController)
public:
    std::string indentifierToUnlock;
    engine::Vec3 interactionOffset{0, 0, 0};
    const hub::MapObject* map = nullptr;
    std::string spawnerIndex;
    base::LoadingScreenType loadingScreenType = base::LoadingScreenType::Fade;
    const engine::Template* interactionPrefab = nullptr;
    engine::Ref<engine::GameObject> interactionController;

    void Update() override;
    void Use();

    static void Describe(engine::TypeBuilder<SecretEntranceController>& t);

private:
    bool warned_ = false;
};

}  // namespace core::maps
