#pragma once
// Seams provided by train/run (the train mode, not built yet). TrainManager
// implements all four and connects them when it becomes the single instance;
// without it there is no train: no run, no car, no trinket fires.
//   TrainMode       called by the map loader, doorways and teleporters (core/maps).
//   TrainRules      called by life and damage (combat/life).
//   TrainPresence   called by PlayerManager every frame with no player outside a scene change.
//   PlayerTrinkets  called by the player character (player/character).
//   TrainRunResults called by the death popup (ui/messages).
#include <functional>
#include <string>
#include <vector>

#include "core/base/seam.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace core::hub {
class MapObject;
}  // namespace core::hub

namespace player::progress {
class EliteObject;
class TrinketObject;
}  // namespace player::progress

namespace core::seams {

// What maps, doorways and teleporters ask of the train mode.
class TrainMode {
public:
    virtual ~TrainMode() = default;
    // A run is under way: every teleporter leads to the next car.
    virtual bool IsTrainMode() const = 0;
    // The car a teleporter leads to during a run.
    virtual const hub::MapObject* GetNextLevel() = 0;
    // The map is a train car (a TrainMapObject).
    virtual bool IsTrainCar(const hub::MapObject* map) const = 0;
    // Told at every map start: entering a car starts or goes on with a run,
    // any other map ends it.
    virtual void SetCurrentMap(const hub::MapObject* map, bool isTrainCar) = 0;
    // The trinket shown on the screen is cleared.
    virtual void ClearDisplayedTrinket() = 0;
    virtual bool IsDailyRunActive() const = 0;
    // Fetches the daily-challenge information and sets the run's random seed.
    virtual void FetchDailyChallenge() = 0;
    // Shows the car's radio dialogue popup (once per car).
    virtual void ShowRadioDialogue(const hub::MapObject* map) = 0;
    // A shut door opening in a car hands out the care package.
    virtual bool ShouldGetCarePackage() const = 0;
    // Heals the player by the care-package amount and shows its trinket effect.
    virtual void GiveCarePackage() = 0;
    // The car's layout loader (TrainConfigLoader) reports its room clear.
    virtual bool IsRoomClear(const engine::GameObject* configLoader) const = 0;
};

// The train trinkets whose rolls life and death consult.
enum class TrainTrinket { RiotShield, Lighter, PlasticFangs, ExplosiveKeg };

// The train mode as combat sees it. Each Should... call is one percentage
// roll of the trinket concerned (false when the trinket is not held).
class TrainRules {
public:
    virtual ~TrainRules() = default;
    virtual bool IsInTrain() const = 0;
    virtual bool ShouldPlayerSkipDamage() = 0;    // riot shield
    virtual bool ShouldEnemyCombust() = 0;        // lighter
    virtual bool ShouldPlayerHeal() = 0;          // plastic fangs
    virtual int GetPlasticFangsHeal() const = 0;  // points healed by the fangs (2 by default)
    virtual bool ShouldEnemyExplode() = 0;        // explosive keg
    virtual void AddKill() = 0;
    virtual int GetLoop() const = 0;  // 0 on the first loop
    // The radio tells the player that food does not work in the train.
    virtual void ShowNoFoodDialogue() = 0;
    // The trinket asset behind each roll, for its effect picture; null when unknown.
    virtual const player::progress::TrinketObject* GetTrinket(TrainTrinket which) const = 0;
    // Elite modifiers for an enemy a car places (boss false) or a boss (boss true);
    // empty outside a run and in the first loop.
    virtual std::vector<const player::progress::EliteObject*> GetEliteLoadout(bool boss) = 0;
    // At most one modifier for an enemy a boss or a channel spawner creates during a run.
    virtual std::vector<const player::progress::EliteObject*> GetBossSpawnEliteLoadout() = 0;
};

// The train mode, told every frame in which no player exists outside a scene change.
class TrainPresence {
public:
    virtual ~TrainPresence() = default;
    virtual void SetPlayerNotInTrain() = 0;
};

// The train trinkets that change the player character.
enum class PlayerTrinket { Coffee, FairyWings, BullHorns, Sawblade, ArmedDrone, Acid };

class PlayerTrinkets {
public:
    virtual ~PlayerTrinkets() = default;
    // Held in the current train run.
    virtual bool Has(PlayerTrinket trinket) const = 0;
    virtual float GetCoffeeSpeedMultiplier() const = 0;
    // Contact damage of a bull-horns trip, before the options' damage modifier.
    virtual int GetBullHornsDamage() const = 0;
    virtual float GetBullHornsKnockback() const = 0;
};

}  // namespace core::seams

SPROUT_SEAM(TrainMode, "train/run", "TrainManager")
SPROUT_SEAM(TrainRules, "train/run", "TrainManager")
namespace core::seams {
// The run's results as the death popup shows them when the player faints.
class TrainRunResults {
public:
    virtual ~TrainRunResults() = default;
    virtual int GetLevel() const = 0;  // the car's raw level: the first car is 0
    virtual int GetKills() const = 0;
    // Posts the daily run's kills to the leaderboard; `submitted` runs when it is in.
    virtual void SubmitDailyScore(int kills, std::function<void()> submitted) = 0;
    virtual void DisplayDailyStatus(const std::string& term) = 0;
};
}  // namespace core::seams

SPROUT_SEAM(TrainPresence, "train/run", "TrainManager")
SPROUT_SEAM(PlayerTrinkets, "train/run", "TrainManager")
SPROUT_SEAM(TrainRunResults, "train/run", "TrainManager")

namespace core::seams {
// A train run is under way (as the maps see it).
inline bool InTrainMode() {
    TrainMode* t = base::Seam<TrainMode>::Get();
    return t && t->IsTrainMode();
}
// The player is in the train (as combat sees it).
inline bool InTrain() {
    TrainRules* t = base::Seam<TrainRules>::Get();
    return t && t->IsInTrain();
}
// The trinket is held in the current run.
inline bool HoldsTrinket(PlayerTrinket trinket) {
    PlayerTrinkets* t = base::Seam<PlayerTrinkets>::Get();
    return t && t->Has(trinket);
}
}  // namespace core::seams
