#pragma once
// The transition that covers the screen during a scene change.
#include <array>

#include "engine/object/field_traits.h"

namespace core {

enum class LoadingScreenType : int { Fade = 0, Fog = 1, Nuke = 2, Train = 3 };

}  // namespace core

template <>
struct engine::EnumNames<core::LoadingScreenType> {
    static constexpr std::array names{"Fade", "Fog", "Nuke", "Train"};
};
