/*
 * Reads comma-separated text into records of fields, collecting problems instead of stopping at
 * the first. Run calls ReadRecord once per record, which picks ReadQuoted or ReadPlain by the
 * field's first character. All of them advance one shared cursor, pos_, and line_ must move with
 * it at each line feed. A record that fails is dropped whole, and reading resumes on a following
 * line.
 */
#include "engine/i18n/csv.h"

namespace engine::i18n::csv {
namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {
        // Skips a UTF-8 byte order mark, which would otherwise become part of the first field and
        // hide an opening quote.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    Table Run() {
        Table table;
        while (pos_ < text_.size()) {
            Record record;
            // Saved first, because a quoted field may span lines and move line_ on.
            record.line = line_;
            const size_t recordStart = pos_;
            std::string reason;
            if (ReadRecord(record.fields, reason)) {
                table.records.push_back(std::move(record));
            } else if (unterminated_) {
                // Nothing closes the quote: take the record's first line as the
                // broken one and read on from the line after it.
                table.problems.push_back({record.line, reason});
                // The failed read ran to the end of the text, so both cursor and line number go
                // back; otherwise every later record would be lost.
                pos_ = recordStart;
                line_ = record.line;
                unterminated_ = false;
                SkipRestOfLine();
            } else {
                // This is the line where reading stopped, which can lie below the record's first
                // line.
                table.problems.push_back({line_, reason});
                SkipRestOfLine();
            }
        }
        return table;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    // Consumes "\n" or "\r\n" at the cursor; true when there was one.
    bool ConsumeLineEnd() {
        if (!AtEnd() && Peek() == '\n') {
            ++pos_;
            ++line_;
            return true;
        }
        // A carriage return without a line feed is not a line end and stays in the field as data.
        if (pos_ + 1 < text_.size() && Peek() == '\r' && text_[pos_ + 1] == '\n') {
            pos_ += 2;
            ++line_;
            return true;
        }
        return false;
    }

    void SkipRestOfLine() {
        while (!AtEnd() && Peek() != '\n') ++pos_;
        if (!AtEnd()) {
            ++pos_;
            ++line_;
        }
    }

    bool ReadRecord(std::vector<std::string>& fields, std::string& reason) {
        for (;;) {
            std::string field;
            if (!AtEnd() && Peek() == '"') {
                if (!ReadQuoted(field, reason)) return false;
            } else if (!ReadPlain(field, reason)) {
                return false;
            }
            fields.push_back(std::move(field));
            if (AtEnd() || ConsumeLineEnd()) return true;
            if (Peek() == ',') {
                // Looping again after the comma means that "a," yields two fields, the second
                // empty.
                ++pos_;
                continue;
            }
            // Only a quoted field gets here, as in "a"b: a plain one stops at a comma, a line end
            // or the end of the text.
            reason = "unexpected text after a closing quote";
            return false;
        }
    }

    bool ReadPlain(std::string& field, std::string& reason) {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ',' || c == '\n') return true;
            // Leaves the pair unread for ConsumeLineEnd, which also counts the line.
            if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') return true;
            if (c == '"') {
                reason = "a quote inside an unquoted field (quote the whole field and double the quote)";
                return false;
            }
            field.push_back(c);
            ++pos_;
        }
        return true;
    }

    bool ReadQuoted(std::string& field, std::string& reason) {
        ++pos_;  // opening quote
        for (;;) {
            if (AtEnd()) {
                reason = "a quoted field is never closed";
                unterminated_ = true;
                return false;
            }
            const char c = Peek();
            if (c == '"') {
                // A doubled quote stands for one quote character: "a""b" gives a"b.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field.push_back('"');
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return true;
            }
            if (ConsumeLineEnd()) {
                // Line breaks inside quotes are stored as a single line feed, even when the text
                // has "\r\n".
                field.push_back('\n');
                continue;
            }
            field.push_back(c);
            ++pos_;
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t line_ = 1;
    // Set by ReadQuoted to tell Run to rewind; Run must clear it, or the next ordinary error would
    // rewind too.
    bool unterminated_ = false;
};

}  // namespace

Table Parse(std::string_view text) { return Parser(text).Run(); }

}  // namespace engine::i18n::csv
