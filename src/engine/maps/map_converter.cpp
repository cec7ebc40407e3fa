/*
 * Converts a parsed Tiled map into the JSON tree of a scene: a root object with one child per
 * tile, object or group layer, and one static object for the walls. Run works in two passes. The
 * first collects walls and fixes the name and path of each object, so that properties can refer to
 * objects appearing later. The second builds the tree, turning "Type.field" properties into
 * component settings after trying them on a scratch component. Problems go to the report and the
 * affected setting or object is left out, while conversion carries on.
 */
#include "engine/maps/map_converter.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/maps/map_report.h"
#include "engine/maps/tile_atlas.h"
#include "engine/maps/tilemap_renderer.h"
#include "engine/maps/wall_merge.h"
#include "engine/object/field_traits.h"
#include "engine/object/game_object.h"
#include "engine/physics/colliders.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template.h"

namespace engine::maps {

namespace {

// Run reserves this name among the root's children when walls exist, so a layer with the same name
// gets a suffix.
constexpr const char* kCollidersName = "Colliders";

json Vec2Json(Vec2 v) { return json::array({v.x, v.y}); }

// Tiled's clockwise rotation in its y-down frame.
Vec2 RotateYDown(Vec2 v, double degrees) {
    // Turning (8, 0) by 90 degrees gives (0, 8), which points down the screen and so is clockwise.
    // The shortcut keeps unrotated values exact, without rounding from cos and sin.
    if (degrees == 0) return v;
    double r = degrees * 3.14159265358979323846 / 180.0, c = std::cos(r), s = std::sin(r);
    return {static_cast<float>(c * v.x - s * v.y), static_cast<float>(s * v.x + c * v.y)};
}

// True for differences below half a pixel, so a hand-drawn width of 15.7 counts as 16.
bool Near(double a, double b) { return std::fabs(a - b) < 0.5; }

// Deep merge that keeps nulls (a null clears a reference).
void MergeInto(json& dst, const json& src) {
    // Only object into object merges member by member: {"a":{"x":1}} with {"a":{"y":2}} gives both
    // x and y under a. Arrays, plain values and nulls in src replace what was there, so for the
    // same member the later property wins.
    if (dst.is_object() && src.is_object()) {
        for (auto it = src.begin(); it != src.end(); ++it) {
            auto d = dst.find(it.key());
            if (d != dst.end() && d->is_object() && it->is_object()) MergeInto(*d, *it);
            else dst[it.key()] = *it;
        }
        return;
    }
    dst = src;
}

// Paths are joined with '/', so a slash inside a name would read as an extra level.
std::string SafeName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// The first user of a name keeps it unchanged. A second "Door" with id 7 becomes "Door #7", and if
// that is taken too, "Door #7.2", then "Door #7.3". `taken` covers one set of siblings and is
// updated here.
std::string UniqueName(std::string base, std::unordered_set<std::string>& taken, int id) {
    base = SafeName(std::move(base));
    if (taken.insert(base).second) return base;
    std::string candidate = base + " #" + std::to_string(id);
    for (int n = 2; !taken.insert(candidate).second; ++n) candidate = base + " #" + std::to_string(id) + "." + std::to_string(n);
    return candidate;
}

// Component overrides of one object, one entry per type, in first-use order.
struct ComponentOverrides {
    std::vector<std::pair<const TypeInfo*, json>> entries;
    // The returned reference points into a vector, so it is valid only until For adds another
    // type. Fill in the entry before asking for the next one.
    json& For(const TypeInfo& type) {
        for (auto& [t, j] : entries)
            if (t == &type) return j;
        entries.emplace_back(&type, json{{"type", type.name}});
        return entries.back().second;
    }
    const json* Find(const TypeInfo& type) const {
        for (const auto& [t, j] : entries)
            if (t == &type) return &j;
        return nullptr;
    }
    json ToJson() const {
        json a = json::array();
        for (const auto& e : entries) a.push_back(e.second);
        return a;
    }
};

// What the first pass decides about one object. `object` points into the map, and `path` is what
// references to the object are converted to. With `skip` set, name and path stay empty and the
// object is not built.
struct ObjectPlan {
    const TiledObject* object = nullptr;
    std::string templateName;
    const Template* tmpl = nullptr;
    const GameObject* prototype = nullptr;
    std::string name;
    std::string path;
    bool skip = false;
};

class Converter {
public:
    Converter(const TiledMap& map, std::string rootName, MapReport& report)
        : map_(map), rootName_(SafeName(std::move(rootName))), report_(report) {}
    // The scratch object belongs to the converter, and scratchComponents_ only points at
    // components added to it.
    ~Converter() { delete scratch_; }

