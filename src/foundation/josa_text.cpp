#include "foundation/josa_text.h"

#include <algorithm>

#include "base/unicode.h"

namespace {

struct CJosaPair {
    std::string_view Marker;
    std::string_view Josa1;  ///< After a final consonant.
    std::string_view Josa2;  ///< After a vowel.
    bool (*TakesJosa1)(char32_t) = CJosaText::HasJong;
};

constexpr CJosaPair JosaPairs[] = {
    {"(이)가", "이", "가"},
    {"(와)과", "과", "와"},
    {"(을)를", "을", "를"},
    {"(은)는", "은", "는"},
    {"(아)야", "아", "야"},
    {"(이)여", "이여", "여"},
    {"(으)로", "으로", "로", CJosaText::HasJongExceptRieul},
    {"(이)라", "이라", "라"},
};

constexpr char32_t FirstSyllable = 0xAC00;
constexpr char32_t LastSyllable = 0xD7A3;
constexpr char32_t FinalConsonants = 28;
constexpr char32_t Rieul = 8;

/// 0 for a syllable without one, and for anything that is no syllable.
char32_t FinalConsonant(char32_t character) {
    return character >= FirstSyllable && character <= LastSyllable ? (character - FirstSyllable) % FinalConsonants : 0;
}

}  // namespace

bool CJosaText::HasJong(char32_t character) { return FinalConsonant(character) != 0; }

bool CJosaText::HasJongExceptRieul(char32_t character) {
    return HasJong(character) && FinalConsonant(character) != Rieul;
}

std::string CJosaText::ReplaceJosa(std::string_view text) {
    std::string result;
    char32_t previous = 0;
    for (size_t position = 0; position < text.size();) {
        const size_t start = position;
        const auto* pair = std::ranges::find_if(
            JosaPairs, [&](const CJosaPair& candidate) { return text.substr(start).starts_with(candidate.Marker); });

        if (pair == std::end(JosaPairs)) {
            previous = NextCodePoint(text, position);
            result += text.substr(start, position - start);
            continue;
        }

        result += start == 0 || pair->TakesJosa1(previous) ? pair->Josa1 : pair->Josa2;
        while (position < start + pair->Marker.size()) previous = NextCodePoint(text, position);
    }
    return result;
}
