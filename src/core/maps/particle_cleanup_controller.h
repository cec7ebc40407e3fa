#pragma once
// Removes its object once its particle system has died out (checked after
// every Update).
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/object/type_info.h"

namespace engine::render {
class ParticleSystem;
}  // namespace engine::render

namespace core::maps {

class ParticleCleanupController : public engine::Component {
    SPROUT_COMPONENT(ParticleCleanupController)
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::render::ParticleSystem> particles_;
};

}  // namespace core::maps
