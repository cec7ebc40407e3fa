#include "core/maps/spawners.h"

#include "core/base/link.h"
#include "core/hub/game_manager.h"
#include "core/maps/loading_manager.h"
#include "core/seams/core_maps.h"
#include "core/seams/player_character.h"
#include "core/seams/player_progress.h"
#include "core/seams/train_run.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/template.h"
#include "engine/time/routine.h"
#include "player/progress/player_manager.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(PlayerSpawnerController, engine::Component)
SPROUT_REGISTER_COMPONENT(PlayerTeleporterController, engine::Component)
SPROUT_REGISTER_COMPONENT(PlayerTwoWayController, engine::Component)
SPROUT_REGISTER_COMPONENT(TeleporterOffsetController, engine::Component)

namespace {

// The player made by the last spawner: the player connects to its manager
// only in its own first frame, so a second spawner of the same index in the
// same pass must see this one.
engine::Ref<engine::GameObject>& LastSpawnedPlayer() {
    static engine::Ref<engine::GameObject> player;
    return player;
}

bool IsPlayer(const engine::GameObject* go) { return go && go->CompareTag("Player"); }

engine::Component* FindArrival(engine::GameObject* go) {
    for (const auto& c : go->components())
        if (dynamic_cast<seams::PlayerArrival*>(c.get())) return c.get();
    return nullptr;
}

}  // namespace

bool ChangeMap(const hub::MapObject* map, const std::string& spawnerIndex, base::LoadingScreenType type,
               engine::Scene* sceneToUnload) {
    // A passage with no map behind it (a data fault, or a run without a next
    // car) would load an empty "Main" with no spawner: the player would be
    // stuck. Stay in the current map instead.
    if (!map) {
        engine::log::Warning("map change to spawner \"" + spawnerIndex + "\" refused: no map is set");
        return false;
    }
    if (hub::GameManager* gm = hub::GameManager::Instance()) {
        gm->SetCurrentMapObject(map);
        gm->SetCurrentSpawnerIndex(spawnerIndex);
    }
    if (LoadingManager* lm = LoadingManager::Instance()) return lm->RequestScene("Main", sceneToUnload, type, false);
    if (seams::SceneLoader* loader = core::base::Seam<core::seams::SceneLoader>::Get()) {
        if (loader->IsLoading()) return false;
        loader->LoadScene("Main", sceneToUnload, type, false);
        return true;
    }
    engine::log::Warning("map change to \"" + map->Index + "\": no loading manager");
    return false;
}

// ------------------------------------------------------------------ spawner

void PlayerSpawnerController::Describe(engine::TypeBuilder<PlayerSpawnerController>& t) {
    t.Field("spawnerIndex", &PlayerSpawnerController::spawnerIndex)
        .Field("direction", &PlayerSpawnerController::direction)
        .Field("knockOut", &PlayerSpawnerController::knockOut)
        .Field("offset", &PlayerSpawnerController::offset);
}

void PlayerSpawnerController::SetInformation(std::string index, engine::Vec2 entryDirection) {
    spawnerIndex = std::move(index);
    direction = entryDirection;
}

void PlayerSpawnerController::Start() {
    auto* pm = player::progress::PlayerManager::Instance();
    hub::GameManager* gm = hub::GameManager::Instance();
    if (!gm || gm->GetCurrentSpawnerIndex() != spawnerIndex) return;
    if ((pm && pm->GetConnectedToPlayer()) || LastSpawnedPlayer().Get()) return;
    const engine::Template* prefab = pm ? pm->GetPlayerPrefab() : nullptr;
    if (!prefab) {
        engine::log::Warning("player spawner \"" + spawnerIndex + "\": no player template to create");
        return;
    }
    engine::GameObject* created = engine::Instantiate(prefab, gameObject());
    if (!created) return;
    created->transform().SetLocalPosition({offset.x, offset.y, 0});
    playerController = created;
    LastSpawnedPlayer() = created;
    arrival_ = FindArrival(created);
    auto* arrival = dynamic_cast<seams::PlayerArrival*>(arrival_.Get());
    if (knockOut && arrival) arrival->SetKnockedOut();
    if (direction.SqrLength() >= 1e-10f) {
        walkLeft_ = walkTicks;
        StartRoutine(EntryWalk());
    }
}

