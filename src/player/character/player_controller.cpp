/*
 * Turns device input into movement, facing, tool use and trips, and keeps health, poison,
 * animation, prompts, toasts and hat sprites in step with it. Update clears the input and refills
 * it when CanMove allows; FixedUpdate then moves the body with what it finds there. Start takes
 * health over from PlayerManager, and damage and healing write it back. Inventory changes reach
 * RefreshVisuals through subscriptions that OnDestroy has to give back. Animator flags go through
 * SetParam, whose stored copy also decides whether the player may move.
 */
#include "player/character/player_controller.h"

#include <cmath>

#include "combat/life/flammable_controller.h"
#include "combat/life/radioactive_aura_controller.h"
#include "core/hub/game_manager.h"
#include "core/seams/combat_hazards.h"
#include "core/seams/core_maps.h"
#include "core/seams/core_popups.h"
#include "core/seams/persistence_save.h"
#include "core/seams/train_run.h"
#include "core/seams/ui_cutscenes.h"
#include "core/seams/ui_messages.h"
#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "input/devices/device_manager.h"
#include "player/character/interaction_controller.h"
#include "player/character/item_controller.h"
#include "player/character/pickup_controller.h"
#include "player/progress/active_item_object.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/player_manager.h"
#include "player/progress/trinket_object.h"
#include "ui/options/options_manager.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(PlayerController, combat::life::LifeBase)

using engine::Vec2;
using engine::Vec3;

namespace {
// The order has to match the Param values: Awake stores the id of entry i in paramIds_[i], and
// SetParam reads it back by Param.
constexpr const char* kParamNames[] = {"Running", "Kicking", "Tripping", "Sleeping", "Scared", "Hurt", "Dead", "Knocked"};
// Names the delayed call that Kick schedules, so that StopKicking can cancel it.
constexpr std::string_view kStopKicking = "StopKicking";

// Each axis below 0.25 counts as rest; the rest is made unit length.
Vec2 DeadZoned(Vec2 v) {
    // For example (0.2, 0.8) becomes (0, 0.8) and then (0, 1), so a half-pushed stick gives the
    // same vector as a full push.
    if (std::fabs(v.x) < 0.25f) v.x = 0;
    if (std::fabs(v.y) < 0.25f) v.y = 0;
    return v.Normalized();
}

bool IsZero(Vec2 v) { return v.x == 0 && v.y == 0; }

bool TimeStopped(const core::hub::GameManager* game) {
    // Without a GameManager, a time scale other than exactly 1 counts as stopped, slow motion
    // included.
    return game ? game->GetTimeStopped() : engine::Time::timeScale() != 1.0f;
}
}  // namespace

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& t) {
    // The strings are the registered names and are independent of the C++ ones; when a member is
    // renamed, keeping its string keeps the registered name.
    t.Field("swapSquashAmount", &PlayerController::swapSquashAmount)
        .Field("hurtScreenShakeAmount", &PlayerController::hurtScreenShakeAmount)
        .Field("sleepTime", &PlayerController::sleepTime)
        .Field("kickTime", &PlayerController::kickTime)
        .Field("kickScreenShakeAmount", &PlayerController::kickScreenShakeAmount)
        .Field("itemToMakeRadioactive", &PlayerController::itemToMakeRadioactive)
        .Field("tripForce", &PlayerController::tripForce)
        .Field("tripCooldown", &PlayerController::tripCooldown)
        .Field("tripTimerAllowMovementMin", &PlayerController::tripTimerAllowMovementMin)
        .Field("tripTrailGradientNormal", &PlayerController::tripTrailGradientNormal)
        .Field("tripTrailGradientRadioactive", &PlayerController::tripTrailGradientRadioactive)
        .Field("boardToastIdentifier", &PlayerController::boardToastIdentifier)
        .Field("iiiUnlockedDocumentObject", &PlayerController::iiiUnlockedDocumentObject)
        .Field("poisonTint", &PlayerController::poisonTint)
        .Field("poisonTime", &PlayerController::poisonTime)
        .Field("poisonTickTime", &PlayerController::poisonTickTime)
        .Field("poisonDamage", &PlayerController::poisonDamage)
        .Field("interactPrompt", &PlayerController::interactPrompt)
        .Field("tripPrompt", &PlayerController::tripPrompt)
        .Field("attackPrompt", &PlayerController::attackPrompt)
        .Field("swapPrompt", &PlayerController::swapPrompt)
        .Field("interactSprite", &PlayerController::interactSprite)
        .Field("tripSprite", &PlayerController::tripSprite)
        .Field("hatToast", &PlayerController::hatToast)
        .Field("boardToast", &PlayerController::boardToast)
        .Field("iiiToast", &PlayerController::iiiToast)
        .Field("godToast", &PlayerController::godToast)
        .Field("trainToast", &PlayerController::trainToast)
        .Field("stepAudio", &PlayerController::stepAudio)
        .Field("tripAudio", &PlayerController::tripAudio)
        .Field("swapAudio", &PlayerController::swapAudio)
        .Field("deathPopupPrefab", &PlayerController::deathPopupPrefab)
        .Field("getItemPopupPrefab", &PlayerController::getItemPopupPrefab)
        .Field("toastPopupPrefab", &PlayerController::toastPopupPrefab)
        .Field("cloudyPrefab", &PlayerController::cloudyPrefab)
        .Field("sawbladePrefab", &PlayerController::sawbladePrefab)
        .Field("armedDronePrefab", &PlayerController::armedDronePrefab)
        .Field("extrasRootTransform", &PlayerController::extrasRootTransform)
        .Field("sleepParticleSystem", &PlayerController::sleepParticleSystem)
        .Field("poisonParticleSystem", &PlayerController::poisonParticleSystem)
        .Field("hatSpriteRenderer", &PlayerController::hatSpriteRenderer)
        .Field("overlayHatSpriteRenderer", &PlayerController::overlayHatSpriteRenderer)
        .Field("hairSpriteRenderer", &PlayerController::hairSpriteRenderer)
        .Field("trailRenderer", &PlayerController::trailRenderer)
        // Animation events.
        .Method("Squash", &PlayerController::Squash)
        .Method("PlayStepAudio", &PlayerController::PlayStepAudio)
        .Method("StopKicking", &PlayerController::StopKicking)
        .Method("Kick", &PlayerController::Kick)
        .Method("Trip", &PlayerController::Trip)
        .Method("UnKnockOut", &PlayerController::UnKnockOut)
        .Method("KnockOut", &PlayerController::KnockOut);
}

