#pragma once
// User names come from other players through the leaderboard service, so they
// are outside input: shown as plain text only. PlainUserName keeps at most
// kMaxUserNameLength characters (code points), drops control and
// direction-override characters and turns ill-formed UTF-8 into U+FFFD.
// Markup such as "<color=red>" stays in the name as letters; whoever shows a
// name must show it with rich text off (LeaderboardEntryController does).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::sdk {

inline constexpr std::size_t kMaxUserNameLength = 32;

std::string PlainUserName(std::string_view raw);

}  // namespace platform::sdk