    json Run(ConvertStats& stats) {
        float ppu = static_cast<float>(NumberProperty(map_.properties, "pixelsPerUnit", render::kDefaultPixelsPerUnit));
        // Written as !(ppu > 0) so that NaN is caught as well as zero and negative numbers.
        // Everything after this divides by ppu or multiplies by its inverse.
        if (!(ppu > 0) || !std::isfinite(ppu)) {
            report_.SubjectError("map", "pixelsPerUnit", "must be a positive number; using 16");
            ppu = render::kDefaultPixelsPerUnit;
        }
        // Must be set before BuildWalls, which already converts to world units. At 16 pixels per
        // unit it is 0.0625, so 32 pixels become 2 units.
        upp_ = 1.0f / ppu;
        defaultSortingLayer_ = StringProperty(map_.properties, "sortingLayer",
                                              render::SortingLayers::Find("Background") >= 0 ? "Background" : "Default");

        json root = {{"name", rootName_}};
        // Pass 1: names and paths of everything, so object references can point anywhere.
        walls_ = BuildWalls(stats);
        std::unordered_set<std::string> rootNames;
        // Walls are built before the layers are named so that it is known here whether their name
        // is in use.
        if (walls_) rootNames.insert(kCollidersName);
        PlanLayers(map_.layers, rootName_, rootNames);
        // Pass 2: the tree.
        ComponentOverrides rootComponents;
        // Runs after planning, because an object property on the map itself is looked up in
        // plans_. The listed names are read elsewhere and would otherwise be reported as unused.
        ApplyProperties(map_.properties, "map", root, rootComponents, {"pixelsPerUnit", "wallLayer", "wallTag", "sortingLayer"},
                        false);
        if (!rootComponents.entries.empty()) root["components"] = rootComponents.ToJson();
        json children = json::array();
        int tileLayerOrder = 0, layerIndex = 0;
        BuildLayers(map_.layers, children, Color::White(), tileLayerOrder, layerIndex, stats);
        // The walls go in last, after the layers, and are moved out of walls_, so Run is good for
        // one call per Converter.
        if (walls_) children.push_back(std::move(*walls_));
        root["children"] = std::move(children);
        return root;
    }

private:
    // ---------------------------------------------------------------- naming

    void PlanLayers(const std::vector<TiledLayer>& layers, const std::string& parentPath,
                    std::unordered_set<std::string>& taken) {
        // Gives each layer its final name and descends into groups and object layers with the path
        // so far. The name goes into layerNames_, where BuildLayers finds it again, so both passes
        // must see the same layer objects.
        for (const TiledLayer& layer : layers) {
            if (layer.kind == TiledLayer::Kind::Image) continue;
            std::string name = UniqueName(layer.name.empty() ? "Layer" : layer.name, taken, layer.id);
            layerNames_[&layer] = name;
            std::string path = parentPath + "/" + name;
            if (layer.kind == TiledLayer::Kind::Group) {
                // A new set for each parent: names need to be unique among siblings only, since
                // the parent's path already tells them apart.
                std::unordered_set<std::string> inner;
                PlanLayers(layer.layers, path, inner);
            } else if (layer.kind == TiledLayer::Kind::Objects) {
                std::unordered_set<std::string> inner;
                for (const TiledObject& obj : layer.objects) PlanObject(obj, path, inner);
            }
        }
    }

    void PlanObject(const TiledObject& obj, const std::string& layerPath, std::unordered_set<std::string>& taken) {
        ObjectPlan plan;
        plan.object = &obj;
        std::string label = MapReport::ObjectLabel(obj);
        // A "template" property takes precedence over the object's class. An empty string there
        // leaves templateName empty, which gives a plain object even when the class is set.
        if (const TiledProperty* p = FindProperty(obj.properties, "template")) {
            if (!p->value.is_string()) {
                report_.SubjectError(label, "template", "must be a string (a template name)");
                plan.skip = true;
            } else {
                plan.templateName = p->value.get<std::string>();
            }
        } else {
            plan.templateName = obj.className;
        }
        if (!plan.skip && !plan.templateName.empty()) {
            plan.tmpl = Templates::Get(plan.templateName);
            // An object whose class or property names a template is built only if that template
            // has a prototype. Otherwise it is skipped rather than turned into an empty object.
            plan.prototype = plan.tmpl ? plan.tmpl->Prototype() : nullptr;
            if (!plan.prototype) {
                report_.SubjectError(label, FindProperty(obj.properties, "template") ? "template" : "",
                                     plan.tmpl ? "template \"" + plan.templateName + "\" could not be built"
                                               : "no template \"" + plan.templateName + "\"");
                plan.skip = true;
            }
        }
        std::string base = !obj.name.empty() ? obj.name : plan.prototype ? plan.prototype->name() : "Object";
        // Skipped objects take no name, so they do not push a suffix onto a sibling that is built.
        if (!plan.skip) {
            plan.name = UniqueName(base, taken, obj.id);
            plan.path = layerPath + "/" + plan.name;
        }
        // The first object with an id keeps the plan. The later one is warned about here and
        // counted as skipped in BuildLayers, which compares the plan's object pointer.
        if (plans_.count(obj.id)) report_.SubjectWarning(label, "", "another object has the same id");
        else plans_.emplace(obj.id, std::move(plan));
    }

    // ---------------------------------------------------------------- layers