PlayerController* PlayerController::Connected() {
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    // Null when there is no manager, no connected player, or a connected one of another class.
    return progress ? dynamic_cast<PlayerController*>(progress->GetConnectedPlayer()) : nullptr;
}

// --- creation and first frame ------------------------------------------------

void PlayerController::Awake() {
    // Set ahead of the base Awake, so that whatever runs there already sees the manager's maximum.
    if (progress::PlayerManager* progress = progress::PlayerManager::Instance()) SetMaxHealth(progress->GetMaxHealth());
    LifeBase::Awake();
    animator_ = gameObject()->GetComponentInChildren<engine::anim::Animator>(true);
    if (auto* a = animator_.Get())
        for (int i = 0; i < kParamCount; ++i) paramIds_[i] = a->FindParameter(kParamNames[i]);
    sleepTimer = sleepTime;
    prompts_.reserve(4);
    // Made under the player's parent, as a sibling, so it does not inherit the player's transform.
    if (cloudyPrefab) cloudy_ = engine::Instantiate(cloudyPrefab, transform().Position(), {}, gameObject()->parent());
}

void PlayerController::Start() {
    facing = {1, 0};
    FindInventories();
    Subscribe();
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    if (progress) {
        // Stored health of zero or less is first replaced by this component's own; otherwise the
        // read-back below would bring a living player in with none. Swapping the two steps would
        // lose that.
        if (progress->GetCurrentHealth() <= 0) progress->SetCurrentHealth(CurrentHealth());
        progress->ConnectPlayer(this);
        if (!progress->GetDead()) SetCurrentHealth(progress->GetCurrentHealth());
    }
    if (auto* aura = GetRadioactiveAuraController()) aura->Close(true);
    SetTrailGradient(false);
    // An item that may no longer spawn is taken as already owned, so the aura and trail that
    // PickupItem switched on are restored on a player created later.
    if (itemToMakeRadioactive && !itemToMakeRadioactive->CanSpawn()) {
        if (auto* aura = GetRadioactiveAuraController()) aura->Open(true);
        SetTrailGradient(true);
    }
    RefreshVisuals();
    // The starting image fits a player with nothing to interact with; from here on UpdatePrompts
    // changes it when showingInteract flips.
    if (auto* dm = input::devices::DeviceManager::Instance()) dm->SetImageTouchButtonControlInteract(tripSprite);
}

void PlayerController::OnDestroy() { Unsubscribe(); }

void PlayerController::FindInventories() {
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    // Without a manager all three become null, and RefreshVisuals searches again for as long as
    // the active one is null.
    activeInventory_ = progress ? progress->GetInventory(progress::PlayerManager::kActiveInventory) : nullptr;
    keyInventory_ = progress ? progress->GetInventory(progress::PlayerManager::kKeyInventory) : nullptr;
    hatInventory_ = progress ? progress->GetInventory(progress::PlayerManager::kHatInventory) : nullptr;
}

void PlayerController::Subscribe() {
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    // The flag keeps a second call from adding the handlers twice.
    if (!progress || subscribed_) return;
    subscribed_ = true;
    // Each token is kept with the address of its inventory, because it has to be removed from the
    // event that issued it. The handler captures this, so it must not outlive the player.
    for (progress::Inventory& inventory : progress->GetInventories())
        if (inventory.Equippable)
            inventoryTokens_.emplace_back(&inventory, inventory.GetOnChangedEvent().Add([this] { RefreshVisuals(); }, this));
}

