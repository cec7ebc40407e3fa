#pragma once
// RottenCherryController: the cupcake's hand launcher. Setup() creates the
// pulling hand and ties it to the cupcake and its arm.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace combat::life {
class LifeBase;
}  // namespace combat::life
namespace player::progress {
class DynamicSpriteController;
}  // namespace player::progress

namespace combat::hazards {

class RottenCherryController : public engine::Component {
    SPROUT_COMPONENT(RottenCherryController)
public:
    float pullAmount = 0.5f;
    engine::Ref<engine::GameObject> armRoot;
    engine::Ref<engine::GameObject> pullToRoot;
    engine::Ref<player::progress::DynamicSpriteController> dynamicSpriteController;
    engine::Ref<life::LifeBase> cupcakeLifeBase;
    const engine::Template* handPrefab = nullptr;
    engine::Ref<engine::GameObject> pullHandController;  // the hand it made

    void Setup();

    static void Describe(engine::TypeBuilder<RottenCherryController>& t);
};

}  // namespace combat::hazards
