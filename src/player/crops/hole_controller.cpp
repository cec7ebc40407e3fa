/*
 * Keeps a hole's filled state in step across its collider, its sprite and the save store. A
 * melon's trigger contact and the saved flag read in Start both lead to FillWithMelon, while the
 * reset channel leads to ResetHole, which reverses it. All store access goes through one key made
 * from the map name and world position, so moving a hole or renaming its map makes it look up a
 * different flag.
 */
#include "player/crops/hole_controller.h"

#include <charconv>

#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "core/seams/persistence_save.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "player/crops/melon_crop_controller.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace player::crops {

SPROUT_REGISTER_COMPONENT(HoleController, engine::Component)

std::string HoleController::FormatCoordinate(float v) {
    // to_chars ignores the locale and writes the shortest text that reads back exactly.
    char buffer[32];
    // 32 characters hold any float in its shortest form. No terminating zero is written, so
    // result.ptr marks the end of the text.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

// Map "farm" at (1.5, -3) gives "hole_farm_1.5_-3_filled".
std::string HoleController::MakeFilledIdentifier(const std::string& mapName, engine::Vec2 position) {
    return "hole_" + mapName + "_" + FormatCoordinate(position.x) + "_" + FormatCoordinate(position.y) + "_filled";
}

const std::string& HoleController::GetFilledIdentifier() {
    // Built on first use and then kept, so the map must be current and the hole in its place by
    // then; later moves do not change the key.
    if (!keyBuilt_) {
        std::string mapName;
        if (auto* game = core::hub::GameManager::Instance())
            if (const core::hub::MapObject* map = game->GetCurrentMapObject()) mapName = map->GetKeyName();
        filledKey_ = MakeFilledIdentifier(mapName, transform().Position().xy());
        keyBuilt_ = true;
    }
    return filledKey_;
}

void HoleController::ShowSprite(const engine::render::Sprite* sprite) {
    if (auto* r = spriteRenderer_.Get()) r->sprite = sprite;
}

void HoleController::Start() {
    // The lookups come before the saved flag is read, because FillWithMelon needs the collider and
    // the sprite renderer.
    col2D_ = GetComponent<engine::physics::Collider>();
    dynamicSpriteController_ = gameObject()->GetComponentInChildren<progress::DynamicSpriteController>(true);
    spriteRenderer_ = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    ShowSprite(emptyHoleSprite);
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    // A hole restored from the save fills without dust, squash or thud.
    if (store && store->GetData(GetFilledIdentifier(), false, false)) FillWithMelon(false);
    if (auto* game = core::hub::GameManager::Instance())
        game->GetChannelEvent(resetMelonChannel).Add([this] { ResetHole(); }, this);
}

void HoleController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (filled_) return;
    engine::GameObject* object = other.gameObject();
    if (!object->CompareTag("Movemelon")) return;
    // The melon's component may be on a parent or on the rigidbody's object. The tag alone decides
    // the filling, so the hole fills even if neither lookup finds one.
    MelonCropController* melon = object->GetComponentInParent<MelonCropController>();
    if (!melon)
        if (auto* rb = other.attachedRigidbody()) melon = rb->GetComponent<MelonCropController>();
    if (melon) melon->Nuke();
    FillWithMelon(true);
}

void HoleController::FillWithMelon(bool effects) {
    filled_ = true;
    // A filled hole needs no more contacts; ResetHole turns the collider back on so that another
    // melon can enter.
    if (auto* c = col2D_.Get()) c->SetEnabled(false);
    if (effects) {
        if (dustPrefab) engine::Instantiate(dustPrefab, gameObject());
        if (auto* s = dynamicSpriteController_.Get()) s->Squash(melonSquash);
        if (!thudAudio.IsEmpty(false)) thudAudio.Play();
    }
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get())
        store->SetData(GetFilledIdentifier(), true, false);
    ShowSprite(melonHoleSprite);
}

void HoleController::ResetHole() {
    filled_ = false;
    if (auto* c = col2D_.Get()) c->SetEnabled(true);
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get())
        store->SetData(GetFilledIdentifier(), false, false);
    ShowSprite(emptyHoleSprite);
}

void HoleController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(filled_); }

}  // namespace player::crops
