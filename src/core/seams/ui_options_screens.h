#pragma once
// Seams provided by ui/options_screens (the options popup).
//   OptionsPopup  object seam of OptionsPopupController; called by the pause
//                 menu and the title on the popup they just created, to say
//                 whether it was opened in game (closing it then brings the
//                 pause menu back).
#include "core/base/seam.h"

namespace core::seams {

class OptionsPopup {
public:
    virtual ~OptionsPopup() = default;
    virtual void Setup(bool inGame) = 0;
};

}  // namespace core::seams

SPROUT_OBJECT_SEAM(OptionsPopup, "ui/options_screens", "OptionsPopupController")
