#pragma once
// ContentSizeFitter: sizes the element to what its content asks for (its
// text, image or layout group), per axis.
#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::ui {

enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
    SPROUT_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the fit along one axis now.
    void Fit(int axis);

    static void Describe(TypeBuilder<ContentSizeFitter>& t) {
        t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
    }
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::FitMode> {
    static constexpr std::array names{"Unconstrained", "MinSize", "PreferredSize"};
};
}  // namespace engine
