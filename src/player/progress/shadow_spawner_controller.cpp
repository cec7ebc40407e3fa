/*
 * On sunset maps, makes one shadow from the template at Start and hands it this object as its
 * owner. From then on the shadow updates itself.
 */
#include "player/progress/shadow_spawner_controller.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"

namespace player::progress {

SPROUT_REGISTER_COMPONENT(ShadowSpawnerController, engine::Component)

void ShadowSpawnerController::Start() {
    const core::hub::GameManager* game = core::hub::GameManager::Instance();
    const core::hub::MapObject* map = game ? game->GetCurrentMapObject() : nullptr;
    if (!map || !map->Sunset || !shadowPrefab) return;
    const engine::render::SpriteRenderer* source = spriteRenderer.Get();
    // The override wins over the renderer's sprite, and with neither the picture is null. It is
    // read once, so later sprite changes here don't reach the shadow.
    const engine::render::Sprite* picture = overrideSprite ? overrideSprite : source ? source->sprite : nullptr;
    engine::GameObject* made = engine::Instantiate(shadowPrefab);
    ShadowController* shadow = made ? made->GetComponent<ShadowController>() : nullptr;
    if (!shadow) return;
    shadow->Setup(gameObject(), offset, active, picture);
    shadow_ = shadow;
}

}  // namespace player::progress
