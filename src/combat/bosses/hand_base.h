#pragma once
// HandBase: a boss's stretchy hand. It chases the player (plus an offset),
// drags an arm sprite back to where the arm is anchored on its owner, and
// vanishes in a poof when its owner dies. FistHandController slams,
// PullHandController grabs and pulls.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"

namespace combat::life {
class LifeBase;
}  // namespace combat::life

namespace player::progress {
class DynamicSpriteController;
}  // namespace player::progress

namespace combat::bosses {

class HandBase : public engine::Component {
    SPROUT_COMPONENT(HandBase)
public:
    float speed = 4;
    engine::Vec3 playerOffset{};
    engine::Ref<engine::render::SpriteRenderer> handSpriteRenderer, wristSpriteRenderer;
    engine::Ref<engine::GameObject> wrist;
    const engine::Template* poofPrefab = nullptr;
    engine::Ref<engine::GameObject> armRoot, root;
    engine::Ref<engine::physics::Rigidbody2D> rb2D;
    engine::Ref<life::LifeBase> playerController;
    engine::Ref<player::progress::DynamicSpriteController> dynamicSpriteController;
    engine::Ref<life::LifeBase> lifeBase;
    engine::Vec3 playerPosition{};
    bool move = true;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Setup(engine::GameObject* root, engine::GameObject* armRoot,
               player::progress::DynamicSpriteController* sprites, life::LifeBase* owner);
    void SetMove(bool value) { move = value; }
    // Poof and go; once only, however many steps ask in a frame.
    virtual void Nuke();

    life::LifeBase* GetPlayerController() const { return playerController.Get(); }
    engine::Vec3 GetPlayerPosition() const { return playerPosition; }
    engine::GameObject* GetRoot() const { return root.Get(); }
    engine::GameObject* GetArmRoot() const { return armRoot.Get(); }
    engine::physics::Rigidbody2D* GetRB2D() const { return rb2D.Get(); }
    bool GetNuked() const { return nuked_; }

    static void Describe(engine::TypeBuilder<HandBase>& t);

protected:
    // False once the hand is going (its owner or anchors are gone).
    bool Alive() const { return !nuked_ && !IsDestroying(); }
    bool OwnerDead() const;
    // The body and trigger go when the hand has caught the player.
    void DropBody();
    void ReleaseSprites();
    // True when the other collider is the player character.
    static bool IsPlayer(engine::physics::Collider& other);

private:
    bool nuked_ = false;
    bool setUp_ = false;
};

}  // namespace combat::bosses
