/*
 * Replaces Korean particle markers in a text with the form that suits the preceding syllable. One
 * regular expression finds the markers and a table gives both forms of each; the choice follows
 * from the arithmetic of the Unicode Hangul block, where a syllable's offset reveals its final
 * consonant. A single shared instance serves the free function, so the expression is compiled
 * once.
 */
#include "foundation/josa_text.h"

#include "base/unicode.h"

namespace CJosaText {

namespace {

constexpr char32_t FirstSyllable = 0xAC00;
constexpr char32_t SyllableCount = 11172;
constexpr char32_t FinalConsonants = 28;
constexpr char32_t Rieul = 8;
constexpr std::string_view ToDirection = "(으)로";

/// 0 for a syllable without one, and for anything that is no syllable.
char32_t FinalConsonant(char32_t character) {
    // Syllables come in runs of 28 that differ only in the final consonant, the first of each run
    // having none. For 글 (U+AE00) the offset is 512, and 512 % 28 is 8, which is ㄹ.
    const char32_t offset = (character - FirstSyllable) & 0xFFFF;
    return character <= 0xFFFF && offset < SyllableCount ? offset % FinalConsonants : 0;
}

}  // namespace

// Each alternative here needs an entry of the same spelling in the table, because `Replace` looks
// up the match with `at`, which throws for an unknown marker.
CJosa::CJosa() : m_JosaRegex(R"(\(이\)가|\(와\)과|\(을\)를|\(은\)는|\(아\)야|\(이\)여|\(으\)로|\(이\)라)") {
    m_JosaPatternPairDic.emplace("(이)가", CJosaPair("이", "가"));
    // The forms are swapped against the marker's spelling: 과 follows a final consonant, 와 a vowel.
    m_JosaPatternPairDic.emplace("(와)과", CJosaPair("과", "와"));
    m_JosaPatternPairDic.emplace("(을)를", CJosaPair("을", "를"));
    m_JosaPatternPairDic.emplace("(은)는", CJosaPair("은", "는"));
    m_JosaPatternPairDic.emplace("(아)야", CJosaPair("아", "야"));
    m_JosaPatternPairDic.emplace("(이)여", CJosaPair("이여", "여"));
    m_JosaPatternPairDic.emplace("(으)로", CJosaPair("으로", "로"));
    m_JosaPatternPairDic.emplace("(이)라", CJosaPair("이라", "라"));
}

bool CJosa::HasJong(char32_t character) { return FinalConsonant(character) != 0; }

bool CJosa::HasJongExceptRieul(char32_t character) { return HasJong(character) && FinalConsonant(character) != Rieul; }

std::string CJosa::Replace(std::string_view text) const {
    std::string result;
    result.reserve(text.size());
    size_t copied = 0;
    for (auto match = std::cregex_iterator(text.data(), text.data() + text.size(), m_JosaRegex);
         match != std::cregex_iterator(); ++match) {
        const size_t start = size_t(match->position());
        const std::string marker = match->str();
        result += text.substr(copied, start - copied);

        const CJosaPair& pair = m_JosaPatternPairDic.at(marker);
        // With no character before it, the marker takes the form for a final consonant.
        if (start == 0) {
            result += pair.Josa1();
        } else {
            // Always the input's character, so a marker right after another looks at that marker's last letter.
            size_t before = PreviousCodePointOffset(text, start);
            const char32_t previous = NextCodePoint(text, before);
            // Only (으)로 treats ㄹ like a vowel: 서울(으)로 becomes 서울로, while 집(으)로 becomes 집으로.
            const bool takesJosa1 = marker == ToDirection ? HasJongExceptRieul(previous) : HasJong(previous);
            result += takesJosa1 ? pair.Josa1() : pair.Josa2();
        }
        // Positions and sizes are in bytes throughout, so they can cut the UTF-8 text directly.
        copied = start + marker.size();
    }
    result += text.substr(copied);
    return result;
}

const CJosa& m_Josa() {
    static const CJosa josa;
    return josa;
}

std::string ReplaceJosa(std::string_view text) { return m_Josa().Replace(text); }

}  // namespace CJosaText
