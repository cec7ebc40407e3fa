/*
 * Formats the type registry as a text table for finding a type's source file, sorted by name and
 * padded in two passes.
 */
#include "app/host/type_list.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/object/type_info.h"

namespace app {

namespace {
const char* KindName(engine::TypeKind kind) {
    switch (kind) {
        case engine::TypeKind::Component: return "component";
        case engine::TypeKind::Asset: return "asset";
        case engine::TypeKind::Record: return "record";
    }
    // Reached for a value outside the named kinds.
    return "?";
}
}  // namespace

std::string TypeList() {
    std::vector<const engine::TypeInfo*> types = engine::TypeRegistry::All();
    std::sort(types.begin(), types.end(), [](const auto* a, const auto* b) { return a->name < b->name; });
    size_t width = 0;
    // The longest name sets the column, so it must be known before the first row is written.
    for (const auto* t : types) width = std::max(width, t->name.size());
    std::string out;
    for (const auto* t : types) {
        out += t->name;
        out.append(width + 2 - t->name.size(), ' ');
        std::string_view kind = KindName(t->kind);
        out += kind;
        // sizeof counts the closing zero: 10 + 1 - 5 puts 6 spaces after "asset", and 2 after
        // "component".
        out.append(sizeof "component" + 1 - kind.size(), ' ');  // the longest kind, then two spaces
        out += t->file;
        out += '\n';
    }
    return out;
}

}  // namespace app
