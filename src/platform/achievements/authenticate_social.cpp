/*
 * Wires two optional buttons to Achievements and switches them over on each AuthenticatedEvt.
 * Awake subscribes, Start sets the first state, and OnDestroy removes the listeners whose tokens
 * were set.
 */
#include "platform/achievements/authenticate_social.h"

#include "engine/ui/button.h"
#include "platform/achievements/achievements.h"

namespace platform::achievements {

SPROUT_REGISTER_COMPONENT(AuthenticateSocial, engine::Component)

void AuthenticateSocial::Describe(engine::TypeBuilder<AuthenticateSocial>& t) {
    t.Field("authenticateSocialButton", &AuthenticateSocial::authenticateSocialButton)
        .Field("logoutSocialButton", &AuthenticateSocial::logoutSocialButton);
}

void AuthenticateSocial::Awake() {
    Achievements* a = Achievements::Instance();
    if (!a) return;
    if (auto* b = authenticateSocialButton.Get())
        signInToken_ = b->onClick.AddListener([] {
            // Looked up on each click rather than captured; a click while already signed in does
            // nothing.
            Achievements* a = Achievements::Instance();
            if (a && !a->IsAuthenticated()) a->Authenticate();
        }, this);
    if (auto* b = logoutSocialButton.Get())
        logoutToken_ = b->onClick.AddListener([] {
            if (Achievements* a = Achievements::Instance()) a->LogOut();
        }, this);
    resultToken_ = a->AuthenticatedEvt.Add([this](bool signedIn) { UpdateElements(signedIn); }, this);
}

void AuthenticateSocial::Start() {
    Achievements* a = Achievements::Instance();
    // The event reports only later changes, so the current state is read once here; no manager
    // counts as signed out.
    UpdateElements(a && a->IsAuthenticated());
}

void AuthenticateSocial::OnDestroy() {
    // A token of 0 means the listener was never added, as when Awake found no manager.
    if (auto* b = authenticateSocialButton.Get(); b && signInToken_) b->onClick.RemoveListener(signInToken_);
    if (auto* b = logoutSocialButton.Get(); b && logoutToken_) b->onClick.RemoveListener(logoutToken_);
    if (Achievements* a = Achievements::Instance(); a && resultToken_) a->AuthenticatedEvt.Remove(resultToken_);
}

void AuthenticateSocial::UpdateElements(bool signedIn) {
    if (auto* b = logoutSocialButton.Get()) b->gameObject()->SetActive(signedIn);
    if (auto* b = authenticateSocialButton.Get()) b->gameObject()->SetActive(!signedIn);
}

}  // namespace platform::achievements
