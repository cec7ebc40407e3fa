#pragma once
// What the player character, its tools and the world props reach in parts of
// the game built later: the prompt manager, the popups, the train trinkets and
// the breakable scenery. Each is an interface the implementing component
// connects (the pattern of core/manager_links.h); until one is, the calls do
// nothing and the queries answer "no".
#include <array>
#include <string>
#include <vector>

#include "core/link.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"

namespace player {
class ItemObject;
class TrinketObject;
class DocumentObject;
}  // namespace player

namespace player::character {

// The buttons a prompt names (the same numbering as input::DeviceInput).
enum class PromptInput : int { Interact = 0, Use = 1, Swap = 2, LeftSwap = 3, RightSwap = 4 };

}  // namespace player::character

template <>
struct engine::EnumNames<player::character::PromptInput> {
    static constexpr std::array names{"Interact", "Use", "Swap", "LeftSwap", "RightSwap"};
};

namespace player::character {

// An on-screen input hint: its text is the term "prompt_" + Index.
struct Prompt {
    SPROUT_RECORD(Prompt)
public:
    std::string Index;
    PromptInput Input = PromptInput::Interact;
    bool operator==(const Prompt& o) const { return Index == o.Index && Input == o.Input; }
    static void Describe(engine::TypeBuilder<Prompt>& t) { t.Field("Index", &Prompt::Index).Field("Input", &Prompt::Input); }
};

// A one-time hint: text "toast_" + Index, remembered under "toast_" + Index + "_acknowledged".
struct Toast {
    SPROUT_RECORD(Toast)
public:
    const engine::render::Sprite* Icon = nullptr;
    std::string Index;
    std::string AcknowledgedKey() const { return "toast_" + Index + "_acknowledged"; }
    // Read from the save store (false without one).
    bool GetAcknowledged() const;
    static void Describe(engine::TypeBuilder<Toast>& t) { t.Field("Icon", &Toast::Icon).Field("Index", &Toast::Index); }
};

// The prompt manager (PromptManager): shows the given prompts, in order.
class PromptDisplay {
public:
    virtual ~PromptDisplay() = default;
    virtual void ShowPrompts(const std::vector<const Prompt*>& prompts) = 0;

    static void Connect(PromptDisplay* d) { Slot().Set(d); }
    static PromptDisplay* Current() { return Slot().Get(); }

private:
    static core::Link<PromptDisplay>& Slot() {
        static core::Link<PromptDisplay> slot;
        return slot;
    }
};

// The popups the player character and the props open. The implementation
// creates the popup from the template through the game manager and sets it
// up; each call is refused (false) when a popup is already up.
class PlayerPopups {
public:
    virtual ~PlayerPopups() = default;
    virtual bool OpenGetItem(const engine::Template* prefab, const ItemObject* item) = 0;
    virtual bool OpenGetTrinket(const engine::Template* prefab, const TrinketObject* trinket) = 0;
    virtual bool OpenDeath(const engine::Template* prefab) = 0;
    virtual bool OpenToast(const engine::Template* prefab, const Toast& toast) = 0;
    virtual bool OpenDocument(const engine::Template* prefab, const DocumentObject* document, bool displayBackdrop) = 0;

    static void Connect(PlayerPopups* p) { Slot().Set(p); }
    static PlayerPopups* Current() { return Slot().Get(); }

private:
    static core::Link<PlayerPopups>& Slot() {
        static core::Link<PlayerPopups> slot;
        return slot;
    }
};

// The train trinkets that change the player character (TrainManager).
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

    static void Connect(PlayerTrinkets* t) { Slot().Set(t); }
    static PlayerTrinkets* Current() { return Slot().Get(); }
    static bool Holds(PlayerTrinket trinket) {
        PlayerTrinkets* t = Current();
        return t && t->Has(trinket);
    }

private:
    static core::Link<PlayerTrinkets>& Slot() {
        static core::Link<PlayerTrinkets> slot;
        return slot;
    }
};

// Breakable scenery (DestroyableController): a thrown tool hits it whatever its tag.
class Destroyable {
public:
    virtual ~Destroyable() = default;
    // False when the hit did nothing.
    virtual bool Hit(bool explosion, int damage) = 0;
};

// A train companion spawned beside the player (sawblade, armed drone), told what to follow.
class PlayerCompanion {
public:
    virtual ~PlayerCompanion() = default;
    virtual void SetFollowTarget(engine::GameObject* player) = 0;
};

}  // namespace player::character
