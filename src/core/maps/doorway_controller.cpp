/*
 * Decides whether a passage is open and keeps the door and arrow in step with that. Start links
 * and sets up the passage and the door, then opens or closes from the opened field, the save flag
 * and the closing conditions. For type Closed, Update tests the conditions again every frame and
 * switches when the answer changes. Other types keep their state until Open or Close is called, as
 * DoorController does when a key is spent.
 */
#include "core/maps/doorway_controller.h"

#include "core/base/seam.h"
#include "core/maps/player_two_way_controller.h"
#include "core/maps/save_flag.h"
#include "core/seams/persistence_save.h"
#include "core/seams/train_run.h"
#include "engine/object/game_object.h"
#include "player/progress/item_object.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(DoorwayController, engine::Component)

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
    // Must come before the test below: Setup opens this doorway itself when the door has no entry
    // for the type, and the test reads opened.
    if (auto* door = doorController.Get()) door->Setup(doorType, this);
    // A holding condition wins over a preset or saved opening. CheckIfClosed is false for types
    // other than Closed, so those go by opened and the save flag alone.
    if ((!opened && !CheckSave()) || CheckIfClosed())
        Close(false);
    else
        Open(false, false);
}

void DoorwayController::Update() {
    // Openings stay silent while this is above 0. Starting at 4, the first three updates open
    // without sound; the fourth brings it to 0 before the test and is heard.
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
    // Each condition alone is enough to hold the door shut, so it opens only when none of them
    // applies.
    if (!closedIdentifier.empty() && !SaveFlag(closedIdentifier)) return true;
    for (const auto& object : closedObjects)
        if (object.Get()) return true;
    if (closedItemObject && closedItemObject->CanSpawn()) return true;
    if (const engine::GameObject* loader = closedTrainConfigLoader.Get()) {
        seams::TrainMode* train = core::base::Seam<core::seams::TrainMode>::Get();
        // Without a train mode the car counts as clear and does not hold the door.
        if (train && !train->IsRoomClear(loader)) return true;
    }
    return false;
}

void DoorwayController::Open(bool save, bool sound) {
    if (sound) {
        const DoorController* door = doorController.Get();
        const DoorController::Door* current = door ? door->GetDoor() : nullptr;
        // Plays in addition to the opening sound, not in place of it.
        if (current && current->solveable) solvedAudio.Play();
        doorOpenAudio.Play();
    }
    // Tested before opened is set, so that only a change from shut to open can give a care
    // package, not a repeated Open.
    if (!opened) {
        seams::TrainMode* train = core::base::Seam<core::seams::TrainMode>::Get();
        if (train && train->ShouldGetCarePackage()) train->GiveCarePackage();
    }
    opened = true;
    if (auto* arrow = arrowObject.Get()) arrow->SetActive(true);
    SetDoorShown(false);
    // Start and Update pass false here, so openings that follow from conditions are worked out
    // anew each time; a spent key passes true and is remembered.
    if (save)
        if (seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(SaveKey(), true, false);
}

// Leaves the save flag as it is, and uses the opening sound for shutting too.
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

// Switches only the door's sprite; opened, the arrow and the save flag do not change.
void DoorwayController::ShowDoor() {
    if (auto* door = doorController.Get()) door->ShowDoor();
}

void DoorwayController::HideDoor() {
    if (auto* door = doorController.Get()) door->HideDoor();
}

}  // namespace core::maps
