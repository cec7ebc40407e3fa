/*
 * Reads Tiled JSON maps and tilesets into plain structs and answers lookups on them. A small
 * Reader pulls typed values out of the JSON; a bad value is reported and replaced by a fallback,
 * so one run can collect many problems. ParseMap works top down: header, tilesets, then layers,
 * which recurse through groups down to objects and tile data. For maps and layers the return value
 * says whether the result is usable, which is a separate matter from whether problems were
 * reported. Tilesets end up sorted by first gid and tiles by id, and the lookups depend on both
 * orders.
 */
#include "engine/maps/tiled_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/base/files.h"
#include "engine/maps/map_report.h"

namespace engine::maps {

namespace {

// --- tolerant readers: a wrong type gives the fallback and a problem ---

struct Reader {
    MapReport& report;
    // Names the place in every message this Reader reports. It can be changed once a better name
    // is known, as ParseLayer does after reading the layer's name.
    std::string where;
    // Stays false after the first problem, so a caller can read several fields in a row and test
    // once at the end.
    bool ok = true;

    // An absent key is silent unless required, but a present value of the wrong type is reported
    // either way.
    double Number(const json& o, const char* key, double fallback, bool required = false) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) Fail(std::string("missing \"") + key + "\"");
            return fallback;
        }
        if (!it->is_number()) {
            Fail(std::string("\"") + key + "\" must be a number");
            return fallback;
        }
        double v = it->get<double>();
        if (!std::isfinite(v)) {
            Fail(std::string("\"") + key + "\" must be a finite number");
            return fallback;
        }
        return v;
    }
    int Int(const json& o, const char* key, int fallback, bool required = false) {
        double v = Number(o, key, fallback, required);
        // Accepts 16.0 as 16 and reports 16.5. The 1e9 limit keeps the cast below within the range
        // of int. After a failure in Number the whole-number fallback passes this test, so one bad
        // value gives one message.
        if (v != std::floor(v) || std::fabs(v) > 1e9) {
            Fail(std::string("\"") + key + "\" must be a whole number");
            return fallback;
        }
        return static_cast<int>(v);
    }
    std::string String(const json& o, const char* key, std::string fallback = {}) {
        auto it = o.find(key);
        // An explicit null counts as absent here, while Number and Bool report it as a wrong type.
        if (it == o.end() || it->is_null()) return fallback;
        if (!it->is_string()) {
            Fail(std::string("\"") + key + "\" must be a string");
            return fallback;
        }
        return it->get<std::string>();
    }
    bool Bool(const json& o, const char* key, bool fallback) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (!it->is_boolean()) {
            Fail(std::string("\"") + key + "\" must be true or false");
            return fallback;
        }
        return it->get<bool>();
    }
    void Fail(std::string_view message) {
        ok = false;
        report.Error(where, message);
    }
};

// Leaves `out` untouched when it returns false. "#80FF0000" has 9 characters and gives alpha
// 128/255, about 0.5, with full red; the 7 character form keeps alpha at 255.
bool ParseTiledColor(const std::string& s, Color& out) {
    // Tiled writes "#AARRGGBB" or "#RRGGBB".
    unsigned a = 255, r = 0, g = 0, b = 0;
    if (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &a, &r, &g, &b) == 4) {
    } else if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
    } else {
        return false;
    }
    out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return true;
}

// Reports and skips a malformed entry but keeps the others, in file order. Maps, layers, objects,
// tilesets and tiles all read their properties through here.
TiledProperties ParseProperties(const json& owner, Reader& rd) {
    TiledProperties out;
    auto it = owner.find("properties");
    if (it == owner.end() || it->is_null()) return out;
    if (!it->is_array()) {
        // Tiled before 1.2 wrote an object; ask for a re-save rather than guess types.
        rd.Fail("\"properties\" must be a list (re-save the file with Tiled 1.8 or later)");
        return out;
    }
    for (const json& p : *it) {
        // The contains test has to come before p["name"]: reading a missing key from a const json
        // object is undefined.
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            rd.Fail("a property needs a \"name\"");
            continue;
        }
        TiledProperty prop;
        prop.name = p["name"].get<std::string>();
        prop.type = rd.String(p, "type", "string");
        prop.propertyType = rd.String(p, "propertytype");
        // A property without a value is stored as null, which fails the type tests in the typed
        // getters, so they return their fallback.
        prop.value = p.contains("value") ? p["value"] : json();
        out.push_back(std::move(prop));
    }
    return out;
}

