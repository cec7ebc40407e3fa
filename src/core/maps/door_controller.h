#pragma once
// A door in a doorway: closed, locked (the player spends a key on touching
// it), blown open by fire or a blast, or held shut while its doorway's
// conditions hold. Its doorway sets it up when it starts.
#include <array>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::render {
class SpriteRenderer;
struct Sprite;
}  // namespace engine::render

namespace core::maps {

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

}  // namespace core::maps

template <>
struct engine::EnumNames<core::maps::DoorType> {
    static constexpr std::array names{"Closed", "Key", "Bomb", "Bunker"};
};
