#pragma once

#include "base/reflect.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace COption {

REFLECT_ENUM(LANGUAGE_TYPE, int, KOREAN, ENGLISH, CHINESE_S, CHINESE_T, JAPANESE, SPANISH, FRENCH, MAX)

/// The language of every text and of language-suffixed assets.
LANGUAGE_TYPE LanguageType();
void SetLanguageType(LANGUAGE_TYPE language);

}  // namespace COption

namespace CLanguageTable {

struct SLanguageInfo {
    COption::LANGUAGE_TYPE Type;
    std::string_view DisplayName;   ///< The language's name in itself.
    std::string_view AssetSuffix;   ///< Marks this language's variant of an asset.
    std::string_view DisplayMLKey;  ///< The text key of its name.
};

/// In the order of the language dropdown.
inline constexpr std::array<SLanguageInfo, 7> Languages{{
    {COption::LANGUAGE_TYPE::KOREAN, "한국어", "_KOR", "SYS_KOREAN"},
    {COption::LANGUAGE_TYPE::ENGLISH, "English", "", "SYS_ENGLISH"},
    {COption::LANGUAGE_TYPE::CHINESE_S, "简体中文", "_CHS", "SYS_China_Simplified"},
    {COption::LANGUAGE_TYPE::CHINESE_T, "繁體中文", "_CHT", "SYS_China_Traditional"},
    {COption::LANGUAGE_TYPE::JAPANESE, "日本語", "_JPN", "SYS_JAPANESE"},
    {COption::LANGUAGE_TYPE::SPANISH, "Español", "_ESP", "SYS_Spanish"},
    {COption::LANGUAGE_TYPE::FRENCH, "Français", "_FRA", "SYS_French"},
}};

std::string GetAssetSuffix(COption::LANGUAGE_TYPE language);

/// Each language's suffix, a later row of a language replacing an earlier one.
std::map<COption::LANGUAGE_TYPE, std::string_view> BuildSuffixMap();

/// The current language for an index outside the dropdown.
COption::LANGUAGE_TYPE GetTypeByDropdownIndex(int index);

/// 0 for a value that is no language.
int GetDropdownIndex(COption::LANGUAGE_TYPE language);

/// The names of the languages, in the current one.
std::vector<std::string> GetDropdownOptionLabels();

}  // namespace CLanguageTable
