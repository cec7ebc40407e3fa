#pragma once
// Map dressing: scrolls its sprite's picture diagonally every frame, from a
// random start, on scaled time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
class SpriteRenderer;
}  // namespace engine::render

namespace core::maps {

class ScrollingSpriteController : public engine::Component {
    SPROUT_COMPONENT(ScrollingSpriteController)
public:
    float speed = 8;
    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<ScrollingSpriteController>& t) {
        t.Field("speed", &ScrollingSpriteController::speed);
    }

private:
    float scroll_ = 0;
    engine::Ref<engine::render::SpriteRenderer> sprite_;
};

}  // namespace core::maps
