// Damaged maps: each fault is reported naming the file, the object and the
// property; the map still loads without the bad part, or (when nothing of it
// is usable) gives no template, and nothing crashes.
#include <functional>

#include "map_test_support.h"
#include "expect_logged_errors.h"

using namespace map_test;

namespace {

// Mutations apply to the fixture room, read into memory and "saved" beside it.
const char* const kMutated = "tests/fixtures/maps/mutated.tmj";

// Returns a reference into doc, so edits made through it change the document itself. Only the top
// level of "layers" is searched: a layer nested in a group is not found, and of two layers with
// one name the first wins. The throw makes a mutation aimed at a renamed layer fail loudly instead
// of changing nothing.
json& Layer(json& doc, const std::string& name) {
    for (json& l : doc["layers"])
        if (l["name"] == name) return l;
    throw std::runtime_error("no layer " + name);
}
// Ids are looked up in the "Things" layer alone, so the mutations below depend on the fixture room
// keeping its objects there.
json& Object(json& doc, int id) {
    for (json& o : Layer(doc, "Things")["objects"])
        if (o["id"] == id) return o;
    throw std::runtime_error("no object");
}
// Finds an existing entry to overwrite; to give an object a setting it does not have yet, use
// AddProperty.
json& Property(json& doc, int objectId, const std::string& name) {
    for (json& p : Object(doc, objectId)["properties"])
        if (p["name"] == name) return p;
    throw std::runtime_error("no property " + name);
}
// Does not look for an entry of the same name, so adding an existing one leaves two in the list.
// An object without "properties" works too, because push_back turns a null JSON value into an
// array.
void AddProperty(json& doc, int objectId, json p) { Object(doc, objectId)["properties"].push_back(std::move(p)); }

// One row of the damage table: how to spoil a good room, and what the loader must then say and
// return.
struct Case {
    const char* what;
    // Gets a private copy of the room, so it may replace the whole document, as the "not a map"
    // row does.
    std::function<void(json&)> mutate;
    const char* message;  // expected in one logged line, after the file name
    // Compared with whether the result holds a template, so a wrong value fails in both
    // directions.
    bool usable;          // a template still comes out
};

// Runs a table of single faults through the same steps: copy the room, spoil the copy, load it,
// look for the message, then build and run whatever is left. To cover a new fault, add a row.
TEST_F(MapFixture, DamagedMapsAreReportedAndNeverCrash) {
    test_support::ExpectLoggedErrors expectErrors;
    const json room = ReadJson(kRoomFile);
    // ReadJson gives a null or discarded value when the fixture is missing or malformed. Stopping
    // here keeps that from showing up as a failure in every row.
    ASSERT_TRUE(room.is_object());
    // The first five rows spoil the map as a whole and expect no template; the rows after them
    // lose only a layer, tileset, object or setting and still expect one.
    const Case cases[] = {
        // The file as a whole.
        {"not a map", [](json& d) { d = json::array(); }, "not a Tiled map", false},
        {"another orientation", [](json& d) { d["orientation"] = "isometric"; }, "only orthogonal maps", false},
        {"infinite", [](json& d) { d["infinite"] = true; }, "infinite maps are not supported", false},
        {"no size", [](json& d) { d.erase("width"); }, "missing \"width\"", false},
        {"layers not a list", [](json& d) { d["layers"] = 3; }, "\"layers\" must be a list", false},
        // Layers and tilesets: that part is left out.
        {"short tile data", [](json& d) { Layer(d, "Walls")["data"].erase(0); },
         "layer \"Walls\": tile data has 47 cells, expected 48", true},
        {"a cell that is not a tile id", [](json& d) { Layer(d, "Walls")["data"][5] = "x"; },
         "layer \"Walls\": tile data cell 5 is not a tile id", true},
        {"compressed data",
         [](json& d) {
             // This must be a reference: with a copy, the three assignments would leave the room
             // undamaged.
             json& l = Layer(d, "Ground");
             l["encoding"] = "base64";
             // The expected message names this value, so the row tests the compression key and not
             // the text in "data".
             l["compression"] = "zlib";
             l["data"] = "eJxjZGBgAAAABQAB";
         },
         "compressed tile data (zlib) is not supported", true},
        {"bad base64", [](json& d) { Layer(d, "Ground")["encoding"] = "base64"; Layer(d, "Ground")["data"] = "@@"; },
         "layer \"Ground\": tile data is not valid base64", true},
        {"unknown layer type", [](json& d) { d["layers"].push_back({{"type", "hexagons"}, {"name", "H"}}); },
         "layer \"H\": unknown layer type \"hexagons\"", true},
        {"layer not an object", [](json& d) { d["layers"].push_back(7); }, "a layer must be a JSON object", true},
        {"old-style properties", [](json& d) { Object(d, 2)["properties"] = json{{"a", 1}}; },
         "\"properties\" must be a list", true},
        {"missing tileset", [](json& d) { d["tilesets"][0]["source"] = "nope.tsj"; },
         "tileset \"tests/fixtures/maps/nope.tsj\": cannot read the file", true},
        {"XML tileset", [](json& d) { d["tilesets"][0]["source"] = "tiles.tsx"; }, "XML tilesets are not supported", true},
        {"tileset outside the project", [](json& d) { d["tilesets"][0]["source"] = "../../../../../../etc/x.tsj"; },
         "leaves the project folder", true},
        // Objects and their properties: the object or the setting is left out.
        {"unknown template", [](json& d) { Object(d, 1)["type"] = "Nope"; },
         "object \"Thing A (id 1)\": no template \"Nope\"", true},
        {"template property of the wrong type",
         [](json& d) { Object(d, 2)["properties"] = json::array({{{"name", "template"}, {"type", "int"}, {"value", 3}}}); },
         "object \"id 2\": property \"template\": must be a string", true},
        {"unknown component",
         [](json& d) { AddProperty(d, 1, {{"name", "Nope.count"}, {"type", "int"}, {"value", 1}}); },
         "object \"Thing A (id 1)\": property \"Nope.count\": no component type \"Nope\"", true},
        {"unknown field",
         [](json& d) { AddProperty(d, 1, {{"name", "MapTestProbe.cuont"}, {"type", "int"}, {"value", 1}}); },
         "property \"MapTestProbe.cuont\": MapTestProbe has no field \"cuont\"", true},
        {"value of the wrong kind for the field",
         [](json& d) { Property(d, 1, "MapTestProbe.count") = {{"name", "MapTestProbe.count"}, {"type", "string"}, {"value", "seven"}}; },
         "object \"Thing A (id 1)\": field \"MapTestProbe.count\": expected an integer", true},
        {"int property holding a fraction", [](json& d) { Property(d, 1, "MapTestProbe.count")["value"] = 2.5; },
         "property \"MapTestProbe.count\": a int property needs a whole number", true},
        {"bad colour", [](json& d) { Property(d, 1, "MapTestProbe.tint")["value"] = "red"; },
         "property \"MapTestProbe.tint\": a color property needs \"#AARRGGBB\"", true},
        {"reference to no object", [](json& d) { Property(d, 1, "MapTestProbe.partner")["value"] = 99; },
         "property \"MapTestProbe.partner\": no object with id 99 in this map", true},
        {"broken JSON text", [](json& d) { Property(d, 1, "MapTestProbe.offset")["value"] = "[1,"; },
         "property \"MapTestProbe.offset\": text starting with [ or { must be valid JSON", true},
        {"unknown property type", [](json& d) { Property(d, 1, "MapTestProbe.label")["type"] = "vector"; },
         "unknown property type \"vector\"", true},
        {"property naming no setting",
         [](json& d) { AddProperty(d, 1, {{"name", "speed"}, {"type", "float"}, {"value", 1}}); },
         "object \"Thing A (id 1)\": property \"speed\": names no setting", true},
        {"unknown physics layer",
         [](json& d) { AddProperty(d, 1, {{"name", "layer"}, {"type", "string"}, {"value", "Nowhere"}}); },
         "field \"layer\": unknown layer \"Nowhere\"", true},
        {"Tiled object template", [](json& d) { Object(d, 2)["template"] = "thing.tj"; }, "uses a Tiled object template",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each row keeps faults from piling up, so a message can only come from
        // the row's own mutation.
        json doc = room;
        c.mutate(doc);
        // Created inside the loop so that a line logged for an earlier row cannot satisfy this
        // one.
        LogCapture logs;
        // The document comes from memory, so kMutated only has to be a plausible path. It is the
        // start of the expected log lines and the place relative tilesets are looked up from:
        // "nope.tsj" is reported as "tests/fixtures/maps/nope.tsj".
        Maps::Result r = Maps::LoadDocument(doc, kMutated, "maps/mutated");
        EXPECT_EQ(r.tmpl != nullptr, c.usable);
        // A lower bound, because one fault may be counted more than once.
        EXPECT_GE(r.errors, 1);
        bool found = false;
        // Both conditions must hold for the same entry; the file name in one line and the message
        // in another do not count.
        for (const LogEntry& e : logs.Entries())
            found = found || (e.text.find(c.message) != std::string::npos && e.text.starts_with(kMutated));
        EXPECT_TRUE(found) << "expected \"" << c.message << "\"; first line: "
                           << (logs.Entries().empty() ? "(none)" : logs.Entries()[0].text);
        // Rows that expect no template end here.
        if (r.tmpl) {
            // Whatever survived can be built and run.
            GameObject* built = Instantiate(r.tmpl);
            // A failed ASSERT leaves the whole test function, so the remaining rows are not run
            // after it.
            ASSERT_NE(built, nullptr);
            rt.Frame(1.0 / 60);
            GameObject::Destroy(built);
            // Runs the engine once more after the destroy, so a system still holding on to the
            // object would show it here, before the next row.
            rt.Frame(1.0 / 60);
        }
    }
}

// Looks at what the damaged object became, where the table above checks only the message and the
// template.
TEST_F(MapFixture, ABadSettingLeavesTheRestOfTheObject) {
    test_support::ExpectLoggedErrors expectErrors;
    json doc = ReadJson(kRoomFile);
    // The property is declared as an int, so 2.5 is rejected rather than rounded to 2 or 3.
    Property(doc, 1, "MapTestProbe.count")["value"] = 2.5;
    LogCapture logs;
    GameObject* room = Build(Maps::LoadDocument(doc, kMutated, "maps/mutated").tmpl);
    ASSERT_NE(room, nullptr);
    auto* probe = room->FindChild("Things/Thing A")->GetComponent<MapTestProbe>();
    EXPECT_EQ(probe->count, 0);  // the template's value
    // This text comes from the map, as the probe's own default is empty, so it shows that the
    // object's other settings were still applied.
    EXPECT_EQ(probe->label, "hello");
    ASSERT_NE(room->FindChild("Things/Zone"), nullptr);
}

// Goes through Maps::Get, which takes a name instead of a document: "missing" becomes
// "tests/fixtures/maps/missing.tmj" under the root set by the fixture.
TEST_F(MapFixture, MissingOrBrokenFilesGiveNoTemplate) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture logs;
    EXPECT_EQ(Maps::Get("missing"), nullptr);
    EXPECT_TRUE(logs.Contains("tests/fixtures/maps/missing.tmj: cannot read the map file"));
    EXPECT_EQ(Maps::Get("broken"), nullptr);
    EXPECT_TRUE(logs.Contains("tests/fixtures/maps/broken.tmj: not valid JSON"));
    // Among these are names that climb out of the root, start at the root of the file system,
    // double a slash or use a backslash. They are refused as names, whether or not such a file
    // exists.
    for (const char* bad : {"../room", "/etc/passwd", "a//b", "", "a\\b"}) {
        EXPECT_EQ(Maps::Get(bad), nullptr) << bad;
    }
    EXPECT_TRUE(logs.Contains("bad map name \"../room\""));
    // A failed name is not read again on every request.
    logs.Clear();
    // The log was cleared first because the line from the first attempt would otherwise still be
    // there and fail the next check. Silence now means the failure was remembered.
    EXPECT_EQ(Maps::Get("missing"), nullptr);
    EXPECT_FALSE(logs.Contains("cannot read"));
}

}  // namespace
