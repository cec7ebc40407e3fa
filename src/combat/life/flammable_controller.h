#pragma once
// FlammableController: lets a living thing (or a destroyable object) burn. It
// spawns the flame as a child; the flame lights through its own animation and
// burns its owner through DealDamage.
#include "core/seams/combat_hazards.h"
#include "core/seams/player_crops.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace combat::life {

class LifeBase;

class FlammableController : public engine::Component {
    SPROUT_COMPONENT(FlammableController)
public:
    engine::Vec2 offset{};  // where the flame sits
    const player::progress::ItemObject* immuneItemObject = nullptr;  // owning it makes this thing fire-proof
    const engine::Template* flameCropPrefab = nullptr;

    void Awake() override;

    // Nothing while a flame exists or when the owner is dead.
    void SetOnFire();
    void PutOutFire();
    // A flame exists and is lit.
    bool IsOnFire() const;
    bool HasFlame() const;
    // The immunity item is set and the player owns it.
    bool IsImmune() const;
    // False when immune; otherwise the owner takes a "Fire" hit (no knockback,
    // no hit-stun, may kill) and a destroyable object on this object a fire
    // hit of `damage`. `stunTime` is not used.
    bool DealDamage(int damage, float stunTime);

    engine::GameObject* GetFlameObject() const { return flameObject_.Get(); }
    LifeBase* GetLifeBase() const;

    static void Describe(engine::TypeBuilder<FlammableController>& t) {
        t.Field("offset", &FlammableController::offset)
            .Field("immuneItemObject", &FlammableController::immuneItemObject)
            .Field("flameCropPrefab", &FlammableController::flameCropPrefab)
            .Method("SetOnFire", &FlammableController::SetOnFire)
            .Method("PutOutFire", &FlammableController::PutOutFire);
    }

private:
    void FindOwners() const;
    mutable engine::Ref<LifeBase> life_;
    mutable engine::Ref<engine::Component> destroyableComponent_;
    mutable core::seams::FireHittable* destroyable_ = nullptr;  // valid while destroyableComponent_ lives
    engine::Ref<engine::GameObject> flameObject_;
    core::seams::Flame* flame_ = nullptr;  // valid while flameObject_ lives
};

}  // namespace combat::life