    void BuildLayers(const std::vector<TiledLayer>& layers, json& out, Color parentTint, int& tileOrder,
                     int& layerIndex, ConvertStats& stats) {
        for (const TiledLayer& layer : layers) {
            // The index counts layers of all kinds, parents before their children, and is taken
            // before the image test. For a group holding A and B, followed by C, the group is 0, A
            // is 1, B is 2 and C is 3. The renderer receives this number as layerIndex, so
            // skipping any layer kind would shift the ones after it.
            int index = layerIndex++;
            if (layer.kind == TiledLayer::Kind::Image) continue;
            std::string label = MapReport::LayerLabel(layer.name, layer.id);
            json j = {{"name", layerNames_[&layer]}};
            if (!layer.visible) j["active"] = false;
            // Only the layer's own offset is written, because the object is nested under its
            // group, which carries the group's offset. CollectWalls has to add the offsets up
            // instead, since the walls sit directly under the root.
            if (layer.offset.x != 0 || layer.offset.y != 0) j["position"] = Vec2Json(ToWorld(layer.offset));
            // The result is handed on as parentTint to a group's children, so tint and opacity
            // build up through nested groups.
            Color tint = parentTint * layer.tint;
            tint.a *= layer.opacity;
            ComponentOverrides comps;
            if (layer.kind == TiledLayer::Kind::Tiles) {
                json& tr = comps.For(TilemapRenderer::StaticType());
                tr["map"] = map_.file;
                tr["layerIndex"] = index;
                tr["sortingLayer"] = StringProperty(layer.properties, "sortingLayer", defaultSortingLayer_);
                // Without a property, tile layers are ordered by their place in the map. tileOrder
                // is shared across groups by reference and grows for layers with their own
                // sortingOrder too, so setting one leaves the defaults of the others alone.
                tr["sortingOrder"] = static_cast<int>(NumberProperty(layer.properties, "sortingOrder", tileOrder));
                if (tint != Color::White()) tr["color"] = json::array({tint.r, tint.g, tint.b, tint.a});
                ++tileOrder;
            }
            // Runs after the renderer's settings are in place, so a "TilemapRenderer.field"
            // property on the layer overrides the value chosen above.
            ApplyProperties(layer.properties, label, j, comps, {"collides", "sortingLayer", "sortingOrder"}, false);
            if (!comps.entries.empty()) j["components"] = comps.ToJson();
            if (layer.kind == TiledLayer::Kind::Group) {
                json kids = json::array();
                BuildLayers(layer.layers, kids, tint, tileOrder, layerIndex, stats);
                j["children"] = std::move(kids);
            } else if (layer.kind == TiledLayer::Kind::Objects) {
                json kids = json::array();
                for (const TiledObject& obj : layer.objects) {
                    auto it = plans_.find(obj.id);
                    // The pointer test catches a second object with a repeated id: it finds a
                    // plan, but one that belongs to the first object.
                    if (it == plans_.end() || it->second.object != &obj || it->second.skip) {
                        ++stats.skipped;
                        continue;
                    }
                    kids.push_back(BuildObject(it->second));
                    ++stats.objects;
                }
                j["children"] = std::move(kids);
            }
            out.push_back(std::move(j));
        }
    }

    // ---------------------------------------------------------------- objects

    json BuildObject(const ObjectPlan& plan) {
        const TiledObject& obj = *plan.object;
        std::string label = MapReport::ObjectLabel(obj);
        json j = json::object();
        if (plan.prototype) j["template"] = plan.templateName;
        j["name"] = plan.name;

        // The anchor: the centre of shapes with a size, the point itself otherwise.
        Vec2 anchor{static_cast<float>(obj.x), static_cast<float>(obj.y)};
        bool sized = obj.width > 0 && obj.height > 0;
        // Tiled places tile objects by their bottom-left corner, so the centre lies up by half the
        // height; the other sized shapes start at the top left. Tiled also rotates about that
        // corner, so the half size is rotated before it is added. An unrotated 16 by 16 tile at
        // (32, 48) has its centre at (40, 40), which is (2.5, -2.5) at 16 pixels per unit.
        if (sized && obj.shape == TiledObject::Shape::Tile)
            anchor += RotateYDown({float(obj.width / 2), float(-obj.height / 2)}, obj.rotation);
        else if (sized && (obj.shape == TiledObject::Shape::Rectangle || obj.shape == TiledObject::Shape::Ellipse ||
                           obj.shape == TiledObject::Shape::Text))
            anchor += RotateYDown({float(obj.width / 2), float(obj.height / 2)}, obj.rotation);
        Vec2 world = ToWorld(anchor);
        // A map has no depth, so z comes from the template and a template placed in front stays
        // there.
        Vec3 protoPos = plan.prototype ? plan.prototype->transform().LocalPosition() : Vec3{};
        j["position"] = json::array({world.x, world.y, protoPos.z});
        // Flipping y turns clockwise into counter-clockwise, hence the minus: 90 in Tiled lowers
        // the template's z angle by 90. With no rotation nothing is written, and the template's
        // own angle stands.
        if (obj.rotation != 0) {
            Vec3 e = plan.prototype ? plan.prototype->transform().LocalEulerAngles() : Vec3{};
            j["rotation"] = json::array({e.x, e.y, e.z - obj.rotation});
        }
        if (!obj.visible) j["active"] = false;

        ComponentOverrides comps;
        if (obj.shape == TiledObject::Shape::Tile && !plan.prototype) DrawTile(obj, label, j, comps);
        ApplyProperties(obj.properties, label, j, comps, {"template"}, true);
        SizeColliders(plan, j, comps);
        if (!comps.entries.empty()) j["components"] = comps.ToJson();
        return j;
    }

