#pragma once
// What life and damage reach in parts of the game built after them, each
// through an interface that the implementing component connects (the pattern
// of core/manager_links.h). Until one is connected the queries answer "no":
// no train run, no trinket fires, nothing is shown.
#include <string>

#include "core/link.h"
#include "engine/base/math.h"

namespace engine {
class GameObject;
class Template;
namespace render {
struct Sprite;
}  // namespace render
}  // namespace engine

namespace player {
class TrinketObject;
}  // namespace player

namespace audio {
class FMODAudio;
}  // namespace audio

namespace combat {

class EnemyBase;
class FlammableController;

// The train trinkets whose rolls life and death consult.
enum class TrainTrinket { RiotShield, Lighter, PlasticFangs, ExplosiveKeg };

// The train mode (TrainManager) as combat sees it. Each Should... call is one
// percentage roll of the trinket concerned (false when the trinket is not held).
class TrainRules {
public:
    virtual ~TrainRules() = default;
    virtual bool IsInTrain() const = 0;
    virtual bool ShouldPlayerSkipDamage() = 0;  // riot shield
    virtual bool ShouldEnemyCombust() = 0;      // lighter
    virtual bool ShouldPlayerHeal() = 0;        // plastic fangs
    virtual int GetPlasticFangsHeal() const = 0;  // points healed by the fangs (2 by default)
    virtual bool ShouldEnemyExplode() = 0;      // explosive keg
    virtual void AddKill() = 0;
    virtual int GetLoop() const = 0;            // 0 on the first loop
    // The radio tells the player that food does not work in the train.
    virtual void ShowNoFoodDialogue() = 0;
    // The trinket asset behind each roll, for its effect picture; null when unknown.
    virtual const player::TrinketObject* GetTrinket(TrainTrinket which) const = 0;

    static void Connect(TrainRules* train) { Slot().Set(train); }
    static TrainRules* Current() { return Slot().Get(); }
    static bool InTrain() {
        TrainRules* t = Current();
        return t && t->IsInTrain();
    }

private:
    static core::Link<TrainRules>& Slot() {
        static core::Link<TrainRules> slot;
        return slot;
    }
};

// The rising trinket picture (TrinketEffectController) on a spawned effect object.
class TrinketEffect {
public:
    virtual ~TrinketEffect() = default;
    virtual void Setup(const player::TrinketObject* trinket) = 0;
};

// The flame of a burning thing (the flame crop): spawned by FlammableController.
class Flame {
public:
    virtual ~Flame() = default;
    // `lightNow` false: it lights through its own animation.
    virtual void SetupFlame(FlammableController* owner, engine::Vec2 offset, bool lightNow) = 0;
    virtual bool IsLit() const = 0;
};

// A destroyable object (crates and the like) that fire also hurts.
class FireHittable {
public:
    virtual ~FireHittable() = default;
    virtual void TakeFireHit(int damage) = 0;
};

// The player character's poison (an elite's touch poisons it).
class Poisonable {
public:
    virtual ~Poisonable() = default;
    virtual void Poison() = 0;
};

// The use-item touch button, whose picture shows the active item's icon.
class UseItemButton {
public:
    virtual ~UseItemButton() = default;
    virtual void SetUseItemIcon(const engine::render::Sprite* icon) = 0;

    static void Connect(UseItemButton* button) { Slot().Set(button); }
    static UseItemButton* Current() { return Slot().Get(); }

private:
    static core::Link<UseItemButton>& Slot() {
        static core::Link<UseItemButton> slot;
        return slot;
    }
};

// A projectile that takes an elite thrower's values (Projectile).
class EliteProjectile {
public:
    virtual ~EliteProjectile() = default;
    virtual void SetEliteValues(float damageMultiplier, engine::Color tint, float scaleMultiplier,
                                float forceMultiplier, bool poison) = 0;
};

// The boss death burst (BossExplosionController) spawned when a boss dies.
class BossExplosion {
public:
    virtual ~BossExplosion() = default;
    virtual void Setup(EnemyBase* boss, engine::Vec3 offset, const audio::FMODAudio& damageAudio, bool fakeout) = 0;
};

// The popups an enemy opens (the interface's popup code): each creates its
// popup through GameManager and sets it up. Without one connected nothing opens.
class EnemyPopups {
public:
    virtual ~EnemyPopups() = default;
    // The story cutscene of a boss met outside the train.
    virtual void OpenCutscenePopup(const engine::Template* popupPrefab, const std::string& cutscene) = 0;
    // The boss card of a boss met in the train.
    virtual void OpenBossPopup(const engine::Template* popupPrefab, EnemyBase* boss, const std::string& name,
                               const std::string& description, const engine::render::Sprite* portrait) = 0;
    virtual void OpenDialoguePopup(const engine::Template* popupPrefab, const std::string& dialogue,
                                   const std::string& name, const engine::render::Sprite* portrait,
                                   const engine::render::Sprite* pattern, bool big) = 0;

    static void Connect(EnemyPopups* popups) { Slot().Set(popups); }
    static EnemyPopups* Current() { return Slot().Get(); }

private:
    static core::Link<EnemyPopups>& Slot() {
        static core::Link<EnemyPopups> slot;
        return slot;
    }
};

// The first component on `object` (its own components only) implementing I.
template <class I, class Obj>
I* FindInterface(Obj* object) {
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (I* i = dynamic_cast<I*>(c.get())) return i;
    return nullptr;
}

}  // namespace combat
