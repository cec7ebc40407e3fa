/*
 * Turns each problem into one line of text, counts it and logs it at once. The subject forms build
 * a location from a label and a property, the whole-file forms pass an empty location, and both
 * end in the two-argument Error or Warning, where the counter goes up.
 */
#include "engine/maps/map_report.h"

#include "engine/base/log.h"
#include "engine/maps/tiled_map.h"

namespace engine::maps {

namespace {
// An empty `where` drops its segment together with its colon, giving "file: message".
std::string Join(const std::string& file, std::string_view where, std::string_view message) {
    std::string s = file;
    if (!where.empty()) s.append(": ").append(where);
    s.append(": ").append(message);
    return s;
}

std::string SubjectWhere(std::string_view label, std::string_view property) {
    std::string w = "object \"" + std::string(label) + "\"";
    if (!property.empty()) w.append(": property \"").append(property).append("\"");
    return w;
}
}  // namespace

// The id is part of both forms, since Tiled lets several objects share a name or have none.
std::string MapReport::ObjectLabel(const TiledObject& object) {
    if (object.name.empty()) return "id " + std::to_string(object.id);
    return object.name + " (id " + std::to_string(object.id) + ")";
}

std::string MapReport::LayerLabel(std::string_view name, int id) {
    return std::string(name) + " (layer " + std::to_string(id) + ")";
}

void MapReport::Error(std::string_view message) { Error({}, message); }
void MapReport::Warning(std::string_view message) { Warning({}, message); }

void MapReport::Error(std::string_view where, std::string_view message) {
    ++errors_;
    log::Error(Join(file_, where, message));
}

void MapReport::Warning(std::string_view where, std::string_view message) {
    ++warnings_;
    log::Warning(Join(file_, where, message));
}

void MapReport::SubjectError(std::string_view label, std::string_view property, std::string_view message) {
    Error(SubjectWhere(label, property), message);
}

void MapReport::SubjectWarning(std::string_view label, std::string_view property, std::string_view message) {
    Warning(SubjectWhere(label, property), message);
}

}  // namespace engine::maps
