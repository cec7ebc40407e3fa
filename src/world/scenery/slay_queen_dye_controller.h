#pragma once
// slayQueenDyeController: the character whose hair is dyed once its save key
// is true: the animator's "Dyed" follows the key, and when dyed the NPC on the
// same object speaks with the new portrait.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"

namespace world::scenery {

class slayQueenDyeController : public engine::Component {
    SPROUT_COMPONENT(slayQueenDyeController)
public:
    std::string identifier;
    const engine::render::Sprite* newDialogueSprite = nullptr;

    void Start() override;
    bool GetDyed() const { return dyed_; }

    static void Describe(engine::TypeBuilder<slayQueenDyeController>& t) {
        t.Field("identifier", &slayQueenDyeController::identifier)
            .Field("newDialogueSprite", &slayQueenDyeController::newDialogueSprite);
    }

private:
    bool dyed_ = false;
};

}  // namespace world::scenery
