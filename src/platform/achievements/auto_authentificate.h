#pragma once
// AutoAuthentificate: tries to sign in before its first frame unless the
// player already is (placed in the first scenes, so sign-in starts at once).
#include "engine/object/field_traits.h"

namespace platform::achievements {

class AutoAuthentificate : public engine::Component {
    SPROUT_COMPONENT(AutoAuthentificate)
public:
    void Start() override;
    static void Describe(engine::TypeBuilder<AutoAuthentificate>&) {}
};

}  // namespace platform::achievements
