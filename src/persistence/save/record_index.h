#pragma once
// RecordIndex: finds the position of the first record of a name in one of
// the save store's record lists in O(1). It keeps no copies of the names:
// an open-addressing table of positions (with each name's hash) that
// compares against the list itself, so building it for a freshly read file
// costs one hash per record and no allocation per record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "persistence/save/save_records.h"

namespace persistence::save {

template <class Record>
class RecordIndex {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // Position of the first non-null record named `name`, or kNone.
    std::uint32_t Find(std::string_view name, const RecordArray<Record>& records) const {
        if (slots_.empty()) return kNone;
        const std::uint32_t hash = Hash(name);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.position == kNone) return kNone;
            if (s.hash == hash && *records[s.position]->name == name) return s.position;
        }
    }

    // Adds the record at `position` unless an earlier record has its name.
    void Add(std::uint32_t position, const RecordArray<Record>& records) {
        const auto& record = records[position];
        if (!record || !record->name) return;
        if ((count_ + 1) * 2 > slots_.size()) Grow(records);
        Place(position, Hash(*record->name), records);
    }

    void Rebuild(const RecordArray<Record>& records) {
        count_ = 0;
        std::size_t size = 16;
        while (size < records.size() * 2) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        for (std::uint32_t i = 0; i < records.size(); ++i)
            if (records[i] && records[i]->name) Place(i, Hash(*records[i]->name), records);
    }

    std::size_t Count() const { return count_; }

private:
    struct Slot {
        std::uint32_t position = kNone;
        std::uint32_t hash = 0;
    };

    static std::uint32_t Hash(std::string_view name) {
        const std::size_t h = std::hash<std::string_view>{}(name);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }

    void Place(std::uint32_t position, std::uint32_t hash, const RecordArray<Record>& records) {
        const std::string& name = *records[position]->name;
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.position == kNone) {
                s = {position, hash};
                ++count_;
                return;
            }
            if (s.hash == hash && *records[s.position]->name == name) return;  // the first of a name wins
        }
    }

    void Grow(const RecordArray<Record>& records) {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t size = old.empty() ? 16 : old.size() * 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        count_ = 0;
        for (const Slot& s : old)
            if (s.position != kNone) Place(s.position, s.hash, records);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

}  // namespace persistence::save
