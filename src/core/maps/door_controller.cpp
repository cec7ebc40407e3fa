#include "core/maps/doors.h"

#include "core/hub/game_manager.h"
#include "core/maps/spawners.h"
#include "core/seams/combat_hazards.h"
#include "core/seams/persistence_save.h"
#include "core/seams/player_character.h"
#include "core/seams/train_run.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"

namespace core::maps {

SPROUT_REGISTER_RECORD(DoorController::Door)
SPROUT_REGISTER_COMPONENT(DoorController, engine::Component)
SPROUT_REGISTER_COMPONENT(DoorwayController, engine::Component)
SPROUT_REGISTER_COMPONENT(SecretEntranceController, engine::Component)

namespace {

bool SaveFlag(const std::string& key) {
    if (key.empty()) return false;
    seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    return store && store->GetData(key, false, false);
}

// Fire and blasts reach a door through these parts; a door that must not
// burn or break loses them.
void RemovePart(engine::GameObject* go, std::string_view typeName) {
    if (engine::Component* c = go->GetComponent(typeName)) engine::GameObject::Destroy(c);
    for (engine::GameObject* child : go->children()) RemovePart(child, typeName);
}

}  // namespace

// ------------------------------------------------------------------ door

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
    currentDoor = -1;
    for (size_t i = 0; i < doors.size(); ++i)
        if (doors[i].doorType == type) {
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
    pm->AddInventoryKeys(-1);
    Open(true, true);
}

void DoorController::OnCollisionEnter2D(const engine::physics::Collision& collision) {
    Touched(collision.gameObject());
}

void DoorController::OnTriggerEnter2D(engine::physics::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (go && !go->CompareTag("Player"))
        if (auto* body = other.attachedRigidbody()) go = body->gameObject();
    Touched(go);
}

// ------------------------------------------------------------------ doorway

void DoorwayController::Describe(engine::TypeBuilder<DoorwayController>& t) {
    t.Field("opened", &DoorwayController::opened)
        .Field("doorType", &DoorwayController::doorType)
        .Field("spawnerIndex", &DoorwayController::spawnerIndex)
        .Field("map", &DoorwayController::map)
        .Field("showFrame", &DoorwayController::showFrame)
        .Field("closedObjects", &DoorwayController::closedObjects)
        .Field("closedIdentifier", &DoorwayController::closedIdentifier)
        .Field("closedItemObject", &DoorwayController::closedItemObject)
        .Field("closedAudioFrameDelay", &DoorwayController::closedAudioFrameDelay)
        .Field("closedTrainConfigLoader", &DoorwayController::closedTrainConfigLoader)
        .Field("doorOpenAudio", &DoorwayController::doorOpenAudio)
        .Field("solvedAudio", &DoorwayController::solvedAudio)
        .Field("doorController", &DoorwayController::doorController)
        .Field("playerTwoWayController", &DoorwayController::playerTwoWayController)
        .Field("frameObject", &DoorwayController::frameObject)
        .Field("arrowObject", &DoorwayController::arrowObject)
        .Method("ShowDoor", &DoorwayController::ShowDoor)
        .Method("HideDoor", &DoorwayController::HideDoor);
}

void DoorwayController::Start() {
    if (auto* frame = frameObject.Get()) frame->SetActive(showFrame);
    if (!playerTwoWayController.Get())
        playerTwoWayController = gameObject()->GetComponentInChildren<PlayerTwoWayController>(true);
    if (!doorController.Get()) doorController = gameObject()->GetComponentInChildren<DoorController>(true);
    if (auto* passage = playerTwoWayController.Get()) passage->Setup(spawnerIndex, map);
    if (auto* door = doorController.Get()) door->Setup(doorType, this);
    if ((!opened && !CheckSave()) || CheckIfClosed())
        Close(false);
    else
        Open(false, false);
}

void DoorwayController::Update() {
    if (closedAudioFrameDelay > 0) --closedAudioFrameDelay;
    if (doorType != DoorType::Closed) return;
    const bool closed = CheckIfClosed();
    if (opened && closed)
        Close(true);
    else if (!opened && !closed)
        Open(false, closedAudioFrameDelay <= 0);
}

bool DoorwayController::CheckSave() const { return SaveFlag(SaveKey()); }

bool DoorwayController::CheckIfClosed() const {
    if (doorType != DoorType::Closed) return false;
    if (!closedIdentifier.empty() && !SaveFlag(closedIdentifier)) return true;
    for (const auto& object : closedObjects)
        if (object.Get()) return true;
    if (closedItemObject && closedItemObject->CanSpawn()) return true;
    if (const engine::GameObject* loader = closedTrainConfigLoader.Get()) {
        seams::TrainMode* train = core::base::Seam<core::seams::TrainMode>::Get();
        if (train && !train->IsRoomClear(loader)) return true;
    }
    return false;
}

void DoorwayController::Open(bool save, bool sound) {
    if (sound) {
        const DoorController* door = doorController.Get();
        const DoorController::Door* current = door ? door->GetDoor() : nullptr;
        if (current && current->solveable) solvedAudio.Play();
        doorOpenAudio.Play();
    }
    if (!opened) {
        seams::TrainMode* train = core::base::Seam<core::seams::TrainMode>::Get();
        if (train && train->ShouldGetCarePackage()) train->GiveCarePackage();
    }
    opened = true;
    if (auto* arrow = arrowObject.Get()) arrow->SetActive(true);
    SetDoorShown(false);
    if (save)
        if (seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(SaveKey(), true, false);
}

void DoorwayController::Close(bool sound) {
    opened = false;
    if (auto* arrow = arrowObject.Get()) arrow->SetActive(false);
    SetDoorShown(true);
    if (sound) doorOpenAudio.Play();
}

void DoorwayController::SetDoorShown(bool shown) {
    DoorController* door = doorController.Get();
    if (!door) return;
    // A door on the doorway's own object cannot be switched off without the doorway.
    if (door->gameObject() == gameObject()) {
        shown ? door->ShowDoor() : door->HideDoor();
        return;
    }
    door->gameObject()->SetActive(shown);
}

void DoorwayController::ShowDoor() {
    if (auto* door = doorController.Get()) door->ShowDoor();
}

void DoorwayController::HideDoor() {
    if (auto* door = doorController.Get()) door->HideDoor();
}

// ------------------------------------------------------------------ secret entrance

void SecretEntranceController::Describe(engine::TypeBuilder<SecretEntranceController>& t) {
    t.Field("indentifierToUnlock", &SecretEntranceController::indentifierToUnlock)
        .Field("interactionOffset", &SecretEntranceController::interactionOffset)
        .Field("map", &SecretEntranceController::map)
        .Field("spawnerIndex", &SecretEntranceController::spawnerIndex)
        .Field("loadingScreenType", &SecretEntranceController::loadingScreenType)
        .Field("interactionPrefab", &SecretEntranceController::interactionPrefab)
        .Method("Use", &SecretEntranceController::Use);
}

void SecretEntranceController::Update() {
    if (interactionController.Get() || !SaveFlag(indentifierToUnlock)) return;
    if (!interactionPrefab) {
        if (!warned_) engine::log::Warning("secret entrance \"" + spawnerIndex + "\": no interactionPrefab");
        warned_ = true;
        return;
    }
    engine::GameObject* point = engine::Instantiate(interactionPrefab, gameObject());
    if (!point) return;
    point->transform().SetLocalPosition(interactionOffset);
    interactionController = point;
    seams::InteractionPoint* interaction = nullptr;
    std::vector<engine::Component*> all;
    point->GetComponentsInChildren(engine::Component::StaticType(), all, true);
    for (engine::Component* c : all)
        if ((interaction = dynamic_cast<seams::InteractionPoint*>(c))) break;
    if (interaction)
        interaction->AddInteractListener([this] { Use(); }, this);
    else
        engine::log::Warning("secret entrance \"" + spawnerIndex + "\": its interaction point has no interact event");
}

void SecretEntranceController::Use() { ChangeMap(map, spawnerIndex, loadingScreenType, gameObject()->scene()); }

}  // namespace core::maps
