/*
 * Finds sprites by name, loading their files on first use, and owns the sprites and images for the
 * whole process. Find looks in the loaded sprites, then in the known failures, and only then reads
 * files: first one named like the sprite, then the sheet its last path part may belong to.
 * LoadFile reads a description, an image or a drawn placeholder and registers the whole picture
 * and its frames, slices and grid cells. Failures are remembered with their reason until Clear,
 * which also ends the life of every pointer handed out.
 */
#include "engine/render/sprite_library.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/placeholder_shapes.h"
#include "engine/runtime/runtime.h"

namespace engine::render {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// is_transparent, together with equal_to<>, lets the maps be searched with a string_view without
// building a std::string for each lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using NameMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// Sprites and images sit behind unique_ptr so their addresses stay put while the containers grow
// or rehash; callers and components hold plain pointers to them.
struct Library {
    std::string root;  // "" = from the runtime
    std::vector<std::unique_ptr<Image>> images;
    NameMap<std::unique_ptr<Sprite>> sprites;
    NameMap<std::string> missing;  // name -> reason
    std::unordered_set<std::string, StringHash, std::equal_to<>> filesTried;
    std::unordered_set<std::string, StringHash, std::equal_to<>> logged;
    const Sprite* disc = nullptr;
    const Sprite* white = nullptr;
};
Library& lib() {
    static Library l;
    return l;
}

// Names come from data files: keep them inside the sprite folder.
bool SafeName(std::string_view name) {
    // Rejects absolute paths, backslashes, drive letters and embedded zeros before the path is
    // split at its slashes.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    // Checks each part between slashes: "units/knight" passes, while "units//knight", "./knight"
    // and "../knight" fail on an empty, "." or ".." part.
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool ReadFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Moves on when a sprite pointer already given out may show something else or be gone, so anything
// derived from sprites can tell it is out of date.
std::uint64_t g_revision = 0;

void Register(const Sprite& s) {
    Library& L = lib();
    auto it = L.sprites.find(s.name);
    // A known name is overwritten in place, so pointers to it stay valid and see the new content.
    // A new name leaves the revision alone, as nobody can hold a pointer to it yet.
    if (it != L.sprites.end()) {
        *it->second = s;
        ++g_revision;  // pointers held elsewhere now draw something else
    }
    else L.sprites.emplace(s.name, std::make_unique<Sprite>(s));
    // A name that failed before can be supplied later by Add or by another sheet, so its old
    // reason must go.
    L.missing.erase(s.name);
}

// Settings read from the top of a description and shared by its sprites; a slice starts from a
// copy and may override them.
struct SheetDefaults {
    float ppu = kDefaultPixelsPerUnit;
    Vec2 pivot{0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};
};

// Reads pivot / border / pixelsPerUnit members of `j` over `d`; problems go to `problems`.
void ReadSettings(const json& j, SheetDefaults& d, std::vector<std::string>& problems, const std::string& where) {
    if (j.contains("pixelsPerUnit")) {
        if (j["pixelsPerUnit"].is_number() && j["pixelsPerUnit"].get<float>() > 0) d.ppu = j["pixelsPerUnit"].get<float>();
        else problems.push_back(where + "\"pixelsPerUnit\" must be a positive number");
    }
    if (j.contains("pivot")) {
        float p[2];
        if (ReadFloats(j["pivot"], p, 2)) d.pivot = {p[0], p[1]};
        else problems.push_back(where + "\"pivot\" must be [x, y]");
    }
    if (j.contains("border") && !ReadFloats(j["border"], d.border, 4))
        problems.push_back(where + "\"border\" must be [left, bottom, right, top]");
}

Sprite MakeSprite(std::string name, const Image* image, Rect rect, const SheetDefaults& d) {
    Sprite s;
    s.name = std::move(name);
    s.image = image;
    s.rect = rect;
    s.pivot = d.pivot;
    s.pixelsPerUnit = d.ppu;
    for (int i = 0; i < 4; ++i) s.border[i] = d.border[i];
    return s;
}

// Loads the file(s) for sprite `name` ("a/b" = a/b.json and/or a/b.png).
// Returns false when neither file exists. Problems are logged naming the file.
bool LoadFile(const std::string& name) {
    Library& L = lib();
    // A name is tried once until Clear. A repeat returns true at once without touching the disk,
    // even when the first try found no file.
    if (!L.filesTried.insert(name).second) return true;
    std::string root = Sprites::Root();
    std::string jsonPath = root + "/" + name + ".json", pngPath = root + "/" + name + ".png";
    bool hasJson = files::Exists(jsonPath), hasPng = files::Exists(pngPath);
    if (!hasJson && !hasPng) return false;

    std::vector<std::string> problems;
    // Logs the problems gathered so far and empties the list, so none is reported again by a later
    // call.
    auto report = [&](const std::string& file) {
        for (const std::string& p : problems) log::Error(file + ": " + p + " (sprite \"" + name + "\")");
        problems.clear();
    };

    // With only a PNG the description stays an empty object, and the default settings give one
    // sprite covering the image.
    json desc = json::object();
    if (hasJson) {
        auto text = files::ReadText(jsonPath);
        desc = text ? json::parse(*text, nullptr, false) : json();
        if (!text || desc.is_discarded() || !desc.is_object()) {
            log::Error(jsonPath + ": not a valid sprite description (sprite \"" + name + "\" draws nothing)");
            L.missing[name] = jsonPath + " is not a valid sprite description";
            return true;
        }
    }
    SheetDefaults defaults;
    ReadSettings(desc, defaults, problems, "");
    report(jsonPath);

    std::string imagePath = pngPath;
    // The image path is relative to the description's own folder: "ui/panel" with "image":
    // "sheet.png" gives "ui/sheet.png". The joined path goes through SafeName because it comes
    // from data too.
    if (desc.contains("image")) {
        std::string rel = desc["image"].is_string() ? desc["image"].get<std::string>() : "";
        std::string folder = fs::path(name).parent_path().generic_string();
        std::string relName = folder.empty() ? rel : folder + "/" + rel;
        if (!SafeName(relName)) {
            log::Error(jsonPath + ": \"image\" must name a file inside the sprite folder (sprite \"" + name + "\")");
            L.missing[name] = jsonPath + " names an image outside the sprite folder";
            return true;
        }
        imagePath = root + "/" + relName;
    }

    const Image* image = nullptr;
    std::vector<PlaceholderFrame> frames;
    // An image file wins over placeholder shapes, so adding the real picture replaces the drawn
    // one without editing the description.
    if (files::Exists(imagePath)) {
        std::string error;
        std::unique_ptr<Image> img = Image::Load(imagePath, &error);
        if (!img) {
            log::Error(imagePath + ": cannot read the image: " + error + " (sprite \"" + name + "\" draws nothing)");
            L.missing[name] = imagePath + " cannot be read: " + error;
            return true;
        }
        image = Sprites::AddImage(std::move(img));
    } else if (desc.contains("shapes") || desc.contains("frames")) {
        Placeholder ph = RasterisePlaceholder(desc, jsonPath, problems);
        report(jsonPath);
        if (!ph.image) {
            L.missing[name] = jsonPath + " has no usable placeholder canvas";
            return true;
        }
        image = Sprites::AddImage(std::move(ph.image));
        frames = std::move(ph.frames);
    } else {
        log::Error(jsonPath + ": no image " + imagePath + " and no placeholder \"shapes\" (sprite \"" + name +
                   "\" draws nothing)");
        L.missing[name] = jsonPath + " has no image and no placeholder shapes";
        return true;
    }

    float iw = static_cast<float>(image->Width()), ih = static_cast<float>(image->Height());
    // The full picture takes the file's own name; frames, slices and cells are registered under it
    // as "name/part".
    Register(MakeSprite(name, image, Rect{0, 0, iw, ih}, defaults));
    for (const PlaceholderFrame& f : frames)
        if (!f.name.empty()) Register(MakeSprite(name + "/" + f.name, image, f.rect, defaults));

    // Rects are in pixels from the top-left, and one that ends exactly on the right or bottom edge
    // still counts as inside.
    auto inImage = [&](const Rect& r) {
        return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= iw && r.y + r.height <= ih;
    };
    if (desc.contains("slices")) {
        const json& slices = desc["slices"];
        if (!slices.is_array()) problems.push_back("\"slices\" must be a list");
        else
            for (size_t i = 0; i < slices.size(); ++i) {
                const json& s = slices[i];
                std::string where = "slice " + std::to_string(i) + ": ";
                float r[4];
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("rect") ||
                    !ReadFloats(s["rect"], r, 4)) {
                    // A bad slice is noted and skipped, so the remaining slices of the sheet still
                    // load.
                    problems.push_back(where + "needs a \"name\" and a \"rect\" [x, y, w, h]");
                    continue;
                }
                Rect rect{r[0], r[1], r[2], r[3]};
                if (!inImage(rect)) {
                    problems.push_back(where + "\"" + s["name"].get<std::string>() + "\" lies outside the image");
                    continue;
                }
                // A fresh copy for each slice keeps its pivot, border or scale from leaking into
                // the next one.
                SheetDefaults d = defaults;
                ReadSettings(s, d, problems, where);
                Register(MakeSprite(name + "/" + s["name"].get<std::string>(), image, rect, d));
            }
    }
    if (desc.contains("grid")) {
        const json& g = desc["grid"];
        float cell[2];
        if (!g.is_object() || !g.contains("cellSize") || !ReadFloats(g["cellSize"], cell, 2) || cell[0] < 1 ||
            cell[1] < 1) {
            problems.push_back("\"grid\" needs \"cellSize\": [w, h]");
        } else {
            // Only whole cells count: a 70x48 image with 16x16 cells has 4 columns and 3 rows, and
            // the spare 6 pixels are left out. Cells are numbered along each row from the top, so
            // cell 5 is column 1, row 1, at (16, 16).
            int cols = static_cast<int>(iw / cell[0]), rows = static_cast<int>(ih / cell[1]);
            int count = cols * rows;
            std::vector<std::string> names;
            if (g.contains("names") && g["names"].is_array()) {
                // An entry that is not a string becomes an empty name to keep its place in the
                // list; its cell is skipped below and later names still match their cells.
                for (const json& n : g["names"])
                    names.push_back(n.is_string() ? n.get<std::string>() : std::string());
                count = std::min<int>(count, static_cast<int>(names.size()));
            } else if (g.contains("count") && g["count"].is_number_integer()) {
                count = std::min(count, g["count"].get<int>());
            }
            std::string prefix = g.contains("prefix") && g["prefix"].is_string() ? g["prefix"].get<std::string>() : "";
            for (int i = 0; i < count; ++i) {
                // With a names list, count is at most its length, so the prefix and number are
                // used only when no list is given.
                std::string cellName = i < static_cast<int>(names.size()) ? names[i] : prefix + std::to_string(i);
                if (cellName.empty()) continue;
                Rect rect{(i % cols) * cell[0], (i / cols) * cell[1], cell[0], cell[1]};
                Register(MakeSprite(name + "/" + cellName, image, rect, defaults));
            }
        }
    }
    report(jsonPath);
    return true;
}

std::string MissingReason(const std::string& name) {
    std::string root = Sprites::Root();
    std::string why = "no sprite \"" + name + "\" (looked for " + root + "/" + name + ".png and " + root + "/" + name +
                      ".json";
    // Names both places searched: for "hero/walk", the files hero/walk.png and hero/walk.json, and
    // slice "walk" of hero.json.
    size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        why += ", and slice \"" + name.substr(slash + 1) + "\" of " + root + "/" + name.substr(0, slash) + ".json";
    return why + ")";
}

}  // namespace

