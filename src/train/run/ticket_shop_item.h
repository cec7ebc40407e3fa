#pragma once
// TicketShopItem: one offer of the station's ticket shop, an item sold or a
// trinket unlocked for later runs, and the shop pedestal that currently
// holds it. The reservation is a weak handle of the pedestal component, since
// the train's manager outlives every pedestal: it reads as free once that
// pedestal is gone.
#include <cstdint>

#include "engine/object/field_traits.h"
#include "engine/object/object.h"

namespace player::progress {
class ItemObject;
class TrinketObject;
}  // namespace player::progress

namespace train::run {

struct TicketShopItem {
    SPROUT_RECORD(TicketShopItem)
public:
    std::int32_t Cost = 5;
    const player::progress::ItemObject* ItemObject = nullptr;
    const player::progress::TrinketObject* TrinketObject = nullptr;  // used when no item is set
    engine::Ref<engine::Object> currentTrinketPedestalController;    // run time: the pedestal offering it

    bool IsValid() const { return Cost > 0 && (ItemObject || TrinketObject); }
    bool IsReserved() const { return currentTrinketPedestalController.Get() != nullptr; }

    static void Describe(engine::TypeBuilder<TicketShopItem>& t);
};

}  // namespace train::run
