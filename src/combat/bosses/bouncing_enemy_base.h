#pragma once
// BouncingEnemyBase: the fighting idea the popcorn and the rotten cat apple
// share. Spin along a diagonal, and bounce like a ball in a box: two probes
// ahead of the body (one per axis) reverse that axis when they touch a wall,
// smashing breakable scenery on the way. The more it is hurt, the faster it
// goes: up to twice its speed near death.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/enemy_base.h"
#include "engine/physics/layer_mask.h"

namespace engine::physics {
class Collider;
}

namespace combat::bosses {

class BouncingEnemyBase : public life::EnemyBase {
    SPROUT_COMPONENT(BouncingEnemyBase)
public:
    float spinSpeed = 1;  // degrees per second of the picture's turn
    engine::physics::LayerMask wallLayer = engine::physics::LayerMask::Nothing();
    float circlecastRadius = 0.25f;
    float horizontalRange = 0, verticalRange = 0;  // how far ahead each probe sits
    engine::Vec3 circlecastOffset{};                // probe centre relative to the body
    float bounceScreenshake = 0.5f;
    audio::fmod::FMODAudio thudAudio;
    engine::Vec3 input{};
    engine::Vec3 spinDirection{1, 1, 0};  // each of x and y is +1 or -1
    engine::Vec3 horizontalCircleCastPosition{}, verticalCircleCastPosition{};

    void FixedUpdate() override;

    // 2 - clamp01(current / maximum): 1 at full health, near 2 at one point.
    float SpeedMultiplier();
    // A fresh diagonal: each sign from a coin toss.
    static engine::Vec3 RandomSpinDirection();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<BouncingEnemyBase>& t);

protected:
    // One frame of the spin: turn the picture, probe both axes, bounce, and
    // set the movement input. `turnSign` is the picture's turning direction.
    void SpinStep(float turnSign);
    // The picture (the sprite's own object), or null.
    engine::Transform* Picture() const;
    void ResetPicture(bool offsetToo);

private:
    // The probe at `centre`; true (and the bounce done) when it touches a wall.
    bool Probe(engine::Vec3 centre);
    std::vector<engine::physics::Collider*> hits_;
    bool warnedNoHealth_ = false;
};

}  // namespace combat::bosses
