/*
 * Looks up the enabled Clicked component on an object or up its parent chain; a disabled one is
 * passed over, so the climb continues to the next parent.
 */
#include "input/swipe/clicked.h"

#include "engine/object/component.h"
#include "engine/object/game_object.h"

namespace input::swipe {

Clicked* ClickedOn(const engine::GameObject* go) {
    if (!go) return nullptr;
    for (const auto& c : go->components())
        if (auto* clicked = dynamic_cast<Clicked*>(c.get()); clicked && c->enabled()) return clicked;
    return nullptr;
}

Clicked* ClickedInParents(const engine::GameObject* go) {
    for (; go; go = go->parent())
        if (Clicked* c = ClickedOn(go)) return c;
    return nullptr;
}

}  // namespace input::swipe
