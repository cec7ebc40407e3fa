/*
 * Registers the ticket shop's offer record and binds its three authored fields; the pedestal
 * reservation is left out, being run-time state.
 */
#include "train/run/ticket_shop_item.h"

#include "engine/object/type_info.h"
#include "player/progress/item_object.h"
#include "player/progress/trinket_object.h"

namespace train::run {

SPROUT_REGISTER_RECORD(TicketShopItem)

void TicketShopItem::Describe(engine::TypeBuilder<TicketShopItem>& t) {
    t.Field("Cost", &TicketShopItem::Cost)
        .Field("ItemObject", &TicketShopItem::ItemObject)
        .Field("TrinketObject", &TicketShopItem::TrinketObject);
}

}  // namespace train::run
