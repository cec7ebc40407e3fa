#pragma once
// Managers of later parts of the game that the game manager calls, each
// reached through an interface it implements and registers when it becomes
// the single instance:
//
//   class LoadingManager : public core::Singleton<LoadingManager>, public core::SceneLoader { ... };
//   void LoadingManager::Awake() { if (!RegisterSingleton()) return; core::SceneLoader::Connect(this); ... }
//
// Until one is connected (or after it is destroyed) the queries answer as
// if nothing were happening: no load under way, the player not dead.
#include <string>

#include "core/link.h"
#include "core/loading_screen_type.h"

namespace engine {
class Scene;
}

namespace core {

// Scene changes (LoadingManager).
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // A scene change is under way.
    virtual bool IsLoading() const = 0;
    // Covers the screen with the transition, unloads `sceneToUnload` (when
    // given) and loads `sceneToLoad`. Refused while another change runs.
    virtual void LoadScene(const std::string& sceneToLoad, engine::Scene* sceneToUnload, LoadingScreenType type,
                           bool showSpinner) = 0;

    static void Connect(SceneLoader* loader) { Slot().Set(loader); }
    static SceneLoader* Current() { return Slot().Get(); }
    static bool IsLoadingNow() {
        SceneLoader* l = Current();
        return l && l->IsLoading();
    }

private:
    static Link<SceneLoader>& Slot() {
        static Link<SceneLoader> slot;
        return slot;
    }
};

// The player's lasting state (PlayerManager).
class PlayerLifeState {
public:
    virtual ~PlayerLifeState() = default;
    virtual bool GetDead() = 0;

    static void Connect(PlayerLifeState* state) { Slot().Set(state); }
    static PlayerLifeState* Current() { return Slot().Get(); }
    static bool IsPlayerDead() {
        PlayerLifeState* s = Current();
        return s && s->GetDead();
    }

private:
    static Link<PlayerLifeState>& Slot() {
        static Link<PlayerLifeState> slot;
        return slot;
    }
};

// The on-screen input hints (PromptManager), cleared when a popup opens.
class PromptClearer {
public:
    virtual ~PromptClearer() = default;
    virtual void Clear() = 0;

    static void Connect(PromptClearer* prompts) { Slot().Set(prompts); }
    static PromptClearer* Current() { return Slot().Get(); }

private:
    static Link<PromptClearer>& Slot() {
        static Link<PromptClearer> slot;
        return slot;
    }
};

// Achievement reports (Achievements): game-side keys, mapped to the
// platform's identifiers by the implementation.
class AchievementReporter {
public:
    virtual ~AchievementReporter() = default;
    virtual void UnlockAchievement(const std::string& index) = 0;

    static void Connect(AchievementReporter* reporter) { Slot().Set(reporter); }
    static AchievementReporter* Current() { return Slot().Get(); }

private:
    static Link<AchievementReporter>& Slot() {
        static Link<AchievementReporter> slot;
        return slot;
    }
};

}  // namespace core
