/*
 * Creates a hand from a template at this object's position and passes it the cupcake's roots,
 * sprite controller and life through the PullHand seam.
 */
#include "combat/hazards/rotten_cherry_controller.h"

#include "combat/life/life_base.h"
#include "core/seams/combat_bosses.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(RottenCherryController, engine::Component)

void RottenCherryController::Describe(engine::TypeBuilder<RottenCherryController>& t) {
    t.Field("pullAmount", &RottenCherryController::pullAmount)
        .Field("armRoot", &RottenCherryController::armRoot)
        .Field("pullToRoot", &RottenCherryController::pullToRoot)
        .Field("dynamicSpriteController", &RottenCherryController::dynamicSpriteController)
        .Field("cupcakeLifeBase", &RottenCherryController::cupcakeLifeBase)
        .Field("handPrefab", &RottenCherryController::handPrefab)
        .Method("Setup", &RottenCherryController::Setup);
}

void RottenCherryController::Setup() {
    if (!handPrefab) return;
    engine::GameObject* hand = engine::Instantiate(handPrefab, transform().Position());
    if (!hand) return;
    // Stored before the component check, so the field points to the new object even when the
    // warning below ends the set-up early.
    pullHandController = hand;
    auto* pull = core::base::FindOn<core::seams::PullHand>(hand);
    if (!pull) {
        engine::log::Warning("RottenCherryController: the hand template '" + handPrefab->name() +
                             "' has no pulling hand component");
        return;
    }
    // The handles are resolved here, once per Setup, and one that is unset arrives as null. The
    // pull amount follows after the hand has been tied to its objects.
    pull->SetupHand(pullToRoot.Get(), armRoot.Get(), dynamicSpriteController.Get(), cupcakeLifeBase.Get());
    pull->SetPullAmount(pullAmount);
}

}  // namespace combat::hazards
