#pragma once
// The build number shown beside the version. Text after a '#' is a note for
// the developers and is not shown.
#include <string_view>

namespace platform::device {

struct BuildInfo {
    static constexpr std::string_view Info = "89";
    // Info up to its first '#'.
    static constexpr std::string_view Shown() { return Info.substr(0, Info.find('#')); }
};

// The application's version, from the project's version in the build.
std::string_view ApplicationVersion();

}  // namespace platform::device
