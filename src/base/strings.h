#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Byte-wise helpers for names, keys and file formats: blanks and letter case are those of ASCII. For text that the
// player reads or types, see base/unicode.h.

inline constexpr std::string_view AsciiBlanks = " \t\n\v\f\r";

constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// The results point into `text`.
std::string_view Trim(std::string_view text, std::string_view characters = AsciiBlanks);
std::string_view TrimStart(std::string_view text, std::string_view characters = AsciiBlanks);
std::string_view TrimEnd(std::string_view text, std::string_view characters = AsciiBlanks);

enum class EmptyParts { Keep, Skip };

/// With empty parts kept, an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty = EmptyParts::Keep);
std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty = EmptyParts::Keep);
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  EmptyParts empty = EmptyParts::Keep);
/// Lines end in LF, CR LF or CR; the last need not.
std::vector<std::string> SplitLines(std::string_view text);
std::string Join(std::span<const std::string> parts, std::string_view separator);

/// Replaces every occurrence. An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
