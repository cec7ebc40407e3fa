#pragma once
// AuthenticateSocial: a menu's sign-in and sign-out buttons; only the one
// that applies is shown, and it follows every sign-in result.
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Button;
}

namespace platform::achievements {

class AuthenticateSocial : public engine::Component {
    SPROUT_COMPONENT(AuthenticateSocial)
public:
    engine::Ref<engine::ui::Button> authenticateSocialButton, logoutSocialButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateElements(bool signedIn);

    static void Describe(engine::TypeBuilder<AuthenticateSocial>& t);

private:
    engine::ListenerToken signInToken_ = 0, logoutToken_ = 0, resultToken_ = 0;
};

}  // namespace platform::achievements
