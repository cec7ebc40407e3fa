/*
 * Decides which mail can be delivered and keeps the mailbox's look and marker in step with that.
 * Update calls RefreshMailbox, which tests one entry per call: a deliverable one holds the index
 * and opens the box, any other moves the index on and shuts it. A marker press calls Use, which
 * searches the list anew, gives an item and refreshes at once.
 */
#include "world/props/mailbox_controller.h"

#include "core/maps/save_flag.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "persistence/static_data/static_data_manager.h"
#include "platform/sdk/sdk_manager.h"
#include "player/character/interaction_controller.h"
#include "player/character/interaction_marker.h"
#include "world/props/prop_support.h"

namespace world::props {

SPROUT_REGISTER_RECORD(Mail)
SPROUT_REGISTER_COMPONENT(MailboxController, engine::Component)

namespace {

// No console build exists.
bool RunsOnSwitch() { return false; }

// The distribution platform's name as the platform facade reports it.
bool PlatformIsSteam() {
    auto* sdk = platform::sdk::SDKManager::Instance();
    return sdk && sdk->GetPlatform() == "steam";
}

// Missing data, offline mode and an absent key count as off, so mail that depends on a remote
// switch stays undeliverable then.
bool RemoteSwitchOn(const std::string& key) {
    const auto* remote = persistence::static_data::StaticDataManager::Instance();
    if (!remote || remote->IsOffline()) return false;
    return remote->GetStaticData(key, "false") == "true";
}

}  // namespace

void Mail::Describe(engine::TypeBuilder<Mail>& t) {
    t.Field("ItemObject", &Mail::ItemObject)
        .Field("Condition", &Mail::Condition)
        .Field("StaticData", &Mail::StaticData)
        .Field("SwitchExclusive", &Mail::SwitchExclusive)
        .Field("SteamExclusive", &Mail::SteamExclusive);
}

// The platform limits are tested first and can only rule a mail out. As RunsOnSwitch returns a
// constant false, a SwitchExclusive mail is never deliverable.
bool Mail::GetConditionMet() const {
    if (SwitchExclusive && !RunsOnSwitch()) return false;
    if (SteamExclusive && !PlatformIsSteam()) return false;
    // A save flag takes precedence: when Condition is filled in, its result is final and
    // StaticData is not consulted. With both empty, the mail has no further condition.
    if (!Condition.empty()) return core::maps::SaveFlag(Condition);
    if (StaticData.empty()) return true;
    return RemoteSwitchOn(StaticData);
}

void MailboxController::Start() {
    currentIndexMail = 0;
    if (!animator.Get()) animator = gameObject()->GetComponentInChildren<engine::anim::Animator>();
    SetOpen(false);
}

void MailboxController::Update() { RefreshMailbox(); }

void MailboxController::SetOpen(bool open) {
    open_ = open;
    if (auto* a = animator.Get()) a->SetBool("Open", open);
    // The display is touched only when its state differs, which skips redundant activation calls.
    if (auto* display = openDisplay.Get(); display && display->activeSelf() != open) display->SetActive(open);
}

void MailboxController::RefreshMailbox() {
    if (mail.empty()) {
        // A mailbox with nothing in its list stays shut.
        if (!warnedEmpty_)
            diagnostics::logging::DebugPlus::Log("mailbox \"" + gameObject()->Path() + "\" has no mail",
                                                 diagnostics::logging::LogTypeGame::Gameplay);
        // Update comes here each frame, so this limits the message to one per component.
        warnedEmpty_ = true;
        return;
    }
    // The index is public, so it is brought back into range before it is used.
    if (currentIndexMail < 0 || currentIndexMail >= static_cast<int>(mail.size())) currentIndexMail = 0;
    if (!mail[currentIndexMail].Deliverable()) {
        // With three mails of which only the last is deliverable, the index goes 0, 1, 2 over two
        // calls and the third call opens the box. After the last entry it wraps to 0.
        currentIndexMail = (currentIndexMail + 1) % static_cast<int>(mail.size());
        if (open_) SetOpen(false);
        player::character::RemoveInteractionMarker(interactionController);
        return;
    }
    // The marker doubles as the sign that the box is already open, so opening happens once per
    // delivery phase and not each frame.
    if (!interactionController.Get()) {
        SetOpen(true);
        interactionController = player::character::CreateInteractionMarker(this, interactionPrefab, interactionOffset, [this] { Use(); }, "mailbox");
    }
}

const Mail* MailboxController::CheckForMail() const {
    for (const Mail& m : mail)
        if (m.Deliverable()) return &m;
    return nullptr;
}

const Mail* MailboxController::CheckForMailEnum() const {
    if (currentIndexMail < 0 || currentIndexMail >= static_cast<int>(mail.size())) return nullptr;
    const Mail& m = mail[currentIndexMail];
    return m.Deliverable() ? &m : nullptr;
}

void MailboxController::Use() {
    // This may be a different mail from the one that opened the box: if entries 0 and 2 are
    // deliverable and the index is 2, entry 0 is given first.
    if (const Mail* m = CheckForMail()) GiveItem(m->ItemObject);
    // Checks the current entry right away, so the box can shut without waiting for the next
    // Update.
    RefreshMailbox();
}

void MailboxController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(currentIndexMail);
    hasher.AddBool(open_);
}

}  // namespace world::props
