/*
 * Builds the save keys and text terms of an item from its Index and decides whether a unique item
 * may still appear. Pickup writes the flag that CanSpawn later reads, while the accessors go
 * through Refresh first so a changed Index is followed.
 */
#include "player/progress/item_object.h"

#include "core/seams/persistence_save.h"
#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "player/progress/player_manager.h"

namespace player::progress {

SPROUT_REGISTER_ASSET(ItemObject, engine::Asset)

void ItemObject::Describe(engine::TypeBuilder<ItemObject>& t) {
    t.Field("Index", &ItemObject::Index)
        .Field("Sprite", &ItemObject::Sprite)
        .Field("Icon", &ItemObject::Icon)
        .Field("OnlyOne", &ItemObject::OnlyOne);
}

void ItemObject::Refresh() const {
    // The texts are mutable caches, which lets const accessors rebuild them. An Index of "lamp"
    // gives "item_lamp_picked_up" and "ITEM_LAMP".
    if (!cache_.NeedsRebuild(Index)) return;
    pickedUpKey_ = "item_" + Index + "_picked_up";
    nameTerm_ = "item_" + Index + "_name";
    descriptionTerm_ = "item_" + Index + "_description";
    achievementIndex_ = "ITEM_" + engine::utf8::ToUpper(Index);
}

const std::string& ItemObject::PickedUpKey() const {
    Refresh();
    return pickedUpKey_;
}
const std::string& ItemObject::NameTerm() const {
    Refresh();
    return nameTerm_;
}
const std::string& ItemObject::DescriptionTerm() const {
    Refresh();
    return descriptionTerm_;
}
const std::string& ItemObject::GetAchievementIndex() const {
    Refresh();
    return achievementIndex_;
}

bool ItemObject::CanSpawn() const {
    if (!OnlyOne) return true;
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    // The saved flag outlasts possession, so a unique item that was picked up and later removed
    // still cannot spawn.
    if (store && store->GetData(PickedUpKey(), false, false)) return false;
    // Covers a unique item that is held without its flag being set, or with no store connected.
    const PlayerManager* progress = PlayerManager::Instance();
    return !(progress && progress->InventoryContainsItem(this));
}

void ItemObject::Pickup() const {
    // Items that may repeat leave no mark, as CanSpawn never asks for one.
    if (!OnlyOne) return;
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(PickedUpKey(), true, false);
}

std::string ItemObject::GetName() const { return engine::i18n::Localization::Main().Translate(NameTerm()); }

std::string ItemObject::GetDescription() const {
    return engine::i18n::Localization::Main().Translate(DescriptionTerm());
}

}  // namespace player::progress
