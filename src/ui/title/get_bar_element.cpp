/*
 * Registers GetBarElement as a component; no behaviour is added here.
 */
#include "ui/title/get_bar_element.h"

namespace ui::title {
SPROUT_REGISTER_COMPONENT(GetBarElement, engine::Component)
}  // namespace ui::title
