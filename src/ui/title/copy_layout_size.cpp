/*
 * Each frame compares this box with the source's size plus padding and resizes it when the two
 * differ.
 */
#include "ui/title/copy_layout_size.h"

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(CopyLayoutSize, engine::Component)

void CopyLayoutSize::Update() {
    const engine::ui::RectTransform* source = CopySource.Get();
    auto* own = gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!source || !own) return;
    const engine::Vec2 want = source->Size() + engine::Vec2{PaddingWidth, PaddingHeight};
    const engine::Vec2 have = own->Size();
    const float dx = want.x - have.x, dy = want.y - have.y;
    // Compares squared lengths: 1e-10 stands for a difference of 0.00001 units, so rounding noise
    // does not trigger a write on either axis.
    if (dx * dx + dy * dy < 1e-10f) return;
    own->SetSizeWithCurrentAnchors(0, want.x);
    own->SetSizeWithCurrentAnchors(1, want.y);
}

}  // namespace ui::title