    // A tile object with no template shows its tile: a SpriteRenderer, scaled
    // when the object was resized in Tiled.
    void DrawTile(const TiledObject& obj, const std::string& label, json& j, ComponentOverrides& comps) {
        int local = 0;
        const TilesetRef* ref = map_.TilesetFor(obj.gid, &local);
        // TileSprite is given upp_, so the sprite is measured in the same world units as the
        // object's size below.
        const render::Sprite* sprite = ref && ref->tileset ? TileSprite(*ref->tileset, local, upp_) : nullptr;
        if (!sprite) {
            report_.SubjectWarning(label, "", "its tile has no picture");
            return;
        }
        json& sr = comps.For(render::SpriteRenderer::StaticType());
        sr["sprite"] = sprite->name;
        // The flips are stored in high bits of the gid. Each is written only when set, so an
        // unflipped tile carries no override.
        if (obj.gid & kFlipHorizontal) sr["flipX"] = true;
        if (obj.gid & kFlipVertical) sr["flipY"] = true;
        Vec2 size = sprite->WorldSize();
        // An object 32 pixels wide at 16 per unit should be 2 units wide, so a sprite of 1 unit
        // gets scale 2. A missing size on either side leaves the scale at 1 and avoids a division
        // by zero.
        float sx = size.x > 0 && obj.width > 0 ? float(obj.width) * upp_ / size.x : 1;
        float sy = size.y > 0 && obj.height > 0 ? float(obj.height) * upp_ / size.y : 1;
        // The small tolerance keeps rounding noise from writing a scale of almost 1.
        if (std::fabs(sx - 1) > 1e-4f || std::fabs(sy - 1) > 1e-4f) j["scale"] = json::array({sx, sy, 1});
    }

    // A shape drawn in Tiled gives its size to the matching collider on the
    // object (from its template or its properties), unless a property sets it.
    void SizeColliders(const ObjectPlan& plan, const json& object, ComponentOverrides& comps) {
        const TiledObject& obj = *plan.object;
        // Collider fields are in the object's local space and get scaled with it, so the drawn
        // size is divided by the scale. A shape 32 pixels wide at 16 per unit under scale 2 gets a
        // local width of 1, which is 2 units again in the world.
        Vec3 scale = plan.prototype ? plan.prototype->transform().LocalScale() : Vec3{1, 1, 1};
        if (object.contains("scale")) scale = {object["scale"][0].get<float>(), object["scale"][1].get<float>(), 1};
        // Sizes must stay positive for a mirrored object, so the sign is dropped. A scale of
        // nearly zero is treated as 1, because dividing by it would give huge or infinite values.
        float sx = std::fabs(scale.x) > 1e-6f ? std::fabs(scale.x) : 1, sy = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1;
        // A component counts if a property has already named it or the template carries it.
        // Drawing a shape by itself does not add a collider.
        auto has = [&](const TypeInfo& t) {
            return comps.Find(t) || (plan.prototype && plan.prototype->GetComponent(t));
        };
        auto set = [&](const TypeInfo& t, const char* field, json value) {
            // A field already present came from a property, and that explicit value wins over the
            // drawn shape.
            json& c = comps.For(t);
            if (!c.contains(field)) c[field] = std::move(value);
        };
        bool sized = obj.width > 0 && obj.height > 0;
        using physics::BoxCollider2D;
        using physics::CircleCollider2D;
        using physics::EdgeCollider2D;
        using physics::PolygonCollider2D;
        switch (obj.shape) {
            case TiledObject::Shape::Rectangle:
            case TiledObject::Shape::Tile:
                if (sized && has(BoxCollider2D::StaticType()))
                    set(BoxCollider2D::StaticType(), "size",
                        Vec2Json({float(obj.width) * upp_ / sx, float(obj.height) * upp_ / sy}));
                break;
            case TiledObject::Shape::Ellipse:
                // The circle takes the longer side: 32 by 16 pixels at 16 per unit gives radius 1.
                // A box is used only when the object has no circle.
                if (sized && has(CircleCollider2D::StaticType()))
                    set(CircleCollider2D::StaticType(), "radius", float(std::max(obj.width, obj.height)) * 0.5f * upp_ / sx);
                else if (sized && has(BoxCollider2D::StaticType()))
                    set(BoxCollider2D::StaticType(), "size",
                        Vec2Json({float(obj.width) * upp_ / sx, float(obj.height) * upp_ / sy}));
                break;
            case TiledObject::Shape::Polygon:
            case TiledObject::Shape::Polyline: {
                const TypeInfo& t = obj.shape == TiledObject::Shape::Polygon ? PolygonCollider2D::StaticType()
                                                                              : EdgeCollider2D::StaticType();
                // Two points are the least that make a line. With fewer, the collider keeps the
                // points it already has.
                if (obj.points.size() < 2 || !has(t)) break;
                json pts = json::array();
                // Points are relative to the object's own position, and BuildObject does not shift
                // the anchor for these shapes, so scaling and flipping y is enough.
                for (Vec2 p : obj.points) pts.push_back(Vec2Json({p.x * upp_ / sx, -p.y * upp_ / sy}));
                set(t, "points", std::move(pts));
                break;
            }
            default:
                break;
        }
    }

    // ---------------------------------------------------------------- properties

