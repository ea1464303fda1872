/*
 * Lists the stats that each evolution step of a hero grants. Open hides all rows, has Steps read
 * the records from the growth tables, and hands each step's level and stats to one text item,
 * which spreads them over its title and value texts. Rows and texts are a fixed set that is reused
 * on each opening, so they are hidden before they are filled.
 */
#include "ui/growth/evolution_stat_info.h"

#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "engine/ui/text.h"
#include "foundation/system_names.h"
#include "foundation/text.h"

// Switches the parent node when one is set, and the item's own node otherwise.
void CUICharacterEvolutionStatInfoTextItem::SetShown(bool shown) {
    (m_Parent ? m_Parent : GetNode())->SetActive(shown);
}

void CUICharacterEvolutionStatInfoTextItem::SetStepText(const std::string& text) {
    if (m_StepText) m_StepText->SetText(text);
}

void CUICharacterEvolutionStatInfoTextItem::SetData(const OrderedMap<STAT_TYPE, int>& stats) {
    for (const auto& title : m_StatTitleTexts) title->GetNode()->SetActive(false);
    for (const auto& value : m_StatValueTexts) value->GetNode()->SetActive(false);
    size_t j = 0;
    for (const auto& [stat, value] : stats) {
        // Title and value share the index j, so the shorter list sets the limit; further stats are
        // left out.
        if (j >= m_StatTitleTexts.size() || j >= m_StatValueTexts.size()) break;
        m_StatTitleTexts[j]->GetNode()->SetActive(true);
        m_StatTitleTexts[j]->SetText(GetML(CSystemString::STAT_TYPE_NAMES[stat]));
        m_StatValueTexts[j]->GetNode()->SetActive(true);
        m_StatValueTexts[j]->SetText(Format("+{0}", value));
        ++j;
    }
}

std::vector<CUICharacterEvolutionStatInfoItem::Step> CUICharacterEvolutionStatInfoItem::Steps(int characterID,
                                                                                              size_t limit) {
    std::vector<Step> steps;
    for (const auto& record : GrowthTables::Instance().GetCharacterEvolutionStatTempletList(characterID)) {
        // The limit keeps the first records in table order: with 5 records and a limit of 3, the
        // last two are dropped. Open passes its row count, which keeps its index within
        // m_StatInfoTextItems.
        if (steps.size() >= limit) break;
        Step step;
        step.EvolutionLevel = record->EvolutionLevel;
        record->AddStatDic(step.Stats);
        steps.push_back(std::move(step));
    }
    return steps;
}

void CUICharacterEvolutionStatInfoItem::Open(int characterID) {
    for (const auto& item : m_StatInfoTextItems) item->SetShown(false);
    const auto steps = Steps(characterID, m_StatInfoTextItems.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        m_StatInfoTextItems[i]->SetShown(true);
        m_StatInfoTextItems[i]->SetStepText(GetML("SYS_EVOLUTION_STEP", steps[i].EvolutionLevel));
        m_StatInfoTextItems[i]->SetData(steps[i].Stats);
    }
    GetNode()->SetActive(true);
}