void Sprites::SetRoot(std::string folder) { lib().root = std::move(folder); }

std::string Sprites::Root() {
    if (!lib().root.empty()) return lib().root;
    if (Runtime* rt = Runtime::Current()) return rt->options().dataRoot + "/sprites";
    return "data/sprites";
}

const Sprite* Sprites::Find(std::string_view name, std::string* why) {
    Library& L = lib();
    // Sprites come before failures, and both maps answer without file access, so asking again for
    // a missing name is cheap.
    if (auto it = L.sprites.find(name); it != L.sprites.end()) return it->second.get();
    if (auto it = L.missing.find(name); it != L.missing.end()) {
        if (why) *why = it->second;
        return nullptr;
    }
    std::string n(name);
    if (!SafeName(n)) {
        std::string reason = "\"" + n + "\" is not a sprite name (a path inside the sprite folder, without extension)";
        L.missing[n] = reason;
        if (why) *why = reason;
        return nullptr;
    }
    // The result is ignored because the maps tell what happened: the sprite is registered, or a
    // reason is recorded, or neither.
    LoadFile(n);
    if (auto it = L.sprites.find(n); it != L.sprites.end()) return it->second.get();
    // A reason recorded by LoadFile, such as an unreadable image, is more exact and ends the
    // search. Otherwise "hero/walk" is looked for as a part of "hero". Only the last part is split
    // off, so "a/b/c" tries "a/b" but not "a".
    if (L.missing.find(n) == L.missing.end()) {
        size_t slash = n.rfind('/');
        if (slash != std::string::npos) {
            LoadFile(n.substr(0, slash));
            if (auto it = L.sprites.find(n); it != L.sprites.end()) return it->second.get();
        }
        L.missing[n] = MissingReason(n);
    }
    if (why) *why = L.missing[n];
    return nullptr;
}

