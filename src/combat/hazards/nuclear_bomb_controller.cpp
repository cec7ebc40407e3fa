/*
 * OnTriggerEnter2D carries the whole countdown. It narrows the colliders down to tools that deal
 * damage, drops a repeated contact by the same tool, then plays the feedback and takes one off
 * hits. Once exploded is set, further contacts return at once, so the achievement and the blast
 * come at most once.
 */
#include "combat/hazards/nuclear_bomb_controller.h"

#include "combat/hazards/hazard_hits.h"
#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/runtime/state_hash.h"
#include "player/character/tool_controller.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/item_object.h"
#include "ui/options/options_manager.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(NuclearBombController, engine::Component)

void NuclearBombController::Describe(engine::TypeBuilder<NuclearBombController>& t) {
    t.Field("hits", &NuclearBombController::hits)
        .Field("nukeAchivement", &NuclearBombController::nukeAchivement)
        .Field("hitAudio", &NuclearBombController::hitAudio)
        .Field("nuclearBlastPrefab", &NuclearBombController::nuclearBlastPrefab)
        .Field("dynamicSpriteController", &NuclearBombController::dynamicSpriteController);
}

void NuclearBombController::Awake() {
    if (!dynamicSpriteController)
        dynamicSpriteController = gameObject()->GetComponentInChildren<player::progress::DynamicSpriteController>(true);
}

void NuclearBombController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (exploded) return;
    auto* tool = other.gameObject()->GetComponent<player::character::ToolController>();
    if (!tool) tool = OwnerOf(other)->GetComponent<player::character::ToolController>();
    const player::progress::ToolProperties* properties = tool ? tool->GetToolProperties() : nullptr;
    // Tools with no properties or no damage are dropped before lastTool_ is touched, so they
    // neither count nor reset the memory of the last real hit.
    if (!properties || properties->Damage <= 0) return;
    // Only the latest tool is remembered. Contacts by A, A, B, A count as three hits, because B
    // makes A new again.
    if (lastTool_.Get() == tool->gameObject()) return;
    lastTool_ = tool->gameObject();
    if (!hitAudio.IsEmpty(false)) hitAudio.Play();
    --hits;
    if (auto* sprite = dynamicSpriteController.Get()) sprite->Flash();
    const auto* options = ui::options::OptionsManager::Instance();
    // God mode holds back the explosion but not the countdown, so hits may fall below 0. The first
    // counted hit after god mode is turned off then sets the bomb off.
    if (hits > 0 || (options && options->GetGod() != 0)) return;
    exploded = true;
    if (auto* game = core::hub::GameManager::Instance()) game->UnlockAchievement(nukeAchivement);
    // The blast goes under the bomb's parent, so it does not depend on the bomb's own scale or
    // lifetime.
    if (nuclearBlastPrefab)
        engine::Instantiate(nuclearBlastPrefab, transform().Position(), {}, gameObject()->parent());
}

void NuclearBombController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(hits);
    hasher.AddInt(exploded ? 1 : 0);
}

}  // namespace combat::hazards
