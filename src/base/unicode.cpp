/*
 * Walks UTF-8 text one code point at a time and leaves character properties, sorting and line
 * breaking to ICU. DecodeUtf8At does the decoding; NextCodePoint wraps it and turns invalid bytes
 * into ReplacementCharacter, and the conversions, trimming and case mapping loop over
 * NextCodePoint. Text goes back out through AppendUtf8, which replaces what UTF-8 cannot hold.
 * Nothing is kept between calls but ICU's collator and line breaker, both opened on first use.
 */
#include "base/unicode.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

// CategoryOf casts ICU's number straight to the enum. An enumerator added or left out shifts the
// last one and stops the build here.
static_assert(int(UnicodeCategory::FinalPunctuation) == U_FINAL_PUNCTUATION, "the categories are in ICU's order");

namespace {

/// Negative for invalid bytes.
UChar32 DecodeUtf8At(std::string_view text, size_t& offset) {
    UChar32 codePoint = 0;
    // Moves `offset` by at least one byte even when the bytes are invalid, so the loops built on
    // it come to an end.
    U8_NEXT(text.data(), offset, text.size(), codePoint);
    return codePoint;
}

std::string MapCodePoints(std::string_view text, UChar32 (*map)(UChar32)) {
    std::string result;
    // Maps one code point to one code point, so the German sharp s stays as it is in ToUpper. The
    // length in bytes may still change, and invalid bytes come out as ReplacementCharacter.
    for (size_t offset = 0; offset < text.size();) AppendUtf8(result, map(UChar32(NextCodePoint(text, offset))));
    return result;
}

void ThrowIfIcuFailed(UErrorCode status) {
    if (U_FAILURE(status)) throw std::runtime_error(std::string("Unicode support failed: ") + u_errorName(status));
}

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& offset) {
    if (offset >= text.size()) throw std::out_of_range("read past the end of a text");
    const UChar32 codePoint = DecodeUtf8At(text, offset);
    return codePoint < 0 ? ReplacementCharacter : char32_t(codePoint);
}

size_t PreviousCodePointOffset(std::string_view text, size_t offset) {
    auto index = int32_t(std::min(offset, text.size()));
    // An offset past the end counts as the end. The step back passes over trail bytes: in "aé",
    // three bytes long, offset 3 gives 1. At 0 there is nothing before to read.
    if (index > 0) U8_BACK_1(reinterpret_cast<const uint8_t*>(text.data()), 0, index);
    return size_t(index);
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    // U8_APPEND_UNSAFE checks nothing, so surrogates and numbers above 0x10FFFF have to be
    // replaced first. An unpaired 0xD800 is written as the three bytes of U+FFFD.
    if (codePoint > 0x10FFFF || U_IS_SURROGATE(codePoint)) codePoint = ReplacementCharacter;
    char bytes[U8_MAX_LENGTH];
    size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, codePoint);
    text.append(bytes, length);
}

std::optional<size_t> FindInvalidUtf8(std::string_view text) {
    const char* const data = text.data();
    for (size_t offset = 0; offset < text.size();) {
        // Most text is ASCII, which is passed over sixteen bytes at a time.
        while (text.size() - offset >= 16) {
            uint64_t words[2];
            std::memcpy(words, data + offset, 16);
            // A byte outside ASCII has its top bit set, so one test covers all sixteen. After a
            // hit, the code below moves on by one character and the block test is tried again.
            if ((words[0] | words[1]) & 0x8080808080808080u) break;
            offset += 16;
        }
        if (offset == text.size()) break;
        if (static_cast<unsigned char>(data[offset]) < 0x80) {
            ++offset;
            continue;
        }
        const size_t start = offset;
        // Calls the decoder directly, because NextCodePoint would make invalid bytes look the same
        // as a genuine U+FFFD in the text.
        if (DecodeUtf8At(text, offset) < 0) return start;
    }
    return std::nullopt;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string result;
    for (size_t offset = 0; offset < text.size();) {
        const char32_t codePoint = NextCodePoint(text, offset);
        if (U_IS_BMP(codePoint)) {
            result += char16_t(codePoint);
        } else {
            // Code points above 0xFFFF take two units: U+1F600 becomes 0xD83D 0xDE00.
            result += {U16_LEAD(codePoint), U16_TRAIL(codePoint)};
        }
    }
    return result;
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string result;
    for (size_t offset = 0; offset < text.size();) result += NextCodePoint(text, offset);
    return result;
}

std::string ToUtf8(std::u16string_view text) {
    std::string result;
    for (size_t offset = 0; offset < text.size();) {
        UChar32 codePoint = 0;
        // An unpaired surrogate comes through as its own value, and AppendUtf8 then replaces it.
        U16_NEXT(text.data(), offset, text.size(), codePoint);
        AppendUtf8(result, codePoint);
    }
    return result;
}

