#pragma once
// VovidTrainController: marks a character of the train met only from the
// second pass on; in the first pass its object is removed before its first frame.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace train::run {

class VovidTrainController : public engine::Component {
    SPROUT_COMPONENT(VovidTrainController)
public:
    void Start() override;

    static void Describe(engine::TypeBuilder<VovidTrainController>&) {}
};

}  // namespace train::run
