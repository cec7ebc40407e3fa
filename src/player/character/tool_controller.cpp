/*
 * Runs a thrown tool from launch to removal. Awake finds the parts and keeps the hit area off;
 * Setup then supplies the properties, tag and impulse, switches the hit area on and schedules Die.
 * Until that moment each trigger contact is judged by tag and may deal damage, knockback and
 * poison. A contact does not end the tool, so one throw can hit several targets.
 */
#include "player/character/tool_controller.h"

#include <cmath>

#include "combat/life/life_base.h"
#include "core/hub/game_manager.h"
#include "core/seams/combat_hazards.h"
#include "core/seams/player_character.h"
#include "core/seams/train_run.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "ui/options/options_manager.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(ToolController, engine::Component)

using engine::physics::CircleCollider2D;
using engine::physics::Rigidbody2D;

void ToolController::Awake() {
    sprite_ = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    body_ = GetComponent<Rigidbody2D>();
    collider_ = gameObject()->GetComponentInChildren<CircleCollider2D>(true);
    // No hits before Setup has given the tool its tag and properties.
    if (auto* c = collider_.Get()) c->SetEnabled(false);
}

void ToolController::Setup(const progress::ToolProperties& properties, engine::Vec2 impulse, const std::string& tag,
                           engine::GameObject* thrower) {
    // Keeps a pointer, not a copy: the properties must outlive the tool, because contacts and
    // GetDamage read them later.
    toolProperties = &properties;
    thrower_ = thrower;
    // The tag decides whom the tool spares and which damage formula applies, so it is set before
    // the collider is enabled.
    gameObject()->SetTag(tag);
    if (auto* sprite = sprite_.Get()) sprite->sprite = properties.Sprite;
    if (auto* c = collider_.Get()) {
        c->SetOffset(properties.Offset);
        c->SetRadius(properties.Radius);
        c->SetEnabled(true);
    }
    if (auto* rb = body_.Get()) {
        rb->SetDrag(properties.Drag);
        rb->AddForce(impulse, engine::physics::ForceMode2D::Impulse);
    }
    properties.Audio.Play();
    if (const engine::Template* bullet = properties.bulletPrefab) {
        // The acid bullet replaces the normal one only when the item has one and the trinket is
        // held. An item without bulletPrefab fires nothing, even if acidBulletPrefab is set.
        if (properties.acidBulletPrefab && core::seams::HoldsTrinket(core::seams::PlayerTrinket::Acid)) bullet = properties.acidBulletPrefab;
        engine::Vec3 at = transform().Position();
        // Without a thrower the bullet starts at the tool's own position. The rotation is the
        // tool's in both cases.
        if (properties.BulletSpawnsOnParent && thrower) at = thrower->transform().Position();
        engine::Instantiate(bullet, at, transform().EulerAngles());
    }
    Invoke([this] { Die(); }, properties.Lifetime, "Die");
}

// The multiplier has no effect on a tool tagged Player, since GetDamage takes another branch for
// it.
void ToolController::SetEliteValues(float multiplier, engine::Color tint, float /*scaleMultiplier*/, bool poison) {
    damageMultiplier = multiplier;
    if (auto* sprite = sprite_.Get()) sprite->color = tint;
    poisonous = poison;
}

void ToolController::Die() { engine::GameObject::Destroy(gameObject()); }

// Rounding up keeps fractions from being lost: a multiplier of 1.5 on Damage 3 gives 4.5, so 5.
// Before Setup the result is 0, and without an OptionsManager the player's modifier counts as 1.
int ToolController::GetDamage() const {
    if (!toolProperties) return 0;
    if (gameObject()->CompareTag("Player")) {
        auto* options = ui::options::OptionsManager::Instance();
        return toolProperties->Damage * (options ? options->GetDamageModifier() : 1);
    }
    return static_cast<int>(std::ceil(damageMultiplier * static_cast<float>(toolProperties->Damage)));
}

void ToolController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (!toolProperties) return;
    engine::GameObject* target = other.gameObject();
    // The living thing is on the collider's object or on the body it hangs on.
    combat::life::LifeBase* life = target->GetComponent<combat::life::LifeBase>();
    if (!life)
        if (Rigidbody2D* rb = other.attachedRigidbody()) life = rb->GetComponent<combat::life::LifeBase>();
    engine::GameObject* lifeObject = life ? life->gameObject() : target;
    // Equal tags mean the same side, so nobody is hurt. A tool with Damage 0 skips this block and
    // can still reach the Destroyable below.
    if (life && !lifeObject->CompareTag(gameObject()->tag()) && toolProperties->Damage > 0) {
        // Points from the tool to the target, so the knockback pushes away from the tool's
        // position and not along its flight.
        engine::Vec2 direction = (lifeObject->transform().Position() - transform().Position()).xy().Normalized();
        if (life->TakeDamage(gameObject()->tag(), GetDamage(), direction * toolProperties->Knockback, true, true)) {
            if (poisonous)
                if (auto* p = core::base::FindOn<core::seams::Poisonable>(lifeObject)) p->Poison();
            if (auto* game = core::hub::GameManager::Instance()) game->CameraShake(toolProperties->ShakeAmount);
        }
    }
    // Runs whatever the tags are and also when nothing living was found. It passes the item's
    // plain Damage, without multiplier or modifier.
    if (auto* d = core::base::FindOn<core::seams::Destroyable>(lifeObject)) d->Hit(false, toolProperties->Damage);
}

void ToolController::HashState(engine::StateHasher& hasher) const {
    hasher.AddFloat(damageMultiplier);
    hasher.AddInt(poisonous ? 1 : 0);
}

}  // namespace player::character
