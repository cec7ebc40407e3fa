/*
 * Breaks an object once and sets off everything that follows from it. Hit decides whether a blow
 * counts and hands over to Destroy, which does the work behind the destroyed_ flag. Destroy is
 * also bound by name, so an event can break the object without passing Hit's damage test.
 */
#include "combat/hazards/destroyable_controller.h"

#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "player/progress/loot_table_object.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(DestroyableController, engine::Component)

void DestroyableController::Describe(engine::TypeBuilder<DestroyableController>& t) {
    t.Field("forcedDrop", &DestroyableController::forcedDrop)
        .Field("lootTableObject", &DestroyableController::lootTableObject)
        .Field("onlyExplosionDamage", &DestroyableController::onlyExplosionDamage)
        .Field("actuallyDestroy", &DestroyableController::actuallyDestroy)
        .Field("destroyAudio", &DestroyableController::destroyAudio)
        .Field("destroyedEvents", &DestroyableController::destroyedEvents)
        .Field("particlesPrefab", &DestroyableController::particlesPrefab)
        .Field("spriteRenderer", &DestroyableController::spriteRenderer)
        .Field("randomFlip", &DestroyableController::randomFlip)
        .Method("Destroy", &DestroyableController::Destroy)
        .Method("SpawnParticles", &DestroyableController::SpawnParticles);
}

void DestroyableController::Awake() {
    // Searches the children only when the template names no renderer.
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    // A random number is drawn only with randomFlip on and a sprite found, so either setting
    // changes the sequence later draws see.
    if (!randomFlip) return;
    // Rows of crates should not look stamped.
    if (auto* sprite = spriteRenderer.Get()) sprite->flipX = engine::Random::Shared().RangeInt(0, 2) == 1;
}

bool DestroyableController::Hit(bool explosion, int damage) {
    // With onlyExplosionDamage set, Hit(false, 5) is refused while Hit(true, 0) breaks the object,
    // because an explosion skips the damage test.
    if (!explosion && (damage <= 0 || onlyExplosionDamage)) return false;
    if (destroyed_) return false;
    Destroy();
    return true;
}

void DestroyableController::Destroy() {
    // Two hits in one physics step, or a door that stays after it broke: once only.
    if (destroyed_) return;
    // Set before loot and events, so a listener that calls Hit or Destroy again gets nothing more.
    destroyed_ = true;
    const engine::Vec3 at = transform().Position();
    // forcedDrop is handed to the loot table, so it matters only when a table is set.
    if (lootTableObject) lootTableObject->SpawnDrop(at, {}, forcedDrop);
    SpawnParticles();
    if (!destroyAudio.IsEmpty(false)) destroyAudio.Play();
    // Listeners run before the object's removal is asked for.
    destroyedEvents.Invoke();
    if (actuallyDestroy) engine::GameObject::Destroy(gameObject());
}

void DestroyableController::SpawnParticles() {
    // No parent is given, so the particles do not hang on the object being removed.
    if (particlesPrefab) engine::Instantiate(particlesPrefab, transform().Position());
}

void DestroyableController::HashState(engine::StateHasher& hasher) const { hasher.AddInt(destroyed_ ? 1 : 0); }

}  // namespace combat::hazards
