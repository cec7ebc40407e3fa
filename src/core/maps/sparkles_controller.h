#pragma once
// Sparkles that follow an object and remove themselves once they have died
// out (checked after every Update).
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/object/type_info.h"

namespace engine::render {
class ParticleSystem;
}  // namespace engine::render

namespace core::maps {

class SparklesController : public engine::Component {
    SPROUT_COMPONENT(SparklesController)
public:
    void Setup(engine::GameObject* root, bool loop);
    void Stop();
    void LateUpdate() override;

private:
    engine::render::ParticleSystem* Particles();
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::render::ParticleSystem> particles_;
    bool following_ = false;
};

}  // namespace core::maps
