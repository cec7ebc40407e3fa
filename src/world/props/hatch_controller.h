/*
 * Declares a component with two separate inputs: a trigger contact that opens it and a marker
 * press that changes the map. It stores no opened member; GetOpened asks the save flag each time,
 * so sprite, marker and contact check cannot disagree about it.
 */
#pragma once
// HatchController: a hatch in the ground, pried open once with a prying tool
// (its save flag); open, its interaction bubble leads down to another map.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"

namespace engine::physics {
class Collider;
}
namespace player::character {
class InteractionController;
}

namespace world::props {

class HatchController : public engine::Component {
    SPROUT_COMPONENT(HatchController)
public:
    // While this is empty, contact with a tool is ignored and the hatch cannot be pried open.
    std::string identifier;  // save flag: pried open
    engine::Vec3 interactionOffset{};
    const engine::render::Sprite* closedSprite = nullptr;
    const engine::render::Sprite* openedSprite = nullptr;
    // The destination: Use passes this, spawnerIndex and loadingScreenType to the map change
    // together with the current scene.
    const core::hub::MapObject* map = nullptr;
    std::string spawnerIndex;
    core::base::LoadingScreenType loadingScreenType = core::base::LoadingScreenType::Fade;
    audio::fmod::FMODAudio hatchAudio;
    const engine::Template* interactionPrefab = nullptr;
    // Null until Refresh first finds the hatch open; a non-null value also tells Refresh that the
    // bubble already exists.
    engine::Ref<player::character::InteractionController> interactionController;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;

    void Start() override;
    // Brings sprite and marker in line with the save flag; call it after the flag changes.
    void Refresh();
    void Use();
    bool GetOpened() const;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    static void Describe(engine::TypeBuilder<HatchController>& t) {
        t.Field("identifier", &HatchController::identifier)
            .Field("interactionOffset", &HatchController::interactionOffset)
            .Field("closedSprite", &HatchController::closedSprite)
            .Field("openedSprite", &HatchController::openedSprite)
            .Field("map", &HatchController::map)
            .Field("spawnerIndex", &HatchController::spawnerIndex)
            .Field("loadingScreenType", &HatchController::loadingScreenType)
            .Field("hatchAudio", &HatchController::hatchAudio)
            .Field("interactionPrefab", &HatchController::interactionPrefab)
            .Field("spriteRenderer", &HatchController::spriteRenderer)
            .Method("Use", &HatchController::Use);
    }
};

}  // namespace world::props
