/*
 * Everything turns on the sleeping flag. Sleep and WakeUp return if the orb is already in the
 * wanted state; otherwise they stop the running blends, then set speed and colours at once or hand
 * them to BlendTo. Update reads the resulting speed to turn the planet and stars and to count each
 * layer down to its next prop. Awake sets the resting state and fills the rim in silence, and
 * Start then adds the night ambience. Motion and blends use unscaled time, so they carry on while
 * the game clock is stopped.
 */
#include "ui/title/orb_controller.h"

#include <algorithm>

#include "audio/fmod/fmod_manager.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "ui/title/orb_prop_controller.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(OrbController, engine::Component)
SPROUT_REGISTER_RECORD(OrbProp)
SPROUT_REGISTER_RECORD(OrbPropLayer)

using engine::tween::Tween;
using engine::tween::Unscaled;

namespace {
// The least step a prop layer moves on by, so a spacing of 0 or less cannot stall the fill.
constexpr float kMinDistance = 1.0f;
}  // namespace

// Counts down to the layer's next prop. With a multiplier of 1, an amount of 8 and a deltaTime of
// 0.5, a distance of 3 becomes -1, so it returns true and draws a new distance. The overshoot of 1
// is dropped, and one call yields at most one prop. At speed 0 a positive distance never runs out.
bool OrbPropLayer::CheckForSpawn(float distanceAmount, float deltaTime) {
    distance -= ParallaxMultiplier * distanceAmount * deltaTime;
    if (distance > 0) return false;
    distance = RandomDistance();
    return true;
}

const OrbProp* OrbPropLayer::GetRandomProp() const {
    if (OrbProps.empty()) return nullptr;
    // The size is passed as the upper bound, so this relies on RangeInt leaving that bound out.
    // The result points into OrbProps and is good while the vector is unchanged.
    return &OrbProps[static_cast<size_t>(engine::Random::Shared().RangeInt(0, static_cast<int>(OrbProps.size())))];
}

float OrbPropLayer::RandomDistance() const { return engine::Random::Shared().RangeFloat(DistanceMin, DistanceMax); }

// Only settings and scene references are registered; sleeping, speed and the current colours are
// run-time state.
void OrbController::Describe(engine::TypeBuilder<OrbController>& t) {
    t.Field("maxSpeed", &OrbController::maxSpeed)
        .Field("starsSpeed", &OrbController::starsSpeed)
        .Field("backgroundNormalSpeedMultiplier", &OrbController::backgroundNormalSpeedMultiplier)
        .Field("gorbelSleepSquash", &OrbController::gorbelSleepSquash)
        .Field("gorbelWakeStretch", &OrbController::gorbelWakeStretch)
        .Field("dayTintColor", &OrbController::dayTintColor)
        .Field("nightTintColor", &OrbController::nightTintColor)
        .Field("daySkyColor", &OrbController::daySkyColor)
        .Field("nightSkyColor", &OrbController::nightSkyColor)
        .Field("dayStarColor", &OrbController::dayStarColor)
        .Field("nightStarColor", &OrbController::nightStarColor)
        .Field("dayCirclesColor", &OrbController::dayCirclesColor)
        .Field("nightCirclesColor", &OrbController::nightCirclesColor)
        .Field("orbPropLayers", &OrbController::orbPropLayers)
        .Field("sleepSlowdownTime", &OrbController::sleepSlowdownTime)
        .Field("sleepSlowdownEase", &OrbController::sleepSlowdownEase)
        .Field("awakeSpeedUpTime", &OrbController::awakeSpeedUpTime)
        .Field("awakeSpeedUpEase", &OrbController::awakeSpeedUpEase)
        .Field("timeColorTime", &OrbController::timeColorTime)
        .Field("timeColorEase", &OrbController::timeColorEase)
        .Field("gorbelSwayTimeMin", &OrbController::gorbelSwayTimeMin)
        .Field("gorbelSwayTimeMax", &OrbController::gorbelSwayTimeMax)
        .Field("gorbelSwayAngleMin", &OrbController::gorbelSwayAngleMin)
        .Field("gorbelSwayAngleMax", &OrbController::gorbelSwayAngleMax)
        .Field("gorbelSwayEase", &OrbController::gorbelSwayEase)
        .Field("nightAmbienceAudio", &OrbController::nightAmbienceAudio)
        .Field("dayAmbienceAudio", &OrbController::dayAmbienceAudio)
        .Field("gorbelAnimator", &OrbController::gorbelAnimator)
        .Field("gorbelTransform", &OrbController::gorbelTransform)
        .Field("gorbelDynamicSpriteController", &OrbController::gorbelDynamicSpriteController)
        .Field("planetTransform", &OrbController::planetTransform)
        .Field("propRoot", &OrbController::propRoot)
        .Field("starsTransform", &OrbController::starsTransform)
        .Field("circlesTransform", &OrbController::circlesTransform)
        .Field("propPrefab", &OrbController::propPrefab);
}

