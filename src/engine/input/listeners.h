#pragma once
// A list of callbacks with handles. Listeners may add or remove listeners
// (themselves included) while being called; removed ones are skipped at once
// and freed after the outermost call returns.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::input {

template <typename... Args>
class Listeners {
public:
    using Handle = std::uint32_t;  // 0 is never a valid handle

    Handle Add(std::function<void(Args...)> fn) {
        Handle h = ++lastHandle_;
        // Boxed, so an entry stays put while the list grows during a call.
        entries_.push_back(std::make_unique<Entry>(Entry{h, std::move(fn)}));
        return h;
    }
    void Remove(Handle h) {
        for (auto& e : entries_)
            if (e->handle == h && h != 0) {
                e->handle = 0;
                dirty_ = true;
            }
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e->handle = 0;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e->handle != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        // Listeners added during the call wait for the next one.
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];
            if (e.handle != 0) e.fn(args...);
        }
        if (--depth_ == 0) Compact();
    }

private:
    struct Entry {
        Handle handle;
        std::function<void(Args...)> fn;
    };
    void Compact() {
        if (!dirty_) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->handle == 0; });
        dirty_ = false;
    }
    std::vector<std::unique_ptr<Entry>> entries_;
    Handle lastHandle_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine::input
