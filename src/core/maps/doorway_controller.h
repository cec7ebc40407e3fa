#pragma once
// A doorway: a two-way passage with a door that can be shut, locked (a key
// opens it), blown open, or held shut while its conditions hold (save flags,
// objects still present, an item still to find, a train car not yet clear).
// It remembers an opening under "door_" + spawner index.
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/hub/map_object.h"
#include "core/maps/door_controller.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace player::progress {
class ItemObject;
}

namespace core::maps {

class PlayerTwoWayController;

class DoorwayController : public engine::Component {
    SPROUT_COMPONENT(DoorwayController)
public:
    bool opened = true;
    DoorType doorType = DoorType::Bomb;
    std::string spawnerIndex;
    const hub::MapObject* map = nullptr;
    bool showFrame = true;
    std::vector<engine::Ref<engine::GameObject>> closedObjects;
    std::string closedIdentifier;
    const player::progress::ItemObject* closedItemObject = nullptr;
    int closedAudioFrameDelay = 4;
    engine::Ref<engine::GameObject> closedTrainConfigLoader;
    audio::fmod::FMODAudio doorOpenAudio, solvedAudio;
    engine::Ref<DoorController> doorController;
    engine::Ref<PlayerTwoWayController> playerTwoWayController;
    engine::Ref<engine::GameObject> frameObject, arrowObject;

    void Start() override;
    void Update() override;

    void Open(bool save, bool sound);
    void Close(bool sound);
    // The save flag "door_" + spawnerIndex.
    bool CheckSave() const;
    bool CheckIfClosed() const;
    void ShowDoor();
    void HideDoor();
    std::string SaveKey() const { return "door_" + spawnerIndex; }

    static void Describe(engine::TypeBuilder<DoorwayController>& t);

private:
    void SetDoorShown(bool shown);
};

}  // namespace core::maps
