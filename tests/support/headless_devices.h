#pragma once
// The devices of a headless test or benchmark runtime: input (fed by replay
// lines or queued events) and audio (null backend), stepped first each frame
// as the game host does. Declare it before the Runtime so it outlives it.
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/runtime/runtime.h"

namespace test_support {

struct HeadlessDevices : engine::System {
    engine::Runtime* runtime = nullptr;
    engine::input::InputSystem input;
    engine::audio::AudioSystem audio;
    void FrameBegin() override {
        input.BeginFrame(runtime->frameCount(), runtime->unscaledDeltaTime());
        audio.Update(runtime->unscaledDeltaTime());
    }
};

}  // namespace test_support
