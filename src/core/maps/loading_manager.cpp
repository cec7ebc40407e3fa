/*
 * Accepts one scene change at a time and hands it to the controller of a separately loaded loading
 * scene. Accept stores the request and starts that scene; its controller then calls
 * ConnectLoadingController, which passes the request on, and DoneLoading ends the change. Update
 * watches for a loading scene that fails and then runs the change as a routine. Other code can
 * reach the manager through the SceneLoader seam.
 */
#include "core/maps/loading_manager.h"

#include "core/hub/game_manager.h"
#include "core/maps/loading_controller.h"
#include "core/seams/core_maps.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/state_hash.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(LoadingManager, engine::Component)

void LoadingManager::Describe(engine::TypeBuilder<LoadingManager>& t) {
    t.Field("loadingSceneName", &LoadingManager::loadingSceneName)
        .Field("defaultSceneName", &LoadingManager::defaultSceneName)
        .Field("defaultLoadingScreenType", &LoadingManager::defaultLoadingScreenType)
        .Field("defaultShowSpinner", &LoadingManager::defaultShowSpinner);
}

void LoadingManager::Awake() {
    // An instance that is not accepted as the singleton must not take over the seam.
    if (!RegisterSingleton()) return;
    core::base::Seam<core::seams::SceneLoader>::Connect(this);
}

engine::Scene* LoadingManager::FindSceneByHandle(int handle) {
    // Zero is the stored form of no scene, so it is never searched for.
    if (handle == 0) return nullptr;
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return nullptr;
    for (engine::Scene* s : rt->Scenes())
        if (s->handle() == handle) return s;
    return nullptr;
}

bool LoadingManager::RequestScene(const std::string& sceneToLoad, engine::Scene* sceneToUnload,
                                  base::LoadingScreenType type, bool showSpinner) {
    return Accept(sceneToLoad, sceneToUnload, true, type, showSpinner);
}

bool LoadingManager::RequestScene(const std::string& sceneToLoad, base::LoadingScreenType type, bool showSpinner) {
    return Accept(sceneToLoad, nullptr, false, type, showSpinner);
}

// Both request forms end here. The unloading flag is kept apart from the scene, so a request with
// a null scene to unload still takes the animated path with its hold.
bool LoadingManager::Accept(const std::string& sceneToLoad, engine::Scene* sceneToUnload, bool unloading,
                            base::LoadingScreenType type, bool showSpinner) {
    if (waitingForLoadingConnection || loading) return false;
    // The loading flag is cleared while the old loading scene may still be unloading; a new
    // request has to wait until that scene is gone.
    if (engine::SceneManager::IsSceneLoaded(loadingSceneName)) return false;
    currentSceneToLoad = sceneToLoad;
    currentlyUnloading = unloading;
    // A handle is kept because the scene may be gone by the time the controller connects.
    currentSceneToUnload = unloading && sceneToUnload ? sceneToUnload->handle() : 0;
    screenType = type;
    showLoadingSpinner = showSpinner;
    // This flag tells ConnectLoadingController that a request is waiting; without it, the default
    // scene would be loaded instead.
    waitingForLoadingConnection = true;
    loading = true;
    loadingSceneOp_ = engine::SceneManager::LoadSceneAsync(loadingSceneName);
    return true;
}

void LoadingManager::ConnectLoadingController(LoadingController* controller) {
    currentLoadingController = controller;
    if (waitingForLoadingConnection) {
        // Cleared on connection, so the failure check in Update no longer applies to this request.
        waitingForLoadingConnection = false;
        if (currentlyUnloading)
            controller->LoadScene(currentSceneToLoad, FindSceneByHandle(currentSceneToUnload), screenType,
                                  showLoadingSpinner);
        else
            controller->LoadScene(currentSceneToLoad, screenType, showLoadingSpinner);
        return;
    }
    // The loading scene is the first scene of the game.
    loading = true;
    // This path has no scene to unload, so the cover is instant.
    controller->LoadScene(defaultSceneName, defaultLoadingScreenType, defaultShowSpinner);
}

void LoadingManager::Update() {
    // A loading scene that failed to load would hold `loading` for ever and
    // freeze the game behind it: make the change without a cover instead.
    if (waitingForLoadingConnection && loadingSceneOp_ && loadingSceneOp_->isDone && !loadingSceneOp_->succeeded) {
        engine::log::Error("the loading scene \"" + loadingSceneName + "\" did not load; changing to \"" +
                           currentSceneToLoad + "\" without a transition");
        loadingSceneOp_.reset();
        // Clearing this starts the routine only once. The loading flag stays set until the routine
        // ends, so new requests are still dropped.
        waitingForLoadingConnection = false;
        StartRoutine(ChangeWithoutCover());
    }
}

engine::Routine LoadingManager::ChangeWithoutCover() {
    if (currentlyUnloading) {
        if (engine::Scene* past = FindSceneByHandle(currentSceneToUnload)) {
            engine::AsyncOperationPtr unload = engine::SceneManager::UnloadSceneAsync(past);
            // The old scene is gone before the new one starts to load, as in the covered change.
            co_await unload;
        }
    }
    if (auto* gm = hub::GameManager::Instance()) gm->ResetTime();
    engine::AsyncOperationPtr load = engine::SceneManager::LoadSceneAsync(currentSceneToLoad);
    co_await load;
    if (engine::Scene* s = engine::SceneManager::GetSceneByName(currentSceneToLoad))
        engine::SceneManager::SetActiveScene(s);
    else
        engine::log::Error("scene \"" + currentSceneToLoad + "\" did not load");
    // Released after a failed load too, or every later request would be refused.
    loading = false;
}

void LoadingManager::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(waitingForLoadingConnection);
    hasher.AddBool(loading);
    hasher.Add(currentSceneToLoad);
}

}  // namespace core::maps
