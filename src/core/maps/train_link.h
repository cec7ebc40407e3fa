#pragma once
// What maps, doorways and teleporters ask of the train mode (TrainManager),
// which comes later in the module order. It connects itself when it becomes
// the single instance; without one there is no train: no run, no car, no
// care package, no daily fetch.
#include "core/link.h"

namespace engine {
class GameObject;
}

namespace core {
class MapObject;
}

namespace core::maps {

class TrainMode {
public:
    virtual ~TrainMode() = default;
    // A run is under way: every teleporter leads to the next car.
    virtual bool IsTrainMode() const = 0;
    // The car a teleporter leads to during a run.
    virtual const MapObject* GetNextLevel() = 0;
    // The map is a train car (a TrainMapObject).
    virtual bool IsTrainCar(const MapObject* map) const = 0;
    // Told at every map start: entering a car starts or goes on with a run,
    // any other map ends it.
    virtual void SetCurrentMap(const MapObject* map, bool isTrainCar) = 0;
    // The trinket shown on the screen is cleared.
    virtual void ClearDisplayedTrinket() = 0;
    virtual bool IsDailyRunActive() const = 0;
    // Fetches the daily-challenge information and sets the run's random seed.
    virtual void FetchDailyChallenge() = 0;
    // Shows the car's radio dialogue popup (once per car).
    virtual void ShowRadioDialogue(const MapObject* map) = 0;
    // A shut door opening in a car hands out the care package.
    virtual bool ShouldGetCarePackage() const = 0;
    // Heals the player by the care-package amount and shows its trinket effect.
    virtual void GiveCarePackage() = 0;
    // The car's layout loader (TrainConfigLoader) reports its room clear.
    virtual bool IsRoomClear(const engine::GameObject* configLoader) const = 0;

    static void Connect(TrainMode* train) { Slot().Set(train); }
    static TrainMode* Current() { return Slot().Get(); }
    static bool InTrainMode() {
        TrainMode* t = Current();
        return t && t->IsTrainMode();
    }

private:
    static Link<TrainMode>& Slot() {
        static Link<TrainMode> slot;
        return slot;
    }
};

}  // namespace core::maps