void PlayerController::Unsubscribe() {
    // The progress outlives every map; its inventories stay where they are.
    if (progress::PlayerManager::Instance())
        for (auto& [inventory, token] : inventoryTokens_) inventory->GetOnChangedEvent().Remove(token);
    // Without a manager the stored inventory pointers are not followed, but the list is still
    // emptied so that a later Subscribe starts afresh.
    inventoryTokens_.clear();
    subscribed_ = false;
}

// --- animator parameters -------------------------------------------------------

void PlayerController::SetParam(Param p, bool value) {
    // Remembered even without an animator or a matching parameter, because GetParam answers from
    // this copy and CanMove, trips and sleep depend on it. Setting a bool on the animator directly
    // would leave them out of step.
    paramValues_[p] = value;
    if (paramIds_[p] >= 0)
        if (auto* a = animator_.Get()) a->SetBool(paramIds_[p], value);
}

bool PlayerController::GetParam(Param p) const { return paramValues_[p]; }

bool PlayerController::GetTripping() const { return GetParam(kTripping); }
bool PlayerController::GetSleeping() const { return GetParam(kSleeping); }

// --- every frame ---------------------------------------------------------------

void PlayerController::Update() {
    LifeBase::Update();
    const float dt = engine::Time::deltaTime();
    core::hub::GameManager* game = core::hub::GameManager::Instance();

    UpdatePoison(dt);

    auto* options = ui::options::OptionsManager::Instance();
    if (options && options->GetGod() == 1) {
        // Repeated every frame while the option is on; Heal also passes the result on to the
        // manager.
        Heal(999);
        god = true;
    } else {
        god = false;
    }

    // Copied every frame, so code that changes knocked does not have to touch the animator.
    SetParam(kKnocked, knocked);

    // Still sees the input of the previous frame or of a later Walk call, so this has to come
    // before the reset below. While time is stopped, the running flag and the flip keep their last
    // state.
    if (!TimeStopped(game)) {
        SetParam(kRunning, !IsZero(input));
        UpdateFacingVisuals();
    }

    // Without this reset a player who loses control would keep moving on the last input. It also
    // means that a direction given by Walk lasts until the next Update and has to be renewed.
    input = {};
    inputAim = {};
    inputAiming = false;

    // The timer covers the whole cooldown, so a burning player is put out on each frame of it, not
    // just at the moment of the trip.
    if (tripTimer > 0) {
        tripTimer -= dt;
        if (auto* f = GetFlammableController()) f->PutOutFire();
    }
    // Control returns at this threshold, while a new trip has to wait for zero. With a cooldown of
    // 1 and a threshold of 0.25, the player moves again after 0.75 seconds and may trip again
    // after 1. A timer set to zero by damage or fear ends the trip here too, on the next frame.
    if (tripTimer <= tripTimerAllowMovementMin && GetParam(kTripping)) {
        SetParam(kTripping, false);
        if (auto* trail = trailRenderer.Get()) trail->emitting = false;
        Squash();
    }
    // Runs on every frame outside a trip, so the contact damage and stun resistance Trip may grant
    // end with it, whichever way it ended.
    if (!GetParam(kTripping)) {
        SetContactDamageValues(0, 0);
        stunResistant = false;
    }

    bool pressed = false;
    if (CanMove()) {
        ReadInput();
        auto* dm = input::devices::DeviceManager::Instance();
        // These buttons leave both sticks at zero, so UpdateSleep has to be told about them
        // separately.
        pressed = dm && (dm->GetInteractAction() || dm->GetSwapAction() || dm->GetUseAction());
    }
    UpdateSleep(dt, pressed);
    UpdatePrompts();

    // Asked again on each frame while the player is dead and no popup is open, so a popup service
    // that appears late still gets the request.
    if (dead && !PopupOpen())
        if (core::seams::MessagePopups* popups = core::base::Seam<core::seams::MessagePopups>::Get()) popups->OpenDeath(deathPopupPrefab);

    if (!PopupOpen()) UpdateToasts();
    UpdateScared();
}

void PlayerController::UpdatePoison(float dt) {
    // A stun pauses the poison instead of using it up: both timers keep their values until it
    // ends.
    if (poisonTimer <= 0 || stunned) return;
    poisonTimer -= dt;
    poisonTickTimer -= dt;
    if (poisonTickTimer <= 0) {
        // Adding the interval carries the overshoot over: with an interval of 1, a timer at -0.02
        // restarts at 0.98, so ticks do not drift with the frame rate. At most one tick is dealt
        // per frame.
        poisonTickTimer += poisonTickTime;
        // The last two arguments ask for no hitstun and no kill. An accepted tick still runs the
        // rest of TakeDamage below, so it ends a kick and, without stun resistance, a trip.
        TakeDamage("Poison", poisonDamage, {}, false, false);
    }
    if (poisonTimer <= 0) {
        poisonTimer = 0;
        poisonTickTimer = 0;
        if (auto* feedback = GetDynamicSpriteController()) feedback->SetTint(engine::Color::White());
        if (auto* ps = poisonParticleSystem.Get()) ps->Stop();
    }
}

