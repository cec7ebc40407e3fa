#include "app/host/game_host.h"
#include "app/host/daily_run_recorder.h"
#include "app/host/replay_check.h"
#include "app/host/window_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include <stdlib.h>

#include "engine/anim/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/input/input_system.h"
#include "engine/maps/maps.h"
#include "engine/net/url.h"
#include "engine/net/web_client.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/services/services.h"
#include "engine/time/clock.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"
#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "diagnostics/debug_menu/debug_mode_switch.h"
#include "persistence/save/read_write_save_manager.h"
#include "persistence/save/save_text.h"
#include "persistence/save/save_tool.h"
#include "persistence/static_data/static_data_manager.h"

namespace app {

namespace fs = std::filesystem;

std::string FindGameData(const std::string& requested, const std::string& argv0) {
    if (!requested.empty()) return requested;
    std::error_code ec;
    if (fs::is_regular_file("data/game.json", ec)) return "data";
    // build/src/app/sprout -> project root/data
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::is_regular_file(p / "data" / "game.json", ec)) return (p / "data").string();
    return "data";
}

std::string FindPlayerDataDir(const std::string& requested) {
    if (!requested.empty()) return requested;
    if (char* p = SDL_GetPrefPath("Sprout", "Sprout")) {
        std::string s(p);
        SDL_free(p);
        if (!s.empty() && s.back() == '/') s.pop_back();
        return s;
    }
    return "sprout-data";
}

std::string CloudDirBeside(const std::string& dataDir, const std::string& requested) {
    if (!requested.empty()) return requested;
    std::string base = dataDir;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "-cloud";
}

// The leaderboard server: --leaderboard, else game.json's "leaderboardUrl";
// "" = the local boards. An address that is neither https nor this machine's
// is logged and also means the local boards.
std::string ChooseLeaderboardUrl(const std::string& requested, const std::string& gameData) {
    std::string url = requested;
    if (url.empty()) {
        auto text = engine::files::ReadText(gameData + "/game.json");
        engine::json cfg = text ? engine::json::parse(*text, nullptr, false) : engine::json();
        if (cfg.is_object() && cfg.contains("leaderboardUrl") && cfg["leaderboardUrl"].is_string())
            url = cfg["leaderboardUrl"].get<std::string>();
    }
    if (url.empty()) return url;
    std::string why;
    if (!engine::net::IsHttpsOrLoopbackUrl(url, &why)) {
        engine::log::Warning("leaderboards: not using the server \"" + url + "\" (" + why +
                             "); the leaderboards stay in the data folder");
        return "";
    }
    engine::log::Info("leaderboards: on the server \"" + url + "\"");
    return url;
}

// The platform systems plugged into the frame loop.
struct GameHost::Systems : engine::System {
    engine::input::InputSystem input;
    std::unique_ptr<engine::audio::AudioSystem> audio;
    engine::net::WebClient web;
    std::unique_ptr<engine::services::Services> services;
    engine::tween::TweenSystem tweens;
    engine::anim::AnimatorSystem animators;
    std::unique_ptr<engine::physics::PhysicsSystem> physics;
    std::unique_ptr<engine::render::RenderSystem> render;
    std::unique_ptr<WindowScreen> screen;  // the options' screen settings, windowed only
    engine::render::WindowBackend* window = nullptr;
    bool windowed = false;
    engine::Runtime* runtime = nullptr;

    void FrameBegin() override {
        float dt = runtime->unscaledDeltaTime();
        if (windowed) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) runtime->quitRequested = true;
                // Pointers land on the picture as drawn, inside its bars and scale.
                if (window) window->MapPointerEvent(ev);
                input.HandleSdlEvent(ev);
            }
        }
        input.BeginFrame(runtime->frameCount(), dt);
        web.Poll();
        services->Poll();
        audio->Update(dt);
    }
};

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {}

GameHost::~GameHost() {
    check_.reset();
    daily_.reset();
    if (systems_ && systems_->screen) ui::options::ScreenSettings::Plug(nullptr);
    runtime_.reset();  // scenes unload while the systems still exist
    if (systems_) systems_->input.StopRecording();
    systems_.reset();
    engine::Clock::SetSource(nullptr);
    if (!options_.headless) SDL_Quit();
    if (!throwawayDir_.empty()) {
        folderLock_.Release();
        std::error_code ec;
        fs::remove_all(throwawayDir_, ec);
    }
}

