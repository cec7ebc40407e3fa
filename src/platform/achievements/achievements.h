#pragma once
// Achievements: signs the player in to the game services and reports
// achievement unlocks by game-side key (AchievementsList maps them to the
// platform's identifiers). One for the game, in the managers' scene; it is
// the AchievementReporter seam.
//
// The platform's achievements screen shows `listPopup` (the unlocked list);
// a failed sign-in shows `errorPopup`.
#include <string>

#include "core/base/singleton.h"
#include "core/seams/platform_achievements.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"

namespace engine {
class Template;
}

namespace platform::achievements {

class Achievements : public core::base::Singleton<Achievements>, public core::seams::AchievementReporter {
    SPROUT_COMPONENT(Achievements)
public:
    // --- settings ---
    const engine::Template* errorPopup = nullptr;
    const engine::Template* listPopup = nullptr;

    // The sign-in result (true: signed in); also raised with false on sign-out.
    engine::Event<bool> AuthenticatedEvt;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsAuthenticated() const;
    void Authenticate();
    void LogOut();
    void ShowAchievement();
    void Achivement(const std::string& key);
    void UnlockAchievement(const std::string& index) override { Achivement(index); }

    // From now on every successful sign-in opens the cloud saved game. Joined
    // once for the run, owned by this manager, so no scene's object is left
    // behind in the event.
    void OpenCloudOnEverySignIn();

    static void Describe(engine::TypeBuilder<Achievements>& t);

private:
    bool cloudOnSignIn_ = false;
};

}  // namespace platform::achievements
