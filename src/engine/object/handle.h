#pragma once
// Weak references: a slot index plus a generation. A handle reads as absent
// once its object is destroyed (the slot's generation moves on).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct ObjectId {
    std::uint32_t index = 0;  // 0 = none
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNone() const { return index == 0; }
};

class HandleTable {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        auto& s = slots();
        if (id.index == 0 || id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

}  // namespace engine
