#pragma once
// HeartsController: the row of hearts. Every frame it reads the player's
// maximum and current health in hearts (real numbers: a fractional maximum
// gets a last partial heart), adds hearts until there are enough (never
// removes any: a lowered maximum leaves them drawn empty) and refreshes each.
// Healing plays the heal sound.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace ui::hud {

class HeartController;

class HeartsController : public engine::Component {
    SPROUT_COMPONENT(HeartsController)
public:
    static constexpr int kMostHearts = 64;  // a damaged save or setting cannot flood the row

    audio::fmod::FMODAudio healAudio;
    const engine::Template* heartPrefab = nullptr;
    std::vector<engine::Ref<HeartController>> heartControllers;
    float maxHearts = 0;
    float hearts = 0;

    void Start() override;
    void Update() override;
    void Refresh(bool instant);

    // Health points in hearts; a health per heart of 0 or less gives 0 (logged once).
    struct Counts {
        float maxHearts = 0, hearts = 0;
    };
    Counts HeartsFor(int maxHealth, int health, int healthPerHeart, bool dead);
    // The fill of heart `i` for `hearts` hearts.
    static float FillOf(float hearts, int i);
    // How many hearts show `maxHearts`.
    static int HeartCount(float maxHearts);

    static void Describe(engine::TypeBuilder<HeartsController>& t);

private:
    bool refreshed_ = false;
    bool logged_ = false;
};

}  // namespace ui::hud