// Collects six bits per character and emits a byte whenever eight are ready. "AQAA" holds the
// values 0, 16, 0, 0 and decodes to the bytes 1, 0, 0. Whitespace is skipped; any other character
// outside the alphabet fails the whole text.
bool DecodeBase64(std::string_view in, std::vector<std::uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out.clear();
    out.reserve(in.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (char c : in) {
        // Padding ends the data. Fewer than eight bits can be left over at that point, and they
        // are dropped.
        if (c == '=' ) break;
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        int v = value(c);
        if (v < 0) return false;
        // Old bits are shifted out at the top without harm, since only the lowest few are still
        // waiting to be emitted.
        acc = (acc << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return true;
}

// Has no failure result: it returns whatever could be read, and problems show only in the report
// and in rd.ok. Numbers are kept as the file gives them, with no conversion to world units. Layer
// objects and tile collision shapes both come through here.
TiledObject ParseObject(const json& o, Reader& rd) {
    TiledObject obj;
    obj.id = rd.Int(o, "id", 0);
    obj.name = rd.String(o, "name");
    obj.className = rd.String(o, "class", rd.String(o, "type"));
    obj.x = rd.Number(o, "x", 0);
    obj.y = rd.Number(o, "y", 0);
    obj.width = rd.Number(o, "width", 0);
    obj.height = rd.Number(o, "height", 0);
    obj.rotation = rd.Number(o, "rotation", 0);
    obj.visible = rd.Bool(o, "visible", true);
    if (o.contains("template"))
        rd.Fail("object " + std::to_string(obj.id) +
                " uses a Tiled object template (.tj): detach it in Tiled, or name one of our templates instead");
    // The first marker found decides the shape, so the order of these tests matters: an object
    // with a gid is a tile whatever else it holds. With no marker the default shape stays.
    if (o.contains("gid")) {
        // Read as a number and not through Int, because flip flags sit in the top bits of a gid
        // and push it past Int's limit: tile 5 with the highest bit set is 2147483653. A double
        // holds every 32-bit value exactly.
        double g = rd.Number(o, "gid", 0);
        if (g < 0 || g > 4294967295.0 || g != std::floor(g)) rd.Fail("\"gid\" must be a tile id");
        else obj.gid = static_cast<std::uint32_t>(g);
        obj.shape = TiledObject::Shape::Tile;
    } else if (rd.Bool(o, "point", false)) {
        obj.shape = TiledObject::Shape::Point;
    } else if (rd.Bool(o, "ellipse", false)) {
        obj.shape = TiledObject::Shape::Ellipse;
    } else if (o.contains("text")) {
        obj.shape = TiledObject::Shape::Text;
    } else if (o.contains("polygon") || o.contains("polyline")) {
        bool polygon = o.contains("polygon");
        obj.shape = polygon ? TiledObject::Shape::Polygon : TiledObject::Shape::Polyline;
        const json& pts = o[polygon ? "polygon" : "polyline"];
        if (!pts.is_array()) {
            rd.Fail("object " + std::to_string(obj.id) + ": points must be a list");
        } else {
            for (const json& p : pts) {
                if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() ||
                    !p["y"].is_number()) {
                    rd.Fail("object " + std::to_string(obj.id) + ": a point needs numbers \"x\" and \"y\"");
                    // One bad point discards the whole outline, so no shape is left with only part
                    // of its points. The object itself is still returned.
                    obj.points.clear();
                    break;
                }
                obj.points.push_back({p["x"].get<float>(), p["y"].get<float>()});
            }
        }
    }
    obj.properties = ParseProperties(o, rd);
    return obj;
}

bool ParseLayer(const json& l, const std::string& file, Reader& parent, TiledLayer& out);

// Fills out.cells with one raw gid per cell, flip flags included, from either a JSON list or
// base64 text. On false the caller drops the layer, so cells may be left partly filled.
bool ParseTileData(const json& l, TiledLayer& out, Reader& rd) {
    out.width = rd.Int(l, "width", 0, true);
    out.height = rd.Int(l, "height", 0, true);
    if (!rd.ok) return false;
    if (l.contains("chunks")) {
        rd.Fail("infinite maps are not supported (uncheck Map > Map Properties > Infinite)");
        return false;
    }
    // Multiplied in 64 bits, since Int allows sides whose product overflows an int. A 4096x4096
    // layer is exactly at the limit and passes. The test comes before the resize, so an absurd
    // size never reaches the allocation.
    if (out.width <= 0 || out.height <= 0 || static_cast<long long>(out.width) * out.height > 16'777'216) {
        rd.Fail("tile layer size " + std::to_string(out.width) + "x" + std::to_string(out.height) +
                " is out of range");
        return false;
    }
    const size_t expected = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
    std::string encoding = rd.String(l, "encoding", "csv");
    std::string compression = rd.String(l, "compression");
    auto data = l.find("data");
    if (data == l.end()) {
        rd.Fail("tile layer has no \"data\"");
        return false;
    }
    out.cells.resize(expected);
    if (encoding == "csv") {
        if (!data->is_array()) {
            rd.Fail("tile data must be a list of tile ids");
            return false;
        }
        // The count has to match exactly: the loop below writes cells[i++] with no bounds check of
        // its own.
        if (data->size() != expected) {
            rd.Fail("tile data has " + std::to_string(data->size()) + " cells, expected " + std::to_string(expected));
            return false;
        }
        size_t i = 0;
        for (const json& v : *data) {
            // A document built in memory may hold its ids as signed integers, so those are
            // accepted when not negative. Fractional number types are refused, even 3.0.
            if (v.is_number_unsigned() || (v.is_number_integer() && v.get<long long>() >= 0)) {
                unsigned long long g = v.get<unsigned long long>();
                if (g <= 0xFFFFFFFFull) {
                    out.cells[i++] = static_cast<std::uint32_t>(g);
                    continue;
                }
            }
            rd.Fail("tile data cell " + std::to_string(i) + " is not a tile id");
            return false;
        }
        return true;
    }
    if (encoding != "base64") {
        rd.Fail("unknown tile data encoding \"" + encoding + "\"");
        return false;
    }
    if (!compression.empty()) {
        rd.Fail("compressed tile data (" + compression +
                ") is not supported: set Map Properties > Tile Layer Format to CSV");
        return false;
    }
    if (!data->is_string()) {
        rd.Fail("base64 tile data must be a string");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!DecodeBase64(data->get_ref<const std::string&>(), bytes)) {
        rd.Fail("tile data is not valid base64");
        return false;
    }
    // Each cell takes four bytes, so a 10x10 layer must decode to exactly 400. The loop below
    // relies on this.
    if (bytes.size() != expected * 4) {
        rd.Fail("tile data has " + std::to_string(bytes.size() / 4) + " cells, expected " + std::to_string(expected));
        return false;
    }
    // Assembles each gid from its lowest byte up, whatever the byte order of the machine. The
    // bytes 02 00 00 80 give 0x80000002: tile 2 with the highest bit set.
    for (size_t i = 0; i < expected; ++i)
        out.cells[i] = std::uint32_t(bytes[i * 4]) | std::uint32_t(bytes[i * 4 + 1]) << 8 |
                       std::uint32_t(bytes[i * 4 + 2]) << 16 | std::uint32_t(bytes[i * 4 + 3]) << 24;
    return true;
}

// Returns false when the layer itself cannot be used and must be left out. Smaller problems, such
// as a bad object or a failed member of a group, are reported while the layer is kept.
bool ParseLayer(const json& l, const std::string& file, Reader& parent, TiledLayer& out) {
    if (!l.is_object()) {
        parent.Fail("a layer must be a JSON object");
        return false;
    }
    // Each layer gets its own Reader on the shared report, so messages name the innermost layer.
    // Until the name is read the place is empty.
    Reader rd{parent.report, ""};
    out.id = rd.Int(l, "id", 0);
    out.name = rd.String(l, "name");
    rd.where = "layer \"" + out.name + "\"";
    out.visible = rd.Bool(l, "visible", true);
    out.opacity = static_cast<float>(std::clamp(rd.Number(l, "opacity", 1), 0.0, 1.0));
    out.offset = {static_cast<float>(rd.Number(l, "offsetx", 0)), static_cast<float>(rd.Number(l, "offsety", 0))};
    std::string tint = rd.String(l, "tintcolor");
    if (!tint.empty() && !ParseTiledColor(tint, out.tint)) rd.Fail("\"tintcolor\" must be \"#AARRGGBB\"");
    out.properties = ParseProperties(l, rd);
    std::string type = rd.String(l, "type");
    bool ok = true;
    if (type == "tilelayer") {
        out.kind = TiledLayer::Kind::Tiles;
        ok = ParseTileData(l, out, rd);
    } else if (type == "objectgroup") {
        out.kind = TiledLayer::Kind::Objects;
        auto objs = l.find("objects");
        if (objs != l.end() && !objs->is_array()) {
            rd.Fail("\"objects\" must be a list");
            ok = false;
        } else if (objs != l.end()) {
            for (const json& o : *objs) {
                if (!o.is_object()) {
                    rd.Fail("an object must be a JSON object");
                    continue;
                }
                out.objects.push_back(ParseObject(o, rd));
            }
        }
    } else if (type == "group") {
        out.kind = TiledLayer::Kind::Group;
        auto members = l.find("layers");
        if (members != l.end() && members->is_array()) {
            for (const json& m : *members) {
                TiledLayer child;
                // A member that fails is left out; its siblings and the group stay.
                if (ParseLayer(m, file, rd, child)) out.layers.push_back(std::move(child));
            }
        } else if (members != l.end()) {
            rd.Fail("\"layers\" must be a list");
        }
    } else if (type == "imagelayer") {
        out.kind = TiledLayer::Kind::Image;
        // A warning and not a Fail, so the layer keeps its place in the tree and the flag stays
        // clear.
        rd.report.Warning(rd.where, "image layers are not drawn (use a tile layer or a sprite object)");
    } else {
        rd.Fail("unknown layer type \"" + type + "\"");
        ok = false;
    }
    // The messages are already in the shared report; only the flag travels up, through each
    // enclosing group to the map's Reader.
    if (!rd.ok) parent.ok = false;
    return ok;
}

}  // namespace

// --- properties ---

const TiledProperty* FindProperty(const TiledProperties& properties, std::string_view name) {
    // The first match wins when a name repeats. The pointer leads into the given list, so it lasts
    // only as long as that list is unchanged.
    for (const TiledProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

// The typed getters do not convert or report: a property holding the text "true" is not a boolean
// and gives the fallback.
bool BoolProperty(const TiledProperties& properties, std::string_view name, bool fallback) {
    const TiledProperty* p = FindProperty(properties, name);
    return p && p->value.is_boolean() ? p->value.get<bool>() : fallback;
}

double NumberProperty(const TiledProperties& properties, std::string_view name, double fallback) {
    const TiledProperty* p = FindProperty(properties, name);
    return p && p->value.is_number() ? p->value.get<double>() : fallback;
}

std::string StringProperty(const TiledProperties& properties, std::string_view name, std::string fallback) {
    const TiledProperty* p = FindProperty(properties, name);
    return p && p->value.is_string() ? p->value.get<std::string>() : fallback;
}

// --- tilesets ---

const TilesetTile* Tileset::FindTile(int id) const {
    // Binary search, which needs the tiles sorted by id as ParseTileset leaves them. Null means
    // the tile has no entry of its own, which a tile on a sheet can do without.
    auto it = std::lower_bound(tiles.begin(), tiles.end(), id, [](const TilesetTile& t, int v) { return t.id < v; });
    return it != tiles.end() && it->id == id ? &*it : nullptr;
}

Rect Tileset::SourceRect(int id) const {
    if (image.empty()) {
        const TilesetTile* t = FindTile(id);
        return t ? Rect{0, 0, float(t->imageWidth), float(t->imageHeight)} : Rect{};
    }
    // Guards the division below: a sheet with an unknown column count is read as a single column.
    int cols = columns > 0 ? columns : 1;
    // With 8 columns, 16x16 tiles, margin 1 and spacing 2, id 10 is column 2 of row 1, so its
    // rectangle starts at x = 1 + 2 * 18 = 37 and y = 1 + 18 = 19.
    int cx = id % cols, cy = id / cols;
    return {float(margin + cx * (tileWidth + spacing)), float(margin + cy * (tileHeight + spacing)), float(tileWidth),
            float(tileHeight)};
}

// `file` names the tileset in messages and is the base for its picture paths. For a tileset
// embedded in a map, ParseMap passes the map's own path.
bool ParseTileset(const json& doc, const std::string& file, MapReport& report, Tileset& out) {
    Reader rd{report, "tileset \"" + file + "\""};
    if (!doc.is_object()) {
        rd.Fail("not a JSON object");
        return false;
    }
    out.file = file;
    out.name = rd.String(doc, "name");
    out.tileWidth = rd.Int(doc, "tilewidth", 0, true);
    out.tileHeight = rd.Int(doc, "tileheight", 0, true);
    out.columns = rd.Int(doc, "columns", 0);
    out.tileCount = rd.Int(doc, "tilecount", 0);
    out.margin = rd.Int(doc, "margin", 0);
    out.spacing = rd.Int(doc, "spacing", 0);
    if (!rd.ok) return false;
    if (out.tileWidth <= 0 || out.tileHeight <= 0 || out.tileCount < 0 || out.columns < 0) {
        rd.Fail("tile size and count must be positive");
        return false;
    }
    if (auto off = doc.find("tileoffset"); off != doc.end() && off->is_object())
        out.tileOffset = {float(rd.Number(*off, "x", 0)), float(rd.Number(*off, "y", 0))};
    std::string image = rd.String(doc, "image");
    if (!image.empty()) {
        out.image = ResolveRelative(file, image);
        if (out.image.empty()) rd.Fail("image path \"" + image + "\" leaves the project folder");
        out.imageWidth = rd.Int(doc, "imagewidth", 0);
        out.imageHeight = rd.Int(doc, "imageheight", 0);
        // Spacing is added once because no gap follows the last column. A 144 pixel wide sheet
        // with margin 1, spacing 2 and 16 pixel tiles gives (144 - 2 + 2) / 18 = 8 columns.
        if (out.columns == 0 && out.imageWidth > 0)
            out.columns = std::max(1, (out.imageWidth - 2 * out.margin + out.spacing) / (out.tileWidth + out.spacing));
    }
    out.properties = ParseProperties(doc, rd);
    if (auto tiles = doc.find("tiles"); tiles != doc.end()) {
        if (!tiles->is_array()) {
            rd.Fail("\"tiles\" must be a list");
        } else {
            for (const json& t : *tiles) {
                if (!t.is_object()) {
                    rd.Fail("a tile must be a JSON object");
                    continue;
                }
                TilesetTile tile;
                // The fallback of -1 lets the next line skip both a missing id and a negative one.
                tile.id = rd.Int(t, "id", -1, true);
                if (tile.id < 0) continue;
                tile.className = rd.String(t, "class", rd.String(t, "type"));
                tile.properties = ParseProperties(t, rd);
                std::string timg = rd.String(t, "image");
                if (!timg.empty()) {
                    tile.image = ResolveRelative(file, timg);
                    if (tile.image.empty()) rd.Fail("image path \"" + timg + "\" leaves the project folder");
                    tile.imageWidth = rd.Int(t, "imagewidth", out.tileWidth);
                    tile.imageHeight = rd.Int(t, "imageheight", out.tileHeight);
                }
                if (auto og = t.find("objectgroup"); og != t.end() && og->is_object()) {
                    if (auto objs = og->find("objects"); objs != og->end() && objs->is_array())
                        for (const json& o : *objs)
                            if (o.is_object()) tile.collision.push_back(ParseObject(o, rd));
                }
                if (auto anim = t.find("animation"); anim != t.end() && anim->is_array()) {
                    for (const json& f : *anim) {
                        if (!f.is_object()) continue;
                        TileFrame frame{rd.Int(f, "tileid", 0), rd.Int(f, "duration", 100)};
                        // Frames without a positive duration are dropped, so each one kept adds to
                        // the cycle length that TileAtlas::Animated divides time by.
                        if (frame.durationMs > 0) tile.animation.push_back(frame);
                    }
                }
                out.tiles.push_back(std::move(tile));
            }
            // FindTile's binary search needs this order, and TileAtlas takes the last tile as the
            // one with the highest id.
            std::sort(out.tiles.begin(), out.tiles.end(),
                      [](const TilesetTile& a, const TilesetTile& b) { return a.id < b.id; });
        }
    }
    if (out.image.empty() && out.tiles.empty() && out.tileCount > 0)
        rd.Fail("tileset has neither an image nor tiles with images");
    // Stricter than a layer: one bad tile or property makes the whole tileset unusable. Parsing
    // goes on after such a problem only so that the rest are reported too.
    return rd.ok;
}

// Null on any failure, with the reason already in the report.
std::shared_ptr<const Tileset> LoadTilesetFile(const std::string& path, MapReport& report) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".tsx") == 0) {
        report.Error("tileset \"" + path + "\"",
                     "XML tilesets are not supported: export the tileset as JSON (.tsj) and point the map at it");
        return nullptr;
    }
    auto text = files::ReadText(path);
    if (!text) {
        report.Error("tileset \"" + path + "\"", "cannot read the file");
        return nullptr;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value to
    // test for.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        report.Error("tileset \"" + path + "\"", "not valid JSON");
        return nullptr;
    }
    auto ts = std::make_shared<Tileset>();
    if (!ParseTileset(doc, path, report, *ts)) return nullptr;
    return ts;
}

