#pragma once
// Cutscene: a short picture story shown by the cutscene popup (ui/cutscenes),
// one asset per story under data/assets/Database/Cutscenes/. It sits with the
// other data assets so that every program that loads the game's data knows it:
//   {"type": "Cutscene", "Index": "cutscene_stag_intro", "Audio": "event:/...",
//    "Frames": [{"Background": "cutscenes/forest", "BackgroundEffect": "SlideLeft",
//                "Foreground": "cutscenes/stag", "ForegroundEffect": "Grow",
//                "SubtitleTerm": "cutscene_stag_intro_0"}, ...]}
// A boss names its story by Index (EnemyBase's `cutscene`).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"

namespace player::progress {

// How a picture moves while its frame is shown.
enum class FrameEffect : std::uint8_t { None, SlideRight, SlideLeft, SlideUp, SlideDown, Grow, Shrink, Fried };

}  // namespace player::progress

template <>
struct engine::EnumNames<player::progress::FrameEffect> {
    static constexpr std::array names{"None", "SlideRight", "SlideLeft", "SlideUp", "SlideDown", "Grow", "Shrink", "Fried"};
};

namespace player::progress {

class Cutscene : public engine::Asset {
    SPROUT_ASSET(Cutscene)
public:
    struct Frame {
        SPROUT_RECORD(Frame)
    public:
        const engine::render::Sprite* Background = nullptr;  // none hides the layer
        FrameEffect BackgroundEffect = FrameEffect::None;
        const engine::render::Sprite* Foreground = nullptr;
        FrameEffect ForegroundEffect = FrameEffect::None;
        std::string SubtitleTerm;  // "" shows no subtitle

        static void Describe(engine::TypeBuilder<Frame>& t) {
            t.Field("Background", &Frame::Background)
                .Field("BackgroundEffect", &Frame::BackgroundEffect)
                .Field("Foreground", &Frame::Foreground)
                .Field("ForegroundEffect", &Frame::ForegroundEffect)
                .Field("SubtitleTerm", &Frame::SubtitleTerm);
        }
    };

    std::string Index;
    std::vector<Frame> Frames;
    audio::fmod::FMODAudio Audio;  // played when the story starts

    // The loaded cutscene of that Index (or asset name); null when none.
    static const Cutscene* Find(std::string_view index);

    static void Describe(engine::TypeBuilder<Cutscene>& t) {
        t.Field("Index", &Cutscene::Index).Field("Frames", &Cutscene::Frames).Field("Audio", &Cutscene::Audio);
    }
};

}  // namespace player::progress