    // "Type.field" properties become component settings (checked against the
    // component's own field description); "tag" and "layer" set the object's.
    void ApplyProperties(const TiledProperties& props, const std::string& label, json& object,
                         ComponentOverrides& comps, std::initializer_list<std::string_view> reserved, bool strict) {
        // Goes through the properties in order, and a faulty one is reported and passed over
        // without stopping the rest. `strict` decides whether a name without a dot that means
        // nothing here is an error, as on objects, or just a warning, as on layers and the map.
        for (const TiledProperty& p : props) {
            bool isReserved = false;
            for (std::string_view r : reserved) isReserved = isReserved || p.name == r;
            if (isReserved) continue;
            size_t dot = p.name.find('.');
            if (dot == std::string::npos) {
                if (p.name == "tag" || p.name == "layer") {
                    auto v = ConvertValue(p, label);
                    if (!v) continue;
                    if (p.name == "tag" && !v->is_string()) {
                        report_.SubjectError(label, p.name, "must be a string");
                        continue;
                    }
                    if (p.name == "layer") {
                        // LayerFromJson is called only to see whether it reports errors. The
                        // original value is what gets stored.
                        LoadContext ctx = ContextFor(label, p.name);
                        SceneBuilder::LayerFromJson(*v, ctx);
                        if (ctx.errors) {
                            report_.AddErrors(ctx.errors);
                            continue;
                        }
                    }
                    object[p.name] = *v;
                    continue;
                }
                if (strict)
                    report_.SubjectError(label, p.name,
                                         "names no setting (write Component.field, or template, tag or layer)");
                else
                    report_.SubjectWarning(label, p.name, "is not used (settings are named Component.field)");
                continue;
            }
            std::string typeName = p.name.substr(0, dot);
            std::string fieldPath = p.name.substr(dot + 1);
            const TypeInfo* type = TypeRegistry::Find(typeName);
            // The type must be a component that can be created. Other registered types would pass
            // the name lookup but cannot be attached to an object.
            if (!type || type->kind != TypeKind::Component || !type->createComponent) {
                report_.SubjectError(label, p.name, "no component type \"" + typeName + "\"");
                continue;
            }
            auto value = ConvertValue(p, label);
            if (!value) continue;
            // "a.b.c" sets member c of record b of field a.
            std::vector<std::string> keys;
            // Cuts the path at each dot: "a.b.c" gives the keys a, b and c, and a path without
            // dots gives one key.
            for (size_t start = 0;;) {
                size_t next = fieldPath.find('.', start);
                keys.push_back(fieldPath.substr(start, next == std::string::npos ? std::string::npos : next - start));
                if (next == std::string::npos) break;
                start = next + 1;
            }
            bool emptyKey = false;
            // Catches names such as "Type.", "Type..x" and "Type.a.", which split into at least
            // one empty key.
            for (const auto& k : keys) emptyKey = emptyKey || k.empty();
            if (emptyKey) {
                report_.SubjectError(label, p.name, "expected Component.field");
                continue;
            }
            json nested = *value;
            // Wraps from the innermost key outwards and stops before keys[0]. For a, b, c and
            // value 5 it makes {"c":5}, then {"b":{"c":5}}. The first key stays apart because
            // CheckField looks it up as the field.
            for (size_t i = keys.size(); i-- > 1;) nested = json{{keys[i], std::move(nested)}};
            if (!CheckField(*type, keys[0], nested, label, p.name)) continue;
            // Merging lets several properties fill one record: "T.a.x" and "T.a.y" end up together
            // under a. Only values that passed the check get this far.
            MergeInto(comps.For(*type), json{{keys[0], std::move(nested)}});
        }
    }

    // Tiled's typed value as the JSON our field loaders read; nothing on error.
    std::optional<json> ConvertValue(const TiledProperty& p, const std::string& label) {
        const json& v = p.value;
        auto bad = [&](const std::string& what) {
            report_.SubjectError(label, p.name, "a " + p.type + " property needs " + what);
            return std::nullopt;
        };
        if (p.type == "bool") {
            if (!v.is_boolean()) return bad("true or false");
            return v;
        }
        if (p.type == "int") {
            // Whole numbers written with a decimal point are accepted, so 3.0 becomes 3 and 3.5 is
            // an error.
            if (!v.is_number_integer() && !(v.is_number() && v.get<double>() == std::floor(v.get<double>())))
                return bad("a whole number");
            return json(v.get<long long>());
        }
        if (p.type == "float") {
            if (!v.is_number()) return bad("a number");
            return v;
        }
        if (p.type == "string" || p.type == "file") {
            if (!v.is_string()) return bad("text");
            const std::string& s = v.get_ref<const std::string&>();
            // Vectors, lists and records are written as JSON text: "[1, 0]".
            if (p.type == "string" && !s.empty() && (s.front() == '[' || s.front() == '{')) {
                // Parsing is told not to throw, and bad text comes back as a discarded value. One
                // mistyped property then costs a report entry instead of the whole conversion.
                json parsed = json::parse(s, nullptr, false);
                if (parsed.is_discarded()) {
                    report_.SubjectError(label, p.name, "text starting with [ or { must be valid JSON");
                    return std::nullopt;
                }
                return parsed;
            }
            return v;
        }
        if (p.type == "color") {
            if (!v.is_string()) return bad("a colour");
            const std::string& s = v.get_ref<const std::string&>();
            if (s.empty()) return json(nullptr);  // unset in Tiled: keep the template's colour
            unsigned a = 255, r = 0, g = 0, b = 0;
            // Tiled puts alpha first and the result below puts it last: "#80FF0000" becomes
            // "#FF000080". The short form has no alpha and keeps 255, so it is opaque. The length
            // test comes first because sscanf alone would accept extra characters.
            bool ok = (s.size() == 9 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &a, &r, &g, &b) == 4) ||
                      (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3);
            if (!ok) return bad("\"#AARRGGBB\"");
            char buf[10];
            std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", r, g, b, a);
            return json(std::string(buf));
        }
        if (p.type == "object") {
            if (!v.is_number_integer()) return bad("an object id");
            int id = v.get<int>();
            // Tiled writes 0 for an object property that points at nothing.
            if (id == 0) return json(nullptr);
            // The first pass has planned all objects by now, so the target may sit later in the
            // map or in another layer.
            auto it = plans_.find(id);
            if (it == plans_.end()) {
                report_.SubjectError(label, p.name, "no object with id " + std::to_string(id) + " in this map");
                return std::nullopt;
            }
            // A skipped object has no path, and a reference to it could never be resolved.
            if (it->second.skip) {
                report_.SubjectError(label, p.name, "object " + std::to_string(id) + " could not be built");
                return std::nullopt;
            }
            return json(it->second.path);
        }
        if (p.type == "class") {
            // The members are passed through as they are. Tiled's types for them are not looked
            // at, so the field's loader decides whether they fit.
            if (!v.is_object()) return bad("an object of members");
            return v;
        }
        report_.SubjectError(label, p.name, "unknown property type \"" + p.type + "\"");
        return std::nullopt;
    }

