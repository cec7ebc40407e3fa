#pragma once
// Looking objects up by name in running scenes, for tests and benchmarks that
// steer or inspect the real game (not for game code: it walks every object).
#include <string_view>

#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"

namespace test_support {

// The first object named `name` in `root`'s tree, depth first; null for none.
inline engine::GameObject* FindNamed(engine::GameObject* root, std::string_view name) {
    if (root->name() == name) return root;
    for (engine::GameObject* child : root->children())
        if (engine::GameObject* hit = FindNamed(child, name)) return hit;
    return nullptr;
}

// The first object named `name` in any loaded scene.
inline engine::GameObject* FindNamed(engine::Runtime& rt, std::string_view name) {
    for (engine::Scene* s : rt.Scenes())
        for (engine::GameObject* root : s->roots())
            if (engine::GameObject* hit = FindNamed(root, name)) return hit;
    return nullptr;
}

}  // namespace test_support
