#include "app/host/game_host.h"

#include <SDL.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/anim/animator_system.h"
#include "engine/audio/audio_system.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/input/input_system.h"
#include "engine/maps/maps.h"
#include "engine/net/web_client.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/services/services.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"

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
    bool windowed = false;
    engine::Runtime* runtime = nullptr;

    void FrameBegin() override {
        float dt = runtime->unscaledDeltaTime();
        if (windowed) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                if (ev.type == SDL_QUIT) runtime->quitRequested = true;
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
    runtime_.reset();  // scenes unload while the systems still exist
    systems_.reset();
    if (!options_.headless) SDL_Quit();
}

bool GameHost::Boot() {
    gameData_ = options_.gameData.empty() ? FindGameData("", "") : options_.gameData;
    dataDir_ = FindPlayerDataDir(options_.dataDir);
    engine::files::MakeDirs(dataDir_);
    engine::log::OpenFile(dataDir_ + "/log.txt");

    engine::RuntimeOptions ro;
    ro.dataRoot = gameData_;
    ro.userDir = dataDir_;
    ro.seed = options_.seed;
    runtime_ = std::make_unique<engine::Runtime>(ro);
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
    ss.askSystemForDevice = !options_.headless;
    ss.application.launchBrowser = !options_.headless;
    systems_->services = std::make_unique<engine::services::Services>(ss);
    if (!options_.inputFile.empty() && !systems_->input.LoadReplay(options_.inputFile)) {
        engine::log::Error("cannot read the input file \"" + options_.inputFile + "\"");
        return false;
    }
    if (!options_.recordFile.empty() && !systems_->input.StartRecording(options_.recordFile)) {
        engine::log::Error("cannot write the input record \"" + options_.recordFile + "\"");
        return false;
    }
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
    if (cfg.contains("managersScene") && cfg["managersScene"].is_string()) {
        std::string managers = cfg["managersScene"].get<std::string>();
        if (managers != scene && !runtime_->LoadSceneNow(managers))
            engine::log::Error("the managers' scene \"" + managers + "\" did not load");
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

void GameHost::Step() { runtime_->Frame(options_.frameTime); }

int GameHost::Run() {
    if (options_.headless) {
        for (int i = 0; i < options_.frames && !runtime_->quitRequested; ++i) Step();
        return 0;
    }
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (int i = 0; (options_.frames < 0 || i < options_.frames) && !runtime_->quitRequested; ++i) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        runtime_->Frame(dt);
        // The window presents with vsync; this only keeps a vsync-less display from spinning.
        double spent = std::chrono::duration<double>(clock::now() - now).count();
        if (spent < 1.0 / 240) std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 240 - spent));
    }
    return 0;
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
    std::snprintf(line, sizeof line, "state-hash: %016" PRIx64 "\n", runtime_->StateHash());
    out += line;
    return out;
}

}  // namespace app