engine::Routine PlayerSpawnerController::EntryWalk() {
    while (walkLeft_ > 0) {
        if (!playerController.Get()) break;
        if (auto* arrival = dynamic_cast<seams::PlayerArrival*>(arrival_.Get())) arrival->EntryWalk(direction);
        --walkLeft_;
        co_await engine::NextFrame();
    }
    walkLeft_ = 0;
}

// ------------------------------------------------------------------ teleporter

void PlayerTeleporterController::Describe(engine::TypeBuilder<PlayerTeleporterController>& t) {
    t.Field("map", &PlayerTeleporterController::map)
        .Field("spawnerIndex", &PlayerTeleporterController::spawnerIndex)
        .Field("loadingScreenType", &PlayerTeleporterController::loadingScreenType);
}

void PlayerTeleporterController::SetInformation(const hub::MapObject* target, std::string index,
                                                base::LoadingScreenType type) {
    map = target;
    spawnerIndex = std::move(index);
    loadingScreenType = type;
}

bool PlayerTeleporterController::Teleport() {
    const hub::MapObject* target = map;
    std::string index = spawnerIndex;
    if (core::seams::InTrainMode()) {
        // Asking the train for its next car moves the run on: a second touch
        // during the change must not skip a car.
        if (core::seams::IsSceneLoading()) return false;
        target = core::base::Seam<core::seams::TrainMode>::Get()->GetNextLevel();
        index = "train_last";
    }
    return ChangeMap(target, index, loadingScreenType, gameObject()->scene());
}

void PlayerTeleporterController::Touched(engine::GameObject* other) {
    if (!IsPlayer(other) || core::seams::IsPlayerDead()) return;
    Teleport();
}

void PlayerTeleporterController::OnTriggerEnter2D(engine::physics::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (!IsPlayer(go))
        if (auto* body = other.attachedRigidbody()) go = body->gameObject();
    Touched(go);
}

void PlayerTeleporterController::OnCollisionEnter2D(const engine::physics::Collision& collision) {
    Touched(collision.gameObject());
}

// ------------------------------------------------------------------ two-way passage

void PlayerTwoWayController::Describe(engine::TypeBuilder<PlayerTwoWayController>& t) {
    t.Field("setup", &PlayerTwoWayController::setup)
        .Field("spawnerIndex", &PlayerTwoWayController::spawnerIndex)
        .Field("map", &PlayerTwoWayController::map)
        .Field("loadingScreenType", &PlayerTwoWayController::loadingScreenType)
        .Field("spawnerDisabled", &PlayerTwoWayController::spawnerDisabled)
        .Field("playerSpawnerController", &PlayerTwoWayController::playerSpawnerController)
        .Field("playerTeleporterController", &PlayerTwoWayController::playerTeleporterController);
}

void PlayerTwoWayController::Awake() {
    if (setup) Setup(spawnerIndex, map);
}

void PlayerTwoWayController::Setup(std::string index, const hub::MapObject* target) {
    spawnerIndex = std::move(index);
    map = target;
    if (!playerSpawnerController.Get())
        playerSpawnerController = gameObject()->GetComponentInChildren<PlayerSpawnerController>(true);
    if (!playerTeleporterController.Get())
        playerTeleporterController = gameObject()->GetComponentInChildren<PlayerTeleporterController>(true);

    if (PlayerSpawnerController* spawner = playerSpawnerController.Get()) {
        engine::Transform& st = spawner->transform();
        st.SetLocalEulerAngles({0, 0, -transform().RotationZ()});
        if (spawnerDisabled) {
            spawner->gameObject()->SetActive(false);
        } else {
            engine::Vec3 from = transform().Position();
            engine::Vec3 to = st.Position();
            engine::Vec2 d{to.x - from.x, to.y - from.y};
            engine::Vec2 dir = d.Length() < 1e-5f ? engine::Vec2{0, 0} : d.Normalized();
            spawner->SetInformation(spawnerIndex, dir);
        }
    }
    if (PlayerTeleporterController* teleporter = playerTeleporterController.Get())
        teleporter->SetInformation(map, spawnerIndex, loadingScreenType);
}

}  // namespace core::maps