std::string NormalFolder(const std::string& folder) {
    if (folder.empty()) return folder;
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return fs::path(folder).lexically_normal().string();
    fs::path relative = full.lexically_relative(fs::current_path(ec));
    // A folder outside the working folder keeps its absolute spelling: a
    // relative one would start with "..", which map files may not climb.
    const bool inside = !ec && !relative.empty() && *relative.begin() != "..";
    std::string out = (inside ? relative : full).string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? "." : out;
}

bool GameHost::Boot() {
    // One spelling of the game's folder (relative to the working folder when
    // it lies inside it), so that paths kept in loaded content, and with them
    // the state hash, do not depend on how --game-data was written.
    gameData_ = NormalFolder(options_.gameData.empty() ? FindGameData("", "") : options_.gameData);
    if (!options_.startMap.empty() && options_.dataDir.empty()) {
        // A look at a map is not play: the player's own save stays as it was.
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "sprout-map-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) {
            throwawayDir_ = made;
            options_.dataDir = throwawayDir_ + "/data";
        } else {
            engine::log::Error("--map: cannot make a throwaway data folder; give one with --data-dir");
            return false;
        }
    }
    dataDir_ = FindPlayerDataDir(options_.dataDir);
    engine::files::MakeDirs(dataDir_);
    // One game per data folder: a second copy would tear the save and the
    // preferences. The lock comes before the log, so a refused copy leaves
    // the running one's log alone.
    bool heldByOther = false;
    std::string lockError;
    if (!folderLock_.Acquire(dataDir_ + "/sprout.lock", heldByOther, &lockError)) {
        if (heldByOther)
            engine::log::Error("another copy of the game is already using the data folder \"" + dataDir_ +
                               "\"; close it first, or start this one with another --data-dir");
        else
            engine::log::Error("cannot lock the data folder \"" + dataDir_ + "\": " + lockError);
        return false;
    }
    engine::log::OpenFile(dataDir_ + "/log.txt", dataDir_ + "/log.prev.txt");
    for (const auto& [frame, path] : options_.screenshots)
        if (options_.frames >= 0 && frame >= options_.frames)
            engine::log::Warning("--screenshot " + std::to_string(frame) + ":" + path + " is never taken: the run stops after " +
                                 std::to_string(options_.frames) + " frames");
    if (!options_.saveText.empty() && !StartSaveFromText()) return false;

    diagnostics::debug_menu::DebugModeSwitch::SetFromCommandLine(options_.debug);

    engine::RuntimeOptions ro;
    ro.dataRoot = gameData_;
    ro.userDir = dataDir_;
    ro.seed = options_.seed;
    runtime_ = std::make_unique<engine::Runtime>(ro);
    // The real clock only where nothing must repeat: a headless run, a
    // recording and a replay read the clock derived from the seed, so the
    // replay gives the run it recorded.
    const bool repeatable = options_.headless || !options_.inputFile.empty() || !options_.recordFile.empty();
    engine::Clock::SetSource(repeatable ? std::function<std::uint64_t()>() : &engine::Clock::RealLocalTicks);
    systems_ = std::make_unique<Systems>();
    systems_->runtime = runtime_.get();
    systems_->windowed = !options_.headless;
    if (!options_.headless) {
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_AUDIO) != 0)
            engine::log::Warning(std::string("SDL could not start its devices: ") + SDL_GetError());
        systems_->input.LoadControllerDatabase(gameData_ + "/gamecontrollerdb.txt");
    }
    using engine::audio::BackendKind;
    systems_->audio = std::make_unique<engine::audio::AudioSystem>(
        engine::audio::CreateBackend(options_.headless ? BackendKind::Null : BackendKind::SdlMixer));
    systems_->audio->LoadEvents(gameData_ + "/audio/events.json");
    engine::i18n::Localization::Main().Load(gameData_ + "/i18n/terms.csv");
    engine::services::ServicesSettings ss;
    ss.dataDir = dataDir_;
    ss.savedGames.folder = CloudDirBeside(dataDir_, options_.cloudDir);
    ss.signIn.authenticateSucceeds = !options_.signInFails;
    ss.askSystemForDevice = !options_.headless;
    ss.application.launchBrowser = !options_.headless;
    if (std::string url = ChooseLeaderboardUrl(options_.leaderboardUrl, gameData_); !url.empty()) {
        engine::services::HttpLeaderboardsSettings http;
        http.baseUrl = url;
        http.gameVersion = BuildVersion();  // as the run records name it
        // The daily run's record goes with its score, so the server can replay it.
        http.evidence = [](const std::string& board, int value) { return DailyRunRecorder::RecordFor(board, value); };
        ss.httpLeaderboards = std::move(http);
    }
    systems_->services = std::make_unique<engine::services::Services>(ss);
    if (!options_.inputFile.empty() && !systems_->input.LoadReplay(options_.inputFile)) {
        engine::log::Error("cannot read the input file \"" + options_.inputFile + "\"");
        return false;
    }
    if (!options_.recordFile.empty() && !systems_->input.StartRecording(options_.recordFile)) {
        engine::log::Error("cannot write the input record \"" + options_.recordFile + "\"");
        return false;
    }
    check_ = std::make_unique<ReplayCheck>(systems_->input, !options_.recordFile.empty());
    if (!check_->Active()) check_.reset();
    if (options_.recordDailyRuns && options_.recordFile.empty()) {
        std::vector<std::string> runArgs;
        if (!options_.scene.empty()) runArgs.insert(runArgs.end(), {"--scene", options_.scene});
        if (!options_.startMap.empty())
            runArgs.insert(runArgs.end(), {"--map", options_.startMap + ":" + options_.startSpawner});
        runArgs.insert(runArgs.end(), {"--seed", std::to_string(options_.seed)});
        if (options_.signInFails) runArgs.push_back("--sign-in-fails");
        if (options_.debug) runArgs.push_back("--debug");
        daily_ = std::make_unique<DailyRunRecorder>(systems_->input, dataDir_, ss.savedGames.folder,
                                                    std::move(runArgs), !repeatable);
    }
    if (beforeScenes_) beforeScenes_();
    runtime_->AddSystem(systems_.get(), engine::SystemOrder::Devices);
    // One world for every scene; the collision matrix comes from data/layers.json.
    systems_->physics = std::make_unique<engine::physics::PhysicsSystem>(*runtime_);
    runtime_->AddSystem(&systems_->tweens, engine::SystemOrder::Tweens);
    runtime_->AddSystem(&systems_->animators, engine::SystemOrder::Animators);
    // Headless draws only the frames a screenshot asks for; a window draws every frame.
    engine::render::BackendSettings bs;
    bs.offscreen = options_.headless;
    systems_->render = std::make_unique<engine::render::RenderSystem>(bs);
    for (const auto& [frame, path] : options_.screenshots)
        systems_->render->RequestScreenshot(static_cast<std::uint64_t>(frame), path);
    runtime_->AddSystem(systems_->render.get(), engine::SystemOrder::Render);
    if (systems_->render->IsWindowed()) {
        systems_->window = static_cast<engine::render::WindowBackend*>(systems_->render->backend());
        systems_->screen = std::make_unique<WindowScreen>(*systems_->window);
        systems_->screen->RestoreFromPrefs();
        ui::options::ScreenSettings::Plug(systems_->screen.get());
    }
    engine::ui::UiSystem::Install(*runtime_);  // before any scene, so no system joins mid-frame

    engine::Templates::Clear();
    engine::maps::Maps::Clear();  // its cached map templates went with the templates
    engine::Templates::SetRoot(gameData_ + "/templates");
    engine::Assets::Clear();
    int assetErrors = engine::Assets::LoadAll(gameData_ + "/assets");
    if (assetErrors) engine::log::Warning(std::to_string(assetErrors) + " asset error(s); see above");

    // data/game.json: {"firstScene": NAME, "managersScene": NAME (optional, loaded first and kept)}
    auto text = engine::files::ReadText(gameData_ + "/game.json");
    engine::json cfg = text ? engine::json::parse(*text, nullptr, false) : engine::json();
    if (!cfg.is_object()) {
        engine::log::Error(gameData_ + "/game.json: expected {\"firstScene\": NAME}");
        cfg = engine::json::object();
    }
    std::string scene = options_.scene;
    if (scene.empty() && cfg.contains("firstScene") && cfg["firstScene"].is_string())
        scene = cfg["firstScene"].get<std::string>();
    // The static data's root: --static-data-root, else game.json's "staticDataRoot"
    // when set, else the managers' scene setting (empty in the shipped data).
    std::optional<std::string> staticRoot = options_.staticDataRoot;
    if (!staticRoot && cfg.contains("staticDataRoot") && cfg["staticDataRoot"].is_string() &&
        !cfg["staticDataRoot"].get<std::string>().empty())
        staticRoot = cfg["staticDataRoot"].get<std::string>();
    persistence::static_data::StaticDataManager::SetRootOverride(staticRoot);
    if (cfg.contains("managersScene") && cfg["managersScene"].is_string()) {
        std::string managers = cfg["managersScene"].get<std::string>();
        if (managers != scene && !runtime_->LoadSceneNow(managers))
            engine::log::Error("the managers' scene \"" + managers + "\" did not load");
    }
    if (const core::hub::MapObject* map = options_.startMap.empty() ? nullptr : StartMap()) {
        // The managers start (the game manager picks the usual start) in a
        // frame of their own, as they do behind the splash; then the map is set.
        runtime_->Frame(0);
        if (auto* gm = core::hub::GameManager::Instance()) {
            gm->SetCurrentMapObject(map);
            gm->SetCurrentSpawnerIndex(options_.startSpawner.empty() ? map->DefaultSpawnerIndex : options_.startSpawner);
        }
    }
    engine::Scene* first = scene.empty() ? nullptr : runtime_->LoadSceneNow(scene);
    if (!first) {
        engine::log::Error("cannot start: scene \"" + scene + "\" did not load");
        return false;
    }
    runtime_->SetActiveScene(first);
    return true;
}

