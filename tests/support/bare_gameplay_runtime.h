#pragma once
// The systems of a bare gameplay scene for benchmarks: quiet logs, wiped
// preferences, a runtime with headless devices (sound events loaded, the null
// backend silent), physics with the game's layers, tweens and animators, and
// the game's terms, templates and assets. Scenes and objects are the
// benchmark's own.
#include <memory>

#include "diagnostics/logging/debug_plus.h"
#include "engine/anim/animator_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/tween/tween_system.h"
#include "headless_devices.h"

namespace test_support {

struct BareGameplayRuntime {
    HeadlessDevices devices;  // declared first: it outlives the runtime
    engine::tween::TweenSystem tweens;
    engine::anim::AnimatorSystem animators;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::physics::PhysicsSystem> physics;

    BareGameplayRuntime() {
        engine::log::SetStderrEnabled(false);
        diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Error);
        engine::Prefs::DeleteAll();
        rt = std::make_unique<engine::Runtime>();
        devices.runtime = rt.get();
        devices.audio.LoadEvents("data/audio/events.json");
        if (auto* sound = devices.audio.GetNullBackend()) sound->SetLogging(false);
        rt->AddSystem(&devices, engine::SystemOrder::Devices);
        physics = std::make_unique<engine::physics::PhysicsSystem>(*rt, "data/layers.json");
        rt->AddSystem(&tweens, engine::SystemOrder::Tweens);
        rt->AddSystem(&animators, engine::SystemOrder::Animators);
        engine::i18n::Localization::Main().Load("data/i18n/terms.csv");
        engine::Templates::SetRoot("data/templates");
        engine::Assets::LoadAll("data/assets");
    }
};

}  // namespace test_support
