#pragma once
// The transition that covers the screen during a scene change.
#include <array>

#include "engine/object/field_traits.h"

namespace core::base {

enum class LoadingScreenType : int { Fade = 0, Fog = 1, Nuke = 2, Train = 3 };

}  // namespace core::base

template <>
struct engine::EnumNames<core::base::LoadingScreenType> {
    static constexpr std::array names{"Fade", "Fog", "Nuke", "Train"};
};
