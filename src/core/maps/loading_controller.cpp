/*
 * Steps through a scene change one state per frame, driven by Update and by the cover's reports.
 * LoadScene leaves Waiting; Closed and Opened move on from Closing and Opening, where Update
 * itself does nothing. Scenes are kept as handles and looked up again when needed, so one that has
 * gone in the meantime is simply not found. Connecting to the manager is what brings in the
 * request.
 */
#include "core/maps/loading_controller.h"

#include "core/hub/game_manager.h"
#include "core/maps/loading_manager.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/state_hash.h"
#include "engine/services/services.h"
#include "engine/time/time.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(LoadingController, engine::Component)

void LoadingController::Describe(engine::TypeBuilder<LoadingController>& t) {
    t.Field("closeEvents", &LoadingController::closeEvents)
        .Field("closeInstantEvents", &LoadingController::closeInstantEvents)
        .Field("openEvents", &LoadingController::openEvents);
}

void LoadingController::Awake() {
    if (engine::Scene* own = gameObject()->scene()) loadingScene = own->handle();
    if (auto* services = engine::services::Services::Current())
        services->Application().SetTargetFrameRate(engine::services::kPlatformDefaultFrameRate);
}

void LoadingController::Start() { Connect(); }

void LoadingController::Connect() {
    // Start and every Waiting frame come through here; the flag keeps the manager from being given
    // this controller twice.
    if (connected_) return;
    if (auto* manager = LoadingManager::Instance()) {
        connected_ = true;
        manager->ConnectLoadingController(this);
    }
}

void LoadingController::LoadScene(const std::string& sceneToLoad, engine::Scene* sceneToUnload,
                                  base::LoadingScreenType type, bool spinner) {
    // A second request during a change is ignored, so the target cannot switch halfway.
    if (state != LoadingStateType::Waiting) return;
    targetScene = sceneToLoad;
    pastScene = sceneToUnload ? sceneToUnload->handle() : 0;
    screenType = type;
    showLoadingSpinner = spinner;
    state = LoadingStateType::Close;
}

void LoadingController::LoadScene(const std::string& sceneToLoad, base::LoadingScreenType type, bool spinner) {
    if (state != LoadingStateType::Waiting) return;
    // The screen type is known before the cover is asked for, so the
    // interface picks the right element.
    screenType = type;
    showLoadingSpinner = spinner;
    // The state is still Waiting here, so a Closed report made during this call is ignored
    // together with its hold time. The spinner flag is already set because the interface reads it
    // when it handles that report.
    closeInstantEvents.Invoke();
    targetScene = sceneToLoad;
    pastScene = 0;
    state = LoadingStateType::Load;
}

void LoadingController::Closed(float holdTime) {
    // Only an awaited report counts; a late or repeated one must not restart the unloading.
    if (state != LoadingStateType::Closing) return;
    state = LoadingStateType::Unload;
    holdTimer = holdTime;
}

void LoadingController::Opened() {
    if (state != LoadingStateType::Opening) return;
    state = LoadingStateType::Done;
}

void LoadingController::Update() {
    using S = LoadingStateType;
    switch (state) {
        case S::Waiting:
            // Started on its own before the managers' scene was in: connect once it is.
            Connect();
            break;
        case S::Deleting:
        case S::Closing:
        case S::Opening:
            break;
        case S::Close:
            // Set before the event, since a cover without an animation reports Closed inside
            // Invoke. Set afterwards, Closing would overwrite Unload and the change would hang.
            state = S::Closing;
            closeEvents.Invoke();
            break;
        case S::Unload: {
            engine::Scene* past = LoadingManager::FindSceneByHandle(pastScene);
            if (past && past->isLoaded()) {
                asyncOperation = engine::SceneManager::UnloadSceneAsync(past);
                state = S::Unloading;
            } else {
                // Nothing (left) to unload: go on with the assets.
                state = S::UnloadAssets;
            }
            break;
        }
        case S::Unloading:
            // A missing operation counts as finished, so the machine cannot wait on nothing.
            if (!asyncOperation || asyncOperation->isDone) state = S::UnloadAssets;
            break;
        case S::UnloadAssets:
            asyncOperation = engine::SceneManager::UnloadUnusedAssets();
            state = S::UnloadingAssets;
            break;
        case S::UnloadingAssets:
            if (!asyncOperation || asyncOperation->isDone) state = S::Hold;
            break;
        case S::Hold:
            // With 0.5 s to hold and frames of 0.2 s, the timer goes 0.3, 0.1, -0.1, and the
            // fourth frame moves on to Load. Unscaled time keeps the hold running when the game's
            // time scale is zero.
            if (holdTimer <= 0) state = S::Load;
            else holdTimer -= engine::Time::unscaledDeltaTime();
            break;
        case S::Load:
            if (auto* gm = hub::GameManager::Instance()) gm->ResetTime();
            asyncOperation = engine::SceneManager::LoadSceneAsync(targetScene);
            state = S::Loading;
            break;
        case S::Loading:
            if (asyncOperation && !asyncOperation->isDone) break;
            // The lookup by name decides success; after a failure the cover still opens, so the
            // player is not left behind it.
            if (engine::Scene* target = engine::SceneManager::GetSceneByName(targetScene))
                engine::SceneManager::SetActiveScene(target);
            else
                engine::log::Error("loading: scene \"" + targetScene + "\" did not load");
            state = S::Open;
            break;
        case S::Open:
            // Set before the event for the same reason as Closing: Opened may be reported inside
            // Invoke.
            state = S::Opening;
            openEvents.Invoke();
            break;
        case S::Done: {
            // Deleting makes further updates idle while this controller's own scene is being
            // unloaded.
            state = S::Deleting;
            if (engine::Scene* own = LoadingManager::FindSceneByHandle(loadingScene))
                engine::SceneManager::UnloadSceneAsync(own);
            if (auto* manager = LoadingManager::Instance()) manager->DoneLoading();
            break;
        }
    }
}

void LoadingController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(static_cast<int>(state));
    hasher.AddFloat(holdTimer);
    hasher.Add(targetScene);
}

}  // namespace core::maps
