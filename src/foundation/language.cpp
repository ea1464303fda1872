/*
 * Holds the chosen language and answers questions about the language table: asset suffixes,
 * dropdown positions and labels. The table's row order is the dropdown's order, so an index from
 * the dropdown picks a row directly, and the labels are produced in that same order.
 */
#include "foundation/language.h"

#include "foundation/option.h"
#include "foundation/text.h"

#include <algorithm>

namespace {

// Points into the constant table, so the result stays valid, and `GetDropdownIndex` can subtract
// the table's start to get the row.
const CLanguageTable::SLanguageInfo* FindLanguage(COption::LANGUAGE_TYPE language) {
    const auto found = std::ranges::find(CLanguageTable::Languages, language, &CLanguageTable::SLanguageInfo::Type);
    return found == CLanguageTable::Languages.end() ? nullptr : &*found;
}

}  // namespace

COption::LANGUAGE_TYPE COption::LanguageType() { return m_OptionData.m_eLanguageType; }

// Stores the value unchecked and notifies nobody.
void COption::SetLanguageType(LANGUAGE_TYPE language) { m_OptionData.m_eLanguageType = language; }

std::map<COption::LANGUAGE_TYPE, std::string_view> CLanguageTable::BuildSuffixMap() {
    std::map<COption::LANGUAGE_TYPE, std::string_view> suffixes;
    for (const SLanguageInfo& info : Languages) suffixes[info.Type] = info.AssetSuffix;
    return suffixes;
}

std::string CLanguageTable::GetAssetSuffix(COption::LANGUAGE_TYPE language) {
    // Built on the first call and kept. A value without a row, such as MAX, gives an empty suffix.
    static const std::map<COption::LANGUAGE_TYPE, std::string_view> s_AssetSuffixByType = BuildSuffixMap();
    const auto found = s_AssetSuffixByType.find(language);
    return std::string(found == s_AssetSuffixByType.end() ? std::string_view() : found->second);
}

COption::LANGUAGE_TYPE CLanguageTable::GetTypeByDropdownIndex(int index) {
    // Index 2 gives CHINESE_S; -1 and 7 both give the current language.
    return index >= 0 && index < std::ssize(Languages) ? Languages[index].Type : COption::LanguageType();
}

int CLanguageTable::GetDropdownIndex(COption::LANGUAGE_TYPE language) {
    const SLanguageInfo* info = FindLanguage(language);
    return info ? int(info - Languages.data()) : 0;
}

std::vector<std::string> CLanguageTable::GetDropdownOptionLabels() {
    std::vector<std::string> labels;
    // Texts are fetched on each call, so labels obtained before a language change have to be
    // requested again.
    for (const SLanguageInfo& info : Languages) labels.push_back(GetML(info.DisplayMLKey));
    return labels;
}
