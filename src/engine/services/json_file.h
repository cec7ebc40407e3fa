#pragma once
// The stand-ins' small JSON records in the data folder. A file that cannot be
// parsed is logged and moved aside (PATH.damaged) so the player's data can
// still be recovered, and the caller starts from an empty record.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

// The parsed object; nullopt when the file is missing ("" path included),
// damaged (moved aside) or not a JSON object. `what` names it in log lines.
std::optional<nlohmann::json> LoadJsonFile(const std::string& path, std::string_view what);

// Writes atomically (creating the folder); false, with a log line, on failure.
// "" path: nothing to do, true.
bool SaveJsonFile(const std::string& path, const nlohmann::json& value, std::string_view what);

}  // namespace engine::services
