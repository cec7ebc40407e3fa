/*
 * Polls the train manager each frame and turns a change of its displayed trinket or item into one
 * close, refill and open of the panel. Pedestals write that display; the panel only reads it, and
 * tells the ticket counter through MightBuy whether a price is showing. The two current pointers
 * remember what was last handled, and atRest_ keeps the closing in a pause from being repeated.
 */
#include "train/trinkets/trinket_display_controller.h"

#include <string>

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/progress/item_object.h"
#include "player/progress/trinket_object.h"
#include "train/run/train_manager.h"
#include "train/trinkets/tickets_controller.h"

namespace train::trinkets {

SPROUT_REGISTER_COMPONENT(TrinketDisplayController, ui::pause::PanelBase)

void TrinketDisplayController::Describe(engine::TypeBuilder<TrinketDisplayController>& t) {
    t.Field("nameText", &TrinketDisplayController::nameText)
        .Field("descriptionText", &TrinketDisplayController::descriptionText)
        .Field("trinketImage", &TrinketDisplayController::trinketImage)
        .Field("itemImage", &TrinketDisplayController::itemImage)
        .Field("costDisplay", &TrinketDisplayController::costDisplay)
        .Field("costText", &TrinketDisplayController::costText)
        .Field("ticketsController", &TrinketDisplayController::ticketsController);
}

namespace {

void ShowIcon(engine::ui::Image* image, const engine::render::Sprite* icon) {
    if (!image) return;
    image->SetSprite(icon ? icon->name : std::string());
    image->SetEnabled(true);
}

}  // namespace

void TrinketDisplayController::Awake() {
    Close(true, true);
    atRest_ = true;
}

void TrinketDisplayController::SetMightBuy(bool value) {
    if (auto* tickets = ticketsController.Get()) tickets->MightBuy = value;
}

// The trinket wins if both are given. One of the two must be set, since item is read unchecked
// when trinket is null; Update sees to that.
void TrinketDisplayController::Fill(const player::progress::TrinketObject* trinket,
                                    const player::progress::ItemObject* item, int cost) {
    // Both pictures go off first, because ShowIcon turns on only the one in use and the last offer
    // may have been of the other kind.
    if (auto* image = trinketImage.Get()) image->SetEnabled(false);
    if (auto* image = itemImage.Get()) image->SetEnabled(false);
    engine::ui::Text* name = nameText.Get();
    engine::ui::Text* description = descriptionText.Get();
    if (trinket) {
        if (name) name->SetText(trinket->GetName());
        if (description) description->SetText(trinket->GetDescription());
        ShowIcon(trinketImage.Get(), trinket->Icon);
    } else {
        if (name) name->SetText(item->GetName());
        if (description) description->SetText(item->GetDescription());
        ShowIcon(itemImage.Get(), item->Icon);
    }
    // A cost of 0, as pedestals pass for a pool trinket, hides the price and clears MightBuy; a
    // cost of 30 shows "30" and sets it.
    const bool priced = cost > 0;
    if (engine::GameObject* display = costDisplay.Get()) display->SetActive(priced);
    if (priced)
        if (auto* text = costText.Get()) text->SetText(std::to_string(cost));
    SetMightBuy(priced);
}

void TrinketDisplayController::Update() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (game && game->GetPaused()) {
        // Shut at once for as long as the pause lasts (done once: nothing moves meanwhile).
        if (!atRest_) Close(true, true);
        atRest_ = true;
        shown_ = false;
        SetMightBuy(false);
        return;
    }
    train::run::TrainManager* train = train::run::TrainManager::Instance();
    const player::progress::TrinketObject* trinket = train ? train->GetDisplayTrinket() : nullptr;
    const player::progress::ItemObject* item = train ? train->GetDisplayItemObject() : nullptr;
    // An open pedestal writes the display every frame, so without this return the panel would be
    // refilled and reopened each time.
    if (trinket == currentTrinketObject && item == currentItemObject) return;
    currentTrinketObject = trinket;
    currentItemObject = item;
    if (trinket || item) {
        // Shut at once before the refill, so that going straight from one offer to another also
        // plays the opening. train can't be null here, as both pointers would be null too.
        Close(true, true);
        Fill(trinket, item, train->GetDisplayCost());
        Open(false, true);
        shown_ = true;
        atRest_ = false;
    } else {
        Close(false, true);
        atRest_ = false;
        SetMightBuy(false);
        shown_ = false;
    }
}

}  // namespace train::trinkets
