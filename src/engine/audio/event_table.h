#pragma once
// The authored sound table (data/audio/events.json):
//
//   {
//     "buses": ["bus:/Master/Effects/UI"],            // beyond the three built in
//     "parameters": {"Effect Drowning": 0, "Danger": 0},  // global, with defaults
//     "ducking": {"parameter": "Effect Drowning", "depth": 0.8},
//     "events": {
//       "event:/UI/Select": {"files": ["sfx/ui_select.wav"], "bus": "bus:/Master/Effects",
//                            "gain": 0.8, "loop": false, "fadeOut": 0, "duckExempt": false}
//     }
//   }
//
// File names are relative to the table's folder; "files" may also be one
// string. When an event has several files, each start picks one at random.
// Ducking: while the ducking parameter is p (0..1), every event not marked
// "duckExempt" plays at (1 - depth * p) of its volume.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::audio {

inline constexpr const char* kMasterBus = "bus:/Master";
inline constexpr const char* kMusicBus = "bus:/Master/Music";
inline constexpr const char* kEffectsBus = "bus:/Master/Effects";
inline constexpr const char* kDrowningParameter = "Effect Drowning";
inline constexpr const char* kDefaultEventsPath = "data/audio/events.json";

struct EventDescription {
    std::string path;
    std::vector<std::string> files;  // ready to open (folder of the table prepended)
    std::string bus = kEffectsBus;
    float gain = 1.0f;
    bool loop = false;
    float fadeOut = 0.0f;  // seconds; 0 stops at once even when fading is allowed
    bool duckExempt = false;
};

struct EventTable {
    std::vector<EventDescription> events;
    std::vector<std::string> buses;                        // declared buses
    std::vector<std::pair<std::string, float>> parameters;  // declared globals and defaults
    std::string duckParameter = kDrowningParameter;
    float duckDepth = 0.8f;
};

// Parses a table. Faulty entries are logged (naming the source and the event)
// and left out or given defaults; false only when the text is not a JSON
// object at all.
bool ParseEventTable(std::string_view json, const std::string& folder, std::string_view sourceName,
                     EventTable& out);

// "bus:/Master/Music" -> "bus:/Master"; "" for the master bus or a malformed path.
std::string ParentBus(std::string_view bus);

}  // namespace engine::audio
