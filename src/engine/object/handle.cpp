#include "engine/object/handle.h"

namespace engine {

// Never freed: objects held by other statics (template prototypes) unregister
// during program exit, after function-local statics may already be gone.
std::vector<HandleTable::Slot>& HandleTable::slots() {
    static auto* s = new std::vector<Slot>(1);  // slot 0 is "none"
    return *s;
}
std::vector<std::uint32_t>& HandleTable::freeList() {
    static auto* f = new std::vector<std::uint32_t>();
    return *f;
}

ObjectId HandleTable::Register(Object* object) {
    auto& s = slots();
    auto& f = freeList();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return {index, s[index].generation};
}

void HandleTable::Unregister(ObjectId id) {
    auto& s = slots();
    if (id.index == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].object = nullptr;
    ++s[id.index].generation;
    if (s[id.index].generation == 0) s[id.index].generation = 1;
    freeList().push_back(id.index);
}

size_t HandleTable::LiveCount() {
    size_t n = 0;
    for (const Slot& slot : slots())
        if (slot.object) ++n;
    return n;
}

}  // namespace engine
