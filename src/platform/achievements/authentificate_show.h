#pragma once
// AuthentificateShow: its object is shown exactly while the player is signed in.
#include "engine/object/event.h"
#include "engine/object/field_traits.h"

namespace platform::achievements {

class AuthentificateShow : public engine::Component {
    SPROUT_COMPONENT(AuthentificateShow)
public:
    void Awake() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<AuthentificateShow>&) {}

private:
    engine::ListenerToken token_ = 0;
};

}  // namespace platform::achievements
