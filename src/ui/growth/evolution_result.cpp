/*
 * Fills and runs the panel shown after an evolution. SetData writes the old and new values, blocks
 * input, hides the top menu and starts CoPresent, which plays the reveal, then lifts the block and
 * offers the confirm button. Close undoes both and completes the result that SetData handed to its
 * caller; OnDisable leads there too, so m_bOpen guards against finishing twice.
 */
#include "ui/growth/evolution_result.h"

#include "base/format.h"
#include "data/characters/growth_records.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/icons.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/stat_lines.h"

#include <algorithm>
#include <utility>

using CExtension::SetActive;

namespace {

std::string EvolutionLevelText(int level) { return Format("{0} {1}", GetML("SYS_PVE_LEVEL"), level); }

}  // namespace

// The range excludes `before` and includes `after`: going from 2 to 4 reads the rows of levels 3
// and 4. A default STAT_TYPE marks an unused reward slot and is skipped, and a stat raised by both
// rows keeps its first place.
std::vector<STAT_TYPE> CUICharacterEvolutionResult::ChangedStats(int characterID, int before, int after) {
    std::vector<STAT_TYPE> stats;
    for (const auto& row : GrowthTables::Instance().GetCharacterEvolutionStatTempletList(characterID)) {
        if (!row || row->EvolutionLevel <= before || row->EvolutionLevel > after) continue;
        for (const STAT_TYPE stat : {row->RewardStatType_1, row->RewardStatType_2, row->RewardStatType_3})
            if (stat != STAT_TYPE{} && std::ranges::find(stats, stat) == stats.end()) stats.push_back(stat);
    }
    return stats;
}

// Both heroes must be non-null, and `before` must be a snapshot holding the values from ahead of
// the evolution, since every line compares the two.
Shared<WindowResult<>> CUICharacterEvolutionResult::SetData(const Shared<CCharacterData>& before,
                                                            const Shared<CCharacterData>& after) {
    const auto result = NewResult();
    const int from = before->EvolutionLevel();
    const int to = after->EvolutionLevel();
    CUtilUI::SetCharacterEvolutionIcon(m_EvolutionImage, from);
    CUtilUI::SetCharacterEvolutionIcon(m_BeforeEvolutionImage, from);
    CUtilUI::SetCharacterEvolutionIcon(m_AfterEvolutionImage, to);
    m_BeforeEvolutionText->SetText(EvolutionLevelText(from));
    m_AfterEvolutionText->SetText(EvolutionLevelText(to));

    SetActive(m_StatObj, false);
    SetActive(m_ConfirmButton, false);
    // Nothing behind the panel takes a touch until the reveal has played.
    CUIManager::Instance().RegisterBlockWindow(this);
    CUIManager::HideTopMenu(true);
    m_bOpen = true;
    GetNode()->SetActive(true);

    m_BattlePowerText->SetTextStat(before->BattlePower(), after->BattlePower());
    const std::vector<STAT_TYPE> stats = ChangedStats(after->ID(), from, to);
    for (size_t i = 0; i < m_StatTexts.size(); ++i) {
        // Lines beyond the changed stats are hidden, and stats beyond the available lines are not
        // shown.
        SetActive(m_StatTexts[i], i < stats.size());
        if (i < stats.size()) m_StatTexts[i]->SetStat(stats[i], before, after, false);
    }
    if (m_ContentRect) RebuildLayoutNow(m_ContentRect);
    Run(CoPresent(to));
    return result;
}

// Without a tween player or a "Result" group there is nothing to wait for, and input returns at
// once. The large icon keeps the old step during the reveal and changes to the new one only here.
Routine CUICharacterEvolutionResult::CoPresent(int afterLevel) {
    SetActive(m_StatObj, true);
    if (m_TweenGroupPlayer)
        if (const auto group = m_TweenGroupPlayer->Play("Result")) co_await group->WaitForCompletion();
    CUIManager::Instance().ReleaseBlockWindow(this);
    SetActive(m_ConfirmButton, true);
    CUtilUI::SetCharacterEvolutionIcon(m_EvolutionImage, afterLevel);
}

// Closed with its window, even before the reveal ended: the touches and the top bar come back all the same.
void CUICharacterEvolutionResult::OnDisable() { Close(); }

void CUICharacterEvolutionResult::Close() {
    CUIManager::Instance().ReleaseBlockWindow(this);
    // The flag is cleared before the node is deactivated, because that can bring OnDisable back
    // into Close; the nested call then stops here and Done runs once per opening.
    if (!std::exchange(m_bOpen, false)) return;
    GetNode()->SetActive(false);
    CUIManager::HideTopMenu(false);
    if (m_Result) m_Result->Done();
}
