/*
 * Starts the scale and colour tweens for the options controls, calling Kill on the target first so
 * that an earlier look does not compete with the new one; a null target is ignored.
 */
#include "ui/options_screens/options_look.h"

#include "engine/input/input_system.h"
#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "ui/pause/menu_input.h"

namespace ui::options_screens {

void PopScale(engine::GameObject* box, engine::Vec3 from, float time, engine::tween::Ease ease) {
    if (!box) return;
    engine::tween::Kill(box);
    box->transform().SetLocalScale(from);
    engine::tween::Tween::Scale(box->transform(), engine::Vec3{1, 1, 1}, time).SetEase(ease).SetUpdate(engine::tween::Unscaled);
}

void FadeColor(engine::ui::Graphic* graphic, engine::Color to, float time, engine::tween::Ease ease) {
    if (!graphic) return;
    engine::tween::Kill(graphic);
    // Zero time still comes after the Kill, or a fade already under way could overwrite the colour
    // set here.
    if (time <= 0) {
        graphic->SetColor(to);
        return;
    }
    engine::tween::Tween::To(graphic, &engine::ui::Graphic::color, to, time).SetEase(ease).SetUpdate(engine::tween::Unscaled);
}

bool WantsFocus() { return ui::pause::MenuWantsFocus(); }

}  // namespace ui::options_screens
