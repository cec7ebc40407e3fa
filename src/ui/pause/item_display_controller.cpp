/*
 * Draws one item slot and keeps it in step with the inventory that holds its item. Setup stores
 * the item, moves the change listener to the first inventory containing it and calls Refresh,
 * which the listener calls again on later changes. Refresh picks the colours and the check mark
 * from the item's kind and from GetEquipped, which looks the inventory up by name. The selection
 * frame and the icon's turn are driven separately, through Select and Rotate.
 */
#include "ui/pause/item_display_controller.h"

#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "player/progress/inventory.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(ItemDisplayController, engine::Component)

using player::progress::PlayerManager;

void ItemDisplayController::Describe(engine::TypeBuilder<ItemDisplayController>& t) {
    using C = ItemDisplayController;
    t.Field("equippableItemBackgroundColor", &C::equippableItemBackgroundColor)
        .Field("equippableItemOutlineColor", &C::equippableItemOutlineColor)
        .Field("equippedItemBackgroundColor", &C::equippedItemBackgroundColor)
        .Field("equippedItemOutlineColor", &C::equippedItemOutlineColor)
        .Field("keyItemBackgroundColor", &C::keyItemBackgroundColor)
        .Field("keyItemOutlineColor", &C::keyItemOutlineColor)
        .Field("button", &C::button)
        .Field("rotationAmount", &C::rotationAmount)
        .Field("rotationTime", &C::rotationTime)
        .Field("rotationEase", &C::rotationEase)
        .Field("backgroundImage", &C::backgroundImage)
        .Field("iconImage", &C::iconImage)
        .Field("outlineImage", &C::outlineImage)
        .Field("checkmarkObject", &C::checkmarkObject)
        .Field("selectItem", &C::selectItem)
        .Method("OnClickExternal", &C::OnClickExternal);
}

void ItemDisplayController::Awake() {
    // Owned by this slot: the binding goes with it.
    if (auto* b = button.Get()) b->onClick.AddListener([this] { OnClickExternal(); }, this);
}

// Looks the inventory up anew at each call; an empty name means Setup found none holding the item.
player::progress::Inventory* ItemDisplayController::FindInventory() const {
    PlayerManager* progress = PlayerManager::Instance();
    if (!progress || inventoryName_.empty()) return nullptr;
    return progress->GetInventory(inventoryName_);
}

void ItemDisplayController::Setup(const player::progress::ItemObject* item, int index) {
    itemObject_ = item;
    index_ = index;
    if (auto* icon = iconImage.Get()) icon->SetSprite(item && item->Icon ? item->Icon->name : std::string());
    // The old listener goes before the search, so a slot set up again doesn't keep answering to
    // its former inventory.
    if (listenedInventory_) listenedInventory_->GetOnChangedEvent().Remove(inventoryToken_);
    listenedInventory_ = nullptr;
    inventoryName_.clear();
    if (PlayerManager* progress = PlayerManager::Instance(); progress && item) {
        for (auto& inventory : progress->GetInventories()) {
            // The first inventory holding the item wins. An item in none leaves the name empty, so
            // GetEquipped is false.
            if (!inventory.Contains(item)) continue;
            inventoryName_ = inventory.Name;
            listenedInventory_ = &inventory;
            inventoryToken_ = inventory.GetOnChangedEvent().Add([this] { Refresh(); }, this);
            break;
        }
    }
    // Also runs for an empty slot, which gets the equippable colours and no check mark.
    Refresh();
}

bool ItemDisplayController::GetEquipped() const {
    const player::progress::Inventory* inventory = FindInventory();
    // The test of itemObject_ keeps an empty slot from matching an inventory whose equipped item
    // is null.
    return itemObject_ && inventory && inventory->GetEquippedItem() == itemObject_;
}

// The frame's active flag is the only record of selection, so a slot without selectItem is never
// selected.
bool ItemDisplayController::GetSelected() const {
    const engine::GameObject* frame = selectItem.Get();
    return frame && frame->activeSelf();
}

void ItemDisplayController::Refresh() {
    if (auto* check = checkmarkObject.Get()) check->SetActive(false);
    engine::Color background = equippableItemBackgroundColor, outline = equippableItemOutlineColor;
    if (itemObject_ && itemObject_->Kind() == player::progress::ItemKind::Key) {
        background = keyItemBackgroundColor;
        outline = keyItemOutlineColor;
    }
    // Tested after the kind, so an equipped key item takes the equipped colours.
    if (GetEquipped()) {
        background = equippedItemBackgroundColor;
        outline = equippedItemOutlineColor;
        if (auto* check = checkmarkObject.Get()) check->SetActive(true);
    }
    if (auto* image = backgroundImage.Get()) image->SetColor(background);
    if (auto* image = outlineImage.Get()) image->SetColor(outline);
}

void ItemDisplayController::Select(bool on) {
    if (auto* frame = selectItem.Get()) frame->SetActive(on);
}

void ItemDisplayController::Rotate(bool right) {
    auto* icon = iconImage.Get();
    if (!icon) return;
    // A turn still running would fight the new one over the same angle.
    engine::tween::Kill(icon->gameObject());
    // The icon jumps to the tilt and then eases back to 0: by default from 15 degrees for right,
    // -15 for left.
    icon->transform().SetLocalEulerAngles({0, 0, right ? rotationAmount : -rotationAmount});
    // Unscaled, so the turn still plays while the time scale is zero.
    engine::tween::Tween::LocalRotateZ(icon->transform(), 0, rotationTime)
        .SetEase(rotationEase)
        .SetUpdate(engine::tween::Unscaled);
}

}  // namespace ui::pause
