/*
 * Runs the hats tab: a vertical list of the hats held, and a large display of the one worn. Setup
 * only clears the old state and copies the inventory's items; Refresh then builds a few slots a
 * frame and, once all exist, fades the list in and starts taking input. Swap moves the selection
 * and slides the list, ToggleWear changes the equipped item, and UpdateDisplay redraws from the
 * inventory, so it has to follow ToggleWear.
 */
#include "ui/pause/pause_menu_hats_controller.h"

#include <cmath>

#include "diagnostics/logging/debug_plus.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/character/player_controller.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/player_manager.h"
#include "ui/pause/item_display_controller.h"
#include "ui/pause/menu_input.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(PauseMenuHatsController, PauseMenuBase)

using engine::tween::Tween;
using engine::tween::Unscaled;
using player::progress::PlayerManager;

namespace {
// Null when there is no player manager; callers must check the result.
player::progress::Inventory* HatInventory() {
    PlayerManager* progress = PlayerManager::Instance();
    return progress ? progress->GetInventory(PlayerManager::kHatInventory) : nullptr;
}

void FadeTo(engine::ui::CanvasGroup* group, float to, float duration, engine::tween::Ease ease) {
    if (!group) return;
    // The earlier fade is stopped first so that two tweens never drive the same alpha.
    engine::tween::Kill(group);
    Tween::To(group, &engine::ui::CanvasGroup::alpha, to, duration).SetEase(ease).SetUpdate(Unscaled);
}
}  // namespace

void PauseMenuHatsController::Describe(engine::TypeBuilder<PauseMenuHatsController>& t) {
    using C = PauseMenuHatsController;
    t.Field("noHatIndex", &C::noHatIndex)
        .Field("hatsPerFrame", &C::hatsPerFrame)
        .Field("fadeTime", &C::fadeTime)
        .Field("fadeEase", &C::fadeEase)
        .Field("slideTime", &C::slideTime)
        .Field("slideEase", &C::slideEase)
        .Field("slotSpacing", &C::slotSpacing)
        .Field("shakeTime", &C::shakeTime)
        .Field("shakeStrength", &C::shakeStrength)
        .Field("shakeVibrato", &C::shakeVibrato)
        .Field("shakeRandomness", &C::shakeRandomness)
        .Field("displaySquash", &C::displaySquash)
        .Field("rotAmp", &C::rotAmp)
        .Field("rotFreq", &C::rotFreq)
        .Field("scrollAudio", &C::scrollAudio)
        .Field("swapAudio", &C::swapAudio)
        .Field("itemsCanvasGroup", &C::itemsCanvasGroup)
        .Field("noItemsCanvasGroup", &C::noItemsCanvasGroup)
        .Field("itemDisplayRectTransform", &C::itemDisplayRectTransform)
        .Field("nameText", &C::nameText)
        .Field("displayHatImage", &C::displayHatImage)
        .Field("displayLeavesObject", &C::displayLeavesObject)
        .Field("shakeRectTransforms", &C::shakeRectTransforms)
        .Field("displayObject", &C::displayObject)
        .Field("itemDisplayPrefab", &C::itemDisplayPrefab);
}

const player::progress::ItemObject* PauseMenuHatsController::WornHat() const {
    const player::progress::Inventory* hats = HatInventory();
    return hats ? hats->GetEquippedItem() : nullptr;
}

// Sways the display between -rotAmp and +rotAmp around z, on unscaled time so that it moves while
// the game is paused.
void PauseMenuHatsController::Update() {
    if (auto* display = displayObject.Get())
        display->transform().SetLocalEulerAngles(
            {0, 0, rotAmp * std::sin(static_cast<float>(engine::Time::unscaledTime()) * rotFreq)});
}

// Leaves both groups invisible with `setup` false, which tells Refresh to start building. It can
// run again at any stage of an unfinished build, since the items, slots and counters are all reset
// together.
void PauseMenuHatsController::Setup() {
    ticked = true;
    setup = false;
    itemObjects.clear();
    if (const player::progress::Inventory* hats = HatInventory()) itemObjects = hats->GetItems();
    currentSetupIndex = startingIndex = 0;
    wornFound_ = false;
    index = 0;
    for (auto& slot : itemDisplayControllers)
        if (auto* s = slot.Get()) engine::GameObject::Destroy(s->gameObject());
    itemDisplayControllers.clear();
    if (auto* group = itemsCanvasGroup.Get()) {
        // A fade left from the last visit would otherwise show the half-built list.
        engine::tween::Kill(group);
        group->alpha = 0;
    }
    if (auto* group = noItemsCanvasGroup.Get()) {
        engine::tween::Kill(group);
        group->alpha = 0;
    }
}

