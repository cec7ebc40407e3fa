#pragma once
// Multicast events. A listener may name an owner object; once that owner is
// destroyed the listener is skipped and dropped. Joining or leaving while the
// event is being raised is safe: the change applies from the next raise.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/object.h"

namespace engine {

using ListenerToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    ListenerToken Add(Fn fn, const Object* owner = nullptr) {
        ListenerToken t = ++nextToken_;
        listeners_.push_back({std::move(fn), owner ? owner->Id() : ObjectId{}, owner != nullptr, t});
        return t;
    }
    void Remove(ListenerToken token) {
        for (auto& l : listeners_)
            if (l.token == token) l.removed = true;
        if (depth_ == 0) Compact();
    }
    // Drops every listener owned by `owner`.
    void RemoveOwner(const Object* owner) {
        for (auto& l : listeners_)
            if (l.owned && l.owner == owner->Id()) l.removed = true;
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& l : listeners_) l.removed = true;
        if (depth_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            Listener& l = listeners_[i];
            if (l.removed) continue;
            if (l.owned && !HandleTable::Resolve(l.owner)) {
                l.removed = true;
                continue;
            }
            Fn fn = l.fn;  // the vector may grow while it runs
            fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

    // Live listeners (owners still alive).
    int Count() const {
        int n = 0;
        for (const auto& l : listeners_)
            if (!l.removed && (!l.owned || HandleTable::Resolve(l.owner))) ++n;
        return n;
    }

private:
    struct Listener {
        Fn fn;
        ObjectId owner;
        bool owned = false;
        ListenerToken token = 0;
        bool removed = false;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }
    std::vector<Listener> listeners_;
    ListenerToken nextToken_ = 0;
    int depth_ = 0;
};

}  // namespace engine