const Sprite* Sprites::Get(std::string_view name) {
    std::string why;
    const Sprite* s = Find(name, &why);
    // Find stays silent and hands back the reason; Get logs it, once for each name until Clear.
    if (!s && lib().logged.insert(std::string(name)).second) log::Error(why);
    return s;
}

int Sprites::LoadAll() {
    std::string root = Root();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return 0;
    std::vector<std::string> names;
    // The error_code forms end the walk on a failure to open or step through a folder, where the
    // plain forms would throw.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string ext = it->path().extension().string();
        if (ext != ".png" && ext != ".json") continue;
        // The path relative to the root, without extension and with forward slashes, is the name
        // Find expects.
        std::string rel = fs::relative(it->path(), root, ec).replace_extension().generic_string();
        names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    // hero.png and hero.json both give "hero", and sorting puts the two together for unique to
    // drop one. It also makes the load order independent of the file system's.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    int problems = 0;
    // Counts errors through the log, since LoadFile reports problems there and not in its result.
    // Names tried before this call are skipped, so their errors are not in the count.
    LogCapture capture;
    for (const std::string& n : names)
        if (!lib().filesTried.count(n)) LoadFile(n);
    for (const LogEntry& e : capture.Entries())
        if (e.level == LogLevel::Error) ++problems;
    return problems;
}

