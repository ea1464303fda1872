/*
 * Lists the items a raid can give and shows a tooltip card for the one tapped. Each Open overload
 * records one source, a boss setting or a dungeon group with an equipment kind, and clears the
 * other before opening the window. OnOpen relies on that to choose which list to build, then turns
 * the IDs into display items for the scroll view.
 */
#include "ui/raids/raid_reward_list.h"

#include "data/dungeons/dungeon_group_tables.h"
#include "data/items/item_tables.h"
#include "foundation/type_mappings.h"
#include "ui/display/display_item_builder.h"
#include "ui/inventory/item_tooltip.h"

#include <algorithm>

namespace {

void AddOnce(std::vector<int>& ids, int id) {
    // Zero marks an unused entry. The search keeps the order of first appearance: 7, 0, 9, 7
    // becomes 7, 9.
    if (id != 0 && std::ranges::find(ids, id) == ids.end()) ids.push_back(id);
}

}  // namespace

std::vector<int> CUIRaidCommonRewardList::BossRewards(const CUIRaidBossSetting& setting) {
    std::vector<int> ids;
    for (const auto& group : DungeonGroupTables::Instance().GetDungeonPVETemplets(setting.m_eMode, setting.m_eSubMode))
        for (const int id : group->ExpectRewardList) AddOnce(ids, id);
    return ids;
}

std::vector<int> CUIRaidCommonRewardList::GroupRewards(const CDungeonPVEGroupTemplet& group, ITEM_SUB_TYPE subType) {
    std::vector<int> ids;
    for (const int id : group.ExpectRewardList) {
        const auto item = id != 0 ? ItemTables::Instance().GetItemTemplet(id) : nullptr;
        if (!item) continue;
        // ITS_EQUIP_ARMOR stands for the whole armour family here, while other kinds must match
        // exactly.
        const bool kind = subType == ITEM_SUB_TYPE::ITS_EQUIP_ARMOR ? CExtension::IsArmor(item->ItemSubType)
                                                                    : item->ItemSubType == subType;
        if (kind) AddOnce(ids, id);
    }
    return ids;
}

void CUIRaidCommonRewardList::Open(const CUIRaidBossSetting& setting) {
    m_Setting = setting;
    // Cleared so that the group of an earlier opening isn't kept beside the new setting.
    m_DungeonPVEGroupTemplet = nullptr;
    OpenUI();
}

void CUIRaidCommonRewardList::Open(Row<CDungeonPVEGroupTemplet> group, ITEM_SUB_TYPE subType) {
    m_DungeonPVEGroupTemplet = group;
    m_eItemSubType = subType;
    m_Setting.reset();
    OpenUI();
}

void CUIRaidCommonRewardList::OnOpen() {
    PopupWindow::OnOpen();
    // No card until an item is tapped.
    m_ItemToolTip->Close();
    m_ItemToolTip->GetNode()->SetActive(false);
    std::vector<int> ids;
    if (m_Setting)
        ids = BossRewards(*m_Setting);
    else if (m_DungeonPVEGroupTemplet)
        ids = GroupRewards(*m_DungeonPVEGroupTemplet, m_eItemSubType);
    m_Items.clear();
    for (const int id : ids) m_Items.push_back(CUtilUI::GetCUIDisplayItemBuilderByItem(id, 1).Build());
    m_RewardScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& item) { OnClickItemSlot(item); });
    m_RewardScrollView->DeSelect();
    m_RewardScrollView->SetData(m_Items, false, true);
}

void CUIRaidCommonRewardList::OnClickItemSlot(const Shared<CUIDisplayItem>& item) {
    if (!item) return;
    // Set before the tooltip opens, on the shared display item that the list also holds.
    item->m_bSimpleEquipItem = true;
    m_ItemToolTip->Open(item, false, false);
    m_ItemToolTip->GetNode()->SetActive(true);
    m_RewardScrollView->SelectItem(item);
}

void CUIRaidCommonRewardList::OnClickClose() {
    m_RewardScrollView->Release();
    m_ItemToolTip->Close();
    Close();
}
