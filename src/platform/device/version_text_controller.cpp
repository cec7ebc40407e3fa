/*
 * Builds the version line from the prefix, application version and build note, and writes it once
 * at Start. An object without a Text component gets a warning instead.
 */
#include "platform/device/version_text_controller.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"
#include "platform/device/build_info.h"

#ifndef SPROUT_VERSION
// Used when the build defines no version.
#define SPROUT_VERSION "0.0.0"
#endif

namespace platform::device {

SPROUT_REGISTER_COMPONENT(VersionTextController, engine::Component)

std::string_view ApplicationVersion() { return SPROUT_VERSION; }

std::string VersionText(const std::string& prefix, std::string_view version, std::string_view buildInfo, bool debug) {
    std::string text = prefix;
    text += version;
    text += "(build ";
    // With no '#', find gives npos and the whole note is kept. Prefix "v", version "1.2.0" and
    // note "89#x" give "v1.2.0(build 89)".
    text += buildInfo.substr(0, buildInfo.find('#'));
    text += ")";
    if (debug) text += " debug";
    return text;
}

void VersionTextController::Start() {
#ifdef NDEBUG
    constexpr bool debug = false;
#else
    constexpr bool debug = true;
#endif
    engine::ui::Text* text = GetComponent<engine::ui::Text>();
    if (!text) {
        engine::log::Warning("VersionTextController on '" + gameObject()->name() + "' has no text to write to");
        return;
    }
    text->SetText(VersionText(versionPrefix, ApplicationVersion(), BuildInfo::Info, debug));
}

}  // namespace platform::device
