#pragma once
// Shows the version and the build number in the text on its object, before
// its first frame: prefix + version + "(build N)", and " debug" in
// development builds.
#include <string>

#include "engine/object/field_traits.h"

namespace platform::device {

// The text shown for a prefix, version and build note.
std::string VersionText(const std::string& prefix, std::string_view version, std::string_view buildInfo, bool debug);

class VersionTextController : public engine::Component {
    SPROUT_COMPONENT(VersionTextController)
public:
    std::string versionPrefix;

    void Start() override;

    static void Describe(engine::TypeBuilder<VersionTextController>& t) {
        t.Field("versionPrefix", &VersionTextController::versionPrefix);
    }
};

}  // namespace platform::device
