#pragma once
// Scenes: named object trees from data/scenes/NAME.json, loaded and unloaded
// additively and asynchronously. One scene is active; objects created with no
// parent join it.
//
// Scene file:
//   {"objects": [ OBJECT, ... ]}
// OBJECT:
//   {"name": "Door", "tag": "Untagged", "layer": "Default" or 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//    "components": [{"type": "DoorController", "enabled": true, ...settings}],
//    "children": [OBJECT, ...]}
// or an instance of a template, with overrides:
//   {"template": "Enemy", "name": ..., "position": ..., "active": ...,
//    "components": [{"type": "EnemyBase", "health": 5}],   // settings merged into the
//                                                          // template root's component of that type
//    "children": [OBJECT, ...]}                            // added below the instance
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

class GameObject;

// A request that completes on a later frame.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    // False when the request was refused (unknown scene, scene not loaded).
    bool succeeded = true;
    std::function<void()> completed;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class Runtime;
    friend class GameObject;
    friend class SceneBuilder;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<GameObject*> roots_;
};

class SceneManager {
public:
    static AsyncOperationPtr LoadSceneAsync(const std::string& name);  // always additive
    static AsyncOperationPtr UnloadSceneAsync(Scene* scene);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    // "Release assets that nothing uses any more"; completes on a later frame.
    static AsyncOperationPtr UnloadUnusedAssets();
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static bool IsSceneLoaded(const std::string& name);
    static std::vector<Scene*> LoadedScenes();
    static bool SceneExists(const std::string& name);  // a data file for it exists
};

namespace detail {
struct AsyncAwaiter {
    AsyncOperationPtr op;
    bool await_ready() const noexcept { return !op || op->isDone; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = {};
        h.promise().wait.kind = RoutineWait::Kind::Async;
        h.promise().wait.op = op;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::AsyncAwaiter operator co_await(const AsyncOperationPtr& op) { return {op}; }

}  // namespace engine
