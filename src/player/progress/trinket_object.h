#pragma once
// Trinkets of the train mode: rule changes held for one run, unlocked for good.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "player/progress/index_cache.h"

namespace player::progress {

class TrinketObject : public engine::Asset {
    SPROUT_ASSET(TrinketObject)
public:
    std::string Index;
    bool DefaultUnlock = false;  // unlocked from the start
    const engine::render::Sprite* Sprite = nullptr;  // world picture (pedestal, effect above the player)
    const engine::render::Sprite* Icon = nullptr;    // interface picture
    audio::fmod::FMODAudio ProcAudio;  // played when its effect triggers

    // DefaultUnlock, else the saved "trinket_" + Index + "_unlocked".
    bool GetUnlocked() const;
    void Unlock() const;
    std::string GetName() const;
    std::string GetDescription() const;

    const std::string& UnlockedKey() const;      // "trinket_" + Index + "_unlocked"
    const std::string& NameTerm() const;         // "trinket_" + Index + "_name"
    const std::string& DescriptionTerm() const;  // "trinket_" + Index + "_description"

    void OnLoaded() override { Refresh(); }
    static void Describe(engine::TypeBuilder<TrinketObject>& t) {
        t.Field("Index", &TrinketObject::Index)
            .Field("DefaultUnlock", &TrinketObject::DefaultUnlock)
            .Field("Sprite", &TrinketObject::Sprite)
            .Field("Icon", &TrinketObject::Icon)
            .Field("ProcAudio", &TrinketObject::ProcAudio);
    }

private:
    void Refresh() const;
    mutable IndexCache cache_;
    mutable std::string unlockedKey_, nameTerm_, descriptionTerm_;
};

}  // namespace player::progress
