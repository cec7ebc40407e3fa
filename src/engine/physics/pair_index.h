#pragma once
// A small open-addressing map from a 64-bit key (never 0) to a 32-bit index:
// the contact pairs are found by key on every Box2D begin/end event, and a
// node-based map would allocate on each new pair.
#include <cstdint>
#include <vector>

namespace engine::physics {

class PairIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::uint32_t Find(std::uint64_t key) const {
        if (count_ == 0) return kNone;
        for (size_t i = Slot(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return values_[i];
            if (keys_[i] == 0) return kNone;
        }
    }
    // The key must not be present.
    void Insert(std::uint64_t key, std::uint32_t value) {
        if ((count_ + 1) * 2 > keys_.size()) Grow();
        size_t i = Slot(key);
        while (keys_[i] != 0) i = (i + 1) & mask_;
        keys_[i] = key;
        values_[i] = value;
        ++count_;
    }
    // Changes the value of a present key.
    void Assign(std::uint64_t key, std::uint32_t value) {
        for (size_t i = Slot(key);; i = (i + 1) & mask_)
            if (keys_[i] == key) {
                values_[i] = value;
                return;
            }
    }
    void Erase(std::uint64_t key) {
        if (count_ == 0) return;
        size_t i = Slot(key);
        while (keys_[i] != key) {
            if (keys_[i] == 0) return;
            i = (i + 1) & mask_;
        }
        // Backward-shift deletion keeps every probe chain unbroken.
        for (size_t j = (i + 1) & mask_; keys_[j] != 0; j = (j + 1) & mask_) {
            size_t home = Slot(keys_[j]);
            bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (between) continue;
            keys_[i] = keys_[j];
            values_[i] = values_[j];
            i = j;
        }
        keys_[i] = 0;
        --count_;
    }
    size_t size() const { return count_; }
    void Clear() {
        keys_.assign(keys_.size(), 0);
        count_ = 0;
    }

private:
    size_t Slot(std::uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask_;
    }
    void Grow() {
        std::vector<std::uint64_t> oldKeys = std::move(keys_);
        std::vector<std::uint32_t> oldValues = std::move(values_);
        size_t cap = oldKeys.empty() ? 64 : oldKeys.size() * 2;
        keys_.assign(cap, 0);
        values_.assign(cap, 0);
        mask_ = cap - 1;
        count_ = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i)
            if (oldKeys[i] != 0) Insert(oldKeys[i], oldValues[i]);
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace engine::physics
