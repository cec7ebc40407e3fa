#pragma once
// A component that tells layout groups and size fitters how big its element
// wants to be along an axis (0 = x, 1 = y). Texts, images and layout groups
// are layout sources; a LayoutElement overrides what they say.
namespace engine::ui {

struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    // Only an axis < 2. Height may depend on the width already set.
    virtual LayoutSizes GetLayoutSizes(int axis) = 0;
};

}  // namespace engine::ui
