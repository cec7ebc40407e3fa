#pragma once
// The interaction point (the bubble the player presses to interact) as the
// secret entrance sees it: the point's component implements this so that
// objects created with one can join its interact event. The interaction
// module comes later in the module order.
#include <functional>

namespace engine {
class Object;
}

namespace core::maps {

class InteractionPoint {
public:
    virtual ~InteractionPoint() = default;
    // Calls `fn` on every interaction until `owner` is destroyed.
    virtual void AddInteractListener(std::function<void()> fn, const engine::Object* owner) = 0;
};

}  // namespace core::maps
