#pragma once
// DestroyableController: breakable scenery (crates, brambles, bomb doors).
// Any qualifying hit breaks it: a hit with positive damage, or any explosion
// (fire counts as one). Breaking drops loot, shows particles, plays its sound
// and raises destroyedEvents, exactly once, even when several hits land in
// one physics step or the object stays in the scene afterwards.
#include "audio/fmod/fmod_audio.h"
#include "core/seams/combat_hazards.h"
#include "engine/object/component.h"
#include "engine/object/event_list.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace engine::render {
class SpriteRenderer;
}  // namespace engine::render

namespace player::progress {
class LootTableObject;
}  // namespace player::progress

namespace combat::hazards {

class DestroyableController : public engine::Component,
                              public core::seams::Destroyable,
                              public core::seams::FireHittable {
    SPROUT_COMPONENT(DestroyableController)
public:
    const engine::Template* forcedDrop = nullptr;
    const player::progress::LootTableObject* lootTableObject = nullptr;
    bool onlyExplosionDamage = false;
    bool actuallyDestroy = true;  // false: it stays (a door that opens instead)
    audio::fmod::FMODAudio destroyAudio;
    engine::EventList destroyedEvents;
    const engine::Template* particlesPrefab = nullptr;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    // Half of the crates and brambles face the other way; a door's picture
    // has a side and keeps it (and so draws nothing from the game's generator).
    bool randomFlip = true;

    void Awake() override;

    // True when the hit broke it; false when it did not qualify or it is already broken.
    bool Hit(bool explosion, int damage) override;
    // Fire burns like a blast: brambles that only explosions break burn too.
    void TakeFireHit(int damage) override { Hit(true, damage); }
    void Destroy();
    void SpawnParticles();
    bool GetDestroyed() const { return destroyed_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<DestroyableController>& t);

private:
    bool destroyed_ = false;
};

}  // namespace combat::hazards
