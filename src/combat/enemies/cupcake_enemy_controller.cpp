/*
 * Dresses the enemy once in Start, by whether it has a forced drop, and afterwards only mirrors
 * its root and drives its running animation. Without a forced drop the rotten cherry is shown and
 * wired to this enemy; with one the lost cherry is shown instead.
 */
#include "combat/enemies/cupcake_enemy_controller.h"

#include "combat/hazards/rotten_cherry_controller.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(CupcakeEnemyController, WalkerEnemyBase)

void CupcakeEnemyController::Start() {
    WalkerEnemyBase::Start();
    engine::GameObject* lost = lostCherryObject.Get();
    engine::GameObject* rotten = rottenCherryObject.Get();
    // Both are hidden first, so whichever branch follows shows at most one.
    if (lost) lost->SetActive(false);
    if (rotten) rotten->SetActive(false);
    if (!GetForcedDrop()) {
        if (rotten) {
            rotten->SetActive(true);
            if (auto* cherry = rotten->GetComponent<hazards::RottenCherryController>()) {
                // A template cannot point a child at its parents; what is left unset is this cupcake.
                if (!cherry->armRoot) cherry->armRoot = rootTransform.Get() ? rootTransform.Get() : gameObject();
                if (!cherry->pullToRoot) cherry->pullToRoot = rotten;
                if (!cherry->cupcakeLifeBase) cherry->cupcakeLifeBase = this;
                if (!cherry->dynamicSpriteController) cherry->dynamicSpriteController = GetDynamicSpriteController();
                // Runs after the links above are filled in, so that Setup can use them.
                cherry->Setup();
            }
        }
        return;
    }
    if (lost) lost->SetActive(true);
    // Reached only with a forced drop: when the item can no longer spawn, the whole enemy goes.
    if (cherryItemObject && !cherryItemObject->CanSpawn()) engine::GameObject::Destroy(gameObject());
}

void CupcakeEnemyController::Update() {
    WalkerEnemyBase::Update();
    // Standing still keeps the last facing.
    if (input.x == 0) return;
    if (engine::GameObject* root = rootTransform.Get()) {
        engine::Vec3 s = root->transform().LocalScale();
        // Only the sign of input.x counts: -0.3 gives a scale of -1, whatever x scale was there
        // before.
        root->transform().SetLocalScale({input.x < 0 ? -1.0f : 1.0f, s.y, s.z});
    }
}

void CupcakeEnemyController::FixedUpdate() {
    WalkerEnemyBase::FixedUpdate();
    SetAnimatorBoolean(runningId_, "Running", HasInput());
}

}  // namespace combat::enemies
