#pragma once
// TrinketEffectController: the short picture of a train trinket that rises
// and fades above a living thing when the trinket takes effect.
#include "core/seams/player_character.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::render {
class SpriteRenderer;
}

namespace player::character {

class TrinketEffectController : public engine::Component, public core::seams::TrinketEffect {
    SPROUT_COMPONENT(TrinketEffectController)
public:
    engine::tween::Ease ease = engine::tween::Ease::OutQuad;
    float animTime = 0.25f;
    float offsetY = 0.5f;

    void Awake() override;
    void Setup(const player::progress::TrinketObject* trinket) override;

    static void Describe(engine::TypeBuilder<TrinketEffectController>& t) {
        t.Field("ease", &TrinketEffectController::ease)
            .Field("animTime", &TrinketEffectController::animTime)
            .Field("offsetY", &TrinketEffectController::offsetY);
    }

private:
    engine::Ref<engine::render::SpriteRenderer> sprite_;
};

}  // namespace player::character