// --- maps ---

const TilesetRef* TiledMap::TilesetFor(std::uint32_t gid, int* localId) const {
    // Flip flags must go first, or a flipped tile would look like a huge gid and match the last
    // tileset.
    gid &= ~kFlipMask;
    if (gid == 0) return nullptr;
    // Searches from the highest first gid down, which needs the sorted order made by ParseMap.
    // With first gids 1 and 65, gid 70 is local id 5 of the second tileset and gid 64 is local id
    // 63 of the first.
    for (size_t i = tilesets.size(); i-- > 0;) {
        if (tilesets[i].firstGid <= gid) {
            if (localId) *localId = static_cast<int>(gid - tilesets[i].firstGid);
            return &tilesets[i];
        }
    }
    return nullptr;
}

namespace {
// Passes references into the map's own tree, not copies, so a callback may keep a layer's address
// while the tree is unchanged.
void Walk(const std::vector<TiledLayer>& layers, const std::function<void(const TiledLayer&)>& fn) {
    for (const TiledLayer& l : layers) {
        fn(l);
        if (l.kind == TiledLayer::Kind::Group) Walk(l.layers, fn);
    }
}
}  // namespace

void TiledMap::ForEachLayer(const std::function<void(const TiledLayer&)>& fn) const { Walk(layers, fn); }

