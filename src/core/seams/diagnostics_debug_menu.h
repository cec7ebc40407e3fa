#pragma once
// Seams provided by diagnostics/debug_menu.
//   InterfaceVisibility  implemented by CheatsController (Main); called by
//                        PlayerManager (the danger and heartbeat stay quiet
//                        while the game interface is hidden).
#include "core/base/seam.h"

namespace core::seams {

// The debug cheat that hides the game interface.
class InterfaceVisibility {
public:
    virtual ~InterfaceVisibility() = default;
    virtual bool IsGameInterfaceHidden() const = 0;
};

}  // namespace core::seams

SPROUT_SEAM(InterfaceVisibility, "diagnostics/debug_menu", "CheatsController")

namespace core::seams {
// False without the debug menu.
inline bool IsGameInterfaceHidden() {
    InterfaceVisibility* v = base::Seam<InterfaceVisibility>::Get();
    return v && v->IsGameInterfaceHidden();
}
}  // namespace core::seams
