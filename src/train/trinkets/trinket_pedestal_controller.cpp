/*
 * Carries one offer from arrival to end: Setup or SetupShop stores it, shows its sprite and makes
 * sure of an interaction bubble, whose events lead to TakeTrinket or BuyItem, Open and Close.
 * Update animates the sprite, writes the offer to the train manager's display while open, and
 * empties the pedestal once nothing is offered. So a method ends an offer just by clearing
 * trinketObject or ticketShopItem, and Update does the rest.
 */
#include "train/trinkets/trinket_pedestal_controller.h"

#include <algorithm>
#include <cmath>

#include "core/hub/game_manager.h"
#include "core/seams/persistence_save.h"
#include "core/seams/train_run.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "player/character/interaction_controller.h"
#include "player/character/player_controller.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"
#include "player/progress/trinket_object.h"
#include "train/run/ticket_shop_item.h"
#include "train/run/train_manager.h"
#include "train/trinkets/tickets_controller.h"

namespace train::trinkets {

SPROUT_REGISTER_COMPONENT(TrinketPedestalController, engine::Component)

using player::character::InteractionController;
using train::run::TrainManager;

void TrinketPedestalController::Describe(engine::TypeBuilder<TrinketPedestalController>& t) {
    t.Field("amp", &TrinketPedestalController::amp)
        .Field("freq", &TrinketPedestalController::freq)
        .Field("offset", &TrinketPedestalController::offset)
        .Field("interactionOffset", &TrinketPedestalController::interactionOffset)
        .Field("trinketChannel", &TrinketPedestalController::trinketChannel)
        .Field("openFreq", &TrinketPedestalController::openFreq)
        .Field("openRotAmp", &TrinketPedestalController::openRotAmp)
        .Field("openScaleAmp", &TrinketPedestalController::openScaleAmp)
        .Field("openLerp", &TrinketPedestalController::openLerp)
        .Field("interactionPrefab", &TrinketPedestalController::interactionPrefab)
        .Field("spriteRenderer", &TrinketPedestalController::spriteRenderer)
        .Field("sparkleParticleSystem", &TrinketPedestalController::sparkleParticleSystem)
        .Method("TakeTrinket", &TrinketPedestalController::TakeTrinket)
        .Method("BuyItem", &TrinketPedestalController::BuyItem)
        .Method("ReturnTrinket", &TrinketPedestalController::ReturnTrinket)
        .Method("Open", &TrinketPedestalController::Open)
        .Method("Close", &TrinketPedestalController::Close);
}

bool TrinketPedestalController::OffersSomething() const {
    return trinketObject || (ticketShopItem && ticketShopItem->IsValid());
}

// setup is already true if the room loader's Start ran first; returning then keeps the offer it
// gave from being replaced by a shop one.
void TrinketPedestalController::Start() {
    // In a run the trinket room sets the pedestal up; outside one it is a shop.
    if (core::seams::InTrain() || setup) return;
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    TrainManager* train = TrainManager::Instance();
    if (train && store && store->GetData(TicketsController::kAttemptedTrainKey, false, false))
        SetupShop(train->GetNextTicketShopItem(this));
    else
        SetupShop(nullptr);
}

void TrinketPedestalController::Setup(const player::progress::TrinketObject* trinket) {
    mode_ = Mode::Train;
    trinketObject = trinket;
    setup = true;
    // Subscribes once, however often Setup runs. Without a game manager subscribed_ stays false,
    // so a later Setup tries again.
    if (!subscribed_)
        if (core::hub::GameManager* game = core::hub::GameManager::Instance()) {
            game->GetChannelEvent(trinketChannel).Add([this] { ReturnTrinket(); }, this);
            subscribed_ = true;
        }
    engine::log::Info("Setting up with trinket \"" + (trinket ? trinket->Name() : std::string()) + "\".");
    if (!trinket) return;  // an empty pool: the pedestal stays empty
    ShowSprite(trinket->Sprite);
    EnsureInteraction(&TrinketPedestalController::TakeTrinket);
}

void TrinketPedestalController::SetupShop(train::run::TicketShopItem* record) {
    mode_ = Mode::Shop;
    ticketShopItem = record;
    setup = true;
    // Without a valid record only the bubble goes here; Update then finds nothing on offer, hides
    // the sprite and stops the sparkles.
    if (record && record->IsValid()) {
        ShowSprite(record->ItemObject ? record->ItemObject->Sprite : record->TrinketObject->Sprite);
        EnsureInteraction(&TrinketPedestalController::BuyItem);
    } else if (interactionController.Get()) {
        DestroyInteraction();
        engine::log::Info("I should be destroying this rn?");
    }
}

void TrinketPedestalController::TakeTrinket() {
    const player::progress::TrinketObject* trinket = trinketObject;
    if (!trinket) return;
    if (TrainManager* train = TrainManager::Instance()) train->PickupTrinket(trinket);
    // Cleared before the channel is called, because this pedestal listens to it too: ReturnTrinket
    // would otherwise put the trinket just taken back into the pool.
    trinketObject = nullptr;
    // The whole room listens: the other pedestals send theirs back.
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->CallChannel(trinketChannel);
}

// Clearing the pointer makes a second call do nothing, such as the one from OnDestroy after the
// channel has already sent the trinket back.
void TrinketPedestalController::ReturnTrinket() {
    if (!trinketObject) return;
    if (TrainManager* train = TrainManager::Instance()) train->ReturnTrinketToPool(trinketObject);
    trinketObject = nullptr;
}

void TrinketPedestalController::BuyItem() {
    train::run::TicketShopItem* record = ticketShopItem;
    if (!record || !record->IsValid()) return;
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    // Payment is the last check, so an invalid record costs nothing and a failed payment leaves
    // the offer standing.
    if (!progress || !progress->SpendInventoryTickets(record->Cost)) return;
    player::character::PlayerController* player = player::character::PlayerController::Connected();
    if (record->ItemObject) {
        if (player) {
            player->PickupItem(record->ItemObject, true);
        } else {
            // No player character (a bare scene): the item still reaches the inventories.
            progress->InventoryAddItem(record->ItemObject);
            record->ItemObject->Pickup();
        }
    } else if (player) {
        player->UnlockTrinket(record->TrinketObject);
    } else {
        record->TrinketObject->Unlock();
    }
    // The sold record is dropped before the next is asked for. If another comes, EnsureInteraction
    // keeps the present bubble, which is still bound to BuyItem.
    ticketShopItem = nullptr;
    TrainManager* train = TrainManager::Instance();
    SetupShop(train ? train->GetNextTicketShopItem(this) : nullptr);
}

// Update stops writing the display once open is false, so the offer has to be cleared from it here
// or it would stay up after the player leaves.
void TrinketPedestalController::Close() {
    open = false;
    if (OffersSomething())
        if (TrainManager* train = TrainManager::Instance()) train->SetDisplayTrinket(nullptr, nullptr, 0);
}

void TrinketPedestalController::OnDestroy() { ReturnTrinket(); }

void TrinketPedestalController::ShowSprite(const engine::render::Sprite* sprite) {
    emptied_ = false;
    if (auto* renderer = spriteRenderer.Get()) {
        renderer->sprite = sprite;
        renderer->SetEnabled(true);
    }
    if (auto* sparkles = sparkleParticleSystem.Get()) sparkles->Play();
}

// An existing bubble is kept with the handler it was first bound to; binding another one takes a
// DestroyInteraction first.
void TrinketPedestalController::EnsureInteraction(void (TrinketPedestalController::*interact)()) {
    if (interactionController.Get()) return;
    if (!interactionPrefab) {
        engine::log::Warning("trinket pedestal \"" + gameObject()->Path() + "\" has no interaction template");
        return;
    }
    engine::GameObject* marker = engine::Instantiate(interactionPrefab, gameObject());
    auto* bubble = marker ? marker->GetComponent<InteractionController>() : nullptr;
    if (!bubble) {
        engine::log::Warning("trinket pedestal \"" + gameObject()->Path() +
                             "\": the interaction template has no InteractionController");
        if (marker) engine::GameObject::Destroy(marker);
        return;
    }
    interactionController = bubble;
    bubble->OnInteract.AddListener([this, interact] { (this->*interact)(); }, this);
    bubble->OnOpen.AddListener([this] { Open(); }, this);
    bubble->OnClose.AddListener([this] { Close(); }, this);
    bubble->Setup(interactionOffset);
}

void TrinketPedestalController::DestroyInteraction() {
    if (auto* bubble = interactionController.Get()) {
        bubble->Close(true);
        engine::GameObject::Destroy(bubble->gameObject());
    }
    // Forgetting the bubble lets EnsureInteraction make a new one. open is reset directly, so the
    // wiggle dies down whether or not the Close listener ran.
    interactionController = nullptr;
    open = false;
}

void TrinketPedestalController::Empty() {
    emptied_ = true;
    if (auto* renderer = spriteRenderer.Get()) renderer->SetEnabled(false);
    if (auto* sparkles = sparkleParticleSystem.Get()) sparkles->Stop();  // sparkles already out run out
    DestroyInteraction();
}

void TrinketPedestalController::Update() {
    const float t = static_cast<float>(engine::Time::time());
    const float dt = engine::Time::deltaTime();

    const float target = open ? 1.0f : 0.0f;
    // Covers a share of the remaining way each frame: openLerp 8 and dt 0.02 give 0.16, so
    // openAmount goes from 0 to 0.16, then 0.2944. Capping the share at 1 keeps a long frame (8 *
    // 0.2 = 1.6) from overshooting.
    openAmount += (target - openAmount) * std::min(1.0f, std::max(0.0f, openLerp * dt));

    // Comes before the emptying below: after TakeTrinket this pass still runs with open set and
    // sends nulls, which clears the display before the bubble goes.
    if (open)
        if (TrainManager* train = TrainManager::Instance()) {
            if (mode_ == Mode::Shop && ticketShopItem)
                train->SetDisplayTrinket(ticketShopItem->TrinketObject, ticketShopItem->ItemObject, ticketShopItem->Cost);
            else
                train->SetDisplayTrinket(trinketObject, nullptr, 0);
        }

    if (auto* renderer = spriteRenderer.Get()) {
        engine::Transform& s = renderer->transform();
        // With offset 1 and amp 0.25 the height stays between 0.75 and 1.25. The wiggle is
        // multiplied by openAmount, so it swells and fades smoothly; fully open, openScaleAmp 0.5
        // swings the scale between 0.5 and 1.5.
        s.SetLocalPosition({0, offset + amp * std::sin(t * freq), 0});
        const float wiggle = openAmount * std::sin(t * openFreq);
        const float scale = 1 + wiggle * openScaleAmp;
        s.SetLocalScale({scale, scale, s.LocalScale().z});
        s.SetLocalEulerAngles({0, 0, openAmount * openRotAmp * std::sin(t * openFreq * 0.5f)});
    }

    // setup keeps a pedestal that is still waiting for its offer from being emptied; emptied_
    // makes this happen once, until ShowSprite resets it.
    if (setup && !emptied_ && !OffersSomething()) Empty();
}

void TrinketPedestalController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(setup);
    hasher.AddBool(open);
    hasher.AddBool(trinketObject != nullptr);
    hasher.AddBool(ticketShopItem != nullptr);
}

}  // namespace train::trinkets
