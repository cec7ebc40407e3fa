#pragma once
// What a planted bud grows into (read by the plants and buds).
#include <string>

#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace player::progress {

class CropObject : public engine::Asset {
    SPROUT_ASSET(CropObject)
public:
    const engine::render::Sprite* BudSprite = nullptr;
    bool Regrow = false;    // a new bud grows whenever the bud is gone
    const engine::Template* CropPrefab = nullptr;
    // No bud is planted while the player owns this item.
    const ItemObject* DoNotSpawnIfHaveThisItemObject = nullptr;
    bool BudHasSparkles = false;
    bool SpawnSparkles = true;
    bool SecondaryFocus = false;  // the bud becomes the camera's secondary focus while it exists
    engine::Vec3 SpawnOffset{};   // where the crop appears, relative to the bud's parent

    static void Describe(engine::TypeBuilder<CropObject>& t) {
        t.Field("BudSprite", &CropObject::BudSprite)
            .Field("Regrow", &CropObject::Regrow)
            .Field("CropPrefab", &CropObject::CropPrefab)
            .Field("DoNotSpawnIfHaveThisItemObject", &CropObject::DoNotSpawnIfHaveThisItemObject)
            .Field("BudHasSparkles", &CropObject::BudHasSparkles)
            .Field("SpawnSparkles", &CropObject::SpawnSparkles)
            .Field("SecondaryFocus", &CropObject::SecondaryFocus)
            .Field("SpawnOffset", &CropObject::SpawnOffset);
    }
};

}  // namespace player::progress