void PlayerController::UpdateFacingVisuals() {
    // Looking straight up or down keeps the last left or right side.
    if (facing.x == 0) return;
    const bool left = facing.x < 0;
    if (auto* s = GetSpriteRenderer()) s->flipX = left;
    if (auto* hair = hairSpriteRenderer.Get()) hair->flipX = left;
    // Mirrored by scale, since flipX turns just the one sprite while a negative scale also moves
    // children to the other side. The x scale is overwritten with 1 or -1, whatever it was.
    if (auto* extras = extrasRootTransform.Get()) {
        Vec3 scale = extras->transform().LocalScale();
        scale.x = left ? -1.0f : 1.0f;
        extras->transform().SetLocalScale(scale);
    }
}

void PlayerController::ReadInput() {
    auto* dm = input::devices::DeviceManager::Instance();
    if (!dm) return;
    input = DeadZoned(dm->Move());
    inputAim = DeadZoned(dm->Aim());
    // Turned round before facing is worked out, so a confused player also looks, aims and trips
    // the wrong way.
    if (objectConfusingPlayer.Get()) {
        input = -input;
        inputAim = -inputAim;
    }
    // DeadZoned leaves the aim either at rest or at unit length, so this test simply tells the two
    // apart. Aim takes precedence over movement for facing, and a player who does neither keeps
    // the old facing.
    if (inputAim.Length() < 0.75f) {
        if (!IsZero(input)) facing = input;
    } else {
        facing = inputAim;
        inputAiming = true;
    }

    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    if (progress && (dm->GetSwapAction() || dm->GetUseHeldRepeat())) progress->OpenCollections();
    if (dm->GetQuickSwapLeftAction()) Quickswap(false);
    if (dm->GetQuickSwapRightAction()) Quickswap(true);

    // Aiming alone is enough, so a held aim stick calls UseTool on each frame that reaches this
    // point; the limit on its rate is not set here.
    if (dm->GetUseAction() || inputAiming) {
        const progress::ItemObject* item = activeInventory_ ? activeInventory_->GetEquippedItem() : nullptr;
        // The kind check is what makes the static_cast valid.
        if (item && item->Kind() == progress::ItemKind::Active) {
            SetActiveItemObject(static_cast<const progress::ActiveItemObject*>(item));
            UseTool(facing);
        }
    }

    // Beside an interactable the button belongs to the bubble, so Trip is not called. After
    // leaving, the buffer runs 2, 1, 0 over two calls that cannot trip, and the third may. This
    // keeps a press that made the bubble go away from also tripping the player. Calls are skipped
    // while CanMove is false, so the buffer waits meanwhile.
    if (NextToInteractable()) {
        interactBuffer = 2;
    } else if (interactBuffer > 0) {
        --interactBuffer;
    } else if (dm->GetInteractAction() && !(progress && progress->GetTimeBuffering())) {
        Trip();
    }
}

void PlayerController::UpdateSleep(float dt, bool pressedSomething) {
    // CanMove is asked afresh, so a trip or tool use begun in ReadInput this frame already counts
    // as activity. Sleeping does not block CanMove, which is why the first input can wake the
    // player.
    if (!CanMove() || !IsZero(input) || !IsZero(inputAim) || pressedSomething || InLiquid()) {
        sleepTimer = sleepTime;
        if (GetParam(kSleeping)) SetParam(kSleeping, false);
        // Checked first because this branch runs on each active frame, not just on waking.
        if (auto* ps = sleepParticleSystem.Get(); ps && ps->IsEmitting()) ps->Stop();
        return;
    }
    if (sleepTimer > 0) {
        // Sleep starts on the first idle frame after the timer has run out, and the kSleeping test
        // keeps the squash and particles from starting again on later frames.
        sleepTimer -= dt;
    } else if (!GetParam(kSleeping)) {
        SetParam(kSleeping, true);
        Squash();
        if (auto* ps = sleepParticleSystem.Get()) ps->Play();
    }
}

