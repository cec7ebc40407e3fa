/*
 * Drives the look and the clicks of one tab header. The pause controller calls Setup once with the
 * term and index, then Enable or Disable as the active tab changes, and listens to the event that
 * both click paths raise. The text is translated again on each Enable, so a language change shows
 * when the tab is next activated.
 */
#include "ui/pause/pause_header_controller.h"

#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(PauseHeaderController, engine::Component)

void PauseHeaderController::Describe(engine::TypeBuilder<PauseHeaderController>& t) {
    using C = PauseHeaderController;
    t.Field("disabledAlpha", &C::disabledAlpha)
        .Field("animTime", &C::animTime)
        .Field("fadeEase", &C::fadeEase)
        .Field("text", &C::text)
        .Field("canvasGroup", &C::canvasGroup)
        .Field("button", &C::button)
        .Field("term", &C::term)
        .Method("ClickButton", &C::ClickButton)
        .Method("OnClickExternal", &C::OnClickExternal);
}

void PauseHeaderController::Awake() {
    if (auto* b = button.Get()) b->onClick.AddListener([this] { ClickButton(); }, this);
}

void PauseHeaderController::Setup(std::string headerTerm, int headerIndex) {
    term = std::move(headerTerm);
    index = headerIndex;
    RefreshText();
}

void PauseHeaderController::RefreshText() {
    // Before Setup there is no term, and the text keeps what it had.
    if (term.empty()) return;
    if (auto* t = text.Get()) t->SetText(engine::utf8::ToLower(engine::i18n::Localization::Main().Translate(term)));
}

void PauseHeaderController::Enable() {
    RefreshText();
    auto* group = canvasGroup.Get();
    if (!group) return;
    // Fades up from the present alpha, normally disabledAlpha, after stopping any earlier fade.
    engine::tween::Kill(group);
    engine::tween::Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, animTime)
        .SetEase(fadeEase)
        .SetUpdate(engine::tween::Unscaled);
}

// Dims at once, without a fade; a running one is stopped first so it cannot brighten the header
// again.
void PauseHeaderController::Disable() {
    auto* group = canvasGroup.Get();
    if (!group) return;
    engine::tween::Kill(group);
    group->alpha = disabledAlpha;
}

}  // namespace ui::pause
