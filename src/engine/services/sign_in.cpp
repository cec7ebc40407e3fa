/*
 * Simulates signing in: the result is picked at the request and takes effect when the delayed
 * answer is delivered.
 */
#include "engine/services/sign_in.h"

#include "engine/base/log.h"

namespace engine::services {

// signedIn_ must read the member, since the parameter has already been moved from.
LocalSignIn::LocalSignIn(LocalSignInSettings settings, DeferredCalls* sharedAnswers)
    : settings_(std::move(settings)), signedIn_(settings_.startSignedIn), answers_(sharedAnswers) {}

void LocalSignIn::Authenticate(AuthenticateCallback done) {
    const bool ok = settings_.authenticateSucceeds;
    std::string message = ok ? "signed in" : settings_.failureMessage;
    answers_.After(settings_.answerDelayFrames, [this, ok, message = std::move(message), done = std::move(done)] {
        // Set before the callback, so `done` already sees the player signed in. A failed attempt
        // leaves an existing sign-in alone.
        if (ok) signedIn_ = true;
        log::Info(ok ? "services: signed in (local stand-in)" : "services: sign-in failed (local stand-in)");
        if (done) done(ok, message);
    });
}

void LocalSignIn::SignOut() {
    if (signedIn_) log::Info("services: signed out (local stand-in)");
    signedIn_ = false;
}

}  // namespace engine::services