void PlayerController::UpdatePrompts() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // While paused the prompts stay as they are but the equipment is refreshed; timeFrozen makes
    // the first running frame afterwards count as a change.
    if (game && game->GetPaused()) {
        RefreshVisuals();
        timeFrozen = true;
        return;
    }
    // The first frame counts as a change, so the prompts appear at all.
    bool changed = !HasStartedPrompts();
    // Refilled with pointers to this component's own prompt members, so the entries are valid no
    // longer than the player is. It holds three at most: interact or trip, attack, and swap.
    prompts_.clear();
    if (TimeStopped(game)) {
        timeFrozen = true;
    } else if (timeFrozen) {
        timeFrozen = false;
        changed = true;
    }
    auto* dm = input::devices::DeviceManager::Instance();
    if (NextToInteractable()) {
        prompts_.push_back(&interactPrompt);
        // The touch button image is set on the flip alone, not on each frame beside the
        // interactable.
        if (!showingInteract) {
            showingInteract = true;
            if (dm) dm->SetImageTouchButtonControlInteract(interactSprite);
            changed = true;
        }
    } else {
        prompts_.push_back(&tripPrompt);
        if (showingInteract) {
            showingInteract = false;
            if (dm) dm->SetImageTouchButtonControlInteract(tripSprite);
            changed = true;
        }
    }
    const bool attack = GetActiveItemObject() != nullptr;
    if (attack) prompts_.push_back(&attackPrompt);
    if (attack != showingAttack) {
        showingAttack = attack;
        changed = true;
    }
    // Items of the active and key inventories count together: one tool and one key make 2 and show
    // the prompt, a single tool does not.
    bool swap = false;
    {
        size_t n = 0;
        if (activeInventory_) n += activeInventory_->GetItems().size();
        if (keyInventory_) n += keyInventory_->GetItems().size();
        swap = n > 1;
    }
    if (swap) prompts_.push_back(&swapPrompt);
    if (swap != showingSwap) {
        showingSwap = swap;
        changed = true;
    }
    if (changed && !PopupOpen()) {
        promptsShown_ = true;
        if (core::seams::PromptDisplay* display = core::base::Seam<core::seams::PromptDisplay>::Get()) display->ShowPrompts(prompts_);
    }
}

bool PlayerController::ShowToast(const core::seams::Toast& toast) {
    core::seams::MessagePopups* popups = core::base::Seam<core::seams::MessagePopups>::Get();
    // False when there is no popup service or it declines, which lets UpdateToasts keep a queued
    // hat toast for a later try.
    return popups && popups->OpenToast(toastPopupPrefab, toast);
}

void PlayerController::UpdateToasts() {
    // The position in this list is the index used with acknowledged below: 0 hat, 1 board, 2 iii,
    // 3 god, 4 train. Reordering it without changing those calls would check the wrong toast.
    if (acknowledgedKeys_.empty()) {
        // Built once: these are read every frame while no popup is open.
        for (const core::seams::Toast* t : {&hatToast, &boardToast, &iiiToast, &godToast, &trainToast})
            acknowledgedKeys_.push_back(t->AcknowledgedKey());
    }
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    // Without a save store nothing counts as acknowledged.
    auto acknowledged = [&](int i) { return store && store->GetData(acknowledgedKeys_[i], false, false); };
    // Cheap flags first: once acknowledged, no document is looked up any more.
    const bool iiiTorn = iiiUnlockedDocumentObject && progress && (!acknowledged(2) || !acknowledged(4)) &&
                         progress->GetDocumentRipped(iiiUnlockedDocumentObject);

    // When several are due, the last one due is shown; the others follow on later frames.
    const core::seams::Toast* due = nullptr;
    // The acknowledged state was already checked when PickupItem queued it. Being first, it gives
    // way to any other toast that is due.
    if (queueHatToast) due = &hatToast;
    // The identifier is itself a key in the save store, so this toast can never be due without
    // one.
    if (!boardToastIdentifier.empty() && !acknowledged(1) && store && store->GetData(boardToastIdentifier, false, false))
        due = &boardToast;
    if (iiiTorn && !acknowledged(2)) due = &iiiToast;
    if (progress && !acknowledged(3) && !progress->WasFinalBeat() && progress->GetAllDocumentsRippedReal())
        due = &godToast;
    if (iiiTorn && !acknowledged(4)) due = &trainToast;
    // Just the hat toast has a flag to clear, and it is cleared only once the toast has opened.
    // The others stop being due when their acknowledged key reads true.
    if (due && ShowToast(*due) && due == &hatToast) queueHatToast = false;
}

void PlayerController::UpdateScared() {
    engine::GameObject* scary = scaredOfObject.Get();
    // Fear holds for as long as the handle still finds the object. The player is turned towards
    // it, to the right when both share the same x.
    if (!dead && scary) {
        facing = scary->transform().Position().x >= transform().Position().x ? Vec2{1, 0} : Vec2{-1, 0};
        SetParam(kScared, true);
        StopKicking();
        // Cuts a running trip short; the next Update sees the expired timer and clears the
        // tripping flag.
        tripTimer = 0;
    } else {
        SetParam(kScared, false);
    }
}

bool PlayerController::PopupOpen() const {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Without a GameManager no popup counts as open.
    return game && game->GetCurrentPopup() != nullptr;
}

// --- physics and contacts ------------------------------------------------------

void PlayerController::FixedUpdate() {
    LifeBase::FixedUpdate();
    float multiplier = 1;
    if (core::seams::PlayerTrinkets* t = core::base::Seam<core::seams::PlayerTrinkets>::Get(); t && t->Has(core::seams::PlayerTrinket::Coffee))
        multiplier = t->GetCoffeeSpeedMultiplier();
    // Uses the input the last Update or Walk left behind, so several physics steps within one
    // frame all move the same way.
    Move(input, multiplier);
}

