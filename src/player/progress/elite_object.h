#pragma once
// Elite modifiers of the train mode, applied to an enemy by the enemy base.
#include <array>
#include <string>

#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"

namespace player::progress {

enum class EliteType { Giant = 0, Aggro = 1, Poison = 2, Tank = 3 };

}  // namespace player::progress

template <>
struct engine::EnumNames<player::progress::EliteType> {
    static constexpr std::array names{"Giant", "Aggro", "Poison", "Tank"};
};

namespace player::progress {

class EliteObject : public engine::Asset {
    SPROUT_ASSET(EliteObject)
public:
    const engine::render::Sprite* Icon = nullptr;  // badge shown above the enemy
    // "Type" in data; the engine already gives every asset a Type() (its class).
    EliteType eliteType = EliteType::Giant;
    float HealthMultiplier = 1;
    float AttackMultiplier = 1;
    bool Tint = false;
    engine::Color TintColor = engine::Color::White();

    static void Describe(engine::TypeBuilder<EliteObject>& t) {
        t.Field("Icon", &EliteObject::Icon)
            .Field("Type", &EliteObject::eliteType)
            .Field("HealthMultiplier", &EliteObject::HealthMultiplier)
            .Field("AttackMultiplier", &EliteObject::AttackMultiplier)
            .Field("Tint", &EliteObject::Tint)
            .Field("TintColor", &EliteObject::TintColor);
    }
};

}  // namespace player::progress
