#pragma once
// SignController: a sign whose text bubble opens when the player walks up
// (nearer than minSightDistance) and stays open until the player is farther
// than the distance at which it opened plus extraSightDistance.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace player::character {
class PlayerController;
}

namespace world::props {

class BlurbController;

class SignController : public engine::Component {
    SPROUT_COMPONENT(SignController)
public:
    float minSightDistance = 1.5f, extraSightDistance = 0.5f;
    engine::Vec3 blurbOffset{};
    std::string index;  // the text is the term "sign_" + index
    const engine::Template* blurbPrefab = nullptr;
    engine::Ref<BlurbController> blurbController;
    engine::Ref<player::character::PlayerController> playerController;
    float startedDistance = 0;

    void Update() override;
    virtual void RefreshText(bool visible, bool instant);
    BlurbController* CreateBlurb();

    static void Describe(engine::TypeBuilder<SignController>& t) {
        t.Field("minSightDistance", &SignController::minSightDistance)
            .Field("extraSightDistance", &SignController::extraSightDistance)
            .Field("blurbOffset", &SignController::blurbOffset)
            .Field("index", &SignController::index)
            .Field("blurbPrefab", &SignController::blurbPrefab);
    }

private:
    float Distance() const;
    bool warned_ = false;
};

}  // namespace world::props
