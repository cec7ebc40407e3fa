#pragma once
// LoadingManager: the one path of every scene change. It adds the loading
// scene, whose LoadingController covers the screen, swaps the scenes and
// uncovers it; meanwhile `loading` is set and a further request is dropped.
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/base/singleton.h"
#include "core/seams/core_maps.h"
#include "engine/object/field_traits.h"
#include "engine/scene/scene.h"

namespace core::maps {

class LoadingController;

class LoadingManager : public base::Singleton<LoadingManager>, public seams::SceneLoader {
    SPROUT_COMPONENT(LoadingManager)
public:
    // --- settings ---
    std::string loadingSceneName = "Loading";
    std::string defaultSceneName = "Menu";  // loaded when the loading scene starts on its own
    base::LoadingScreenType defaultLoadingScreenType = base::LoadingScreenType::Fade;
    bool defaultShowSpinner = true;

    // --- state ---
    bool waitingForLoadingConnection = false;
    bool loading = false;
    engine::Ref<LoadingController> currentLoadingController;
    base::LoadingScreenType screenType = base::LoadingScreenType::Fade;
    bool showLoadingSpinner = false;
    std::string currentSceneToLoad;
    bool currentlyUnloading = false;
    int currentSceneToUnload = 0;  // scene handle; 0 = none

    void Awake() override;
    void Update() override;

    // The scene change: true when accepted, false when dropped (a change is
    // under way, or the loading scene is still loaded).
    bool RequestScene(const std::string& sceneToLoad, engine::Scene* sceneToUnload, base::LoadingScreenType type,
                      bool showSpinner);
    bool RequestScene(const std::string& sceneToLoad, base::LoadingScreenType type, bool showSpinner);
    void LoadScene(const std::string& sceneToLoad, engine::Scene* sceneToUnload, base::LoadingScreenType type,
                   bool showSpinner) override {
        RequestScene(sceneToLoad, sceneToUnload, type, showSpinner);
    }
    void LoadScene(const std::string& sceneToLoad, base::LoadingScreenType type, bool showSpinner) {
        RequestScene(sceneToLoad, type, showSpinner);
    }

    // Called by the loading scene's controller before its first frame.
    void ConnectLoadingController(LoadingController* controller);
    void DoneLoading() { loading = false; }
    bool GetLoading() const { return loading; }
    bool IsLoading() const override { return loading; }

    // A live scene by handle, or null.
    static engine::Scene* FindSceneByHandle(int handle);

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<LoadingManager>& t);

private:
    bool Accept(const std::string& sceneToLoad, engine::Scene* sceneToUnload, bool unloading,
                base::LoadingScreenType type, bool showSpinner);
    // The loading scene could not be added: change scenes without a cover.
    engine::Routine ChangeWithoutCover();

    engine::AsyncOperationPtr loadingSceneOp_;
};

}  // namespace core::maps

