#pragma once
// OrbController: the title scene's little planet. It turns at `speed`
// (maxSpeed by day, 0 at night) on unscaled time, turns the star field and
// circles behind it, spawns the rim props of each layer, and blends the
// sky, star, circle and tint colours between night and day. The hero sleeps
// at night and sways awake by day.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "ui/title/orb_prop_layer.h"

namespace engine {
class Template;
}
namespace engine::anim {
class Animator;
}
namespace player::progress {
class DynamicSpriteController;
}

namespace ui::title {

class OrbController : public engine::Component {
    SPROUT_COMPONENT(OrbController)
public:
    // --- settings ---
    float maxSpeed = 8;
    float starsSpeed = 4;
    float backgroundNormalSpeedMultiplier = 0.5f;
    float gorbelSleepSquash = 0.5f, gorbelWakeStretch = 0.5f;
    engine::Color dayTintColor = engine::Color::White(), nightTintColor = engine::Color::White();
    engine::Color daySkyColor = engine::Color::White(), nightSkyColor = engine::Color::White();
    engine::Color dayStarColor = engine::Color::White(), nightStarColor = engine::Color::White();
    engine::Color dayCirclesColor = engine::Color::White(), nightCirclesColor = engine::Color::White();
    std::vector<OrbPropLayer> orbPropLayers;
    float sleepSlowdownTime = 2;
    engine::tween::Ease sleepSlowdownEase = engine::tween::Ease::OutQuad;
    float awakeSpeedUpTime = 2;
    engine::tween::Ease awakeSpeedUpEase = engine::tween::Ease::InOutQuad;
    float timeColorTime = 1.5f;
    engine::tween::Ease timeColorEase = engine::tween::Ease::InOutQuad;
    float gorbelSwayTimeMin = 1, gorbelSwayTimeMax = 2;
    float gorbelSwayAngleMin = -8, gorbelSwayAngleMax = 8;
    engine::tween::Ease gorbelSwayEase = engine::tween::Ease::InOutSine;
    audio::fmod::FMODAudio nightAmbienceAudio, dayAmbienceAudio;
    engine::Ref<engine::anim::Animator> gorbelAnimator;
    engine::Ref<engine::GameObject> gorbelTransform;
    engine::Ref<player::progress::DynamicSpriteController> gorbelDynamicSpriteController;
    engine::Ref<engine::GameObject> planetTransform, propRoot, starsTransform, circlesTransform;
    const engine::Template* propPrefab = nullptr;

    // --- state ---
    bool sleeping = false;
    float speed = 0;
    engine::Color currentTintColor = engine::Color::White(), currentSkyColor = engine::Color::White();
    engine::Color currentStarColor = engine::Color::White(), currentCirclesColor = engine::Color::White();

    void Awake() override;
    void Start() override;
    void Update() override;

    void Sleep(bool instant, bool sound);
    void WakeUp(bool instant, bool sound);
    float GetSpeed() const { return speed; }
    engine::Color GetTintColor() const { return currentTintColor; }
    engine::Color GetSkyColor() const { return currentSkyColor; }
    engine::Color GetStarColor() const { return currentStarColor; }
    engine::Color GetCirclesColor() const { return currentCirclesColor; }
    bool GetSleeping() const { return sleeping; }

    // Spawns a prop of `layer` at `angle` degrees; nothing when the layer has no props.
    void SpawnProp(const OrbPropLayer& layer, float angle);
    // Puts props round the whole rim, each layer at its own spacing.
    void FillRim();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<OrbController>& t);

private:
    void StopTransitions();
    void Sway();
    void BlendTo(float toSpeed, float speedTime, engine::tween::Ease speedEase, bool day);
    void SetColors(bool day);
    float planetAngle_ = 0, starsAngle_ = 0;
};

}  // namespace ui::title
