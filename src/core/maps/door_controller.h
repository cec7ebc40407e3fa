#pragma once
// Doorways: a two-way passage with a door that can be shut, locked (a key
// opens it), blown open, or held shut while its conditions hold. Secret
// entrances become usable once a save flag is set.
#include <array>
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"

namespace engine::render {
class SpriteRenderer;
struct Sprite;
}  // namespace engine::render
namespace player::progress {
class ItemObject;
}

namespace core::maps {

class PlayerTwoWayController;
class DoorwayController;

enum class DoorType : int { Closed = 0, Key = 1, Bomb = 2, Bunker = 3 };

class DoorController : public engine::Component {
    SPROUT_COMPONENT(DoorController)
public:
    struct Door {
        SPROUT_RECORD(Door)
    public:
        DoorType doorType = DoorType::Closed;  // data names: "DoorType", "Sprite", "Destroyable", "Solveable"
        const engine::render::Sprite* sprite = nullptr;
        bool destroyable = false;
        bool solveable = false;
        static void Describe(engine::TypeBuilder<Door>& t);
    };

    std::vector<Door> doors;  // one per type this door supports
    int currentDoor = -1;     // index into doors; -1 = none
    engine::Ref<DoorwayController> doorwayController;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;

    void Setup(DoorType type, DoorwayController* doorway);
    void Open(bool save, bool audio);
    // Fire or a blast destroyed the door: the doorway opens, with sound.
    void BlowOpen(bool save);
    const Door* GetDoor() const {
        return currentDoor >= 0 && static_cast<size_t>(currentDoor) < doors.size()
                   ? &doors[static_cast<size_t>(currentDoor)]
                   : nullptr;
    }
    void HideDoor();
    void ShowDoor();

    void OnCollisionEnter2D(const engine::physics::Collision& collision) override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    static void Describe(engine::TypeBuilder<DoorController>& t);

private:
    void Touched(engine::GameObject* other);
};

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

class SecretEntranceController : public engine::Component {
    SPROUT_COMPONENT(SecretEntranceController)
public:
    std::string indentifierToUnlock;
    engine::Vec3 interactionOffset{0, 0, 0};
    const hub::MapObject* map = nullptr;
    std::string spawnerIndex;
    base::LoadingScreenType loadingScreenType = base::LoadingScreenType::Fade;
    const engine::Template* interactionPrefab = nullptr;
    engine::Ref<engine::GameObject> interactionController;

    void Update() override;
    void Use();

    static void Describe(engine::TypeBuilder<SecretEntranceController>& t);

private:
    bool warned_ = false;
};

}  // namespace core::maps

template <>
struct engine::EnumNames<core::maps::DoorType> {
    static constexpr std::array names{"Closed", "Key", "Bomb", "Bunker"};
};
