#pragma once
// UTF-8 text by characters (code points), not bytes: decoding, encoding,
// counting, indexing, substrings, case mapping, trimming and line splitting.
// Ill-formed input never throws or crashes: each maximal ill-formed byte
// sequence decodes to one U+FFFD and counts as one character.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr size_t npos = std::string_view::npos;

// Decodes the character that starts at byte `pos` and moves `pos` past it.
// At or past the end it returns U+FFFD and leaves `pos` at the end.
char32_t DecodeNext(std::string_view text, size_t& pos);

// Appends the UTF-8 form of `cp`; surrogates and values above U+10FFFF
// are written as U+FFFD.
void Append(std::string& out, char32_t cp);
std::string Encode(char32_t cp);
std::string Encode(std::u32string_view text);
std::u32string Decode(std::string_view text);

// True when the bytes are well-formed UTF-8.
bool IsValid(std::string_view text);
// The same text with every ill-formed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view text);

// Number of characters.
size_t Length(std::string_view text);
// Byte offset of the character at `charIndex`; text.size() when the index
// is at or past the end.
size_t ByteOffset(std::string_view text, size_t charIndex);
// Index of the character that contains byte `byteOffset`; Length(text) when
// the offset is at or past the end.
size_t CharIndex(std::string_view text, size_t byteOffset);
// Up to `count` characters from character `start` (clamped to the text).
std::string_view Substring(std::string_view text, size_t start, size_t count = npos);
// Inserts `insert` before character `charIndex` (at the end when past it).
std::string Insert(std::string_view text, size_t charIndex, std::string_view insert);

// Simple (one-to-one) case mapping, independent of any locale: ASCII, Latin-1
// Supplement, Latin Extended-A, the regular parts of Latin Extended-B and
// Latin Extended Additional, Greek, Cyrillic, Armenian, Roman numerals,
// circled letters and full-width Latin. Characters without case (CJK, digits,
// symbols) are returned unchanged; so is "ß", whose upper case is two letters.
char32_t ToUpper(char32_t cp);
char32_t ToLower(char32_t cp);
// Whole strings. Lower-casing also writes the Greek final sigma "ς" for a
// capital sigma that ends a word.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
// The character has an upper- or lower-case form (is a letter with case).
bool IsCased(char32_t cp);

// Unicode white space (ASCII blanks, NBSP, the U+2000 spaces, ideographic space...).
bool IsWhiteSpace(char32_t cp);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
std::string_view Trim(std::string_view text);

// Splits on line feed only; a "\r" before it stays in the piece. N line feeds
// give N + 1 pieces (the empty text gives one empty piece).
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace engine::utf8
