#pragma once
// Problems found while reading a map: each is logged at once, as
//   data/maps/room.tmj: layer "Walls": tile data has 99 cells, expected 100
//   data/maps/room.tmj: object "Door (id 7)": property "EnemyBase.helth": EnemyBase has no field "helth"
// and counted, so callers (and tests) can tell a clean map from a damaged one.
#include <string>
#include <string_view>

namespace engine::maps {

struct TiledObject;

class MapReport {
public:
    explicit MapReport(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

    // About the whole file.
    void Error(std::string_view message);
    void Warning(std::string_view message);
    // About a layer or a tileset ("layer \"Walls\"", "tileset \"room.tsj\"").
    void Error(std::string_view where, std::string_view message);
    void Warning(std::string_view where, std::string_view message);
    // About one property of something that becomes an object: a Tiled object,
    // a layer or the map itself, named by its label ("" property when it is
    // about the thing itself).
    void SubjectError(std::string_view label, std::string_view property, std::string_view message);
    void SubjectWarning(std::string_view label, std::string_view property, std::string_view message);

    // Counts problems that were logged elsewhere under this report's name
    // (field loading reports through a LoadContext).
    void AddErrors(int count) { errors_ += count; }

    // How messages name things: "Door (id 7)" or "id 7" for an unnamed
    // object, "Walls (layer 3)" for a layer.
    static std::string ObjectLabel(const TiledObject& object);
    static std::string LayerLabel(std::string_view name, int id);

private:
    std::string file_;
    int errors_ = 0;
    int warnings_ = 0;
};

}  // namespace engine::maps
