#pragma once
// OrbLunarController: the sun by day, the moon at night. When the orb's
// sleeping state changes it narrows to nothing, switches picture and colour,
// and widens again (unscaled time).
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"

namespace engine::render {
class SpriteRenderer;
}

namespace ui::title {

class OrbController;

class OrbLunarController : public engine::Component {
    SPROUT_COMPONENT(OrbLunarController)
public:
    const engine::render::Sprite* sunSprite = nullptr;
    engine::Color sunColor = engine::Color::White();
    const engine::render::Sprite* moonSprite = nullptr;
    engine::Color moonColor = engine::Color::White();
    float animTime = 0.5f;
    engine::tween::Ease disappearEase = engine::tween::Ease::InBack;
    engine::tween::Ease appearEase = engine::tween::Ease::OutBack;
    engine::Ref<OrbController> orbController;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    bool sleeping = false;

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<OrbLunarController>& t);

private:
    void Show(bool moon);
    void Widen();
};

}  // namespace ui::title
