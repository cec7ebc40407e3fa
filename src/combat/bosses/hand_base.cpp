/*
 * Runs what every hand shares: Setup ties a new hand to its owner, Update steers it towards the
 * player, and LateUpdate then turns and stretches the arm back to the anchor. Setup has to come
 * before the first Update, which destroys a hand that has none. Both update steps watch for the
 * owner's death and end through Nuke, which leaves the poof, gives the sprites back and destroys
 * the object. Subclasses build on Alive, IsPlayer and DropBody.
 */
#include "combat/bosses/hand_base.h"

#include <cmath>

#include "combat/hazards/hazard_hits.h"
#include "combat/life/life_base.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::bosses {

using engine::Vec2;
using engine::Vec3;

SPROUT_REGISTER_COMPONENT(HandBase, engine::Component)

void HandBase::Describe(engine::TypeBuilder<HandBase>& t) {
    t.Field("speed", &HandBase::speed)
        .Field("playerOffset", &HandBase::playerOffset)
        .Field("handSpriteRenderer", &HandBase::handSpriteRenderer)
        .Field("wristSpriteRenderer", &HandBase::wristSpriteRenderer)
        .Field("wrist", &HandBase::wrist)
        .Field("poofPrefab", &HandBase::poofPrefab)
        .Method("Nuke", &HandBase::Nuke);
}

void HandBase::Awake() { rb2D = GetComponent<engine::physics::Rigidbody2D>(); }

void HandBase::Setup(engine::GameObject* newRoot, engine::GameObject* newArmRoot,
                     player::progress::DynamicSpriteController* sprites, life::LifeBase* owner) {
    root = newRoot;
    armRoot = newArmRoot;
    dynamicSpriteController = sprites;
    lifeBase = owner;
    setUp_ = true;
    if (sprites) {
        if (auto* s = handSpriteRenderer.Get()) sprites->AddExtraSpriteRenderer(s);
        if (auto* s = wristSpriteRenderer.Get()) sprites->AddExtraSpriteRenderer(s);
    }
}

// False also when the owner no longer resolves; Update covers that case through its lifeBase
// check.
bool HandBase::OwnerDead() const {
    const life::LifeBase* owner = lifeBase.Get();
    return owner && owner->GetDead();
}

bool HandBase::IsPlayer(engine::physics::Collider& other) {
    life::LifeBase* life = hazards::LifeOf(other);
    return life && life->gameObject()->CompareTag("Player");
}

void HandBase::Update() {
    if (!Alive()) return;
    // A hand that loses an anchor goes without a poof; OnDestroy still releases its sprites.
    if (!setUp_ || !root || !armRoot || !lifeBase) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    if (!playerController) {
        playerController = hazards::ConnectedPlayer();
    } else {
        // Refreshed even when move is false, because a hand that has grabbed the player still
        // follows this position.
        playerPosition = playerController->transform().Position() + playerOffset;
        if (auto* rb = rb2D.Get(); move && rb) {
            const Vec2 towards = hazards::Towards(transform().Position().xy(), playerPosition.xy());
            rb->SetVelocity(towards * speed);
        }
    }
    if (OwnerDead()) Nuke();
}

void HandBase::LateUpdate() {
    if (!Alive()) return;
    if (OwnerDead()) {
        Nuke();
        return;
    }
    engine::GameObject* pivot = wrist.Get();
    engine::GameObject* anchor = armRoot.Get();
    if (!pivot || !anchor) return;
    const Vec3 from = pivot->transform().Position();
    const Vec3 d = anchor->transform().Position() - from;
    const float distance = d.xy().Length();
    const float handScale = transform().LocalScale().x;
    const float sx = handScale < 0 ? -1.0f : 1.0f;
    // The angle in the hand's own frame, which may be mirrored or turned.
    const engine::GameObject* parent = pivot->parent();
    // The pivot's rotation is set relative to its parent, so the direction is brought into the
    // parent's frame first.
    Vec3 local = parent ? parent->transform().World().Inverse().ApplyVector(d) : d;
    if (local.xy().SqrLength() > 1e-10f) {
        // Multiplying by sx cancels the mirrored scale set below, so the pivot's x axis points at
        // the anchor either way: with sx = -1 and local = (-3, 0) the angle is 0 and the flip does
        // the turning.
        const float degrees = std::atan2(sx * local.y, sx * local.x) * 57.29578f;
        pivot->transform().SetLocalEulerAngles({0, 0, degrees});
    }
    pivot->transform().SetLocalScale({sx, 1, 1});
    if (auto* arm = wristSpriteRenderer.Get()) {
        const engine::render::SpriteRenderer* hand = handSpriteRenderer.Get();
        const float spriteScale = hand ? std::fabs(hand->transform().LossyScale().x) : 1.0f;
        // The size is in the sprite's own units, so world scale is divided out: distance 6 at
        // scale 2 gives 3.
        arm->size.x = spriteScale > 1e-5f ? distance / spriteScale : distance;
    }
}

void HandBase::ReleaseSprites() {
    if (auto* sprites = dynamicSpriteController.Get()) {
        if (auto* s = handSpriteRenderer.Get()) sprites->RemoveExtraSpriteRenderer(s);
        if (auto* s = wristSpriteRenderer.Get()) sprites->RemoveExtraSpriteRenderer(s);
    }
}

void HandBase::Nuke() {
    if (nuked_) return;
    // Set before anything else, so Update and LateUpdate asking in the same frame leave one poof.
    nuked_ = true;
    if (poofPrefab) {
        const engine::render::SpriteRenderer* hand = handSpriteRenderer.Get();
        const Vec3 at = hand ? hand->transform().Position() : transform().Position();
        engine::Instantiate(poofPrefab, at, {}, gameObject()->parent());
    }
    // OnDestroy releases again after this, so removing a renderer twice must stay harmless.
    ReleaseSprites();
    engine::GameObject::Destroy(gameObject());
}

void HandBase::DropBody() {
    // Stops Update from steering a body that is about to go.
    move = false;
    if (auto* rb = rb2D.Get()) engine::GameObject::Destroy(rb);
    rb2D = nullptr;
    if (auto* col = GetComponent<engine::physics::Collider>()) engine::GameObject::Destroy(col);
}

void HandBase::OnDestroy() { ReleaseSprites(); }

}  // namespace combat::bosses
