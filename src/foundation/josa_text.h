#pragma once

#include <map>
#include <regex>
#include <string>
#include <string_view>

/// Korean particles depend on the syllable before them, so a text that has a name put into it writes both forms as
/// one marker, such as "(이)가".
namespace CJosaText {

class CJosa {
public:
    class CJosaPair {
    public:
        CJosaPair(std::string josa1, std::string josa2) : m_Josa1(std::move(josa1)), m_Josa2(std::move(josa2)) {}

        /// After a final consonant.
        const std::string& Josa1() const { return m_Josa1; }
        /// After a vowel.
        const std::string& Josa2() const { return m_Josa2; }

    private:
        std::string m_Josa1;
        std::string m_Josa2;
    };

    CJosa();

    /// Every marker replaced with the form that fits the character of the text just before it.
    std::string Replace(std::string_view text) const;

    /// Whether this is a Hangul syllable with a final consonant.
    static bool HasJong(char32_t character);
    /// The same, but a final ㄹ does not count.
    static bool HasJongExceptRieul(char32_t character);

private:
    std::regex m_JosaRegex;
    std::map<std::string, CJosaPair, std::less<>> m_JosaPatternPairDic;
};

/// The one that `ReplaceJosa` uses.
const CJosa& m_Josa();

std::string ReplaceJosa(std::string_view text);

inline bool HasJong(char32_t character) { return CJosa::HasJong(character); }
inline bool HasJongExceptRieul(char32_t character) { return CJosa::HasJongExceptRieul(character); }

}  // namespace CJosaText
