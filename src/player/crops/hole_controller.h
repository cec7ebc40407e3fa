#pragma once
// HoleController: a hole a melon fills. A melon entering it is swallowed and
// the hole shows filled for good (remembered under its filled key) until the
// reset channel ("reset_melon") empties it again.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"

namespace engine {
namespace physics {
class Collider;
}
namespace render {
class SpriteRenderer;
}
}  // namespace engine

namespace player::progress {
class DynamicSpriteController;
}

namespace player::crops {

class HoleController : public engine::Component {
    SPROUT_COMPONENT(HoleController)
public:
    const engine::render::Sprite* emptyHoleSprite = nullptr;
    const engine::render::Sprite* melonHoleSprite = nullptr;
    float melonSquash = 0.5f;
    std::string resetMelonChannel = "reset_melon";
    audio::fmod::FMODAudio thudAudio;
    const engine::Template* dustPrefab = nullptr;

    void Start() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void HashState(engine::StateHasher& hasher) const override;

    void FillWithMelon(bool effects);
    void ResetHole();
    // "hole_" + map + "_" + x + "_" + y + "_filled": the map asset's fixed
    // name and the hole's world position in the shortest round-trip form,
    // the same text on every device and locale.
    const std::string& GetFilledIdentifier();
    bool GetFilled() const { return filled_; }
    // The shortest text that reads back as `v` ("1.5", "-3", "0.25"), whatever the locale.
    static std::string FormatCoordinate(float v);
    static std::string MakeFilledIdentifier(const std::string& mapName, engine::Vec2 position);

    static void Describe(engine::TypeBuilder<HoleController>& t) {
        t.Field("emptyHoleSprite", &HoleController::emptyHoleSprite)
            .Field("melonHoleSprite", &HoleController::melonHoleSprite)
            .Field("melonSquash", &HoleController::melonSquash)
            .Field("resetMelonChannel", &HoleController::resetMelonChannel)
            .Field("thudAudio", &HoleController::thudAudio)
            .Field("dustPrefab", &HoleController::dustPrefab)
            .Method("FillWithMelon", &HoleController::FillWithMelon)
            .Method("ResetHole", &HoleController::ResetHole);
    }

private:
    void ShowSprite(const engine::render::Sprite* sprite);
    engine::Ref<engine::physics::Collider> col2D_;
    engine::Ref<progress::DynamicSpriteController> dynamicSpriteController_;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer_;
    std::string filledKey_;
    bool keyBuilt_ = false;
    bool filled_ = false;
};

}  // namespace player::crops
