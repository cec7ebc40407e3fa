#pragma once
// TicketsController: the HUD's ticket counter. A gain shows the old number
// with " +" and the difference, then counts up one ticket at a time, popping
// the icon; spending shows at once. The counter shows for a while after a
// change, while the game is paused and while a priced offer is on screen,
// and never before the player's first train run. Every timer and fade runs
// on unscaled time, so the counter works over a paused game.
#include <string>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace train::trinkets {

class TicketsController : public engine::Component {
    SPROUT_COMPONENT(TicketsController)
public:
    static constexpr const char* kAttemptedTrainKey = "attempted_train";

    // --- settings ---
    float countDelay = 0.75f;
    float countTime = 0.25f;
    float popTime = 0.5f;
    engine::tween::Ease popEase = engine::tween::Ease::OutBack;
    engine::Vec3 popScale{1, 1, 1};
    float popRotation = 15;
    float fadeTime = 0.5f;
    engine::tween::Ease fadeInEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease fadeOutEase = engine::tween::Ease::InQuad;
    float lingerTime = 1.5f;
    engine::Ref<engine::ui::RectTransform> iconRectTransform;
    engine::Ref<engine::ui::Text> amountText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    int currentTicketAmount = 0;
    float countTimer = 0;
    float lingerTimer = 0;
    bool open = true;
    bool wasPaused = false;
    // A priced offer is on screen (set by the description panel).
    bool MightBuy = false;

    void Start() override;
    void Update() override;
    void Open();
    void Close(bool instant);
    bool IsOpen() const { return open; }

    static void Describe(engine::TypeBuilder<TicketsController>& t);

private:
    void Pop();
    void ShowAmount(int shown, int gain);
    // What the text shows now: rebuilt only when one of the two changes.
    int shownAmount_ = -1, shownGain_ = -1;
    std::string text_;
};

}  // namespace train::trinkets
