/*
 * Connects game code to the engine's sign-in and achievement services and raises AuthenticatedEvt
 * for sign-in results and sign-outs. Awake offers this object through the AchievementReporter
 * seam, Start installs the handler that shows the list popup, and OnDestroy undoes both. Unlocks
 * go from a game key through AchievementsList to a platform identifier and then to the service.
 * Every use of the services looks them up again and copes with their absence.
 */
#include "platform/achievements/achievements.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/scene/template.h"
#include "engine/services/services.h"
#include "persistence/save/read_write_save_manager.h"
#include "platform/achievements/achievements_list.h"

namespace platform::achievements {

SPROUT_REGISTER_COMPONENT(Achievements, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

void Achievements::Describe(engine::TypeBuilder<Achievements>& t) {
    t.Field("errorPopup", &Achievements::errorPopup)
        .Field("listPopup", &Achievements::listPopup)
        .Method("Authenticate", &Achievements::Authenticate)
        .Method("LogOut", &Achievements::LogOut)
        .Method("ShowAchievement", &Achievements::ShowAchievement);
}

void Achievements::Awake() {
    if (!RegisterSingleton()) return;
    core::base::Seam<core::seams::AchievementReporter>::Connect(this);
}

void Achievements::Start() {
    if (!IsTheInstance()) return;
    // The game services are the only social platform: their achievements
    // screen is ours, the unlocked list.
    if (auto* services = engine::services::Services::Current()) {
        // The handler captures nothing and finds the manager and the game when it is called, so it
        // holds no pointer to this object.
        services->LocalAchievementsStandIn().SetShowUIHandler([] {
            Achievements* self = Instance();
            core::hub::GameManager* game = core::hub::GameManager::Instance();
            if (self && game && self->listPopup) game->CreatePopup(self->listPopup, nullptr, nullptr, false);
        });
    }
}

void Achievements::OnDestroy() {
    // A duplicate that is not the registered instance must stop here, or its end would remove the
    // real manager's handler.
    if (!IsTheInstance()) return;
    if (auto* services = engine::services::Services::Current()) services->LocalAchievementsStandIn().SetShowUIHandler({});
    // Cleared only while it still points here, so a reporter connected later is left alone.
    if (core::base::Seam<core::seams::AchievementReporter>::Get() == this)
        core::base::Seam<core::seams::AchievementReporter>::Connect(nullptr);
}

bool Achievements::IsAuthenticated() const {
    auto* services = engine::services::Services::Current();
    return services && services->SignIn().IsSignedIn();
}

void Achievements::Authenticate() {
    DebugPlus::Log("Achievements: Start authentificate", LogTypeGame::System);
    auto* services = engine::services::Services::Current();
    if (!services) return;
    // The answer can arrive after this component is gone; the Ref then yields null and the
    // callback does nothing.
    engine::Ref<Achievements> self(this);
    services->SignIn().Authenticate([self](bool ok, const std::string& message) {
        Achievements* me = self.Get();
        if (!me) return;
        DebugPlus::Log("Achievements: ProcessAuthentication:" + std::string(ok ? "True" : "False") + " code:" + message,
                       LogTypeGame::System);
        // Listeners hear both outcomes, and before the error popup opens.
        me->AuthenticatedEvt.Invoke(ok);
        if (ok) return;
        core::hub::GameManager* game = core::hub::GameManager::Instance();
        if (game && me->errorPopup) game->CreatePopup(me->errorPopup, nullptr, nullptr, false);
    });
}

void Achievements::LogOut() {
    if (auto* services = engine::services::Services::Current()) services->SignIn().SignOut();
    DebugPlus::Log("Achievements: signed out", LogTypeGame::System);
    // Raised even without services, so listeners switch to the signed-out state in either case.
    AuthenticatedEvt.Invoke(false);
}

void Achievements::ShowAchievement() {
    if (auto* services = engine::services::Services::Current()) services->Achievements().ShowAchievementsUI();
}

void Achievements::Achivement(const std::string& key) {
    const AchievementEntry* entry = AchievementsList::Find(key);
    if (!entry) {
        DebugPlus::Log("Achievements: don't find achievement in Database - '" + key + "'", LogTypeGame::System);
        return;
    }
    if (entry->idPlatform.empty()) {
        DebugPlus::Log("Achievements '" + key + "' - ID is empty", LogTypeGame::All);
        return;
    }
    DebugPlus::Log("Achievements: The addition of the achievement of '" + key + "' (idPlatform:" + entry->idPlatform +
                       ") began",
                   LogTypeGame::All);
    auto* services = engine::services::Services::Current();
    if (!services) return;
    // Reports the full 100 percent at once, as there are no partial steps here; `key` is captured
    // by copy because the caller's string may be gone when the answer comes.
    services->Achievements().ReportProgress(entry->idPlatform, 100.0, [key](bool ok) {
        if (ok) DebugPlus::Log("Achievements: Added achivement '" + key + "' ", LogTypeGame::All);
        else DebugPlus::Log("Achivement '" + key + "' did not success", LogTypeGame::All);
    });
}

void Achievements::OpenCloudOnEverySignIn() {
    // CompareCloud calls this from its Awake, which can happen many times in a run; the flag keeps
    // a second call from adding a second listener, which would open the saved game twice per
    // sign-in.
    if (cloudOnSignIn_) return;
    cloudOnSignIn_ = true;
    AuthenticatedEvt.Add(
        [](bool signedIn) {
            if (!signedIn) return;
            if (auto* store = persistence::save::ReadWriteSaveManager::Instance()) store->CloudOpenSavedGame();
        },
        this);
}

}  // namespace platform::achievements
