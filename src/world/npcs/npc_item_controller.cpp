/*
 * Keeps a sprite in step with the item currently set and checks each frame that the item can still
 * spawn. Once it can't, the item itself is cleared, so it stays gone until SetActiveItemObject
 * gets another.
 */
#include "world/npcs/npc_item_controller.h"

#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "player/progress/active_item_object.h"

namespace world::npcs {

SPROUT_REGISTER_COMPONENT(NPCItemController, engine::Component)

void NPCItemController::SetActiveItemObject(const player::progress::ActiveItemObject* item) {
    if (!spriteRenderer.Get()) spriteRenderer = gameObject()->GetComponent<engine::render::SpriteRenderer>();
    activeItemObject = item;
    if (auto* sr = spriteRenderer.Get()) sr->sprite = item ? item->Sprite : nullptr;
}

void NPCItemController::Update() {
    if (activeItemObject && !activeItemObject->CanSpawn()) SetActiveItemObject(nullptr);
}

}  // namespace world::npcs
