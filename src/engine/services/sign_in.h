#pragma once
// Sign-in to the platform's game services. The cloud saved games and the
// achievements need a signed-in player.
#include <functional>
#include <string>

#include "engine/services/deferred_calls.h"

namespace engine::services {

class SignInService {
public:
    using AuthenticateCallback = std::function<void(bool ok, const std::string& message)>;
    virtual ~SignInService() = default;
    virtual bool IsSignedIn() const = 0;
    // Asks to sign the local player in; the answer comes in a later Poll.
    virtual void Authenticate(AuthenticateCallback done) = 0;
    // Signs out at once (no answer to wait for).
    virtual void SignOut() = 0;
    virtual void Poll() = 0;
};

struct LocalSignInSettings {
    bool startSignedIn = false;
    bool authenticateSucceeds = true;  // false: every attempt fails with failureMessage
    int answerDelayFrames = 1;
    std::string failureMessage = "sign-in failed";
};

// Signs in (or fails) as its settings say, after the set number of frames.
// The outcome is decided when the request is made.
class LocalSignIn final : public SignInService {
public:
    explicit LocalSignIn(LocalSignInSettings settings = {}, DeferredCalls* sharedAnswers = nullptr);
    LocalSignInSettings& Settings() { return settings_; }

    bool IsSignedIn() const override { return signedIn_; }
    void Authenticate(AuthenticateCallback done) override;
    void SignOut() override;
    void Poll() override { answers_.Poll(); }

private:
    LocalSignInSettings settings_;
    bool signedIn_;
    AnswerQueue answers_;
};

}  // namespace engine::services
