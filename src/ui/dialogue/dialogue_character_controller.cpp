/*
 * Switches a portrait between a talking and a listening pose and sways it all the while. Talk and
 * Listen act only on a change of talking_ and pass the new size and colour to Pose, which tweens
 * them or sets them at once. Update reads the same flag to pick the speed and width of the sway.
 */
#include "ui/dialogue/dialogue_character_controller.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace ui::dialogue {

SPROUT_REGISTER_COMPONENT(DialogueCharacterController, engine::Component)

namespace tw = engine::tween;

void DialogueCharacterController::Describe(engine::TypeBuilder<DialogueCharacterController>& t) {
    using C = DialogueCharacterController;
    t.Field("animTime", &C::animTime)
        .Field("sizeEase", &C::sizeEase)
        .Field("colorEase", &C::colorEase)
        .Field("rotAmpTalking", &C::rotAmpTalking)
        .Field("rotAmpListening", &C::rotAmpListening)
        .Field("rotSpeedTalking", &C::rotSpeedTalking)
        .Field("rotSpeedListening", &C::rotSpeedListening)
        .Field("listeningSize", &C::listeningSize)
        .Field("listeningColor", &C::listeningColor)
        .Field("flipped", &C::flipped);
}

void DialogueCharacterController::Awake() {
    image_ = gameObject()->GetComponent<engine::ui::Image>();
    actualListeningSize_ = listeningSize;
    defaultScale_ = transform().LocalScale().y;
    // Mirroring is done by a negative x scale on both poses. With a listeningSize of 0.8 on each
    // axis and a default scale of 2, a flipped listener ends at (-1.6, 1.6, 1.6).
    if (flipped) {
        normalSize_ = {-1, 1, 1};
        actualListeningSize_.x = -actualListeningSize_.x;
    }
    // Every portrait starts listening.
    talking_ = true;
    // Listen returns early when talking_ is false, so the flag is raised just before to make this
    // first pose take effect.
    Listen(true);
}

void DialogueCharacterController::Setup(const engine::render::Sprite* sprite) {
    if (engine::ui::Image* image = image_.Get()) image->SetSprite(sprite ? sprite->name : std::string());
}

void DialogueCharacterController::Pose(engine::Vec3 scale, engine::Color color, bool instant) {
    engine::ui::Image* image = image_.Get();
    // Running tweens go first, or a half-finished change of pose would keep pulling against the
    // new one.
    tw::Kill(transform());
    if (image) tw::Kill(image);
    if (instant) {
        transform().SetLocalScale(scale);
        if (image) image->SetColor(color);
        return;
    }
    tw::Tween::Scale(transform(), scale, animTime).SetEase(sizeEase).SetUpdate(tw::Unscaled);
    if (image)
        tw::Tween::To(static_cast<engine::ui::Graphic*>(image), &engine::ui::Graphic::color, color, animTime).SetEase(colorEase).SetUpdate(tw::Unscaled);
}

void DialogueCharacterController::Talk(bool instant) {
    if (talking_) return;
    Pose(normalSize_ * defaultScale_, engine::Color{1, 1, 1, 1}, instant);
    talking_ = true;
}

void DialogueCharacterController::Listen(bool instant) {
    if (!talking_) return;
    Pose(actualListeningSize_ * defaultScale_, listeningColor, instant);
    talking_ = false;
}

void DialogueCharacterController::Update() {
    // The phase is accumulated, so a change of speed bends the sway from where it is and doesn't
    // make the angle jump to another point of the sine.
    time_ += engine::Time::unscaledDeltaTime() * (talking_ ? rotSpeedTalking : rotSpeedListening);
    const float amplitude = talking_ ? rotAmpTalking : rotAmpListening;
    engine::Vec3 euler = transform().LocalEulerAngles();
    euler.z = amplitude * std::sin(time_);
    transform().SetLocalEulerAngles(euler);
}

void DialogueCharacterController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(talking_); }

}  // namespace ui::dialogue
