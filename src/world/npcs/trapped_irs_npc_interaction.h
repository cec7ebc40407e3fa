#pragma once
// TrappedIRSNPCInteraction: the trapped member of the IRS group, freed last.
// A small scripted scene: it wakes up talking, keeps calling the final boss
// in (godStartChannel) while no popup shows, speaks again once the boss says
// it is ready (godReadyChannel), and when every other member is gone it moves
// to teleportPosition and shows its plant.
#include <string>
#include <vector>

#include "engine/object/event.h"
#include "world/npcs/npc_interaction_base.h"

namespace world::npcs {

class TrappedIRSNPCInteraction : public NPCInteractionBase {
    SPROUT_COMPONENT(TrappedIRSNPCInteraction)
public:
    std::string godStartChannel = "god_start";
    std::string godReadyChannel = "god_ready";
    engine::Vec3 teleportPosition{};
    ui::dialogue::Dialogue wakeUpDialogue;
    ui::dialogue::Dialogue afterOnionDialogue;
    ui::dialogue::Dialogue findTheRestDialogue;
    ui::dialogue::Dialogue goodbyeDialogue;
    ui::dialogue::Dialogue hurryDialogue;
    engine::Ref<engine::GameObject> plantGameObject;
    std::vector<engine::Ref<engine::GameObject>> otherIRSMembers;
    // Not saved.
    bool wakeUp = false, afterOnion = false, talkedTo = false, teleported = false, godReady = false;

    void Start() override;
    void Update() override;
    void Interact() override;
    void GodReady() { godReady = true; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<TrappedIRSNPCInteraction>& t);

private:
    bool AnyOtherMemberLeft() const;
};

}  // namespace world::npcs
