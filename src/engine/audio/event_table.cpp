/*
 * Turns the JSON text of a sound table into an EventTable and finds a bus's parent from its path.
 * ParseEventTable rejects the text only when it is not a JSON object; after that it reads buses,
 * parameters, ducking and events in turn, and a bad entry costs a warning and a default or its own
 * loss, not the rest of the table. Reader holds the source name, so its warnings tell which table
 * they mean.
 */
#include "engine/audio/event_table.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::audio {
namespace {

using nlohmann::json;

class Reader {
public:
    Reader(std::string_view source) : source_(source) {}

    void Warn(const std::string& what) const { log::Warning("audio: " + source_ + ": " + what); }

    // Callers pass the field's present value as the fallback, so the defaults stay in the header's
    // structs. A missing key is silent; a wrong type warns.
    float Number(const json& obj, const char* key, float fallback, const std::string& owner) const {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_number()) {
            Warn(owner + ": \"" + key + "\" is not a number; using " + std::to_string(fallback));
            return fallback;
        }
        return it->get<float>();
    }

    bool Flag(const json& obj, const char* key, bool fallback, const std::string& owner) const {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_boolean()) {
            Warn(owner + ": \"" + key + "\" is not true or false; using " + (fallback ? "true" : "false"));
            return fallback;
        }
        return it->get<bool>();
    }

private:
    std::string source_;
};

bool IsBusPath(std::string_view bus) {
    return bus == kMasterBus || (bus.starts_with("bus:/Master/") && bus.size() > 12 && !bus.ends_with("/"));
}

}  // namespace

// Cuts at the last slash: "bus:/Master/Effects/UI" gives "bus:/Master/Effects". Calling it on its
// own result climbs to the master and ends with "".
std::string ParentBus(std::string_view bus) {
    if (!IsBusPath(bus) || bus == kMasterBus) return "";
    return std::string(bus.substr(0, bus.rfind('/')));
}

bool ParseEventTable(std::string_view text, const std::string& folder, std::string_view sourceName,
                     EventTable& out) {
    const Reader r(sourceName);
    // Without exceptions a syntax error comes back as a discarded value, which the next check
    // catches.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (root.is_discarded() || !root.is_object()) {
        log::Error("audio: " + std::string(sourceName) + " is not a valid JSON object; no sound events loaded");
        return false;
    }
    // Cleared only once the text has parsed, so a failed call leaves the caller's table as it was.
    out = EventTable{};
    // With folder "data/audio", "sfx/a.wav" becomes "data/audio/sfx/a.wav"; an empty folder adds
    // no slash, which would make the name absolute.
    const std::string prefix = folder.empty() || folder.ends_with('/') ? folder : folder + "/";

    if (auto it = root.find("buses"); it != root.end()) {
        if (!it->is_array()) r.Warn("\"buses\" is not a list; ignored");
        for (const json& b : it->is_array() ? *it : json::array()) {
            if (b.is_string() && IsBusPath(b.get<std::string>())) {
                out.buses.push_back(b.get<std::string>());
            } else {
                r.Warn("bus " + b.dump() + " is not a path below \"bus:/Master\"; ignored");
            }
        }
    }

    if (auto it = root.find("parameters"); it != root.end()) {
        if (!it->is_object()) r.Warn("\"parameters\" is not an object; ignored");
        // is_object() is tested before each step because a list has iterators too, but key() on
        // them throws.
        for (auto p = it->begin(); it->is_object() && p != it->end(); ++p) {
            if (!p->is_number()) {
                r.Warn("parameter \"" + p.key() + "\" has no numeric default; using 0");
                out.parameters.emplace_back(p.key(), 0.0f);
            } else {
                out.parameters.emplace_back(p.key(), p->get<float>());
            }
        }
    }

    if (auto it = root.find("ducking"); it != root.end()) {
        if (!it->is_object()) {
            r.Warn("\"ducking\" is not an object; ignored");
        } else {
            if (auto p = it->find("parameter"); p != it->end() && p->is_string()) out.duckParameter = p->get<std::string>();
            // A depth of 1.5 becomes 1, so the factor 1 - depth * p stays at 0 or above for p up
            // to 1.
            out.duckDepth = std::clamp(r.Number(*it, "depth", out.duckDepth, "ducking"), 0.0f, 1.0f);
        }
    }

    auto events = root.find("events");
    if (events == root.end() || !events->is_object()) {
        r.Warn("no \"events\" object; no sound events loaded");
        return true;
    }
    for (auto e = events->begin(); e != events->end(); ++e) {
        const std::string& path = e.key();
        const std::string owner = "event \"" + path + "\"";
        if (!path.starts_with("event:/")) {
            r.Warn(owner + ": event paths start with \"event:/\"; ignored");
            continue;
        }
        if (!e->is_object()) {
            r.Warn(owner + ": not an object; ignored");
            continue;
        }
        static constexpr std::array<std::string_view, 7> kKeys = {"files", "file", "bus", "gain",
                                                                  "loop", "fadeOut", "duckExempt"};
        for (auto k = e->begin(); k != e->end(); ++k) {
            if (std::find(kKeys.begin(), kKeys.end(), k.key()) == kKeys.end()) {
                r.Warn(owner + ": unknown setting \"" + k.key() + "\" ignored");
            }
        }
        EventDescription d;
        d.path = path;
        const json* files = nullptr;
        if (auto f = e->find("files"); f != e->end()) files = &*f;
        else if (auto f1 = e->find("file"); f1 != e->end()) files = &*f1;
        // A single value is wrapped into a one-element list so that both forms share the loop
        // below; "files" wins when both keys are present.
        json list = files ? (files->is_array() ? *files : json::array({*files})) : json::array();
        for (const json& f : list) {
            if (!f.is_string() || f.get<std::string>().empty()) {
                r.Warn(owner + ": file " + f.dump() + " is not a file name; ignored");
                continue;
            }
            d.files.push_back(prefix + f.get<std::string>());
            // A missing file only warns and stays in the list. The local variable files does not
            // hide the namespace, as the lookup of a name before :: skips variables.
            if (!files::Exists(d.files.back())) r.Warn(owner + ": sound file " + d.files.back() + " is missing");
        }
        // Keeps the rule that each event in the table has at least one file to pick from.
        if (d.files.empty()) {
            r.Warn(owner + ": no sound files; ignored");
            continue;
        }
        if (auto b = e->find("bus"); b != e->end()) {
            if (b->is_string() && IsBusPath(b->get<std::string>())) {
                d.bus = b->get<std::string>();
            } else {
                r.Warn(owner + ": bus " + b->dump() + " is not a path below \"bus:/Master\"; using " + d.bus);
            }
        }
        d.gain = r.Number(*e, "gain", d.gain, owner);
        if (d.gain < 0) {
            r.Warn(owner + ": negative gain; using 0");
            d.gain = 0;
        }
        d.loop = r.Flag(*e, "loop", d.loop, owner);
        // A negative fade becomes 0, a stop at once, without a warning; a negative gain is
        // reported above.
        d.fadeOut = std::max(0.0f, r.Number(*e, "fadeOut", d.fadeOut, owner));
        d.duckExempt = r.Flag(*e, "duckExempt", d.duckExempt, owner);
        out.events.push_back(std::move(d));
    }
    return true;
}

}  // namespace engine::audio
