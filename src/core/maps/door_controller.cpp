/*
 * Picks the door entry that fits a doorway's type and turns a touch or a blast into opening that
 * doorway. Setup selects the entry GetDoor returns and links the doorway; touches are ignored
 * while no entry is selected. Whether the passage is open is kept by the doorway, not here, so
 * Open only forwards to it.
 */
#include "core/maps/door_controller.h"

#include "core/maps/doorway_controller.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "player/progress/player_manager.h"

namespace core::maps {

SPROUT_REGISTER_RECORD(DoorController::Door)
SPROUT_REGISTER_COMPONENT(DoorController, engine::Component)

namespace {

// Fire and blasts reach a door through these parts; a door that must not
// burn or break loses them.
void RemovePart(engine::GameObject* go, std::string_view typeName) {
    // Destroys at most one part of the type on each object, then searches the children in the same
    // way.
    if (engine::Component* c = go->GetComponent(typeName)) engine::GameObject::Destroy(c);
    for (engine::GameObject* child : go->children()) RemovePart(child, typeName);
}

}  // namespace

void DoorController::Door::Describe(engine::TypeBuilder<Door>& t) {
    t.Field("DoorType", &Door::doorType)
        .Field("Sprite", &Door::sprite)
        .Field("Destroyable", &Door::destroyable)
        .Field("Solveable", &Door::solveable);
}

void DoorController::Describe(engine::TypeBuilder<DoorController>& t) {
    t.Field("doors", &DoorController::doors)
        .Field("doorwayController", &DoorController::doorwayController)
        .Field("spriteRenderer", &DoorController::spriteRenderer)
        .Method("BlowOpen", &DoorController::BlowOpen)
        .Method("HideDoor", &DoorController::HideDoor)
        .Method("ShowDoor", &DoorController::ShowDoor);
}

void DoorController::Setup(DoorType type, DoorwayController* doorway) {
    // Reset first, so that setting up again with an unsupported type leaves no entry selected.
    currentDoor = -1;
    for (size_t i = 0; i < doors.size(); ++i)
        if (doors[i].doorType == type) {
            // If two entries share a type, the first one is used.
            currentDoor = static_cast<int>(i);
            break;
        }
    if (!spriteRenderer.Get()) spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    if (const Door* door = GetDoor()) {
        if (auto* sr = spriteRenderer.Get()) sr->sprite = door->sprite;
        if (!door->destroyable) {
            RemovePart(gameObject(), "FlammableController");
            RemovePart(gameObject(), "DestroyableController");
        }
    } else if (doorway) {
        // No entry fits the type, so the doorway opens silently and unsaved. This sets its opened
        // field, which DoorwayController::Start reads right after Setup, so the doorway stays open
        // unless it is of type Closed and a condition holds it shut.
        doorway->Open(false, false);
    }
    doorwayController = doorway;
}

void DoorController::Open(bool save, bool audio) {
    if (auto* doorway = doorwayController.Get()) doorway->Open(save, audio);
}

void DoorController::BlowOpen(bool save) { Open(save, true); }

void DoorController::HideDoor() {
    if (auto* sr = spriteRenderer.Get()) sr->SetEnabled(false);
}

void DoorController::ShowDoor() {
    if (auto* sr = spriteRenderer.Get()) sr->SetEnabled(true);
}

void DoorController::Touched(engine::GameObject* other) {
    const Door* door = GetDoor();
    if (!door || door->doorType != DoorType::Key || !other || !other->CompareTag("Player")) return;
    // An open passage needs no key (a door on the doorway's own object still collides).
    if (const DoorwayController* doorway = doorwayController.Get(); doorway && doorway->opened) return;
    auto* pm = player::progress::PlayerManager::Instance();
    if (!pm || pm->GetInventoryKeys() < 1) return;
    // The linked doorway's Open sets opened, so a further contact returns above and costs nothing:
    // a player with 3 keys is left with 2, not 1.
    pm->AddInventoryKeys(-1);
    Open(true, true);
}

void DoorController::OnCollisionEnter2D(const engine::physics::Collision& collision) {
    Touched(collision.gameObject());
}

void DoorController::OnTriggerEnter2D(engine::physics::Collider& other) {
    engine::GameObject* go = other.gameObject();
    // The collider may sit on an untagged part of the player, so the object that carries its
    // rigidbody is tested instead.
    if (go && !go->CompareTag("Player"))
        if (auto* body = other.attachedRigidbody()) go = body->gameObject();
    Touched(go);
}

}  // namespace core::maps