    // Gives loader errors a place the map's author can find: the map file, the object or layer
    // label, and the property name.
    LoadContext ContextFor(const std::string& label, const std::string& property) {
        LoadContext ctx;
        ctx.file = report_.file();
        ctx.objectPath = label;
        ctx.fieldPath = property;
        return ctx;
    }

    // Loads the value into a scratch component of the type, so a bad value is
    // reported here, naming the map's object and property, and left out.
    bool CheckField(const TypeInfo& type, const std::string& field, const json& value, const std::string& label,
                    const std::string& property) {
        // Handled by hand because it is accepted for each component type without being looked up
        // among the type's fields.
        if (field == "enabled") {
            if (value.is_boolean()) return true;
            report_.SubjectError(label, property, "expected true or false");
            return false;
        }
        const FieldInfo* f = type.FindField(field);
        if (!f) {
            report_.SubjectError(label, property, type.name + " has no field \"" + field + "\"");
            return false;
        }
        Component* c = ScratchComponent(type);
        if (!c) return true;  // cannot check; the builder will
        LoadContext ctx = ContextFor(label, property);
        // Loaders may look at the object they load for, so they get the one that holds the scratch
        // component.
        ctx.self = scratch_;
        // JSON access throws on a type mismatch. Turning that into an error on the same context
        // lets it be counted and reported like the loader's own.
        try {
            f->load(type.castComponent(c), value, ctx);
        } catch (const std::exception& e) {
            ctx.Error(std::string("bad value: ") + e.what());
        }
        ctx.pending.clear();  // references are resolved by the real build
        report_.AddErrors(ctx.errors);
        return ctx.errors == 0;
    }

    // One component per type is created on first use and then reused for later checks, so it still
    // holds values loaded earlier. It is good for testing a value, not for reading settings. A
    // null result is remembered too, and CheckField then lets the value through.
    Component* ScratchComponent(const TypeInfo& type) {
        auto it = scratchComponents_.find(&type);
        if (it != scratchComponents_.end()) return it->second;
        if (!scratch_) {
            // A prototype object: components on it get no callbacks and join no system.
            LoadContext ctx;
            std::vector<GameObject*> built;
            scratch_ = SceneBuilder::BuildObject(json{{"name", "map property check"}}, nullptr, nullptr, ctx, true, built);
            SceneBuilder::Finish(built, {});
            if (!scratch_) return nullptr;
        }
        Component* c = scratch_->AddComponent(type);
        scratchComponents_.emplace(&type, c);
        return c;
    }

    // ---------------------------------------------------------------- walls

    struct WallGrid {
        Vec2 offset;  // pixels
        std::vector<std::uint8_t> solid;
    };

    std::optional<json> BuildWalls(ConvertStats& stats) {
        // Layers with the same total offset share one grid, so walls that continue from one layer
        // to another merge into the same boxes. Different offsets need separate grids because
        // their cells do not line up.
        std::map<std::pair<float, float>, WallGrid> grids;
        json boxes = json::array(), shapes = json::array();
        CollectWalls(map_.layers, Vec2{}, grids, boxes, shapes);
        // Every wall box goes into one TilemapCollider2D (one collider, however
        // many boxes); other shapes get a collider each, on the same static body.
        json merged = json::array();
        float cw = map_.tileWidth * upp_, ch = map_.tileHeight * upp_;
        for (auto& [key, grid] : grids) {
            for (const CellRect& r : MergeSolidCells(grid.solid, map_.width, map_.height)) {
                // A box is stored as its lower-left corner and size. Rows count downwards, so the
                // lower edge is at row y + height: with cells 1 unit wide and no offset, a
                // rectangle at column 2, row 3, sized 4 by 2, starts at (2, -5).
                Vec2 lowerLeft = ToWorld(grid.offset) + Vec2{r.x * cw, -(r.y + r.height) * ch};
                merged.push_back(json::array({lowerLeft.x, lowerLeft.y, r.width * cw, r.height * ch}));
                ++stats.wallBoxes;
            }
        }
        // Counts what comes from individual collision shapes, including the boxes that are about
        // to join the merged list.
        stats.wallShapes = static_cast<int>(boxes.size() + shapes.size());
        for (json& b : boxes) merged.push_back(std::move(b));
        json comps = json::array();
        comps.push_back({{"type", "Rigidbody2D"}, {"bodyType", "Static"}});
        if (!merged.empty()) comps.push_back({{"type", "TilemapCollider2D"}, {"boxes", std::move(merged)}});
        for (json& s : shapes) comps.push_back(std::move(s));
        // The body alone means that nothing is solid, so the map gets no wall object.
        if (comps.size() == 1) return std::nullopt;
        json walls = {{"name", kCollidersName}, {"components", std::move(comps)}};
        if (const TiledProperty* p = FindProperty(map_.properties, "wallLayer")) {
            LoadContext ctx = ContextFor("map", "wallLayer");
            SceneBuilder::LayerFromJson(p->value, ctx);
            report_.AddErrors(ctx.errors);
            // A bad layer is reported and the walls are still made, just without one.
            if (!ctx.errors) walls["layer"] = p->value;
        }
        if (const TiledProperty* p = FindProperty(map_.properties, "wallTag"); p && p->value.is_string())
            walls["tag"] = p->value;
        return walls;
    }