engine::input::InputSystem& GameHost::input() { return systems_->input; }

void GameHost::Step() { Advance(options_.frameTime); }

void GameHost::Advance(double dt) {
    if (daily_) daily_->BeforeFrame(dt);
    runtime_->Frame(dt);
    if (check_) check_->AfterFrame(*runtime_);
}

std::string GameHost::ReplayDivergence() const { return check_ ? check_->Divergence() : std::string(); }

int GameHost::Run() {
    if (options_.headless) {
        for (int i = 0; i < options_.frames && !runtime_->quitRequested; ++i) Step();
        return FinishRecording();
    }
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    engine::services::ApplicationService& app = systems_->services->Application();
    int vsyncApplied = -1;
    for (int i = 0; (options_.frames < 0 || i < options_.frames) && !runtime_->quitRequested; ++i) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        Advance(dt);
        // The game may ask for another vertical sync or frame rate (the hardware class does).
        if (const int vsync = app.VSyncCount(); vsync != vsyncApplied && systems_->window) {
            systems_->window->SetVSync(vsync > 0);
            vsyncApplied = vsync;
        }
        // With vsync the display paces frames; the cap only keeps a
        // vsync-less display from spinning, or holds an asked-for rate.
        const int target = app.TargetFrameRate();
        const double frame = target > 0 ? 1.0 / std::min(target, 1000) : 1.0 / 240;
        double spent = std::chrono::duration<double>(clock::now() - now).count();
        if (spent < frame) std::this_thread::sleep_for(std::chrono::duration<double>(frame - spent));
    }
    return FinishRecording();
}

