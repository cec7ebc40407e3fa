#pragma once
// A scene component whose Pause() pauses the game as a popup would, for
// scene events to call.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::hub {

class SetPauseGame : public engine::Component {
    SPROUT_COMPONENT(SetPauseGame)
public:
    void Pause();
    static void Describe(engine::TypeBuilder<SetPauseGame>& t) { t.Method("Pause", &SetPauseGame::Pause); }
};

}  // namespace core::hub
