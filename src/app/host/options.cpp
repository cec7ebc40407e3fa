/*
 * Turns the words of a command line into a HostOptions and holds the help text. ParseOptions walks
 * the words once from left to right, writes straight into the caller's struct and stops at the
 * first word it cannot take, with the reason in `error`. An option that is not named leaves its
 * field as it was, so parsing a second command line into the same struct lays it over the first;
 * ApplyReplayHeader builds on that. Rules that join several options wait until the loop is done,
 * so the order of the words does not matter to them.
 */
#include "app/host/options.h"

#include <charconv>

namespace app {

// A single raw string literal, so its line breaks and columns are printed as they stand, and the
// caller has nothing to free. Nothing ties it to the branches of ParseOptions: an option added or
// renamed there has to be changed here by hand.
const char* UsageText() {
    return R"(Usage: sprout [options]
       sprout save dump FILE          print a save file as text
       sprout save build TEXT OUT     write a save file from that text
       sprout verify-run FILE         play a daily run's record; 0 when it matches its claims

Options:
  --headless            run without window or sound, at a fixed frame time
  --frames N            stop after N frames (headless default: 600)
  --seed N              seed of the shared random generator (default 1)
  --scene NAME          start in scene NAME instead of the first one
  --map NAME[:SPAWNER]  start "Main" in the map NAME (a file name of
                        data/assets/Database/Maps) at SPAWNER, else at the map's
                        default spawner; an unknown name is logged and the game
                        starts as usual. Without --data-dir it plays in a throwaway
                        data folder (removed at exit), so no save of yours changes
  --data-dir DIR        the player's data folder (save file, preferences)
  --game-data DIR       the game's data folder (default ./data)
  --cloud-dir DIR       the folder that stands in for the cloud saved games (default: the
                        data folder's name + "-cloud", beside it); two data folders that
                        share one are two devices of one player
  --sign-in-fails       every sign-in to the game services fails (the error popup)
  --input FILE          replay the frame-stamped input events of FILE
  --replay FILE         play FILE with the options of its "# run:" line (the command
                        line's own options win), starting from its "# save:" text
                        when the data folder has no save
  --record FILE         record every input event to FILE, with a state checkpoint every 60 frames
  --screenshot F:PATH   write a PNG of frame F to PATH (repeatable)
  --state               print a state summary with the live save store (in the form of
                        `sprout save dump`), ending in "state-hash: " and 16 hex digits
  --frame-time S        headless frame time in seconds (default 1/60)
  --list-types          print every registered type with its source file, and exit
  --static-data-root URL
                        fetch the remote static data from the folder URL (https, or http
                        to this machine) instead of the game data's root (none: offline)
  --debug               debug mode: the function-key cheats and the debug popup (F2)
  --leaderboard URL     keep the leaderboards on the server at URL (https, or http to this
                        machine only; docs/leaderboard-protocol.md) instead of the data folder
  --version             print the game's version and exit
  --help                this text
)";
}

namespace {
// The whole string must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves `p` short of the end and fails. An empty string, a leading space or a leading "+"
// fails too. The range is that of T. After a failure `out` may already be changed ("12x" stores
// 12), so callers go by the result.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// `error` should be empty on entry, because the number branches keep a message that is already
// there. After a failure `o` holds whatever was read before the bad word.
bool ParseOptions(const std::vector<std::string>& args, HostOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the value, whatever it looks like, and moves `i` on so that the
        // loop does not read it again as an option. An empty word counts as a value; branches that
        // cannot use one check for it themselves.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--state") o.printState = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--list-types") o.listTypes = true;
        else if (a == "--debug") o.debug = true;
        else if (a == "--version") o.version = true;
        else if (a == "--leaderboard") {
            if (!value(o.leaderboardUrl)) return false;
        }
        else if (a == "--frames") {
            // -1 in the struct means "not given", so a negative count is refused here. When the
            // value is missing, value() has already set the more exact message, which the test of
            // `error` below keeps.
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) {
                if (error.empty()) error = "--frames needs a whole number";
                return false;
            }
        } else if (a == "--seed") {
            // The field is a 32-bit unsigned number, so from_chars itself refuses 4294967296 as
            // out of range and "-1" as no number.
            if (!value(v) || !ParseNumber(v, o.seed)) {
                if (error.empty()) error = "--seed needs a number from 0 to 4294967295";
                return false;
            }
        } else if (a == "--frame-time") {
            if (!value(v)) return false;
            try {
                // stod throws both for text that is no number and for one out of range; -1 sends
                // either case into the range check below.
                o.frameTime = std::stod(v);
            } catch (...) {
                o.frameTime = -1;
            }
            // Written as a negated "in range" so that "nan", which stod accepts, is refused as
            // well: each comparison with it is false.
            if (!(o.frameTime > 0 && o.frameTime <= 1)) {
                error = "--frame-time needs seconds between 0 and 1";
                return false;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--map") {
            if (!value(v)) return false;
            // Splits at the first colon: "Cave:Door" gives map "Cave" and spawner "Door", while
            // "Cave" alone gives the whole word as the map, since substr takes npos as "to the
            // end".
            const size_t colon = v.find(':');
            o.startMap = v.substr(0, colon);
            // Set even without a colon, so a later --map also clears the spawner of an earlier
            // one.
            o.startSpawner = colon == std::string::npos ? std::string() : v.substr(colon + 1);
            if (o.startMap.empty()) {
                error = "--map needs NAME[:SPAWNER]";
                return false;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) {
                // "" would fall back to the player's real folder: never what a script meant.
                error = "--data-dir needs a folder";
                return false;
            }
        } else if (a == "--cloud-dir") {
            if (!value(o.cloudDir)) return false;
            // An empty folder in the struct stands for the default place, so an empty value given
            // by hand is refused rather than mistaken for it.
            if (o.cloudDir.empty()) {
                error = "--cloud-dir needs a folder";
                return false;
            }
        } else if (a == "--sign-in-fails") {
            o.signInFails = true;
        } else if (a == "--game-data") {
            if (!value(o.gameData)) return false;
        } else if (a == "--static-data-root") {
            if (!value(v)) return false;
            // An empty value stays empty and is still stored: the optional then holds "", which
            // means no root, as opposed to holding nothing, which means the option was not given.
            if (!v.empty() && v.back() != '/') v += '/';  // a folder: the file name follows
            o.staticDataRoot = v;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return false;
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return false;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            size_t colon = v.find(':');
            int frame = 0;
            // "120:out/a.png" gives frame 120 and the rest as the path, which may hold further
            // colons. "120:" is refused, because colon + 1 is 4 and so is the size.
            if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 0 ||
                colon + 1 >= v.size()) {
                error = "--screenshot needs FRAME:PATH";
                return false;
            }
            // Appends, so when two command lines are parsed into one struct their screenshots add
            // up instead of the later ones winning.
            o.screenshots.emplace_back(frame, v.substr(colon + 1));
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    // Checked after the loop because --scene may stand before or after --map.
    if (!o.startMap.empty()) {
        if (o.scene.empty()) o.scene = "Main";
        if (o.scene != "Main") {
            error = "--map starts the scene Main, not \"" + o.scene + "\"";
            return false;
        }
    }
    // Fills in the default where no count was given; "--frames 0" stays 0. A windowed run keeps -1
    // and goes on until quit.
    if (o.headless && o.frames < 0) o.frames = 600;
    return true;
}

}  // namespace app
