#pragma once
// MailboxController: a mailbox that delivers items when their condition
// holds (a save flag, or a remote static-data switch). It looks at one mail
// per frame, cycling through them; while the mail it looks at can be
// delivered it stands open with its interaction bubble, and each use hands
// out the first deliverable mail in list order.
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/object/type_info.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace engine::anim {
class Animator;
}
namespace player::character {
class InteractionController;
}

namespace world::props {

struct Mail {
    SPROUT_RECORD(Mail)
public:
    const player::progress::ItemObject* ItemObject = nullptr;
    std::string Condition;   // a save flag; read only
    std::string StaticData;  // a remote static-data key whose value must be "true"
    bool SwitchExclusive = false;
    bool SteamExclusive = false;

    bool GetConditionMet() const;
    // Its item can still spawn and its condition holds.
    bool Deliverable() const { return ItemObject && ItemObject->CanSpawn() && GetConditionMet(); }

    static void Describe(engine::TypeBuilder<Mail>& t);
};

class MailboxController : public engine::Component {
    SPROUT_COMPONENT(MailboxController)
public:
    std::vector<Mail> mail;
    engine::Vec3 interactionOffset{};
    const engine::Template* interactionPrefab = nullptr;
    engine::Ref<player::character::InteractionController> interactionController;
    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<engine::GameObject> openDisplay;  // shown while open (the raised flag)
    int currentIndexMail = 0;

    void Start() override;
    void Update() override;
    void Use();
    void RefreshMailbox();
    // The first deliverable mail in list order, or null.
    const Mail* CheckForMail() const;
    // The mail the per-frame check looks at now, when deliverable; or null.
    const Mail* CheckForMailEnum() const;
    bool GetOpen() const { return open_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<MailboxController>& t) {
        t.Field("mail", &MailboxController::mail)
            .Field("interactionOffset", &MailboxController::interactionOffset)
            .Field("interactionPrefab", &MailboxController::interactionPrefab)
            .Field("animator", &MailboxController::animator)
            .Field("openDisplay", &MailboxController::openDisplay)
            .Method("Use", &MailboxController::Use);
    }

private:
    void SetOpen(bool open);
    bool open_ = false;
    bool warnedEmpty_ = false;
};

}  // namespace world::props
