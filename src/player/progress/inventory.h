#pragma once
// Inventory: one named list of items the player owns, mirrored in the save
// store under "inventory_items_" + lower-case name + ("_amount" | "_" + slot |
// "_equipped"). The store is the truth: Push writes the list, Pull reads it
// back (the player progress pulls every inventory every frame, so a wiped or
// replaced save shows at once).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "player/progress/item_object.h"

namespace player::progress {

// Every item asset by Index (several may share one), in the player
// progress's order.
class ItemIndex {
public:
    void Build(const std::vector<const ItemObject*>& items);
    // The items whose Index equals `index` (empty when none).
    const std::vector<const ItemObject*>& Find(std::string_view index) const;

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<const ItemObject*>, StringHash, std::equal_to<>> byIndex_;
};

struct Inventory {
    SPROUT_RECORD(Inventory)
public:
    std::string Name;
    bool Equippable = false;
    std::vector<const ItemObject*> items;  // duplicates are possible
    const ItemObject* equippedItem = nullptr;
    engine::Event<> onChanged;  // after every change made through the operations below
    std::string nameLower;      // set by Initialize; used in the keys

    // More stored slots than this are taken for damage and not read.
    static constexpr std::int32_t kMaxSlots = 1000;

    Inventory() = default;
    Inventory(std::string name, bool equippable) : Name(std::move(name)), Equippable(equippable) {}

    void Initialize();
    // Appends (no duplicate check); an equippable inventory equips the new item.
    void Add(const ItemObject* item);
    // Removes the first occurrence; removing the equipped item leaves none equipped.
    void Remove(const ItemObject* item);
    // Equips the item when the inventory is equippable and holds it; otherwise none.
    void Equip(const ItemObject* item);
    void Wipe();
    bool Contains(const ItemObject* item) const;
    const std::vector<const ItemObject*>& GetItems() const { return items; }
    // None when not equippable.
    const ItemObject* GetEquippedItem() const { return Equippable ? equippedItem : nullptr; }
    engine::Event<>& GetOnChangedEvent() { return onChanged; }

    // Stores the amount, every slot's Index in order, then the equipped Index ("" for none).
    void Push();
    // Rebuilds the list from the store: for each stored slot, every item of
    // `index` with that Index (a slot naming no item is skipped); one of them
    // whose Index is the stored equipped text becomes equipped. An earlier
    // equipped item stays while the list still holds it, and is unequipped
    // once it does not (the store was wiped or replaced); onChanged is not raised.
    void Pull(const ItemIndex& index);

    const std::string& AmountKey() const { return amountKey_; }
    const std::string& EquippedKey() const { return equippedKey_; }
    const std::string& SlotKey(size_t slot);

    static void Describe(engine::TypeBuilder<Inventory>& t) {
        t.Field("Name", &Inventory::Name).Field("Equippable", &Inventory::Equippable);
    }

private:
    // Keys built once; slot keys grow as the inventory does, so a frame's
    // Pull builds no strings.
    std::string amountKey_, equippedKey_, slotPrefix_;
    std::vector<std::string> slotKeys_;
    bool warnedAmount_ = false;
};

}  // namespace player::progress