void OrbController::Awake() {
    // The flag starts false, so this call takes effect: speed 0 and night colours, with no blend
    // and no sound.
    Sleep(true, false);
    FillRim();
    if (auto* gorbel = gorbelTransform.Get())
        gorbel->transform().SetLocalEulerAngles(
            {0, 0, engine::Random::Shared().RangeFloat(gorbelSwayAngleMin, gorbelSwayAngleMax)});
}

void OrbController::Start() {
    // Asleep already, so a plain Sleep would do nothing: wake the flag, then
    // fall asleep again with the night ambience.
    sleeping = false;
    Sleep(true, true);
}

void OrbController::FillRim() {
    for (OrbPropLayer& layer : orbPropLayers) {
        if (layer.OrbProps.empty()) continue;
        float angle = 0;
        while (angle < 360) {
            // A drawn distance of 20 with a multiplier of 0.5 moves on 10 degrees. As each step is
            // at least 1, a layer gets at most 360 props. The last may land past 360: from 355, a
            // step of 10 gives 365, the same direction as 5.
            angle += std::max(layer.RandomDistance() * layer.ParallaxMultiplier, kMinDistance);
            SpawnProp(layer, angle);
        }
        // Starts the countdown that Update uses, so the next prop waits for a fresh distance.
        layer.distance = layer.RandomDistance();
    }
}

void OrbController::SpawnProp(const OrbPropLayer& layer, float angle) {
    const OrbProp* prop = layer.GetRandomProp();
    if (!prop || !propPrefab) return;
    engine::GameObject* go = engine::Instantiate(propPrefab, propRoot.Get());
    if (!go) return;
    auto* controller = go->GetComponent<OrbPropController>();
    if (!controller) return;
    auto& random = engine::Random::Shared();
    const float offset = random.RangeFloat(prop->OffsetMin, prop->OffsetMax);
    // The max keeps the range in order: a ScaleMax of 0.5 gives 1 to 1, so a prop is never shrunk.
    const float scale = random.RangeFloat(1, std::max(1.0f, prop->ScaleMax));
    controller->Setup(this, *prop, offset, layer.SortingLayer, scale, angle, layer.ParallaxMultiplier, layer.ExtraSpeed);
}

void OrbController::Update() {
    // Unscaled, so the orb can still slow to a stop after a popup has set the time scale to 0.
    const float dt = engine::Time::unscaledDeltaTime();
    planetAngle_ += speed * dt;
    if (auto* planet = planetTransform.Get()) planet->transform().SetLocalEulerAngles({0, 0, planetAngle_});
    // The stars drift even at night: with the defaults they turn at 4 + 8 * 0.5 = 8 by day and at
    // 4 + 0 = 4 once the orb is at rest.
    starsAngle_ += (starsSpeed + speed * backgroundNormalSpeedMultiplier) * dt;
    if (auto* stars = starsTransform.Get()) stars->transform().SetLocalEulerAngles({0, 0, starsAngle_});
    if (auto* circles = circlesTransform.Get())
        circles->transform().SetLocalEulerAngles({0, 0, starsAngle_ + speed * backgroundNormalSpeedMultiplier * dt});
    // New props enter at angle 0; FillRim is what covers the rest of the rim at the start.
    for (OrbPropLayer& layer : orbPropLayers)
        if (layer.CheckForSpawn(speed, dt)) SpawnProp(layer, 0);
}

void OrbController::StopTransitions() {
    // The speed and colour blends have this object as their target. They must end before new
    // values are set, or an old blend would go on overwriting them.
    engine::tween::Kill(this);
    if (auto* gorbel = gorbelTransform.Get()) engine::tween::Kill(gorbel);
}