void PlayerController::OnTriggerStay2D(engine::physics::Collider& other) {
    LifeBase::OnTriggerStay2D(other);
    // A player who is tripping, kicking or stunned collects nothing. As contacts are handled while
    // they last, an item still being touched is taken once control returns.
    if (!CanMove()) return;
    engine::GameObject* object = other.gameObject();
    if (!object) return;
    if (object->CompareTag("Item")) {
        auto* item = object->GetComponent<ItemController>();
        // The collider may sit on a child object, so the controller is also looked for on the
        // object that carries its rigidbody.
        if (!item)
            if (auto* rb = other.attachedRigidbody()) item = rb->GetComponent<ItemController>();
        // An item already taken gives null here and is not added a second time.
        if (item)
            if (const progress::ItemObject* given = item->Pickup()) PickupItem(given, true);
    } else if (object->CompareTag("Pickup")) {
        auto* pickup = object->GetComponent<PickupController>();
        if (!pickup)
            if (auto* rb = other.attachedRigidbody()) pickup = rb->GetComponent<PickupController>();
        if (!pickup || pickup->IsTaken()) return;
        bool taken = false;
        // Hearts are used up only by a hurt player. At full health a pickup with hearts alone
        // stays where it is, while one that also holds keys is taken for the keys.
        if (pickup->GetPickupHeartIncrease() != 0 && CurrentHealth() < GetMaxHealth()) {
            HealHearts(pickup->GetPickupHeartIncrease());
            taken = true;
        }
        if (pickup->GetPickupKeyIncrease() != 0) {
            if (progress::PlayerManager* progress = progress::PlayerManager::Instance())
                progress->AddInventoryKeys(pickup->GetPickupKeyIncrease());
            taken = true;
        }
        if (taken) pickup->Pickup();
    }
}

// --- health ----------------------------------------------------------------------

void PlayerController::CurrentHealth(int value) {
    // Compared before the old value is overwritten, so a loss vibrates and a gain does not. A fall
    // from 10 to 2 passes a strength of 2.
    if (value < currentHealthLocal)
        if (auto* dm = input::devices::DeviceManager::Instance()) dm->Vibration((currentHealthLocal - value) / 4, 0.1f);
    currentHealthLocal = value;
}

// The manager's copy is what the next player's Start reads, so each healing has to be written back
// to it.
void PlayerController::Heal(int amount) {
    LifeBase::Heal(amount);
    UpdateManagerHealth();
}

void PlayerController::HealHearts(int amount) {
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    // Converts hearts to health points: with the fallback of 4 per heart, 2 hearts heal 8.
    Heal(amount * (progress ? progress->GetHealthPerHeart() : 4));
}

void PlayerController::SetMaxHealthAndHeal(int maxHealth) {
    SetMaxHealth(maxHealth);
    SetCurrentHealth(maxHealth);
    UpdateManagerHealth();
}

void PlayerController::UpdateManagerHealth() {
    if (progress::PlayerManager* progress = progress::PlayerManager::Instance()) progress->SetCurrentHealth(CurrentHealth());
}

bool PlayerController::TakeDamage(const std::string& tag, int amount, Vec2 knockback, bool hitstun, bool canKill) {
    // The base decides whether the hit counts; a refused one leaves the shake, the kick, the trip
    // and the manager's health untouched.
    const bool accepted = LifeBase::TakeDamage(tag, amount, knockback, hitstun, canKill);
    if (accepted) {
        UpdateManagerHealth();
        if (auto* game = core::hub::GameManager::Instance()) game->CameraShake(hurtScreenShakeAmount);
        StopKicking();
        // Stun resistance lets a trip carry on through a hit. Otherwise the zeroed timer ends the
        // trip on the next Update and also drops the rest of the cooldown.
        if (!stunResistant) tripTimer = 0;
    }
    return accepted;
}

void PlayerController::Hitstun(float stunTime) {
    LifeBase::Hitstun(stunTime);
    SetParam(kHurt, true);
    StopKicking();
}

void PlayerController::BreakHitstun() {
    LifeBase::BreakHitstun();
    SetParam(kHurt, false);
}

void PlayerController::Die() {
    LifeBase::Die();
    stunned = false;
    SetParam(kDead, true);
    SetParam(kRunning, false);
    // Also cancels the pending delayed call of a kick that was under way.
    StopKicking();
}

// --- actions ---------------------------------------------------------------------

bool PlayerController::CanMove() const {
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    // The manager's death flag overrules the player's own one; the latter is asked only when there
    // is no manager.
    if (progress ? progress->GetDead() : dead) return false;
    // The scared, stunned, kicking, knocked and tool states each block control by themselves, so a
    // new state that should stop the player belongs in this method. Input, pickups and sleep all
    // rely on its answer.
    if (scaredOfObject.Get() || stunned || kicking || knocked || UsingTool()) return false;
    if (core::seams::IsSceneLoading()) return false;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (TimeStopped(game)) return false;
    if (game && (game->GetTimeStoppedByObject() || game->GetPaused())) return false;
    if (GetParam(kTripping)) return false;
    return !(progress && progress->GetTimeBuffering());
}

