#pragma once
// DialogueCharacterController: one portrait of the dialogue popup. It talks
// (full size, full colour) or listens (smaller, tinted), and sways about the
// view axis, faster and wider while talking. Runs on unscaled time.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine {
namespace render {
struct Sprite;
}
namespace ui {
class Image;
}
}  // namespace engine

namespace ui::dialogue {

class DialogueCharacterController : public engine::Component {
    SPROUT_COMPONENT(DialogueCharacterController)
public:
    float animTime = 0.5f;
    engine::tween::Ease sizeEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease colorEase = engine::tween::Ease::OutQuad;
    float rotAmpTalking = 0, rotAmpListening = 0;      // degrees
    float rotSpeedTalking = 0, rotSpeedListening = 0;  // radians per second
    engine::Vec3 listeningSize{1, 1, 1};
    engine::Color listeningColor{1, 1, 1, 1};
    bool flipped = false;

    void Talk(bool instant);
    void Listen(bool instant);
    void Setup(const engine::render::Sprite* sprite);
    bool IsTalking() const { return talking_; }
    engine::ui::Image* GetImage() const { return image_.Get(); }

    void Awake() override;
    void Update() override;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<DialogueCharacterController>& t);

private:
    void Pose(engine::Vec3 scale, engine::Color color, bool instant);

    engine::Ref<engine::ui::Image> image_;
    engine::Vec3 normalSize_{1, 1, 1};
    engine::Vec3 actualListeningSize_{1, 1, 1};
    bool talking_ = false;
    float time_ = 0;
    float defaultScale_ = 1;
};

}  // namespace ui::dialogue