void OrbController::SetColors(bool day) {
    currentTintColor = day ? dayTintColor : nightTintColor;
    currentSkyColor = day ? daySkyColor : nightSkyColor;
    currentStarColor = day ? dayStarColor : nightStarColor;
    currentCirclesColor = day ? dayCirclesColor : nightCirclesColor;
}

// Blends start from the present values, so waking halfway through falling asleep turns back
// without a jump. Speed and colour have their own times: with the defaults the colours settle
// after 1.5 while the speed takes 2. Old blends are not stopped here, so callers run
// StopTransitions first.
void OrbController::BlendTo(float toSpeed, float speedTime, engine::tween::Ease speedEase, bool day) {
    Tween::To(this, &OrbController::speed, toSpeed, speedTime).SetEase(speedEase).SetUpdate(Unscaled);
    auto blend = [this](engine::Color OrbController::*field, engine::Color to) {
        Tween::To(this, field, to, timeColorTime).SetEase(timeColorEase).SetUpdate(Unscaled);
    };
    blend(&OrbController::currentTintColor, day ? dayTintColor : nightTintColor);
    blend(&OrbController::currentSkyColor, day ? daySkyColor : nightSkyColor);
    blend(&OrbController::currentStarColor, day ? dayStarColor : nightStarColor);
    blend(&OrbController::currentCirclesColor, day ? dayCirclesColor : nightCirclesColor);
}

// A call while already asleep does nothing at all, so asking for instant cannot cut short a
// slowdown in progress.
void OrbController::Sleep(bool instant, bool sound) {
    if (sleeping) return;
    sleeping = true;
    if (auto* animator = gorbelAnimator.Get()) animator->SetBool("Sleeping", true);
    StopTransitions();
    if (sound)
        if (auto* fmod = audio::fmod::FMODManager::Instance()) {
            // The day ambience is stopped before the night one starts, so the two do not overlap.
            fmod->StopAmbience(true);
            nightAmbienceAudio.PlayAmbience();
        }
    if (instant) {
        speed = 0;
        SetColors(false);
        return;
    }
    if (auto* feedback = gorbelDynamicSpriteController.Get()) feedback->Squash(gorbelSleepSquash);
    BlendTo(0, sleepSlowdownTime, sleepSlowdownEase, false);
}

void OrbController::WakeUp(bool instant, bool sound) {
    if (!sleeping) return;
    // Must be cleared before Sway is called below, because Sway returns at once while the flag is
    // set.
    sleeping = false;
    if (auto* animator = gorbelAnimator.Get()) animator->SetBool("Sleeping", false);
    StopTransitions();
    Sway();
    if (sound)
        if (auto* fmod = audio::fmod::FMODManager::Instance()) {
            fmod->StopAmbience(true);
            dayAmbienceAudio.PlayAmbience();
        }
    if (instant) {
        speed = maxSpeed;
        SetColors(true);
        return;
    }
    if (auto* feedback = gorbelDynamicSpriteController.Get()) feedback->Stretch(gorbelWakeStretch);
    BlendTo(maxSpeed, awakeSpeedUpTime, awakeSpeedUpEase, true);
}

// Each swing draws a new angle and time, by default -8 to 8 degrees over 1 to 2, and starts the
// next when it completes. The sleeping test breaks this chain if a swing completes after the orb
// has fallen asleep.
void OrbController::Sway() {
    engine::GameObject* gorbel = gorbelTransform.Get();
    if (!gorbel || sleeping) return;
    auto& random = engine::Random::Shared();
    const float angle = random.RangeFloat(gorbelSwayAngleMin, gorbelSwayAngleMax);
    const float time = random.RangeFloat(gorbelSwayTimeMin, gorbelSwayTimeMax);
    Tween::LocalRotateZ(gorbel->transform(), angle, time).SetEase(gorbelSwayEase).SetUpdate(Unscaled).OnComplete([this] {
        Sway();
    });
}

// The star angle and the colours are left out, so runs that differ only in those give the same
// hash.
void OrbController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(sleeping);
    hasher.AddFloat(speed);
    hasher.AddFloat(planetAngle_);
}

}  // namespace ui::title
