#pragma once
// Starts the social service when created. Once it is up: the app is
// activated and "Start Game" is sent; advertiser tracking is turned on only
// when the consent service reports consent. While the service's own screens
// cover the game, time stands still.
#include "engine/object/field_traits.h"

namespace platform::device {

class SocialStartUp : public engine::Component {
    SPROUT_COMPONENT(SocialStartUp)
public:
    void Awake() override;
    static void Describe(engine::TypeBuilder<SocialStartUp>&) {}

    static void OnInitialized();
    static void OnVisibility(bool gameShown);
};

}  // namespace platform::device