int GameHost::FinishRecording() {
    if (options_.recordFile.empty() || !systems_) return 0;
    if (systems_->input.StopRecording()) return 0;
    engine::log::Error("the input record \"" + options_.recordFile + "\" could not be written");
    return 1;
}

namespace {

// Every spawner index a map's content offers: the "spawnerIndex" of its
// spawners, two-way passages, doorways, hatches and ladders; a teleporter's
// names a spawner in another map.
void CollectSpawners(const engine::GameObject& object, std::vector<std::string>& out) {
    for (const auto& c : object.components()) {
        const engine::TypeInfo& type = c->Type();
        if (type.name.find("Teleporter") != std::string::npos) continue;
        const engine::FieldInfo* field = type.FindField("spawnerIndex");
        if (!field || !field->save || !type.castComponent) continue;
        engine::json value = field->save(type.castComponent(c.get()));
        if (value.is_string() && !value.get<std::string>().empty()) out.push_back(value.get<std::string>());
    }
    for (const engine::GameObject* child : object.children()) CollectSpawners(*child, out);
}

}  // namespace

const core::hub::MapObject* GameHost::StartMap() {
    const std::string& name = options_.startMap;
    const auto* map = engine::Assets::Get<core::hub::MapObject>(name);
    if (!map || map->MapPrefab.empty()) {
        engine::log::Error("--map: no map \"" + name + "\" in " + gameData_ +
                           "/assets/Database/Maps (or it names no map content); starting as usual");
        return nullptr;
    }
    if (!core::hub::GameManager::Instance()) {
        engine::log::Error("--map: no game manager to start \"" + name + "\"; starting as usual");
        return nullptr;
    }
    const std::string& spawner = options_.startSpawner.empty() ? map->DefaultSpawnerIndex : options_.startSpawner;
    std::vector<std::string> spawners;
    const engine::Template* content = engine::maps::Maps::Get(map->MapPrefab);
    if (const engine::GameObject* prototype = content ? content->Prototype() : nullptr)
        CollectSpawners(*prototype, spawners);
    if (std::find(spawners.begin(), spawners.end(), spawner) == spawners.end()) {
        std::string known;
        for (const std::string& s : spawners) known += (known.empty() ? "" : ", ") + s;
        engine::log::Error("--map: the map \"" + name + "\" has no spawner \"" + spawner + "\" (it has: " +
                           (known.empty() ? "none" : known) + "); starting as usual");
        return nullptr;
    }
    engine::log::Info("--map: starting in \"" + name + "\" at the spawner \"" + spawner + "\"");
    return map;
}

