#pragma once
// A hat: worn on the player's head, with how it combines with the hair and
// the normal hat layer, and whether it counts towards all-hats.
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "player/progress/item_object.h"

namespace player::progress {

class HatItemObject : public ItemObject {
    SPROUT_ASSET(HatItemObject)
public:
    bool HidesHair = false;      // hair (and the portrait's leaves) hidden while worn
    bool HidesHat = false;       // the normal hat layer is hidden
    bool OverlayHat = false;     // drawn on the overlay hat layer instead of the normal one
    const engine::render::Sprite* DisplaySprite = nullptr;  // pause-menu portrait picture; none keeps the default
    bool Obtainable = false;     // counts towards all-hats and the completion percentage

    ItemKind Kind() const override { return ItemKind::Hat; }
    static void Describe(engine::TypeBuilder<HatItemObject>& t) {
        t.Field("HidesHair", &HatItemObject::HidesHair)
            .Field("HidesHat", &HatItemObject::HidesHat)
            .Field("OverlayHat", &HatItemObject::OverlayHat)
            .Field("DisplaySprite", &HatItemObject::DisplaySprite)
            .Field("Obtainable", &HatItemObject::Obtainable);
    }
};

}  // namespace player::progress