void PlayerController::Trip() {
    // The timer doubles as the lock: it runs on after the player can move again, and a second trip
    // is ignored until it reaches zero.
    if (tripTimer > 0) return;
    tripTimer = tripCooldown;
    SetParam(kTripping, true);
    if (auto* feedback = GetDynamicSpriteController()) feedback->Stretch(swapSquashAmount);
    const float wings = core::seams::HoldsTrinket(core::seams::PlayerTrinket::FairyWings) ? 2.0f : 1.0f;
    // Pushes along facing, not input, so a player standing still trips the way they last looked.
    // Fairy wings double the force.
    if (auto* rb = GetRB2D()) rb->AddForce(facing * (tripForce * wings), engine::physics::ForceMode2D::Force);
    if (auto* trail = trailRenderer.Get()) trail->emitting = true;
    tripAudio.Play();
    NukeTool();
    if (auto* f = GetFlammableController()) f->PutOutFire();
    if (core::seams::PlayerTrinkets* t = core::base::Seam<core::seams::PlayerTrinkets>::Get(); t && t->Has(core::seams::PlayerTrinket::BullHorns)) {
        // The modifier is applied here, once; contact damage adds none of its own.
        auto* options = ui::options::OptionsManager::Instance();
        SetContactDamageValues(t->GetBullHornsDamage() * (options ? options->GetDamageModifier() : 1),
                               t->GetBullHornsKnockback());
        // Lasts as long as the trip: Update takes it and the contact damage back once the tripping
        // flag is off.
        stunResistant = true;
    }
}

void PlayerController::Kick() {
    if (kicking) return;
    kicking = true;
    SetParam(kKicking, true);
    // Stops the walk at once, as a physics step may come before the next Update clears the input.
    input = {};
    // The time limit ends a kick that nothing else ends. An animation event, a hit, fear or death
    // may call StopKicking sooner, which cancels this call so that it cannot cut the next kick
    // short.
    Invoke([this] { StopKicking(); }, kickTime, kStopKicking);
    if (auto* game = core::hub::GameManager::Instance()) game->CameraShake(kickScreenShakeAmount);
    if (auto* feedback = GetDynamicSpriteController()) feedback->Stretch(swapSquashAmount);
}

void PlayerController::StopKicking() {
    // Does nothing outside a kick, so callers need not check first and cause no stray squash.
    if (!kicking) return;
    kicking = false;
    CancelInvoke(kStopKicking);
    SetParam(kKicking, false);
    Squash();
}

void PlayerController::Poison() {
    if (GetBlockedDamage()) return;
    // A second dose restarts both timers instead of adding to them, and the first damage comes
    // after one full tick interval.
    poisonTimer = poisonTime;
    poisonTickTimer = poisonTickTime;
    if (auto* feedback = GetDynamicSpriteController())
        feedback->SetTint(engine::Color::Lerp(engine::Color::White(), poisonTint, 0.5f));
    if (auto* ps = poisonParticleSystem.Get()) ps->Play();
}

void PlayerController::Walk(Vec2 direction) {
    input = direction.Normalized();
    // A zero direction stops the player but leaves the facing as it was.
    if (!IsZero(input)) facing = input;
}

void PlayerController::EntryWalk(Vec2 direction) {
    Walk(direction);
    // Flipped at once, because Update leaves the sprites alone while time is stopped.
    UpdateFacingVisuals();
    ResetFlippedX();
}

bool PlayerController::NextToInteractable() const {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    engine::GameObject* focus = nullptr;
    if (game && game->CheckIfCameraExists()) {
        focus = game->CameraGetSecondaryFocus();
    } else if (InteractionController* open = InteractionController::Instance()) {
        // No gameplay camera (a bare scene): the open bubble is the focus it would hold.
        focus = open->gameObject();
    }
    // The focus may be some other object, so the tag decides; no focus at all means nothing to
    // interact with.
    return focus && focus->CompareTag("Interaction");
}

bool PlayerController::Quickswap(bool right) {
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    const bool swapped = progress && progress->Quickswap(right);
    if (swapped) {
        if (auto* feedback = GetDynamicSpriteController()) feedback->Squash(swapSquashAmount);
        swapAudio.Play();
    }
    // Refreshed even when nothing was swapped, while the squash and the sound are for a real swap.
    RefreshVisuals();
    return swapped;
}

void PlayerController::PickupItem(const progress::ItemObject* item, bool effect) {
    if (!item) return;
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    if (progress) progress->InventoryAddItem(item);
    item->Pickup();
    // Takes effect straight away here; on later maps Start restores it from CanSpawn.
    if (item == itemToMakeRadioactive) {
        if (auto* aura = GetRadioactiveAuraController()) aura->Open(false);
        SetTrailGradient(true);
    }
    // Only queued, because the item popup below may open first; UpdateToasts shows it once no
    // popup is open.
    if (item->Kind() == progress::ItemKind::Hat && !hatToast.GetAcknowledged()) queueHatToast = true;
    NukeTool();
    // Passing false for effect adds the item without a popup. An open popup is not replaced, but
    // the item is added all the same.
    if (effect && !PopupOpen())
        if (core::seams::CutscenePopups* popups = core::base::Seam<core::seams::CutscenePopups>::Get()) popups->OpenGetItem(getItemPopupPrefab, item);
    // Called directly, as a pickup before Start has no inventory subscription that would do it.
    RefreshVisuals();
}

