/*
 * Opens a hatch on contact with a prying tool and then offers a way to another map. The save flag
 * is the single source of truth: OnTriggerEnter2D sets it, and Refresh reads it back to choose the
 * sprite and create the marker whose press calls Use.
 */
#include "world/props/hatch_controller.h"

#include "core/maps/change_map.h"
#include "core/maps/save_flag.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "player/character/tool_controller.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(HatchController, engine::Component)

bool HatchController::GetOpened() const { return core::maps::SaveFlag(identifier); }

void HatchController::Start() {
    if (!spriteRenderer.Get()) spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>();
    Refresh();
}

void HatchController::Refresh() {
    const bool opened = GetOpened();
    if (auto* sr = spriteRenderer.Get()) sr->sprite = opened ? openedSprite : closedSprite;
    // The marker check keeps a repeated Refresh from adding a second bubble.
    if (opened && !interactionController.Get())
        interactionController = player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Use(); }, "hatch");
}

void HatchController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (identifier.empty() || GetOpened()) return;
    engine::GameObject* go = other.gameObject();
    auto* tool = go ? go->GetComponent<player::character::ToolController>() : nullptr;
    // The tool may sit on the rigidbody's object while the collider belongs to another one, so
    // both are tried.
    if (!tool)
        if (auto* body = other.attachedRigidbody())
            tool = body->gameObject()->GetComponent<player::character::ToolController>();
    if (!tool || !tool->GetPries()) return;
    // Must come before Refresh, which rereads the flag and would otherwise still show the hatch
    // closed.
    core::maps::SetSaveFlag(identifier, true);
    hatchAudio.Play();
    Refresh();
}

void HatchController::Use() { core::maps::ChangeMap(map, spawnerIndex, loadingScreenType, gameObject()->scene()); }

}  // namespace world::props
