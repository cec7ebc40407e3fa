#pragma once
// Which addresses the game may fetch or hand to the browser: absolute http or
// https addresses with a host, and nothing else (no file:, no data:, no
// spaces or control characters that could change what a launcher does).
#include <string>
#include <string_view>

namespace engine::net {

// True for an absolute http(s) address with a host; otherwise false, with the
// reason in `why` when given.
bool IsWebUrl(std::string_view url, std::string* why = nullptr);

// For addresses that come from outside and carry the player's data: a web
// address over https, or over plain http only to this machine (127.0.0.0/8,
// ::1, localhost). Otherwise false, with the reason in `why` when given.
bool IsHttpsOrLoopbackUrl(std::string_view url, std::string* why = nullptr);

}  // namespace engine::net
