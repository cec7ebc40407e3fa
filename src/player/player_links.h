#pragma once
// What the player progress reaches in parts of the game built after it, each
// through an interface that the implementing component registers (the
// pattern of core/manager_links.h). Without one, nothing is told and the
// queries answer "no".
#include "core/link.h"

namespace player {

// The player character (PlayerController) as the progress sees it. It
// connects itself before its first frame (PlayerManager::ConnectPlayer).
class PlayerCharacter {
public:
    virtual ~PlayerCharacter() = default;
    virtual bool IsDead() const = 0;
    virtual bool IsStunned() const = 0;
    // A heart container was taken: the new maximum, with a full heal.
    virtual void SetMaxHealthAndHeal(int maxHealth) = 0;
};

// The train mode (TrainManager), told every frame in which no player exists
// outside a scene change.
class TrainPresence {
public:
    virtual ~TrainPresence() = default;
    virtual void SetPlayerNotInTrain() = 0;

    static void Connect(TrainPresence* train) { Slot().Set(train); }
    static TrainPresence* Current() { return Slot().Get(); }

private:
    static core::Link<TrainPresence>& Slot() {
        static core::Link<TrainPresence> slot;
        return slot;
    }
};

// The debug cheat that hides the game interface (the danger and heartbeat
// stay quiet meanwhile).
class InterfaceVisibility {
public:
    virtual ~InterfaceVisibility() = default;
    virtual bool IsGameInterfaceHidden() const = 0;

    static void Connect(InterfaceVisibility* visibility) { Slot().Set(visibility); }
    static bool IsHidden() {
        InterfaceVisibility* v = Slot().Get();
        return v && v->IsGameInterfaceHidden();
    }

private:
    static core::Link<InterfaceVisibility>& Slot() {
        static core::Link<InterfaceVisibility> slot;
        return slot;
    }
};

}  // namespace player
