#pragma once
// NPCMissileTriggerController: an NPC that a bomb crop can launch at the
// boss. Launch() replaces the NPC with a missile and a burst, plays the
// launch sound and shows the NPC's death card.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/scene/template.h"

namespace world::npcs {

class NPCMissileTriggerController : public engine::Component {
    SPROUT_COMPONENT(NPCMissileTriggerController)
public:
    std::string deathMessageTerm;
    audio::fmod::FMODAudio launchAudio;
    const engine::Template* npcMissilePrefab = nullptr;
    const engine::Template* particleEffectPrefab = nullptr;

    void Launch();

    static void Describe(engine::TypeBuilder<NPCMissileTriggerController>& t) {
        t.Field("deathMessageTerm", &NPCMissileTriggerController::deathMessageTerm)
            .Field("launchAudio", &NPCMissileTriggerController::launchAudio)
            .Field("npcMissilePrefab", &NPCMissileTriggerController::npcMissilePrefab)
            .Field("particleEffectPrefab", &NPCMissileTriggerController::particleEffectPrefab)
            .Method("Launch", &NPCMissileTriggerController::Launch);
    }

private:
    bool launched_ = false;
};

}  // namespace world::npcs
