#pragma once
// What menus ask of the player's input. The gameplay questions of the device
// manager answer nothing for keys while the touch controls are hidden, and
// menus hide them; menus ask the joystick layer when a pad is connected and
// the action set's keys otherwise.
#include "engine/base/math.h"

namespace ui::pause {

engine::Vec2 MenuMove();    // x right, y up, length <= 1
bool MenuInteract();        // pressed this frame
bool MenuUse();
bool MenuSwap();
bool MenuLeftSwap();
bool MenuRightSwap();
bool MenuStart();
bool MenuCancel();
bool MenuHasPad();
// Menus put a control in focus for pad and keyboard players; only a player
// who last touched the screen gets none (a tap selects by itself).
bool MenuWantsFocus();

}  // namespace ui::pause
