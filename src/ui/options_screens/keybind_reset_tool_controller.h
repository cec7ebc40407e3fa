#pragma once
// KeybindResetToolController: holding F12 for resetTime seconds resets every
// key binding, once per hold. While it is held a warning icon shows with a
// turning spinner, and the keyboard picture shakes harder as the time runs
// out; letting go early resets nothing and starts the count again. The
// timer and the spinner run on unscaled time: the options popup, where the
// tool lives, stops game time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine {
namespace render {
struct Sprite;
}
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui
}  // namespace engine

namespace ui::options_screens {

class KeybindResetToolController : public engine::Component {
    SPROUT_COMPONENT(KeybindResetToolController)
public:
    float resetTime = 5;
    float spinnerSpeed = 8;  // degrees per second of unscaled time
    float animTime = 0.5f;
    engine::tween::Ease openEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease closeEase = engine::tween::Ease::InQuad;
    float keyboardShakeAmount = 15;  // degrees, at the end of the count
    engine::Ref<engine::GameObject> spinnerRectTransform;
    engine::Ref<engine::ui::Image> iconImage;
    const engine::render::Sprite* warningSprite = nullptr;
    const engine::render::Sprite* doneSprite = nullptr;
    engine::Ref<engine::GameObject> keyboardRectTransform;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    float resetTimer = 5;
    bool hidden = true;
    bool done = false;  // this hold has reset the bindings

    void Awake() override;
    void Update() override;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<KeybindResetToolController>& t);

private:
    static bool ResetKeyHeld();
};

}  // namespace ui::options_screens
