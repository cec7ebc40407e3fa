#pragma once
// DailyStatusController: the status line of the daily run ("daily run
// started", "score posted", or why it did not start). It starts invisible;
// a status shows at full alpha for `lifetime` seconds, then fades out over
// `animTime`. Interface time: unscaled, so it runs on while a popup or the
// pause stops the game. It connects itself to the train manager before its
// first frame.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/tween/ease.h"
#include "train/run/daily_status_line.h"

namespace train::daily {

class DailyStatusController : public engine::Component, public train::run::DailyStatusLine {
    SPROUT_COMPONENT(DailyStatusController)
public:
    float lifetime = 2.5f;
    float animTime = 0.5f;
    engine::tween::Ease ease = engine::tween::Ease::InQuad;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Text> text;
    float lifetimeTimer = 0;

    void Awake() override;
    void Update() override;

    void DisplayStatus(const std::string& statusTerm) override;

    static void Describe(engine::TypeBuilder<DailyStatusController>& t) {
        t.Field("lifetime", &DailyStatusController::lifetime)
            .Field("animTime", &DailyStatusController::animTime)
            .Field("ease", &DailyStatusController::ease)
            .Field("canvasGroup", &DailyStatusController::canvasGroup)
            .Field("text", &DailyStatusController::text)
            .Method("DisplayStatus", &DailyStatusController::DisplayStatus);
    }
};

}  // namespace train::daily