bool GameHost::StartSaveFromText() {
    // Only a data folder without a save starts from the replay's save text: a
    // player's own progress is never replaced.
    const std::string save = dataDir_ + "/data.dat";
    std::error_code ec;
    if (std::filesystem::exists(save, ec)) return true;
    std::ostringstream messages;
    if (persistence::save::Build(options_.saveText, save, messages) != 0) {
        engine::log::Error("cannot start from the save text \"" + options_.saveText + "\": " + messages.str());
        return false;
    }
    engine::log::Info("started from the save text \"" + options_.saveText + "\"");
    return true;
}

std::string GameHost::StateSummary() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "frames: %" PRIu64 "\n", runtime_->frameCount());
    out += line;
    std::snprintf(line, sizeof line, "time: %.4f scaled, %.4f unscaled, scale %.3g\n", runtime_->time(),
                  runtime_->unscaledTime(), runtime_->timeScale());
    out += line;
    for (engine::Scene* s : runtime_->Scenes()) {
        size_t n = 0;
        std::vector<const engine::GameObject*> stack(s->roots().begin(), s->roots().end());
        while (!stack.empty()) {
            const engine::GameObject* g = stack.back();
            stack.pop_back();
            ++n;
            for (auto* c : g->children()) stack.push_back(c);
        }
        std::snprintf(line, sizeof line, "scene %s: %zu objects%s\n", s->name().c_str(), n,
                      s == runtime_->ActiveScene() ? " (active)" : "");
        out += line;
    }
    if (const auto* store = persistence::save::ReadWriteSaveManager::Instance()) {
        // The live working set, in the form `sprout save dump` prints a file.
        persistence::save::DataContainer live;
        live.version = store->dataContainer.version;
        live.count = store->dataContainer.count;
        live.bools = store->Bools();
        live.ints = store->Ints();
        live.floats = store->Floats();
        live.strings = store->Strings();
        out += "save store:\n" + persistence::save::DumpText(live);
    }
    std::snprintf(line, sizeof line, "state-hash: %016" PRIx64 "\n", runtime_->StateHash());
    out += line;
    return out;
}

}  // namespace app
