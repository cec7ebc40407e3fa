#pragma once
// Seams provided by ui/messages (death, toast and message popups; not built yet).
//   MessagePopups  implemented by the messages module; called by the player
//                  character (the death popup, one-time toasts).
// Each call creates its popup through GameManager and sets it up, and is
// refused (false) when a popup is already up. Toast is the one-time hint the
// toast popup shows.
#include <string>

#include "core/base/seam.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"

namespace engine {
class Template;
}  // namespace engine

namespace core::seams {

// A one-time hint: text "toast_" + Index, remembered under "toast_" + Index + "_acknowledged".
struct Toast {
    SPROUT_RECORD(Toast)
public:
    const engine::render::Sprite* Icon = nullptr;
    std::string Index;
    std::string AcknowledgedKey() const { return "toast_" + Index + "_acknowledged"; }
    // Read from the save store (false without one).
    bool GetAcknowledged() const;
    static void Describe(engine::TypeBuilder<Toast>& t) { t.Field("Icon", &Toast::Icon).Field("Index", &Toast::Index); }
};

class MessagePopups {
public:
    virtual ~MessagePopups() = default;
    virtual bool OpenDeath(const engine::Template* prefab) = 0;
    virtual bool OpenToast(const engine::Template* prefab, const Toast& toast) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(MessagePopups, "ui/messages", "the messages module")
