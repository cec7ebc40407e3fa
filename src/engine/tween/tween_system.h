#pragma once
// Steps every tween once a frame in the frame's AfterUpdate phase (add it
// before the AnimatorSystem). Destroying it kills the tweens still running,
// so a new runtime starts with none.
//   engine::tween::TweenSystem tweens;
//   runtime.AddSystem(&tweens, engine::SystemOrder::Tweens);
#include "engine/runtime/runtime.h"

namespace engine::tween {

class TweenSystem : public System {
public:
    ~TweenSystem() override;
    void AfterUpdate() override;
};

}  // namespace engine::tween
