#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Strings are UTF-8. Bytes that are not valid UTF-8, and unpaired surrogates, read as `ReplacementCharacter`.

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

/// Reads the character at `offset`, which must lie inside the text, and moves past it.
char32_t NextCodePoint(std::string_view text, size_t& offset);
/// The offset of the character that ends at `offset`; 0 at the start.
size_t PreviousCodePointOffset(std::string_view text, size_t offset);
void AppendUtf8(std::string& text, char32_t codePoint);

/// The offset of the first byte that is not valid UTF-8.
std::optional<size_t> FindInvalidUtf8(std::string_view text);
std::string_view WithoutByteOrderMark(std::string_view text);

std::u16string ToUtf16(std::string_view text);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u16string_view text);
std::string ToUtf8(std::u32string_view text);

size_t CodePointCount(std::string_view text);
/// Length limits and text hashes count UTF-16 units.
size_t Utf16Length(std::string_view text);
/// The characters that lie wholly within that range of UTF-16 units.
std::string Utf16Substring(std::string_view text, size_t start, size_t length = std::string::npos);

/// Unicode's general categories.
enum class UnicodeCategory {
    Unassigned,
    UppercaseLetter,
    LowercaseLetter,
    TitlecaseLetter,
    ModifierLetter,
    OtherLetter,
    NonSpacingMark,
    EnclosingMark,
    SpacingMark,
    DecimalDigit,
    LetterNumber,
    OtherNumber,
    SpaceSeparator,
    LineSeparator,
    ParagraphSeparator,
    Control,
    Format,
    PrivateUse,
    Surrogate,
    DashPunctuation,
    OpenPunctuation,
    ClosePunctuation,
    ConnectorPunctuation,
    OtherPunctuation,
    MathSymbol,
    CurrencySymbol,
    ModifierSymbol,
    OtherSymbol,
    InitialPunctuation,
    FinalPunctuation,
};

UnicodeCategory CategoryOf(char32_t codePoint);
bool IsLetter(char32_t codePoint);
bool IsDigit(char32_t codePoint);
bool IsWhiteSpace(char32_t codePoint);

/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);
/// The result points into `text`.
std::string_view TrimWhiteSpace(std::string_view text);

/// Character by character, the same in every language.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// Dictionary order, for sorting names: negative, zero or positive.
int CompareText(std::string_view a, std::string_view b);

/// The first locale of a country, such as "ja-JP", whose money is that ISO 4217 currency.
std::optional<std::string> LocaleOfCurrency(std::string_view isoCode);

/// The byte offsets, ascending, before which a line may be broken. The end of the text is the last.
std::vector<size_t> LineBreakOffsets(std::string_view text);
