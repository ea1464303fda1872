#include "ui/crafting/crafting_option_popup.h"

#include "data/items/item_growth_records.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

Shared<WindowResult<int>> CUICraftingOptionPopup::OpenAbrasiveSelect(int current) {
    m_Choices.clear();
    m_bItems = true;
    m_bChoosable = true;
    for (const Shared<CItem>& item :
         CPlayer::ItemInventory().FindItemsBySubType(ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT_ADDTION_1))
        if (item->Quantity > 0 && std::ranges::find(m_Choices, item->Templet->ID) == m_Choices.end())
            m_Choices.push_back(item->Templet->ID);
    return Show(GetML("SYS_CRAFT_ABRASIVE_SELECT"), current);
}

Shared<WindowResult<int>> CUICraftingOptionPopup::OpenOptionSelect(int resultItemID, int current, int selectorItemID,
                                                                   const std::vector<int>& resultItemIDs,
                                                                   bool choosePiece) {
    // Without a result there is nothing to craft: the popup stays hidden and answers that it was cancelled, never a
    // choice. Without a selector the options show, but only crafting without one can be chosen.
    if (resultItemID == 0) {
        if (IsOpen) Cancel();
        const auto failed = NewResult();
        failed->Done(Cancelled);
        return failed;
    }
    m_Choices.clear();
    m_bItems = choosePiece;
    m_bChoosable = selectorItemID != 0;
    for (const int id : resultItemIDs) {
        if (choosePiece) {
            if (std::ranges::find(m_Choices, id) == m_Choices.end()) m_Choices.push_back(id);
            continue;
        }
        const auto item = ItemTables::Instance().GetItemTemplet(id);
        if (!item) continue;
        int option = item->SetOptionID;
        if (!item->UniqueOptionIDList.empty()) option = item->UniqueOptionIDList.front();
        if (option > 0 && ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(option) &&
            std::ranges::find(m_Choices, option) == m_Choices.end())
            m_Choices.push_back(option);
    }
    return Show(GetML(choosePiece ? "SYS_CRAFT_TARGET_SELECT" : "SYS_CRAFT_OPTION_SELECT"), current);
}

Shared<WindowResult<int>> CUICraftingOptionPopup::OpenOptionDetail(const std::vector<int>& optionIDs) {
    m_Choices = optionIDs;
    m_bItems = false;
    m_bChoosable = false;
    return Show(GetML("SYS_CRAFT_OPTION_DETAIL"), 0);
}

Shared<WindowResult<int>> CUICraftingOptionPopup::Show(std::string title, int current) {
    const auto result = NewResult();
    result->Value = Cancelled;
    m_TitleText->SetText(std::move(title));
    if (m_Choices.size() > MaxChoices) m_Choices.resize(MaxChoices);
    m_EmptyText->GetNode()->SetActive(m_Choices.empty());
    for (size_t i = 0; i < m_ChoiceButtons.size(); ++i) {
        const bool shown = i < m_Choices.size();
        m_ChoiceButtons[i]->GetNode()->SetActive(shown);
        if (!shown) continue;
        const int id = m_Choices[i];
        m_ChoiceButtons[i]->SetButtonSelect(id == current);
        m_ChoiceButtons[i]->SetInteractable(m_bChoosable);
        if (m_bItems) {
            const auto item = ItemTables::Instance().GetItemTemplet(id);
            m_ChoiceSlots[i]->GetNode()->SetActive(true);
            const Shared<CItem> held = CPlayer::ItemInventory().FindItemByTempletID(id);
            m_ChoiceSlots[i]->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, id, held ? held->Quantity : 0);
            m_ChoiceTexts[i]->SetText(item ? item->NameIDSymbol.GetText() : std::string());
        } else {
            const auto option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(id);
            m_ChoiceSlots[i]->GetNode()->SetActive(false);
            m_ChoiceTexts[i]->SetText(option ? option->NameIDSymbol.GetText() : std::string());
        }
    }
    OpenUI();
    return result;
}

void CUICraftingOptionPopup::OnClickChoice(int index) {
    if (!m_bChoosable || index < 0 || size_t(index) >= m_Choices.size()) return;
    m_Result->Done(m_Choices[size_t(index)]);
    Close();
}
