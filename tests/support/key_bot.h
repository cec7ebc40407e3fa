#pragma once
// What the replay-recording bots share: they press the keys a player would,
// through the current input system, so the recording holds exactly those.
// A bot derives from KeyBot and calls these from its per-frame decision.
#include <algorithm>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/input_system.h"
#include "engine/input/keys.h"
#include "engine/input/raw_event.h"

namespace test_support {

class KeyBot {
protected:
    // `near`: how close to a point counts as there.
    explicit KeyBot(float near = 0.15f) : near_(near) {}

    // Presses the arrows towards `to`; true (and no arrow held) when there.
    bool GoTo(engine::Vec2 at, engine::Vec2 to) {
        using engine::input::Key;
        std::vector<Key> keys;
        if (to.x - at.x > near_) keys.push_back(Key::RightArrow);
        if (at.x - to.x > near_) keys.push_back(Key::LeftArrow);
        if (to.y - at.y > near_) keys.push_back(Key::UpArrow);
        if (at.y - to.y > near_) keys.push_back(Key::DownArrow);
        Hold(keys);
        return keys.empty();
    }

    // Holds exactly these arrow keys (the other arrows are let go).
    void Hold(const std::vector<engine::input::Key>& keys) {
        using engine::input::Key;
        using engine::input::RawEvent;
        const Key arrows[] = {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow};
        for (int i = 0; i < 4; ++i) {
            const Key k = arrows[i];
            const bool want = std::find(keys.begin(), keys.end(), k) != keys.end();
            if (want != held_[i]) Queue(want ? RawEvent::KeyDownEvent(k) : RawEvent::KeyUpEvent(k));
            held_[i] = want;
        }
    }

    // Down and up in one frame: reads as pressed in the next.
    void Tap(engine::input::Key k) {
        Queue(engine::input::RawEvent::KeyDownEvent(k));
        Queue(engine::input::RawEvent::KeyUpEvent(k));
    }

    void Click() {
        Queue(engine::input::RawEvent::MouseButtonEvent(engine::input::MouseButton::Left, true));
        Queue(engine::input::RawEvent::MouseButtonEvent(engine::input::MouseButton::Left, false));
    }

    static void Queue(const engine::input::RawEvent& e) {
        if (auto* input = engine::input::InputSystem::Current()) input->QueueEvent(e);
    }

private:
    float near_;
    bool held_[4] = {};
};

}  // namespace test_support
