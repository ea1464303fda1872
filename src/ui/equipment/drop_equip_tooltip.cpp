/*
 * Turns the random choices of a main option into rows of icon and stat name, hiding the earlier
 * rows first so that HasRows speaks for the last option alone.
 */
#include "ui/equipment/drop_equip_tooltip.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/items/item_option.h"
#include "ui/display/stat_texts.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

void CUIDropEquipTooltip::SetMainRandom(const Shared<CItemOption>& option) {
    for (const auto& row : m_RowObjects)
        if (row) row->SetActive(false);
    m_nShownRows = 0;
    const auto main = option ? option.As<CItemMainOption>() : Shared<CItemMainOption>();
    if (!main) return;
    const auto& choices = main->RandomOptionList;
    // A single buff among the choices leaves the whole list empty, not just its own row.
    if (std::ranges::any_of(choices, [](const auto& c) { return c && c->OptionType == ITEM_OPTION_TYPE::IOT_BUFF; }))
        return;
    for (const auto& choice : choices) {
        // Counts filled rows, not choices, so a null choice leaves no gap: A, null, B fill rows 0
        // and 1. Choices beyond the last row are dropped.
        const size_t row = size_t(m_nShownRows);
        if (row >= m_RowObjects.size()) break;
        if (!choice) continue;
        m_RowObjects[row]->SetActive(true);
        if (row < m_IconImages.size() && m_IconImages[row])
            m_IconImages[row]->SetSprite(CUICommonSprites::GetIcon(choice->StatType));
        std::string name = CUtilUI::GetStatTypeText(choice->StatType, OPTION_APPLYING_TYPE::OAT_NONE);
        if (choice->ApplyingType == OPTION_APPLYING_TYPE::OAT_RATE) name += "(%)";
        if (row < m_StatNameTexts.size() && m_StatNameTexts[row]) m_StatNameTexts[row]->SetText(name);
        ++m_nShownRows;
    }
}

void CUIDropEquipTooltip::OnClickHide() { GetNode()->SetActive(false); }
