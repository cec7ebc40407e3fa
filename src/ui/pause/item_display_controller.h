#pragma once
// ItemDisplayController: one item slot (pause menu hats, collections popup).
// It shows the item's icon on a background and outline coloured by the
// item's kind, or by the equipped pair with a check mark while the item is
// the equipped one of its inventory, and follows that inventory's changes.
// A click of its button raises ClickEvt with the slot's index.
#include <string>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "input/swipe/clicked.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace player::progress {
class ItemObject;
struct Inventory;
}  // namespace player::progress

namespace ui::pause {

class ItemDisplayController : public engine::Component, public input::swipe::Clicked {
    SPROUT_COMPONENT(ItemDisplayController)
public:
    engine::Event<int> ClickEvt;

    engine::Color equippableItemBackgroundColor = engine::Color::White();
    engine::Color equippableItemOutlineColor = engine::Color::White();
    engine::Color equippedItemBackgroundColor = engine::Color::White();
    engine::Color equippedItemOutlineColor = engine::Color::White();
    engine::Color keyItemBackgroundColor = engine::Color::White();
    engine::Color keyItemOutlineColor = engine::Color::White();
    engine::Ref<engine::ui::Button> button;
    float rotationAmount = 15;  // degrees
    float rotationTime = 0.3f;
    engine::tween::Ease rotationEase = engine::tween::Ease::OutBack;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> iconImage;
    engine::Ref<engine::ui::Image> outlineImage;
    engine::Ref<engine::GameObject> checkmarkObject;
    engine::Ref<engine::GameObject> selectItem;  // the selection frame, optional

    void Awake() override;

    void Setup(const player::progress::ItemObject* item, int index);
    void Refresh();
    void Select(bool on);
    void Rotate(bool right);
    void OnClickExternal() override { ClickEvt.Invoke(index_); }

    const player::progress::ItemObject* ItemObject() const { return itemObject_; }
    int Index() const { return index_; }
    const std::string& InventoryName() const { return inventoryName_; }
    bool GetSelected() const;
    bool GetEquipped() const;

    static void Describe(engine::TypeBuilder<ItemDisplayController>& t);

private:
    player::progress::Inventory* FindInventory() const;

    const player::progress::ItemObject* itemObject_ = nullptr;
    std::string inventoryName_;
    int index_ = 0;
    engine::ListenerToken inventoryToken_ = 0;
    player::progress::Inventory* listenedInventory_ = nullptr;
};

}  // namespace ui::pause
