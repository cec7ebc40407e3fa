#pragma once
// Counts down after the last boss (scaled time) and then shows the story
// page's ending.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class GameEnderController : public engine::Component {
    SPROUT_COMPONENT(GameEnderController)
public:
    float time = 5;
    void Update() override;
    static void Describe(engine::TypeBuilder<GameEnderController>& t) { t.Field("time", &GameEnderController::time); }

private:
    bool sent_ = false;
};

}  // namespace core::maps
