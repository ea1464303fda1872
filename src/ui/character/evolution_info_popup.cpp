/*
 * Lists the evolution steps of a hero with the level each requires and the stats it grants, and
 * dims those not yet reached. Open stores the hero and the level, then UpdateCells has
 * BuildDataList make the rows afresh and spreads them over a fixed set of cells. Required levels
 * and stat bonuses come from separate tables, joined by evolution level.
 */
#include "ui/character/evolution_info_popup.h"

#include "base/strings.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "ui/display/stat_texts.h"

#include <algorithm>
#include <map>

std::map<int, int> CUICharacterLevelUpEvolutionInfoPopup::GetRequiredLevelDictionary(int characterID) {
    std::map<int, int> levels;
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    // An unknown hero gives an empty map, which BuildDataList reads as a required level of 0.
    if (!character) return levels;
    auto steps = GrowthTables::Instance().GetCharacterEvolutionTempletList(character->Element, character->BasicStar);
    std::ranges::stable_sort(steps, {}, [](const auto& step) { return step->EvolutionLevel; });
    // If an evolution level occurs twice, the later entry overwrites the earlier; the stable sort
    // makes that the one listed last in the table.
    for (const auto& step : steps) levels[step->EvolutionLevel] = step->RequireLevel;
    return levels;
}

namespace {

std::string RequiredLevelText(int level) {
    constexpr const char* Key = "SYS_SIDE_STORY_OPEN_CHARACTER_LEVEL";
    const std::string text(Trim(GetML(Key, "", level)));
    // A blank result, or the key itself coming back, is taken as a missing text, and the general
    // level text is used instead.
    if (!Trim(text).empty() && text != Key) return text;
    return GetML("SYS_COMMON_LEVELTXT", level);
}

std::string StatText(const CCharacterEvolutionStatTemplet& record) {
    const std::pair<STAT_TYPE, int> bonuses[] = {{record.RewardStatType_1, record.RewardValue_1},
                                                 {record.RewardStatType_2, record.RewardValue_2},
                                                 {record.RewardStatType_3, record.RewardValue_3}};
    std::string text;
    for (const auto& [stat, value] : bonuses) {
        if (stat == STAT_TYPE::ST_NONE) continue;
        // The separator is added just before a further bonus, so an unused slot leaves no stray
        // mark: with the second slot empty, the first and third are joined by a single " / ".
        if (!text.empty()) text += " / ";
        text +=
            CUtilUI::GetStatTypeText(stat) + " " + CUtilUI::GetStatValue(stat, OPTION_APPLYING_TYPE::OAT_NONE, value);
    }
    return text;
}

}  // namespace

std::vector<SCharacterLevelUpEvolutionInfoData> CUICharacterLevelUpEvolutionInfoPopup::BuildDataList(int characterID,
                                                                                                     int currentLevel) {
    auto records = GrowthTables::Instance().GetCharacterEvolutionStatTempletList(characterID);
    // The ID settles the order among records of the same evolution level.
    std::ranges::sort(records, {},
                      [](const auto& record) { return std::pair(int(record->EvolutionLevel), record->ID); });
    const std::map<int, int> levels = GetRequiredLevelDictionary(characterID);
    std::vector<SCharacterLevelUpEvolutionInfoData> rows;
    for (const auto& record : records) {
        const auto found = levels.find(record->EvolutionLevel);
        const int required = found == levels.end() ? 0 : found->second;
        // The required level itself counts as reached: for 20, a hero at 19 is dimmed and one at
        // 20 is active.
        rows.push_back({required, currentLevel >= required, RequiredLevelText(required), StatText(*record)});
    }
    return rows;
}

void CUICharacterLevelUpEvolutionInfoPopup::Open(const Shared<CCharacterData>& character, int currentLevel) {
    if (!character) return;
    // A level below 1 means that the caller gave none, and the hero's own level is used.
    Open(character->ID(), currentLevel < 1 ? character->Level() : currentLevel);
}

void CUICharacterLevelUpEvolutionInfoPopup::Open(int characterID, int currentLevel) {
    GetNode()->SetActive(true);
    m_nCharacterID = characterID;
    // Kept at 1 or more, so a step with a required level of 0 shows as reached.
    m_nCurrentLevel = std::max(currentLevel, 1);
    UpdateCells();
}

void CUICharacterLevelUpEvolutionInfoPopup::OnClickClose() { GetNode()->SetActive(false); }

void CUICharacterLevelUpEvolutionInfoPopup::UpdateCells() {
    const auto rows = BuildDataList(m_nCharacterID, m_nCurrentLevel);
    for (size_t i = 0; i < m_InfoCells.size(); ++i) {
        const auto& cell = m_InfoCells[i];
        if (!cell) continue;
        cell->GetNode()->SetActive(i < rows.size());
        // The last flag follows the rows, not the cells: with three rows and five cells, the third
        // loses its bottom line and the other two are hidden.
        if (i < rows.size()) cell->SetData(rows[i], i + 1 == rows.size());
    }
}

void CUICharacterLevelUpEvolutionInfoScrollCell::SetData(const SCharacterLevelUpEvolutionInfoData& row, bool last) {
    m_LevelText->SetText(row.RequiredLevelText);
    m_StatText->SetText(row.StatText);
    // Both colours are set on every fill, because a reused cell may have been dimmed for another
    // hero.
    m_LevelText->SetColor(row.IsActive ? m_ActiveLevelTextColor : m_DimdTextColor);
    m_StatText->SetColor(row.IsActive ? m_ActiveStatTextColor : m_DimdTextColor);
    if (m_BottomLineObject) m_BottomLineObject->SetActive(!last);
}
