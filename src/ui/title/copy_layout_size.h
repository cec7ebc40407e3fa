#pragma once
// CopyLayoutSize: keeps this box the size of another plus padding (written
// only when it really changed, so the layout is not dirtied every frame).
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class RectTransform;
}

namespace ui::title {

class CopyLayoutSize : public engine::Component {
    SPROUT_COMPONENT(CopyLayoutSize)
public:
    engine::Ref<engine::ui::RectTransform> CopySource;
    float PaddingHeight = 0, PaddingWidth = 0;

    void Update() override;

    static void Describe(engine::TypeBuilder<CopyLayoutSize>& t) {
        t.Field("CopySource", &CopyLayoutSize::CopySource)
            .Field("PaddingHeight", &CopyLayoutSize::PaddingHeight)
            .Field("PaddingWidth", &CopyLayoutSize::PaddingWidth);
    }
};

}  // namespace ui::title