// Takes ownership and returns a pointer that is valid until Clear; null in gives null out.
const Image* Sprites::AddImage(std::unique_ptr<Image> image) {
    if (!image) return nullptr;
    lib().images.push_back(std::move(image));
    return lib().images.back().get();
}

// The library keeps its own copy, and the pointer returned is to that copy, not to the argument.
const Sprite* Sprites::Add(const Sprite& sprite) {
    Register(sprite);
    return lib().sprites.find(sprite.name)->second.get();
}

const Sprite* Sprites::Disc() {
    Library& L = lib();
    // Drawn on first use and kept; Clear resets the pointer, so the next call builds the disc
    // again.
    if (!L.disc) {
        std::vector<std::string> problems;
        Placeholder ph = RasterisePlaceholder(
            json{{"size", {16, 16}}, {"shapes", json::array({json{{"type", "circle"}, {"color", "#FFFFFF"}}})}},
            "built-in disc", problems);
        Sprite s;
        s.name = "builtin/disc";
        s.image = AddImage(std::move(ph.image));
        s.rect = {0, 0, 16, 16};
        L.disc = Add(s);
    }
    return L.disc;
}

const Sprite* Sprites::WhiteSquare() {
    Library& L = lib();
    if (!L.white) {
        std::unique_ptr<Image> img = Image::Create(4, 4, "built-in white square");
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) img->SetPixel(x, y, 0xFFFFFFFFu);
        Sprite s;
        s.name = "builtin/white";
        s.image = AddImage(std::move(img));
        s.rect = {0, 0, 4, 4};
        // Four pixels at 4 per unit make the square exactly one world unit wide, so scaling it by
        // a size gives that size. The disc gets the same from 16 pixels at the default 16.
        s.pixelsPerUnit = 4;
        L.white = Add(s);
    }
    return L.white;
}

// Destroys the sprites and images, so pointers obtained earlier must not be used again. The root
// folder is kept, and the revision moves on rather than back to zero, so a remembered value cannot
// match by chance.
void Sprites::Clear() {
    Library& L = lib();
    L.sprites.clear();
    L.missing.clear();
    L.filesTried.clear();
    L.logged.clear();
    L.images.clear();
    L.disc = L.white = nullptr;
    ++g_revision;
}

std::uint64_t Sprites::Revision() { return g_revision; }

size_t Sprites::Count() { return lib().sprites.size(); }

}  // namespace engine::render

namespace engine {

void FieldTraits<const render::Sprite*>::Load(const render::Sprite*& v, const json& j, LoadContext& ctx) {
    // Null or an empty name means no sprite on purpose and is no error. A value of another type is
    // reported and leaves v unchanged, while an unknown name is reported and sets v to null.
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) {
        ctx.Error("expected a sprite name");
        return;
    }
    std::string why;
    // Calls Find, not Get, so the reason goes through the load context and is not logged a second
    // time here.
    v = render::Sprites::Find(j.get_ref<const std::string&>(), &why);
    if (!v) ctx.Error(why);
}

}  // namespace engine