// Spreads the instantiation over frames to keep a long list from stalling one. With 5 hats and
// hatsPerFrame 2 the calls make 2, 2 and 1 slots, and the Refresh after them shows the list.
void PauseMenuHatsController::BuildSlots() {
    int perFrame = hatsPerFrame;
    if (perFrame <= 0) {
        // None a frame would never finish the list.
        if (!warnedPerFrame_)
            diagnostics::logging::DebugPlus::Log("pause hats: hatsPerFrame is 0 or less; one a frame instead",
                                                 diagnostics::logging::LogTypeGame::Gameplay);
        warnedPerFrame_ = true;
        perFrame = 1;
    }
    const player::progress::ItemObject* worn = WornHat();
    auto* list = itemDisplayRectTransform.Get();
    for (int made = 0; made < perFrame && currentSetupIndex < static_cast<int>(itemObjects.size()); ++made) {
        const int slotIndex = currentSetupIndex++;
        engine::GameObject* object =
            itemDisplayPrefab ? engine::Instantiate(itemDisplayPrefab, list ? list->gameObject() : gameObject()) : nullptr;
        auto* slot = object ? object->GetComponent<ItemDisplayController>() : nullptr;
        if (!slot) {
            if (object) engine::GameObject::Destroy(object);
            // The empty entry keeps slot numbers equal to item numbers and lets the size check in
            // Refresh reach its end; without it the build would never finish.
            itemDisplayControllers.emplace_back();
            continue;
        }
        // Slots go downwards from 0: with a spacing of 100, slot 3 sits at y -300.
        if (auto* rect = object->GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition({0, -slotSpacing * static_cast<float>(slotIndex)});
        const player::progress::ItemObject* hat = itemObjects[static_cast<size_t>(slotIndex)];
        slot->Setup(hat, slotIndex);
        slot->ClickEvt.Add([this](int i) { ClickOnItem(i); }, this);
        // A hat held twice: its first slot stands for the worn one.
        const bool isWorn = hat == worn && !wornFound_;
        slot->Select(isWorn);
        if (isWorn) {
            startingIndex = slotIndex;
            wornFound_ = true;
        }
        itemDisplayControllers.emplace_back(slot);
    }
}

void PauseMenuHatsController::Refresh() {
    if (!setup) {
        // Held true during the build, so a stick pushed meanwhile must return to 0 before it moves
        // the selection.
        ticked = true;
        if (itemObjects.empty()) {
            FadeTo(noItemsCanvasGroup.Get(), 1, fadeTime, fadeEase);
        } else if (itemDisplayControllers.size() < itemObjects.size()) {
            BuildSlots();
            return;
        } else {
            FadeTo(itemsCanvasGroup.Get(), 1, fadeTime, fadeEase);
            // Forced because startingIndex may be 0, which index already is, and because the list
            // should jump to the worn hat without sliding.
            Swap(startingIndex, true);
            // A forced Swap leaves the slots' selection alone, so the starting slot is selected
            // here. This matters when no hat is worn, as BuildSlots then selected none.
            if (auto* slot = itemDisplayControllers[static_cast<size_t>(startingIndex)].Get()) slot->Select(true);
        }
        UpdateDisplay(false);
        setup = true;
        return;
    }
    const float y = MenuMove().y;
    // Unlike the tab switch there is no threshold: a push of any size moves one slot, and only an
    // exact 0 allows the next.
    if (y == 0) {
        ticked = false;
    } else if (!ticked) {
        ticked = true;
        // Slots run downwards, so up means a smaller index. The sound plays only if the selection
        // moved.
        if (Swap(y > 0 ? index - 1 : index + 1, false)) scrollAudio.Play();
    }
    if (!itemObjects.empty() && MenuUse()) {
        // Equipping comes first, since the display below is drawn from the equipped item.
        ToggleWear(index);
        if (auto* player = player::character::PlayerController::Connected()) player->RefreshVisuals();
        swapAudio.Play();
        UpdateDisplay(true);
    }
}

void PauseMenuHatsController::ToggleWear(int slot) {
    player::progress::Inventory* hats = HatInventory();
    if (!hats || slot < 0 || slot >= static_cast<int>(itemObjects.size())) return;
    const player::progress::ItemObject* hat = itemObjects[static_cast<size_t>(slot)];
    // Using the hat already worn takes it off by equipping null. Hats are compared by pointer, so
    // two slots holding the same item object both count as worn.
    hats->Equip(hats->GetEquippedItem() == hat ? nullptr : hat);
}

// Clamps to the built slots and returns whether the move was carried out. At slot 0 a request for
// -1 becomes 0 and returns false unless forced.
bool PauseMenuHatsController::Swap(int slot, bool force) {
    if (itemObjects.empty() || itemDisplayControllers.empty()) return false;
    const int last = static_cast<int>(itemDisplayControllers.size()) - 1;
    slot = slot < 0 ? 0 : (slot > last ? last : slot);
    if (slot == index && !force) return false;
    if (!force) {
        // Compared before index is overwritten below, as the direction of the turn depends on the
        // old slot.
        const bool right = slot > index;
        for (auto& ref : itemDisplayControllers) {
            auto* s = ref.Get();
            if (!s) continue;
            s->Select(s->Index() == slot);
            s->Rotate(right);
        }
    }
    index = slot;
    auto* list = itemDisplayRectTransform.Get();
    auto* chosen = itemDisplayControllers[static_cast<size_t>(slot)].Get();
    if (list && chosen) {
        auto* rect = chosen->gameObject()->GetComponent<engine::ui::RectTransform>();
        // The list is moved by the opposite of the slot's own offset, which brings the slot to the
        // list's origin: a slot at y -300 puts the list at 300. The x position is kept.
        const float slotY = rect ? rect->AnchoredPosition().y : 0;
        engine::Vec2 at = list->AnchoredPosition();
        // Ends a slide still under way, so quick moves start from where the list is now and do not
        // pull against each other.
        engine::tween::Kill(list);
        if (force) {
            list->SetAnchoredPosition({at.x, -slotY});
        } else {
            engine::ui::RectTransform* r = list;
            Tween::To(
                r, [r] { return r->AnchoredPosition(); }, [r](engine::Vec2 v) { r->SetAnchoredPosition(v); },
                engine::Vec2{at.x, -slotY}, slideTime)
                .SetEase(slideEase)
                .SetUpdate(Unscaled);
        }
    }
    return true;
}

// A click on another slot only selects it; a second click on the same slot puts the hat on or
// takes it off.
void PauseMenuHatsController::ClickOnItem(int slot) {
    if (slot == index) {
        ToggleWear(slot);
        UpdateDisplay(false);
    } else {
        Swap(slot, false);
    }
}

void PauseMenuHatsController::UpdateDisplay(bool effects) {
    // Sets the bare-headed look first and replaces it further down only if a hat is worn, so the
    // early return leaves a complete display and no old name or picture remains.
    if (auto* leaves = displayLeavesObject.Get()) leaves->SetActive(true);
    if (auto* hatImage = displayHatImage.Get()) hatImage->gameObject()->SetActive(false);
    auto* name = nameText.Get();
    if (name) name->SetText(engine::i18n::Localization::Main().Translate(noHatIndex));
    if (effects) {
        if (auto* display = displayObject.Get()) {
            engine::tween::Kill(display->transform(), true);
            // Starts wide and flat and springs back to normal: a displaySquash of 0.2 gives a
            // scale of 1.2 by 0.8.
            display->transform().SetLocalScale({1 + displaySquash, 1 - displaySquash, 1});
            Tween::Scale(display->transform(), engine::Vec3{1, 1, 1}, shakeTime)
                .SetEase(engine::tween::Ease::OutBack)
                .SetUpdate(Unscaled);
        }
        for (auto& ref : shakeRectTransforms)
            if (auto* box = ref.Get())
                Tween::ShakeRotation(box->transform(), shakeTime, shakeStrength, shakeVibrato, shakeRandomness, false, true)
                    .SetUpdate(Unscaled);
    }
    const auto* worn = WornHat();
    // The kind check is what makes the cast below valid; an item of another kind is shown as no
    // hat.
    if (!worn || worn->Kind() != player::progress::ItemKind::Hat) return;
    const auto* hat = static_cast<const player::progress::HatItemObject*>(worn);
    if (name) name->SetText(hat->GetName());
    // A hat without a sprite changes only the name: the picture stays hidden and the leaves stay
    // visible.
    if (hat->DisplaySprite) {
        if (auto* hatImage = displayHatImage.Get()) {
            hatImage->SetSprite(hat->DisplaySprite->name);
            hatImage->gameObject()->SetActive(true);
        }
        if (auto* leaves = displayLeavesObject.Get()) leaves->SetActive(!hat->HidesHair);
    }
}

}  // namespace ui::pause
