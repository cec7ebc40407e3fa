#pragma once
// Steps every enabled Animator once a frame, in the frame's AfterUpdate phase
// (after Update, routines and delayed calls; add it after the TweenSystem so
// that an animated value wins over a tweened one, as keyed poses should).
//   engine::anim::AnimatorSystem animators;
//   runtime.AddSystem(&animators, engine::SystemOrder::Animators);
#include "engine/runtime/runtime.h"

namespace engine::anim {

class AnimatorSystem : public System {
public:
    void AfterUpdate() override;
};

}  // namespace engine::anim