    // Walks the layers with the offsets added up, marking solid cells in `grids` and putting
    // partial shapes into `boxes` and `shapes`. Layer visibility is not considered, so a hidden
    // tile layer can serve purely as collision.
    void CollectWalls(const std::vector<TiledLayer>& layers, Vec2 parentOffset,
                      std::map<std::pair<float, float>, WallGrid>& grids, json& boxes, json& shapes) {
        for (const TiledLayer& layer : layers) {
            Vec2 offset = parentOffset + layer.offset;
            if (layer.kind == TiledLayer::Kind::Group) {
                CollectWalls(layer.layers, offset, grids, boxes, shapes);
                continue;
            }
            if (layer.kind != TiledLayer::Kind::Tiles) continue;
            const TiledProperty* layerFlag = FindProperty(layer.properties, "collides");
            bool layerCollides = layerFlag && layerFlag->value.is_boolean() && layerFlag->value.get<bool>();
            WallGrid* grid = nullptr;
            // A layer may differ in size from the map, and only the shared part is read. Cells are
            // therefore indexed with the layer's width below, while the grid uses the map's width.
            const int w = std::min(layer.width, map_.width), h = std::min(layer.height, map_.height);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    std::uint32_t gid = layer.cells[static_cast<size_t>(y) * layer.width + x];
                    // An empty cell has tile number 0. The flip bits are masked off first because
                    // they are not part of the number.
                    if ((gid & ~kFlipMask) == 0) continue;
                    int local = 0;
                    const TilesetRef* ref = map_.TilesetFor(gid, &local);
                    const Tileset* ts = ref ? ref->tileset.get() : nullptr;
                    const TilesetTile* tile = ts ? ts->FindTile(local) : nullptr;
                    const TiledProperty* tileFlag = tile ? FindProperty(tile->properties, "collides") : nullptr;
                    bool solid;
                    // The tile's own "collides" decides if it is there, true or false. Without it,
                    // a flag on either the layer or the tileset is enough to make the cell solid.
                    if (tileFlag && tileFlag->value.is_boolean()) solid = tileFlag->value.get<bool>();
                    else solid = layerCollides || (ts && BoolProperty(ts->properties, "collides", false));
                    // An explicit false also switches off the tile's drawn collision shapes,
                    // whereas a merely absent flag lets them count.
                    bool explicitlyOpen = tileFlag && tileFlag->value.is_boolean() && !tileFlag->value.get<bool>();
                    if (!solid && !explicitlyOpen && tile && !tile->collision.empty()) {
                        // A shape filling the whole cell is marked in the grid, so it can merge
                        // with its neighbours instead of becoming a box of its own.
                        if (CoversCell(*ts, *tile)) solid = true;
                        else AddTileShapes(*ts, *tile, gid, offset, x, y, boxes, shapes);
                    }
                    if (!solid) continue;
                    // The grid is fetched on the first solid cell, so layers without walls create
                    // none. The pointer stays valid because a std::map does not move its elements
                    // when others are added.
                    if (!grid) {
                        WallGrid& g = grids[{offset.x, offset.y}];
                        if (g.solid.empty()) {
                            g.offset = offset;
                            g.solid.assign(static_cast<size_t>(map_.width) * map_.height, 0);
                        }
                        grid = &g;
                    }
                    grid->solid[static_cast<size_t>(y) * map_.width + x] = 1;
                }
            }
        }
    }

    // True for a single unrotated rectangle within half a pixel of the tile's bounds, in a tileset
    // whose tiles match the map's cells and have no offset. The flips need no check, since each of
    // them maps a full cell onto itself.
    bool CoversCell(const Tileset& ts, const TilesetTile& tile) const {
        if (tile.collision.size() != 1 || ts.tileWidth != map_.tileWidth || ts.tileHeight != map_.tileHeight ||
            ts.tileOffset.x != 0 || ts.tileOffset.y != 0)
            return false;
        const TiledObject& o = tile.collision[0];
        return o.shape == TiledObject::Shape::Rectangle && o.rotation == 0 && Near(o.x, 0) && Near(o.y, 0) &&
               Near(o.width, ts.tileWidth) && Near(o.height, ts.tileHeight);
    }

    // Shapes from the tile collision editor, for tiles that are not one full cell.
    void AddTileShapes(const Tileset& ts, const TilesetTile& tile, std::uint32_t gid, Vec2 layerOffset, int cx, int cy,
                       json& boxes, json& shapes) {
        // The tile's picture sits on the cell's bottom-left corner (Tiled's rule for tall tiles).
        Vec2 origin = layerOffset + ts.tileOffset +
                      Vec2{float(cx * map_.tileWidth), float((cy + 1) * map_.tileHeight - ts.tileHeight)};
        const float tw = float(ts.tileWidth), th = float(ts.tileHeight);
        auto flip = [&](Vec2 p) {
            // The diagonal flip must come first, as Tiled defines the other two on its result. It
            // swaps x and y, rescaled so the point stays inside a tile that is not square: in a 16
            // by 32 tile, (4, 0) becomes (0, 8).
            if (gid & kFlipDiagonal) p = {p.y * tw / th, p.x * th / tw};
            if (gid & kFlipHorizontal) p.x = tw - p.x;
            if (gid & kFlipVertical) p.y = th - p.y;
            return ToWorld(origin + p);
        };
        for (const TiledObject& o : tile.collision) {
            Vec2 at{float(o.x), float(o.y)};
            // Takes a point relative to the shape's own origin, because a shape turns about that
            // origin while the flips act on the whole tile.
            auto corner = [&](float dx, float dy) { return flip(at + RotateYDown({dx, dy}, o.rotation)); };
            switch (o.shape) {
                case TiledObject::Shape::Rectangle: {
                    if (!(o.width > 0 && o.height > 0)) break;
                    float w = float(o.width), h = float(o.height);
                    Vec2 a = corner(0, 0), b = corner(w, 0), c = corner(w, h), d = corner(0, h);
                    // Flips leave an unrotated rectangle parallel to the axes but may exchange its
                    // corners. Taking the minimum and maximum of two opposite corners restores a
                    // lower-left corner and a positive size, the form the merged boxes use.
                    if (o.rotation == 0) {
                        Vec2 lo{std::min(a.x, c.x), std::min(a.y, c.y)}, hi{std::max(a.x, c.x), std::max(a.y, c.y)};
                        boxes.push_back(json::array({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}));
                    } else {
                        // A turned rectangle cannot be stored as a box, so its four corners become
                        // a polygon.
                        shapes.push_back({{"type", "PolygonCollider2D"},
                                          {"points", json::array({Vec2Json(a), Vec2Json(b), Vec2Json(c), Vec2Json(d)})}});
                    }
                    break;
                }
                case TiledObject::Shape::Ellipse: {
                    if (!(o.width > 0 && o.height > 0)) break;
                    float w = float(o.width), h = float(o.height);
                    // Only an unrotated ellipse with nearly equal sides becomes a true circle. Its
                    // centre goes through the flips like any point, and its radius is unaffected
                    // by them.
                    if (Near(o.width, o.height) && o.rotation == 0) {
                        shapes.push_back({{"type", "CircleCollider2D"},
                                          {"offset", Vec2Json(corner(w / 2, h / 2))},
                                          {"radius", w / 2 * upp_}});
                    } else {
                        json pts = json::array();
                        // Other ellipses are approximated by 12 points, one every 30 degrees, each
                        // rotated and flipped on its own.
                        for (int i = 0; i < 12; ++i) {
                            float t = i * 2 * kPi / 12;
                            pts.push_back(Vec2Json(corner(w / 2 + std::cos(t) * w / 2, h / 2 + std::sin(t) * h / 2)));
                        }
                        shapes.push_back({{"type", "PolygonCollider2D"}, {"points", std::move(pts)}});
                    }
                    break;
                }
                case TiledObject::Shape::Polygon:
                case TiledObject::Shape::Polyline: {
                    if (o.points.size() < 2) break;
                    json pts = json::array();
                    for (Vec2 p : o.points) pts.push_back(Vec2Json(corner(p.x, p.y)));
                    // A polygon with just two points encloses no area, so it is made an edge, like
                    // a polyline.
                    bool polygon = o.shape == TiledObject::Shape::Polygon && o.points.size() >= 3;
                    shapes.push_back({{"type", polygon ? "PolygonCollider2D" : "EdgeCollider2D"}, {"points", std::move(pts)}});
                    break;
                }
                default:
                    break;
            }
        }
    }

    // Tiled's y grows downwards and the world's upwards, hence the minus. At 16 pixels per unit,
    // (8, 16) becomes (0.5, -1). It serves positions and offsets alike, as no translation is
    // added.
    Vec2 ToWorld(Vec2 pixels) const { return {pixels.x * upp_, -pixels.y * upp_}; }

    // Held by reference, and layerNames_ and plans_ keep pointers into it, so the map must stay
    // alive and unchanged while the converter is in use.
    const TiledMap& map_;
    std::string rootName_;
    MapReport& report_;
    float upp_ = 1.0f / 16;
    std::string defaultSortingLayer_;
    std::optional<json> walls_;
    std::unordered_map<const TiledLayer*, std::string> layerNames_;
    // Keyed by Tiled's object id, which is what object properties carry. Filled in the first pass
    // and only read in the second.
    std::unordered_map<int, ObjectPlan> plans_;
    GameObject* scratch_ = nullptr;
    std::unordered_map<const TypeInfo*, Component*> scratchComponents_;
};

}  // namespace

// Follows the same rule as Run, including the fallback for zero, negative or non-finite values,
// but without reporting. The two have to agree, or things placed with this factor would not line
// up with the converted map.
float UnitsPerPixel(const TiledMap& map) {
    double ppu = NumberProperty(map.properties, "pixelsPerUnit", render::kDefaultPixelsPerUnit);
    return ppu > 0 && std::isfinite(ppu) ? static_cast<float>(1.0 / ppu) : 1.0f / render::kDefaultPixelsPerUnit;
}

// `stats` may be null, in which case the counts go to a local and are dropped. The object, skipped
// and wall box counts are added to what the caller passes in, so start from a fresh ConvertStats
// for the figures of one map.
json ConvertMap(const TiledMap& map, const std::string& rootName, MapReport& report, ConvertStats* stats) {
    ConvertStats local;
    Converter c(map, rootName, report);
    json out = c.Run(stats ? *stats : local);
    return out;
}

}  // namespace engine::maps
