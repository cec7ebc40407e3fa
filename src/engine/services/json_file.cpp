/*
 * Loads and saves whole JSON objects, reporting trouble through return values and log lines so
 * that callers can carry on with empty data.
 */
#include "engine/services/json_file.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::services {

std::optional<nlohmann::json> LoadJsonFile(const std::string& path, std::string_view what) {
    if (path.empty() || !files::Exists(path)) return std::nullopt;
    auto text = files::ReadText(path);
    // Parsing runs with exceptions off and gives a discarded value on bad text. A file that exists
    // but cannot be read takes the same path and is moved aside too.
    nlohmann::json value = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!value.is_discarded() && value.is_object()) return value;
    const std::string aside = path + ".damaged";
    std::error_code ec;
    // The error_code form does not throw, so a failed rename still ends in an empty start.
    std::filesystem::rename(path, aside, ec);
    log::Warning(std::string(what) + ": " + path + " is damaged; kept as " + aside + " and starting empty");
    return std::nullopt;
}

bool SaveJsonFile(const std::string& path, const nlohmann::json& value, std::string_view what) {
    if (path.empty()) return true;
    // A bare file name has no parent folder, so there is nothing to create.
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) files::MakeDirs(folder.string());
    // Names typed by players may not be valid UTF-8; never let that throw.
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string error;
    if (files::WriteAtomic(path, text, &error)) return true;
    log::Warning(std::string(what) + ": cannot write " + path + ": " + error);
    return false;
}

}  // namespace engine::services
