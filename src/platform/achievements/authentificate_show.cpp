#include "platform/achievements/authentificate_show.h"

#include "platform/achievements/achievements.h"

namespace platform::achievements {

SPROUT_REGISTER_COMPONENT(AuthentificateShow, engine::Component)

void AuthentificateShow::Awake() {
    Achievements* a = Achievements::Instance();
    // The component stays alive while its object is hidden: it listens on
    // the object, not its frame calls.
    if (a) token_ = a->AuthenticatedEvt.Add([this](bool signedIn) { gameObject()->SetActive(signedIn); }, this);
    gameObject()->SetActive(a && a->IsAuthenticated());
}

void AuthentificateShow::OnDestroy() {
    if (Achievements* a = Achievements::Instance(); a && token_) a->AuthenticatedEvt.Remove(token_);
}

}  // namespace platform::achievements