const TiledLayer* TiledMap::FindLayer(int id) const {
    const TiledLayer* found = nullptr;
    ForEachLayer([&](const TiledLayer& l) {
        // The walk cannot be stopped early, so the test on `found` keeps the first match if ids
        // repeat.
        if (!found && l.id == id) found = &l;
    });
    return found;
}

// False means the map is unusable, and `out` may then be partly filled. A tileset or layer that
// fails on its own is reported and does not change the result, so true does not mean the report is
// empty.
bool ParseMap(const json& doc, const std::string& file, const TilesetSource& tilesets, MapReport& report,
              TiledMap& out) {
    Reader rd{report, ""};
    if (!doc.is_object()) {
        report.Error("not a Tiled map (expected a JSON object)");
        return false;
    }
    std::string type = rd.String(doc, "type", "map");
    if (type != "map") {
        report.Error("not a Tiled map (\"type\" is \"" + type + "\")");
        return false;
    }
    out.file = file;
    std::string orientation = rd.String(doc, "orientation", "orthogonal");
    if (orientation != "orthogonal") {
        report.Error("only orthogonal maps are supported, not \"" + orientation + "\"");
        return false;
    }
    if (rd.Bool(doc, "infinite", false)) {
        report.Error("infinite maps are not supported (uncheck Map > Map Properties > Infinite)");
        return false;
    }
    out.width = rd.Int(doc, "width", 0, true);
    out.height = rd.Int(doc, "height", 0, true);
    out.tileWidth = rd.Int(doc, "tilewidth", 0, true);
    out.tileHeight = rd.Int(doc, "tileheight", 0, true);
    if (!rd.ok) return false;
    if (out.width <= 0 || out.height <= 0 || out.tileWidth <= 0 || out.tileHeight <= 0) {
        report.Error("map and tile sizes must be positive");
        return false;
    }
    out.properties = ParseProperties(doc, rd);

    if (auto list = doc.find("tilesets"); list != doc.end()) {
        if (!list->is_array()) {
            report.Error("\"tilesets\" must be a list");
            return false;
        }
        for (const json& t : *list) {
            Reader trd{report, "tilesets"};
            if (!t.is_object()) {
                trd.Fail("a tileset entry must be a JSON object");
                continue;
            }
            TilesetRef ref;
            int first = trd.Int(t, "firstgid", 0, true);
            if (first <= 0) {
                // When Int has already reported the value, a second message is held back.
                if (trd.ok) trd.Fail("\"firstgid\" must be 1 or more");
                continue;
            }
            ref.firstGid = static_cast<std::uint32_t>(first);
            ref.source = trd.String(t, "source");
            if (!ref.source.empty()) {
                std::string path = ResolveRelative(file, ref.source);
                if (path.empty()) trd.Fail("tileset path \"" + ref.source + "\" leaves the project folder");
                else ref.tileset = tilesets ? tilesets(path, report) : LoadTilesetFile(path, report);
            } else {
                auto ts = std::make_shared<Tileset>();
                if (ParseTileset(t, file, report, *ts)) ref.tileset = std::move(ts);
            }
            // Added even when its tileset failed to load and is null. The entry still claims its
            // gids, which TilesetFor would otherwise give to the tileset before it. Users have to
            // test the pointer, as TileAtlas does.
            out.tilesets.push_back(std::move(ref));
        }
        std::sort(out.tilesets.begin(), out.tilesets.end(),
                  [](const TilesetRef& a, const TilesetRef& b) { return a.firstGid < b.firstGid; });
    }

    auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array()) {
        report.Error("\"layers\" must be a list");
        return false;
    }
    for (const json& l : *layers) {
        TiledLayer layer;
        if (ParseLayer(l, file, rd, layer)) out.layers.push_back(std::move(layer));
    }
    return true;
}

// Works on the path text alone, and an empty result means refused. From "maps/train/car.tmj",
// "../tiles/a.png" gives "maps/tiles/a.png"; from "maps/a.tmj", "../../x.png" would give
// "../x.png" and is refused.
std::string ResolveRelative(const std::string& fromFile, std::string_view relative) {
    namespace fs = std::filesystem;
    fs::path rel{std::string(relative)};
    // The root name test catches Windows paths such as "C:a.png", which name a drive without being
    // absolute.
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return {};
    fs::path full = (fs::path(fromFile).parent_path() / rel).lexically_normal();
    std::string s = full.generic_string();
    // Normalising a relative path leaves any remaining ".." at the front, so looking at the start
    // is enough.
    if (s.empty() || s == ".." || s.starts_with("../") || full.is_absolute()) {
        // An absolute map path (tools) may name files beside it; anything else stays inside.
        if (fs::path(fromFile).is_absolute() && full.is_absolute()) return s;
        return {};
    }
    return s;
}

}  // namespace engine::maps