void PlayerController::UnlockTrinket(const progress::TrinketObject* trinket) {
    if (!trinket) return;
    trinket->Unlock();
    if (!PopupOpen())
        if (core::seams::CutscenePopups* popups = core::base::Seam<core::seams::CutscenePopups>::Get()) popups->OpenGetTrinket(getItemPopupPrefab, trinket);
    // Needed here because companions are spawned by the refresh, and unlocking a trinket need not
    // change a subscribed inventory.
    RefreshVisuals();
}

void PlayerController::RefreshVisuals() {
    if (!activeInventory_) FindInventories();  // before the first frame (a pickup during creation)
    const progress::ItemObject* equipped = activeInventory_ ? activeInventory_->GetEquippedItem() : nullptr;
    // Anything but an active item clears the tool, which also takes away the attack prompt.
    SetActiveItemObject(equipped && equipped->Kind() == progress::ItemKind::Active ? static_cast<const progress::ActiveItemObject*>(equipped)
                                                                          : nullptr);

    auto* hatLayer = hatSpriteRenderer.Get();
    auto* overlayLayer = overlayHatSpriteRenderer.Get();
    auto* hair = hairSpriteRenderer.Get();
    // All layers go back to the bareheaded state first, so nothing of the previous hat, including
    // hidden hair, is left when it is taken off.
    if (hatLayer) {
        hatLayer->sprite = nullptr;
        hatLayer->SetEnabled(true);
    }
    if (overlayLayer) overlayLayer->sprite = nullptr;
    if (hair) hair->SetEnabled(true);
    const progress::ItemObject* worn = hatInventory_ ? hatInventory_->GetEquippedItem() : nullptr;
    if (worn && worn->Kind() == progress::ItemKind::Hat) {
        const auto* hat = static_cast<const progress::HatItemObject*>(worn);
        // A hat uses one layer or the other, never both.
        if (hat->OverlayHat) {
            if (overlayLayer) overlayLayer->sprite = hat->Sprite;
        } else if (hatLayer) {
            hatLayer->sprite = hat->Sprite;
        }
        // Disables the normal hat layer only, so an overlay hat still shows.
        if (hat->HidesHat && hatLayer) hatLayer->SetEnabled(false);
        if (hat->HidesHair && hair) hair->SetEnabled(false);
    }

    auto spawnCompanion = [this](engine::Ref<engine::GameObject>& slot, const engine::Template* prefab) {
        // This runs on each refresh, so a companion that still exists must not be made again; one
        // that has gone is replaced the next time.
        if (slot.Get() || !prefab) return;
        // Placed beside the player in the hierarchy, so it follows through its own target and not
        // by being a child.
        slot = engine::Instantiate(prefab, transform().Position(), {}, gameObject()->parent());
        if (auto* c = core::base::FindOn<core::seams::PlayerCompanion>(slot.Get())) c->SetFollowTarget(gameObject());
    };
    if (core::seams::HoldsTrinket(core::seams::PlayerTrinket::Sawblade)) spawnCompanion(sawblade, sawbladePrefab);
    if (core::seams::HoldsTrinket(core::seams::PlayerTrinket::ArmedDrone)) spawnCompanion(drone, armedDronePrefab);
}

void PlayerController::ResetTrail() {
    // Drops the points already drawn, so that moving the player in one jump leaves no streak
    // behind.
    if (auto* trail = trailRenderer.Get()) trail->Clear();
}

void PlayerController::Squash() {
    if (auto* feedback = GetDynamicSpriteController()) feedback->Squash(swapSquashAmount);
}

void PlayerController::SetTrailGradient(bool radioactive) {
    if (auto* trail = trailRenderer.Get())
        trail->colorGradient = radioactive ? tripTrailGradientRadioactive : tripTrailGradientNormal;
}

// Covers the base state plus the values that steer movement, trips, poison and sleep. Adding or
// removing a field changes the hash of an unchanged state, so hashes recorded before no longer
// match.
void PlayerController::HashState(engine::StateHasher& hasher) const {
    LifeBase::HashState(hasher);
    hasher.AddFloat(input.x);
    hasher.AddFloat(input.y);
    hasher.AddFloat(facing.x);
    hasher.AddFloat(facing.y);
    hasher.AddFloat(sleepTimer);
    hasher.AddFloat(tripTimer);
    hasher.AddFloat(poisonTimer);
    hasher.AddFloat(poisonTickTimer);
    hasher.AddInt(interactBuffer);
    // Hashes the stored copy and not the animator, so the result does not depend on an animator
    // being there.
    for (bool v : paramValues_) hasher.AddBool(v);
    hasher.AddBool(kicking);
    hasher.AddBool(knocked);
}

}  // namespace player::character
