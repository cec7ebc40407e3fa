/*
 * Formats text line by line: each trimmed line is matched against the header pattern, then the
 * sub-header pattern, and its text is put into the chosen template.
 */
#include "ui/dialogue/text_processor_manager.h"

#include "engine/base/utf8.h"

namespace ui::dialogue {

SPROUT_REGISTER_COMPONENT(TextProcessorManager, engine::Component)

namespace {
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a line that itself holds "$text" cannot loop
    // forever.
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}
}  // namespace

std::string TextProcessorManager::ProcessText(const std::string& input, const std::string& headerTemplate,
                                              const std::string& subHeaderTemplate,
                                              const std::string& normalTemplate) const {
    std::string result;
    bool first = true;
    for (const std::string& rawLine : engine::utf8::SplitLines(input)) {
        // Added before blank lines are skipped, so "a", blank, "b" keeps its gap.
        if (!first) result += '\n';
        first = false;
        const std::string line(engine::utf8::Trim(rawLine));
        if (line.empty()) continue;
        std::smatch match;
        // Must be tested first: the sub-header pattern also matches "==A==" and would capture
        // "=A". Text outside the markers is dropped.
        if (std::regex_search(line, match, headerRegex_)) {
            result += ReplaceAll(headerTemplate, "$text", engine::utf8::Trim(match[1].str()));
        } else if (std::regex_search(line, match, subHeaderRegex_)) {
            result += ReplaceAll(subHeaderTemplate, "$text", engine::utf8::Trim(match[1].str()));
        } else {
            result += ReplaceAll(normalTemplate, "$text", line);
        }
    }
    return result;
}

}  // namespace ui::dialogue
