/*
 * Keeps an ordered item list in step with the save store. Each change alters the list, pushes it
 * whole to the store and then raises the changed event, so listeners find both already up to date.
 * Pull goes the other way, turning stored Index texts back into item pointers through an ItemIndex
 * that must have been built first. With no store connected, the list in memory stands alone.
 */
#include "player/progress/inventory.h"

#include <algorithm>

#include "core/seams/persistence_save.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"

namespace player::progress {

SPROUT_REGISTER_RECORD(Inventory)

void ItemIndex::Build(const std::vector<const ItemObject*>& items) {
    byIndex_.clear();
    for (const ItemObject* item : items)
        if (item) byIndex_[item->Index].push_back(item);
}

const std::vector<const ItemObject*>& ItemIndex::Find(std::string_view index) const {
    // Static, so the returned reference stays valid when nothing matches.
    static const std::vector<const ItemObject*> none;
    auto it = byIndex_.find(index);
    return it == byIndex_.end() ? none : it->second;
}

void Inventory::Initialize() {
    nameLower = engine::i18n::ToLower(Name);
    const std::string base = "inventory_items_" + nameLower;
    amountKey_ = base + "_amount";
    equippedKey_ = base + "_equipped";
    slotPrefix_ = base + "_";
    // Slot keys built from an earlier name would no longer fit the prefix.
    slotKeys_.clear();
}

const std::string& Inventory::SlotKey(size_t slot) {
    // Builds the keys on first use if Initialize was not called. For the name "Key", slot 2
    // becomes "inventory_items_key_2".
    if (amountKey_.empty()) Initialize();
    while (slotKeys_.size() <= slot) slotKeys_.push_back(slotPrefix_ + std::to_string(slotKeys_.size()));
    return slotKeys_[slot];
}

void Inventory::Add(const ItemObject* item) {
    if (!item) return;
    items.push_back(item);
    if (Equippable) equippedItem = item;
    Push();
    onChanged.Invoke();
}

void Inventory::Remove(const ItemObject* item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) {
        items.erase(it);
        if (equippedItem == item) equippedItem = nullptr;
    }
    // Runs even when the item was not found, so listeners are told either way.
    Push();
    onChanged.Invoke();
}

void Inventory::Equip(const ItemObject* item) {
    // The check goes by pointer, so another asset with the same Index does not pass.
    equippedItem = Equippable && item && Contains(item) ? item : nullptr;
    Push();
    onChanged.Invoke();
}

void Inventory::Wipe() {
    items.clear();
    equippedItem = nullptr;
    Push();
    onChanged.Invoke();
}

bool Inventory::Contains(const ItemObject* item) const {
    return std::find(items.begin(), items.end(), item) != items.end();
}

void Inventory::Push() {
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    if (!store) return;
    if (amountKey_.empty()) Initialize();
    // The amount bounds what Pull reads. After shrinking from 5 items to 3, slots 3 and 4 keep
    // their old texts but are ignored.
    store->SetData(amountKey_, static_cast<std::int32_t>(items.size()), false);
    for (size_t i = 0; i < items.size(); ++i) store->SetData(SlotKey(i), items[i] ? items[i]->Index : std::string(), false);
    const ItemObject* equipped = GetEquippedItem();
    store->SetData(equippedKey_, equipped ? equipped->Index : std::string(), false);
}

void Inventory::Pull(const ItemIndex& index) {
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    if (!store) return;
    if (amountKey_.empty()) Initialize();
    std::int32_t amount = store->GetData(amountKey_, std::int32_t{0}, false);
    if (amount > kMaxSlots) {
        // A damaged or edited save; never loop over billions of empty slots.
        if (!warnedAmount_)
            engine::log::Warning("Inventory \"" + Name + "\": the save holds " + std::to_string(amount) +
                                 " slots; reading the first " + std::to_string(kMaxSlots));
        warnedAmount_ = true;
        amount = kMaxSlots;
    }
    const std::string equipped = store->GetData(equippedKey_, std::string(), false);
    items.clear();  // keeps its capacity: a frame's pull allocates nothing once warm
    // A negative stored amount skips the loop and gives an empty list.
    for (std::int32_t slot = 0; slot < amount; ++slot) {
        const std::string stored = store->GetData(SlotKey(static_cast<size_t>(slot)), std::string(), false);
        // An unknown Index yields no items, so later ones move up and list positions can differ
        // from slot numbers.
        for (const ItemObject* item : index.Find(stored)) {
            items.push_back(item);
            if (item->Index == equipped) equippedItem = item;
        }
    }
    // The store was wiped or replaced under a running game: an equipped item
    // it no longer holds must not stay usable (nor be written back).
    if (equippedItem && !Contains(equippedItem)) equippedItem = nullptr;
}

}  // namespace player::progress
