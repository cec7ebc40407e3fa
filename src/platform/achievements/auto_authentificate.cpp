/*
 * Asks Achievements to sign in when the component starts, and does nothing without a manager or
 * when already signed in.
 */
#include "platform/achievements/auto_authentificate.h"

#include "platform/achievements/achievements.h"

namespace platform::achievements {

SPROUT_REGISTER_COMPONENT(AutoAuthentificate, engine::Component)

void AutoAuthentificate::Start() {
    Achievements* a = Achievements::Instance();
    if (a && !a->IsAuthenticated()) a->Authenticate();
}

}  // namespace platform::achievements
