// Registers every seam, so the wiring test can list them and tell which are connected.
#include "core/seams/combat_bosses.h"
#include "core/seams/combat_hazards.h"
#include "core/seams/core_camera.h"
#include "core/seams/core_maps.h"
#include "core/seams/core_popups.h"
#include "core/seams/diagnostics_debug_menu.h"
#include "core/seams/persistence_save.h"
#include "core/seams/platform_achievements.h"
#include "core/seams/platform_device.h"
#include "core/seams/platform_review.h"
#include "core/seams/player_character.h"
#include "core/seams/player_crops.h"
#include "core/seams/player_progress.h"
#include "core/seams/train_run.h"
#include "core/seams/ui_cutscenes.h"
#include "core/seams/ui_dialogue.h"
#include "core/seams/ui_documents.h"
#include "core/seams/ui_hud.h"
#include "core/seams/ui_messages.h"
#include "core/seams/ui_options_screens.h"
#include "engine/object/type_info.h"

namespace core::seams {

// Prompt and Toast are data carried by seam calls, not interfaces, so they register as records
// here, inside the namespace that declares them, apart from the seam list below.
SPROUT_REGISTER_RECORD(Prompt)
SPROUT_REGISTER_RECORD(Toast)

bool Toast::GetAcknowledged() const {
    // The store is looked up on each call and nothing is cached, so the answer follows the saved
    // record. The first false is the fallback and selects the bool overload; the second keeps this
    // read from creating a record. With no store or no record the toast counts as not
    // acknowledged; a stored true gives true.
    SaveStore* store = base::Seam<SaveStore>::Get();
    return store && store->GetData(AcknowledgedKey(), false, false);
}

}  // namespace core::seams

// One line per interface, not per implementing class: PromptClearer and PromptDisplay both name
// PromptManager yet each has its own entry. Plain seams and object seams, such as PlayerArrival,
// share this macro. A new seam needs its header included above and a line here, or the wiring test
// cannot list it.
SPROUT_REGISTER_SEAM(SceneLoader)
SPROUT_REGISTER_SEAM(MapLoader)
SPROUT_REGISTER_SEAM(GameCamera)
SPROUT_REGISTER_SEAM(PopupSpawner)
SPROUT_REGISTER_SEAM(PromptClearer)
SPROUT_REGISTER_SEAM(PromptDisplay)
SPROUT_REGISTER_SEAM(BossHealthBar)
SPROUT_REGISTER_SEAM(DeathOverlay)
SPROUT_REGISTER_SEAM(MessagePopups)
SPROUT_REGISTER_SEAM(CutscenePopups)
SPROUT_REGISTER_SEAM(DocumentPopups)
SPROUT_REGISTER_SEAM(DialoguePopups)
SPROUT_REGISTER_SEAM(SaveStore)
SPROUT_REGISTER_SEAM(PlayerLifeState)
SPROUT_REGISTER_SEAM(PlayerCharacter)
SPROUT_REGISTER_SEAM(PlayerArrival)
SPROUT_REGISTER_SEAM(InteractionPoint)
SPROUT_REGISTER_SEAM(ThrownTool)
SPROUT_REGISTER_SEAM(Poisonable)
SPROUT_REGISTER_SEAM(TrinketEffect)
SPROUT_REGISTER_SEAM(Flame)
SPROUT_REGISTER_SEAM(FireHittable)
SPROUT_REGISTER_SEAM(Destroyable)
SPROUT_REGISTER_SEAM(EliteProjectile)
SPROUT_REGISTER_SEAM(PlayerCompanion)
SPROUT_REGISTER_SEAM(BossExplosion)
SPROUT_REGISTER_SEAM(PullHand)
SPROUT_REGISTER_SEAM(TrainMode)
SPROUT_REGISTER_SEAM(TrainRules)
SPROUT_REGISTER_SEAM(TrainPresence)
SPROUT_REGISTER_SEAM(PlayerTrinkets)
SPROUT_REGISTER_SEAM(TrainRunResults)
SPROUT_REGISTER_SEAM(AchievementReporter)
SPROUT_REGISTER_SEAM(InterfaceVisibility)
SPROUT_REGISTER_SEAM(TouchScreen)
SPROUT_REGISTER_SEAM(OptionsPopup)
SPROUT_REGISTER_SEAM(ReviewRequester)
