/*
 * Shows the player's items of one kind as a row of slots, with the name and description of the
 * selected one, and lets the player equip it or go on to another popup. Create resets the state
 * and starts the opening tweens, then FirstFrame collects the items, builds the slots and binds
 * the clicks. From then on Update and the click handlers change the selection through Swap, and
 * leave through Close, which unbinds, fades out and ends in Closed. The closing flag makes input
 * and clicks do nothing once the popup is on its way out.
 */
#include "ui/documents/collections_popup_controller.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"
#include "ui/pause/item_display_controller.h"
#include "ui/pause/menu_input.h"

namespace ui::documents {

SPROUT_REGISTER_COMPONENT(CollectionsPopupController, core::popups::PopupBase)

using engine::tween::Tween;
using engine::tween::Unscaled;
using player::progress::ItemKind;
using player::progress::PlayerManager;
using ui::pause::ItemDisplayController;

namespace {
// Kills the group's running tween first, so an opening and a closing fade never pull on the same
// alpha. The tween is returned for the caller to add its ease and completion callback.
Tween Fade(engine::ui::CanvasGroup& group, float to, float duration) {
    engine::tween::Kill(&group);
    return Tween::To(&group, &engine::ui::CanvasGroup::alpha, to, duration).SetUpdate(Unscaled);
}

// Null when there is no PlayerManager, so callers test the result before using it.
player::progress::Inventory* Inventory(const char* name) {
    PlayerManager* progress = PlayerManager::Instance();
    return progress ? progress->GetInventory(name) : nullptr;
}

const std::string& Empty() {
    static const std::string empty;
    return empty;
}
}  // namespace

void CollectionsPopupController::Describe(engine::TypeBuilder<CollectionsPopupController>& t) {
    using C = CollectionsPopupController;
    t.Field("fadeOpenTime", &C::fadeOpenTime)
        .Field("fadeOpenEase", &C::fadeOpenEase)
        .Field("fadeCloseTime", &C::fadeCloseTime)
        .Field("fadeCloseEase", &C::fadeCloseEase)
        .Field("panelAppearEase", &C::panelAppearEase)
        .Field("panelAppearStartScale", &C::panelAppearStartScale)
        .Field("panelAppearStartRotationValue", &C::panelAppearStartRotationValue)
        .Field("slideTime", &C::slideTime)
        .Field("slideEase", &C::slideEase)
        .Field("slotSpacing", &C::slotSpacing)
        .Field("shakeTime", &C::shakeTime)
        .Field("shakeStrength", &C::shakeStrength)
        .Field("shakeVibrato", &C::shakeVibrato)
        .Field("shakeRandomness", &C::shakeRandomness)
        .Field("openAudio", &C::openAudio)
        .Field("scrollAudio", &C::scrollAudio)
        .Field("swapAudio", &C::swapAudio)
        .Field("closeAudio", &C::closeAudio)
        .Field("panelRectTransform", &C::panelRectTransform)
        .Field("itemsCanvasGroup", &C::itemsCanvasGroup)
        .Field("noItemsCanvasGroup", &C::noItemsCanvasGroup)
        .Field("itemDisplayRectTransform", &C::itemDisplayRectTransform)
        .Field("nameText", &C::nameText)
        .Field("descriptionText", &C::descriptionText)
        .Field("equippableObject", &C::equippableObject)
        .Field("buttonBackground", &C::buttonBackground)
        .Field("shakeRectTransforms", &C::shakeRectTransforms)
        .Field("leftSwapButtonImage", &C::leftSwapButtonImage)
        .Field("rightSwapButtonImage", &C::rightSwapButtonImage)
        .Field("buttonOpen", &C::buttonOpen)
        .Field("openPopupPrefab", &C::openPopupPrefab)
        .Field("viewType", &C::viewType)
        .Field("isScrollItem", &C::isScrollItem)
        .Field("isInvertControl", &C::isInvertControl)
        .Field("isSetSelectItem", &C::isSetSelectItem)
        .Field("itemDisplayPrefab", &C::itemDisplayPrefab)
        .Field("promptClose", &C::promptClose)
        .Field("promptWear", &C::promptWear)
        .Field("promptSwap", &C::promptSwap)
        .Field("canvasGroup", &C::canvasGroup)
        .Method("ClickOnButtonEquip", &C::ClickOnButtonEquip)
        .Method("ClickOnButtonBackgound", &C::ClickOnButtonBackgound)
        .Method("ClickOpenNext", &C::ClickOpenNext);
}

void CollectionsPopupController::Awake() { Create(); }

void CollectionsPopupController::Start() { FirstFrame(); }

// A pooled start does the work of Awake and Start in one go. The flag is cleared because the last
// Close or ClosePool left it set, and Update would ignore all input.
void CollectionsPopupController::StartPool() {
    Create();
    FirstFrame();
    closing = false;
}

void CollectionsPopupController::Create() {
    // Update skips this frame, so the opening press is not read a second time.
    openedFrame_ = engine::Time::frameCount();
    itemObjects.clear();
    itemDisplayControllers.clear();
    countActualItems = 0;
    index = 0;
    ticked = false;
    if (auto* group = canvasGroup.Get()) {
        // A tween left over from the last use would overwrite the zero alpha set next.
        engine::tween::Kill(group);
        group->alpha = 0;
    }
    if (auto* panel = panelRectTransform.Get()) {
        // Picks the side the panel tilts to: a start rotation of 10 begins at 10 or -10 degrees
        // and turns back to 0 while the panel scales to 1.
        const float sign = engine::Random::Shared().RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
        engine::tween::Kill(panel);
        panel->transform().SetLocalScale(panelAppearStartScale);
        panel->transform().SetLocalEulerAngles({0, 0, sign * panelAppearStartRotationValue});
        Tween::Scale(panel->transform(), engine::Vec3{1, 1, 1}, fadeOpenTime).SetEase(panelAppearEase).SetUpdate(Unscaled);
        Tween::LocalRotate(panel->transform(), engine::Vec3{}, fadeOpenTime).SetEase(panelAppearEase).SetUpdate(Unscaled);
    }
    if (auto* group = canvasGroup.Get()) Fade(*group, 1, fadeOpenTime).SetEase(fadeOpenEase);
}

// Compares pointers, so it must be given the inventory's own object. The null test on the item
// matters: with nothing equipped, null would otherwise equal null.
bool CollectionsPopupController::IsEquipped(const player::progress::ItemObject* item) const {
    const player::progress::Inventory* active = Inventory(PlayerManager::kActiveInventory);
    return item && active && active->GetEquippedItem() == item;
}

void CollectionsPopupController::FirstFrame() {
    // Slots already built mean the popup is set up, so a Start that follows StartPool does not
    // build a second row.
    if (!itemDisplayControllers.empty()) return;
    openAudio.Play();
    // Gathers the items of both inventories, whatever their kind. Update uses this list to tell
    // whether the player owns anything at all, which is not the same as the row being empty.
    for (const char* name : {PlayerManager::kActiveInventory, PlayerManager::kKeyInventory})
        if (const player::progress::Inventory* inventory = Inventory(name))
            for (const auto* item : inventory->GetItems()) itemObjects.push_back(item);

    // Without a view type the popup lists active items.
    const ItemKind kind = viewType ? viewType->Kind() : ItemKind::Active;
    const player::progress::Inventory* active = Inventory(PlayerManager::kActiveInventory);
    const player::progress::ItemObject* equipped = active ? active->GetEquippedItem() : nullptr;
    std::vector<const player::progress::ItemObject*> listed;
    // The equipped item goes first, so the popup opens with it selected, and the loop below skips
    // it to avoid listing it twice. With A, B, C owned and B equipped, the row is B, A, C. An
    // equipped item of another kind is not listed.
    const bool equippedListed = equipped && equipped->Kind() == kind;
    if (equippedListed) listed.push_back(equipped);
    for (const auto* item : itemObjects)
        if (item && item->Kind() == kind && item != equipped) listed.push_back(item);
    countActualItems = static_cast<int>(listed.size());

    auto* row = itemDisplayRectTransform.Get();
    for (size_t i = 0; i < listed.size(); ++i) {
        engine::GameObject* object =
            itemDisplayPrefab ? engine::Instantiate(itemDisplayPrefab, row ? row->gameObject() : gameObject()) : nullptr;
        auto* slot = object ? object->GetComponent<ItemDisplayController>() : nullptr;
        // Stops at the first failure, since the remaining items use the same template. Stopping
        // instead of skipping also keeps a slot's index equal to its position in the list, which
        // Swap relies on.
        if (!slot) {
            if (object) engine::GameObject::Destroy(object);
            break;
        }
        // Slots stand at fixed steps: with a spacing of 100, slot 2 is at x = 200. Swap reads this
        // position back to scroll the row.
        if (auto* rect = object->GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition({slotSpacing * static_cast<float>(i), 0});
        slot->Setup(listed[i], static_cast<int>(i));
        // Registered with this popup as the owner, which is how Unbind finds and removes it.
        slot->ClickEvt.Add([this](int s) { ClickOnItem(s); }, this);
        slot->Select(i == 0 && isSetSelectItem);
        itemDisplayControllers.emplace_back(slot);
    }
    if (auto* open = buttonOpen.Get()) open->gameObject()->SetActive(isHaveAlternativeItems());

    // A token other than zero means the listener is already in place. Unlike the slots, these
    // buttons are not rebuilt for each opening, so binding twice would run the handler twice per
    // click.
    if (auto* equip = equippableObject.Get())
        if (auto* button = equip->GetComponent<engine::ui::Button>(); button && !equipToken_)
            equipToken_ = button->onClick.AddListener([this] { ClickOnButtonEquip(); }, this);
    if (auto* background = buttonBackground.Get(); background && !backgroundToken_)
        backgroundToken_ = background->onClick.AddListener([this] { ClickOnButtonBackgound(); }, this);
    if (auto* open = buttonOpen.Get(); open && !openToken_)
        openToken_ = open->onClick.AddListener([this] { ClickOpenNext(); }, this);

    // Forced because index is already 0: a plain Swap(0) would see no change and return before
    // filling in the texts.
    Swap(0, true);
    // Swap returns early on an empty row, so texts left from an earlier opening are cleared here.
    if (itemDisplayControllers.empty()) {
        if (auto* text = nameText.Get()) text->SetText(Empty());
        if (auto* text = descriptionText.Get()) text->SetText(Empty());
        if (auto* equip = equippableObject.Get()) equip->SetActive(false);
    }
    const bool none = itemDisplayControllers.empty();
    if (auto* group = itemsCanvasGroup.Get()) group->alpha = none ? 0.0f : 1.0f;
    if (auto* group = noItemsCanvasGroup.Get()) group->alpha = none ? 1.0f : 0.0f;

    // Swap hints: the pad's shoulder icons when one is connected.
    const auto* devices = input::devices::DeviceManager::Instance();
    const bool pad = ui::pause::MenuHasPad() && devices;
    // Without a pad or an icon for the input, the sprite is emptied and the image hidden.
    auto hint = [&](engine::ui::Image* image, input::devices::DeviceInput which) {
        if (!image) return;
        const engine::render::Sprite* icon = pad ? devices->GetInputIcon(which) : nullptr;
        image->SetSprite(icon ? icon->name : std::string());
        image->gameObject()->SetActive(icon != nullptr);
    };
    hint(leftSwapButtonImage.Get(), input::devices::DeviceInput::LeftSwap);
    hint(rightSwapButtonImage.Get(), input::devices::DeviceInput::RightSwap);

    // The list holds pointers to this popup's own prompt fields, not copies. A prompt without an
    // index is left out, and the swap prompt also needs alternative items.
    shownPrompts_.clear();
    if (!promptWear.Index.empty()) shownPrompts_.push_back(&promptWear);
    if (!promptClose.Index.empty()) shownPrompts_.push_back(&promptClose);
    if (isHaveAlternativeItems() && !promptSwap.Index.empty()) shownPrompts_.push_back(&promptSwap);
    if (auto* display = core::base::Seam<core::seams::PromptDisplay>::Get()) display->ShowPrompts(shownPrompts_);
}

// Null when the row is empty, where index still reads 0, or when the slot object is gone.
const player::progress::ItemObject* CollectionsPopupController::GetSelectedItem() const {
    if (index < 0 || index >= static_cast<int>(itemDisplayControllers.size())) return nullptr;
    const auto* slot = itemDisplayControllers[static_cast<size_t>(index)].Get();
    return slot ? slot->ItemObject() : nullptr;
}

// Selects a slot and returns true if the selection was applied. A forced call applies it even when
// the slot is unchanged, and does so at once, without highlight changes, shaking or sliding.
bool CollectionsPopupController::Swap(int slot, bool force) {
    const int count = static_cast<int>(itemDisplayControllers.size());
    if (count == 0) return false;
    // Wraps around at the ends: with three slots, 2 + 1 = 3 becomes 0 and 0 - 1 = -1 becomes 2.
    // With a single slot both directions lead back to 0, so the test below reports no change and
    // the caller plays no sound.
    if (slot < 0) slot = count - 1;
    else if (slot >= count) slot = 0;
    if (slot == index && !force) return false;
    if (!force) {
        for (auto& ref : itemDisplayControllers)
            if (auto* s = ref.Get()) s->Select(s->Index() == slot && isSetSelectItem);
        for (auto& ref : shakeRectTransforms)
            if (auto* box = ref.Get())
                Tween::ShakeRotation(box->transform(), shakeTime, shakeStrength, shakeVibrato, shakeRandomness, false, true)
                    .SetUpdate(Unscaled);
    }
    index = slot;
    auto* chosen = itemDisplayControllers[static_cast<size_t>(slot)].Get();
    // The row moves, not the slots: it is placed at minus the slot's x, so a slot at 200 puts the
    // row at -200 and lands where slot 0 first stood. The target comes from the slot and not from
    // the row's present place, so a swap in the middle of a slide still ends exactly.
    if (auto* row = itemDisplayRectTransform.Get(); row && isScrollItem && chosen) {
        auto* rect = chosen->gameObject()->GetComponent<engine::ui::RectTransform>();
        const float slotX = rect ? rect->AnchoredPosition().x : 0;
        const engine::Vec2 at = row->AnchoredPosition();
        engine::tween::Kill(row);
        if (force) {
            row->SetAnchoredPosition({-slotX, at.y});
        } else {
            engine::ui::RectTransform* r = row;
            Tween::To(
                r, [r] { return r->AnchoredPosition(); }, [r](engine::Vec2 v) { r->SetAnchoredPosition(v); },
                engine::Vec2{-slotX, at.y}, slideTime)
                .SetEase(slideEase)
                .SetUpdate(Unscaled);
        }
    }
    const player::progress::ItemObject* item = chosen ? chosen->ItemObject() : nullptr;
    if (auto* text = nameText.Get()) text->SetText(item ? item->GetName() : std::string());
    if (auto* text = descriptionText.Get()) text->SetText(item ? item->GetDescription() : std::string());
    // Only active items can be equipped, so key items hide the button.
    if (auto* equip = equippableObject.Get()) equip->SetActive(item && item->Kind() == ItemKind::Active);
    return true;
}

void CollectionsPopupController::Update() {
    // The press that opened the popup is not taken for one of its own.
    if (closing || engine::Time::frameCount() == openedFrame_) return;
    // With nothing owned in either inventory, a pointer press anywhere closes the popup. The
    // popup's own event system is preferred over the current one.
    if (itemObjects.empty()) {
        engine::ui::EventSystem* events = GetEventSystem() ? GetEventSystem() : engine::ui::EventSystem::Current();
        if (events && events->PointerPressedThisFrame()) {
            Close(false);
            return;
        }
    }
    const float x = ui::pause::MenuMove().x;
    // A held stick moves one slot only: the latch is released when x is back at exactly 0. While
    // the stick stays held after a step, the swap buttons are blocked too.
    if (x == 0) ticked = false;
    const bool left = x < 0 || ui::pause::MenuLeftSwap();
    const bool right = x > 0 || ui::pause::MenuRightSwap();
    if (!ticked && (left || right)) {
        // Left wins when both directions are pressed; inverting flips the step afterwards.
        int step = left ? -1 : 1;
        if (isInvertControl) step = -step;
        if (Swap(index + step, false)) {
            ticked = true;
            scrollAudio.Play();
        }
    }
    if (ui::pause::MenuInteract()) {
        ClickOpenNext();
        // ClickOpenNext may have closed this popup and created the next one, so the remaining
        // input must not be handled here.
        if (closing) return;
    }
    // The swap action that opened the popup equips the selection and closes it.
    if (ui::pause::MenuSwap()) {
        Equip(false);
        Close(false);
    } else if (ui::pause::MenuCancel()) {
        Close(false);
    }
}

// Equips the selected item and never takes it off. The result tells whether the selection can be
// equipped, so it is also true for an item already equipped, which changes nothing and plays no
// sound. The player's visuals are refreshed after the inventory has changed.
bool CollectionsPopupController::Equip(bool toggle) {
    (void)toggle;
    const player::progress::ItemObject* item = GetSelectedItem();
    if (!item || item->Kind() != ItemKind::Active) return false;
    if (!IsEquipped(item)) {
        if (player::progress::Inventory* active = Inventory(PlayerManager::kActiveInventory)) active->Equip(item);
        if (auto* player = player::character::PlayerController::Connected()) player->RefreshVisuals();
        swapAudio.Play();
    }
    return true;
}

void CollectionsPopupController::ClickOnItem(int slot) {
    if (closing) return;
    const player::progress::ItemObject* item = GetSelectedItem();
    // The first click on a slot selects it; a click on the slot already selected equips its item
    // and closes. The selected item is the clicked one only because slot equals index here. A
    // selected key item just plays the scroll sound.
    if (slot == index && item && item->Kind() == ItemKind::Active) {
        Equip(false);
        closeAudio.Play();
        Close(false);
        return;
    }
    scrollAudio.Play();
    if (slot != index) Swap(slot, false);
}

void CollectionsPopupController::ClickOnButtonEquip() {
    if (closing) return;
    const player::progress::ItemObject* item = GetSelectedItem();
    // An item already equipped needs no change, so the button then simply closes the popup.
    if (item && !IsEquipped(item)) {
        Equip(false);
        closeAudio.Play();
    }
    Close(false);
}

void CollectionsPopupController::ClickOnButtonBackgound() {
    if (!closing) Close(false);
}

void CollectionsPopupController::ClickOpenNext() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (closing || !game || game->GetPaused() || !isHaveAlternativeItems()) return;
    // Copied before closing, because a forced Close hands this popup back at once and its fields
    // should not be read after that. The forced close also skips the fade, so this popup is gone
    // before the next one is created.
    const engine::Template* next = openPopupPrefab;
    Close(true);
    if (next) game->CreatePopup(next, nullptr, nullptr, false);
}

// Undoes the bindings of FirstFrame. The tokens go back to zero so that the next opening of a
// pooled popup binds again.
void CollectionsPopupController::Unbind() {
    for (auto& ref : itemDisplayControllers)
        if (auto* s = ref.Get()) s->ClickEvt.RemoveOwner(this);
    if (auto* equip = equippableObject.Get())
        if (auto* button = equip->GetComponent<engine::ui::Button>(); button && equipToken_)
            button->onClick.RemoveListener(equipToken_);
    if (auto* background = buttonBackground.Get(); background && backgroundToken_)
        background->onClick.RemoveListener(backgroundToken_);
    if (auto* open = buttonOpen.Get(); open && openToken_) open->onClick.RemoveListener(openToken_);
    equipToken_ = backgroundToken_ = openToken_ = 0;
}

// The closing flag allows one close per opening, so Closed is not reached twice. Listeners go
// before the fade starts, so clicks during it find no handler.
void CollectionsPopupController::Close(bool closeForce) {
    if (closing) return;
    closeAudio.Play();
    Unbind();
    closing = true;
    if (closeForce) {
        Closed();
        return;
    }
    // Without a canvas group there is no fade whose end could call Closed, so it is called
    // directly.
    if (auto* group = canvasGroup.Get()) Fade(*group, 0, fadeCloseTime).SetEase(fadeCloseEase).OnComplete([this] { Closed(); });
    else Closed();
}

// Gives up the popup only if it is still the current one, so a popup opened in the meantime is not
// closed by mistake. A popup that has a spawner but is not current is left to that spawner.
void CollectionsPopupController::Closed() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && game->GetCurrentPopup() == this) game->LosePopup();
    else if (!GetSpawner()) engine::GameObject::Destroy(gameObject());  // placed in a scene on its own
}

// Destroys the slot objects here because Create only clears the list and would leave them in the
// row. Dropping the item pointers keeps none of them past this use, and the closing flag holds
// Update idle until the next StartPool.
void CollectionsPopupController::ClosePool() {
    closing = true;
    for (auto& ref : itemDisplayControllers)
        if (auto* s = ref.Get()) engine::GameObject::Destroy(s->gameObject());
    itemDisplayControllers.clear();
    itemObjects.clear();
    countActualItems = 0;
}

// Covers the selection, the closing flag and the item count; tween progress and the input latch
// are not part of the hash.
void CollectionsPopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(index);
    hasher.AddBool(closing);
    hasher.AddInt(countActualItems);
}

}  // namespace ui::documents
