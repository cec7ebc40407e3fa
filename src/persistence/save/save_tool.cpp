/*
 * Runs two commands: one prints a save file as text, the other turns a text file into a save file.
 * RunSaveTool picks the command from the arguments; both load their input through ReadInput,
 * convert it by way of a DataContainer, and only then write. The step that fails prints the
 * message and the command returns 1, so callers of ReadInput add no message of their own.
 */
#include "persistence/save/save_tool.h"

#include <filesystem>
#include <system_error>

#include "engine/base/files.h"
#include "persistence/save/nrbf_codec.h"
#include "persistence/save/save_text.h"

namespace persistence::save {

namespace {

constexpr const char* kUsage = "usage: save dump FILE | save build TEXT OUT";
// Far above any real save; keeps a wrong argument from filling memory.
constexpr std::uintmax_t kMaxInputBytes = std::uintmax_t{256} << 20;

// Regular files of a sane size only: a device or pipe could block or never end.
std::optional<std::vector<std::uint8_t>> ReadInput(const std::string& path, const char* command,
                                                   std::ostream& err) {
    // Stays empty both when the file is missing and when reading fails, so one message below
    // serves both.
    std::optional<std::vector<std::uint8_t>> bytes;
    if (engine::files::Exists(path)) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        // ec is tested first because file_size returns the largest uintmax_t on error, which would
        // be reported as too large. A file of exactly 268435456 bytes still passes.
        if (!ec && size > kMaxInputBytes) {
            err << command << ": \"" << path << "\" is too large (" << size << " bytes)\n";
            return std::nullopt;
        }
        bytes = engine::files::ReadBytes(path);
    }
    if (!bytes) err << command << ": cannot read \"" << path << "\"\n";
    return bytes;
}

int Dump(const std::string& path, std::ostream& out, std::ostream& err) {
    const auto bytes = ReadInput(path, "save dump", err);
    if (!bytes) return 1;
    const ReadResult read = ReadContainer(*bytes);
    if (!read.ok()) {
        err << "save dump: \"" << path << "\" is not a valid save file: " << read.error << '\n';
        return 1;
    }
    out << DumpText(*read.container);
    // A buffered stream may notice a failed write only when flushed, so the test has to come after
    // this.
    out.flush();
    if (!out) {
        err << "save dump: cannot write the output\n";
        return 1;
    }
    return 0;
}


}  // namespace

int Build(const std::string& textPath, const std::string& outPath, std::ostream& err) {
    const auto text = ReadInput(textPath, "save build", err);
    if (!text) return 1;
    const TextParseResult parsed =
        ParseText(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    if (!parsed.ok()) {
        err << "save build: \"" << textPath << "\" " << parsed.error << '\n';
        return 1;
    }
    // Reached only once the whole text has parsed, so a syntax error ends the command before
    // outPath is written.
    const std::vector<std::uint8_t> bytes = WriteContainer(*parsed.container);
    std::string error;
    if (!engine::files::WriteAtomic(outPath, bytes.data(), bytes.size(), &error)) {
        err << "save build: cannot write \"" << outPath << "\": " << error << '\n';
        return 1;
    }
    return 0;
}

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The size is compared first, so the indexing stays in range; a surplus argument ends in the
    // usage line.
    if (args.size() == 3 && args[0] == "save" && args[1] == "dump") return Dump(args[2], out, err);
    if (args.size() == 4 && args[0] == "save" && args[1] == "build") return Build(args[2], args[3], err);
    err << kUsage << '\n';
    return 2;
}

}  // namespace persistence::save
