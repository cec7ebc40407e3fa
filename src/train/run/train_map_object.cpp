/*
 * Hands out a car's radio line once, remembering that in the save store under the line's Index
 * plus "_said"; without a store the line is returned on each call.
 */
#include "train/run/train_map_object.h"

#include "core/base/seam.h"
#include "core/seams/persistence_save.h"
#include "engine/object/type_info.h"

namespace train::run {

SPROUT_REGISTER_ASSET(TrainMapObject, core::hub::MapObject)

const ui::dialogue::Dialogue* TrainMapObject::GetRadioDialogue() const {
    if (RadioDialogue.Index.empty()) return nullptr;
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    const std::string key = RadioDialogue.Index + "_said";
    if (store && store->GetData(key, false, false)) return nullptr;
    if (store) store->SetData(key, true, false);
    return &RadioDialogue;
}

}  // namespace train::run
