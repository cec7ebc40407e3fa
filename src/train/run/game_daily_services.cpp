// The daily challenge's outside world as the game meets it: the leaderboard
// facade, the remote static data and a web GET for the time document, with
// the mends every address from outside gets (https, or http to loopback
// only; a time limit; a size cap).
#include <memory>
#include <utility>

#include "engine/net/web_client.h"
#include "persistence/static_data/remote_address.h"
#include "persistence/static_data/static_data_manager.h"
#include "platform/sdk/sdk_manager.h"
#include "train/run/daily_services.h"

namespace train::run {

namespace {

class GameServices final : public DailyServices {
public:
    // Without an SDK manager the name is empty, which differs from the platform name the train
    // manager compares it with, so the daily challenge stays closed.
    std::string GetPlatform() override {
        auto* sdk = platform::sdk::SDKManager::Instance();
        return sdk ? sdk->GetPlatform() : std::string();
    }
    bool ConnectedToPlatform() override {
        auto* sdk = platform::sdk::SDKManager::Instance();
        return sdk && sdk->ConnectedToPlatform();
    }
    void RefreshLeaderboard(const std::string& name) override {
        if (auto* sdk = platform::sdk::SDKManager::Instance()) sdk->RefreshLeaderboard(name);
    }
    std::string GetCurrentLeaderboardName() override {
        auto* sdk = platform::sdk::SDKManager::Instance();
        return sdk ? sdk->GetCurrentLeaderboardName() : std::string();
    }
    // Without an SDK manager nothing is posted and `submitted` does not run, so a caller must not
    // wait for it.
    void SubmitScore(int value, std::function<void()> submitted) override {
        auto* sdk = platform::sdk::SDKManager::Instance();
        if (!sdk) return;
        // One confirmation per posted score: the listener leaves after its first call.
        auto token = std::make_shared<engine::ListenerToken>();
        // The lambda is built before Add hands back its token, so it holds a shared pointer to the
        // token and reads the value only when the event fires.
        auto done = std::make_shared<std::function<void()>>(std::move(submitted));
        *token = sdk->OnSubmittedScore.Add([token, done] {
            if (auto* s = platform::sdk::SDKManager::Instance()) s->OnSubmittedScore.Remove(*token);
            if (*done) (*done)();
        });
        // The listener is in place before the post, so a confirmation raised inside SubmitScore
        // itself is still heard.
        sdk->SubmitScore(value);
    }

    // A missing manager counts as offline, which stops the daily fetch before any request is made.
    bool StaticDataOffline() override {
        auto* data = persistence::static_data::StaticDataManager::Instance();
        return !data || data->IsOffline();
    }
    std::string GetStaticData(std::string_view key, std::string_view fallback) override {
        auto* data = persistence::static_data::StaticDataManager::Instance();
        return data ? data->GetStaticData(key, fallback) : std::string(fallback);
    }

    // One request at a time: an earlier one is released first, which also forgets its refusal
    // text. A refusal here is only noted in refused_; the caller learns of it at the next poll.
    void StartTimeRequest(const std::string& url) override {
        ReleaseTimeRequest();
        if (!persistence::static_data::IsAllowedRemoteAddress(url)) {
            refused_ = "the address \"" + url + "\" is neither https nor a loopback address";
            return;
        }
        engine::net::WebClient* web = engine::net::WebClient::Current();
        if (!web) {
            refused_ = "no web client";
            return;
        }
        engine::net::WebRequestSettings settings;
        settings.timeoutSeconds = persistence::static_data::kRemoteTimeoutSeconds;
        settings.maxBodyBytes = persistence::static_data::kMaxTimeDocumentBody;
        settings.followRedirects = false;  // the address was checked, where a redirect leads was not
        request_ = web->Get(url, settings);
    }
    // A refusal is looked at first, because no request exists in that case. `out` is left alone
    // while the request is pending, and a finished request gives the same answer again until it is
    // released.
    RequestState PollTimeRequest(std::string& out) override {
        if (!refused_.empty()) {
            out = refused_;
            return RequestState::Failed;
        }
        if (!request_) {
            out = "no request";
            return RequestState::Failed;
        }
        if (!request_->IsDone()) return RequestState::Pending;
        if (!request_->Succeeded()) {
            out = request_->Error();
            return RequestState::Failed;
        }
        out = request_->Body();
        return RequestState::Done;
    }
    // Cancels only a request that is still running. refused_ must be cleared as well, or the next
    // accepted address would still be reported as failed.
    void ReleaseTimeRequest() override {
        if (request_ && !request_->IsDone())
            if (engine::net::WebClient* web = engine::net::WebClient::Current()) web->Cancel(request_);
        request_.reset();
        refused_.clear();
    }

private:
    std::shared_ptr<engine::net::WebRequest> request_;
    std::string refused_;
};

}  // namespace

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference.
DailyServices& GameDailyServices() {
    static GameServices services;
    return services;
}

}  // namespace train::run