std::string ToUtf8(std::u32string_view text) {
    std::string result;
    for (const char32_t codePoint : text) AppendUtf8(result, codePoint);
    return result;
}

size_t CodePointCount(std::string_view text) { return ToUtf32(text).size(); }

size_t Utf16Length(std::string_view text) { return ToUtf16(text).size(); }

std::string Utf16Substring(std::string_view text, size_t start, size_t length) {
    std::string result;
    for (size_t offset = 0, unit = 0; offset < text.size();) {
        const char32_t codePoint = NextCodePoint(text, offset);
        const size_t end = unit + U16_LENGTH(codePoint);
        // A surrogate pair cut by either end of the range is left out whole: from a letter, an
        // emoji and a letter, start 0 and length 2 give only the first letter. `unit >= start` is
        // tested first so that `end - start` cannot wrap.
        if (unit >= start && end - start <= length) AppendUtf8(result, codePoint);
        unit = end;
    }
    return result;
}

UnicodeCategory CategoryOf(char32_t codePoint) { return UnicodeCategory(u_charType(UChar32(codePoint))); }

bool IsLetter(char32_t codePoint) { return u_isalpha(UChar32(codePoint)); }

bool IsDigit(char32_t codePoint) { return u_isdigit(UChar32(codePoint)); }

bool IsWhiteSpace(char32_t codePoint) { return u_isUWhiteSpace(UChar32(codePoint)); }

bool IsBlank(std::string_view text) { return TrimWhiteSpace(text).empty(); }

std::string_view TrimWhiteSpace(std::string_view text) {
    // Both begin at the end of the text, so text of nothing but white space gives an empty view.
    size_t start = text.size();
    size_t end = text.size();
    for (size_t offset = 0; offset < text.size();) {
        const size_t here = offset;
        if (IsWhiteSpace(NextCodePoint(text, offset))) continue;
        start = std::min(start, here);
        // Moves past each character that is not white space, so inner blanks stay: " a b " gives
        // start 1, end 4 and "a b".
        end = offset;
    }
    return text.substr(start, end - start);
}

std::string ToLower(std::string_view text) { return MapCodePoints(text, u_tolower); }

std::string ToUpper(std::string_view text) { return MapCodePoints(text, u_toupper); }

int CompareText(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    // Opened by the first call and shared by all threads from then on.
    static const std::unique_ptr<UCollator, decltype(&ucol_close)> collator(ucol_open("", &status), ucol_close);
    const int order =
        ucol_strcollUTF8(collator.get(), a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
    ThrowIfIcuFailed(status);
    return order;
}

std::vector<size_t> LineBreakOffsets(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // An iterator holds its text and position, so each thread has its own and each call sets the
    // text anew.
    thread_local const std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaks(
        ubrk_open(UBRK_LINE, "", nullptr, 0, &status), ubrk_close);
    const std::unique_ptr<UText, decltype(&utext_close)> source(
        utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status), utext_close);
    ThrowIfIcuFailed(status);
    ubrk_setUText(breaks.get(), source.get(), &status);
    ThrowIfIcuFailed(status);

    std::vector<size_t> offsets;
    // ubrk_next starts after offset 0, so the start is not listed and empty text gives an empty
    // list. "ab cd" gives 3 and 5.
    for (int32_t at = ubrk_next(breaks.get()); at != UBRK_DONE; at = ubrk_next(breaks.get())) offsets.push_back(at);
    return offsets;
}

std::optional<std::string> LocaleOfCurrency(std::string_view isoCode) {
    const std::u16string wanted = ToUtf16(isoCode);
    for (int32_t i = 0, count = uloc_countAvailable(); i < count; ++i) {
        const char* locale = uloc_getAvailable(i);
        char country[ULOC_COUNTRY_CAPACITY] = {};
        // Fresh for each locale, since ICU functions do nothing when handed a status that already
        // failed.
        UErrorCode status = U_ZERO_ERROR;
        // Only locales of a country have a currency of their own.
        if (uloc_getCountry(locale, country, sizeof country, &status) <= 0 || U_FAILURE(status)) continue;
        UChar currency[4] = {};
        // The buffer holds three letters and the terminator. The comparison below is exact, so a
        // lower-case `isoCode` finds nothing.
        if (ucurr_forLocale(locale, currency, 4, &status) != 3 || U_FAILURE(status)) continue;
        if (std::u16string_view(reinterpret_cast<const char16_t*>(currency), 3) != wanted) continue;

        char tag[ULOC_FULLNAME_CAPACITY] = {};
        uloc_toLanguageTag(locale, tag, sizeof tag, false, &status);
        if (U_SUCCESS(status)) return std::string(tag);
    }
    return std::nullopt;
}
