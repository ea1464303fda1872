#include "ui/inventory/item_preview_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/toggle.h"
#include "ui/dialogs/character_tooltip.h"
#include "ui/display/display_item.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/number_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/equipment/gem_main.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

constexpr int MainStatLines = 3;

bool IsItemKind(REWARD_ITEM_TYPE type) {
    return type == REWARD_ITEM_TYPE::RIT_ASSET || type == REWARD_ITEM_TYPE::RIT_TICKET ||
           type == REWARD_ITEM_TYPE::RIT_ITEM;
}

bool IsCharacterKind(REWARD_ITEM_TYPE type) {
    return type == REWARD_ITEM_TYPE::RIT_CHARACTER || type == REWARD_ITEM_TYPE::RIT_PIECE ||
           type == REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH;
}

int64_t OwnedCount(int itemID) {
    int64_t count = 0;
    for (const auto& item : CPlayer::ItemInventory().FindItemsByTempletID(itemID)) count += item->Quantity;
    return count;
}

/// The main stat lines of an equipment entry: the fixed options of its reward, else the ranges of its record.
std::string MainStats(const CItemTemplet& templet, int expansionID) {
    const auto& items = ItemTables::Instance();
    const auto expansion =
        expansionID > 0 ? RewardTables::Instance().GetRewardGroupExpansionTemplet(expansionID) : nullptr;
    const std::vector<int>& ids = expansion ? expansion->MainOptionIDList : templet.MainOptionGroupIDList;
    std::string lines;
    for (size_t i = 0; i < ids.size() && i < size_t(MainStatLines); ++i) {
        if (ids[i] <= 0) continue;
        std::unique_ptr<CItemOption> option;
        const auto group = expansion ? RowList<CItemOptionTemplet>{} : items.GetItemOptionTempletFromGroup(ids[i]);
        if (!group.empty())
            option = std::make_unique<CItemMainOption>(group);
        else
            option = std::make_unique<CItemOption>(ids[i]);
        if (!option->Templet) continue;
        if (!lines.empty()) lines += "\n";
        lines += CUtilUI::GetStatTypeText(option->Templet->StatType, option->Templet->ApplyingType) + "  " +
                 CUtilUI::GetStatValue(*option);
    }
    return lines;
}

}  // namespace

// --- One entry

void CUIPreviewScrollCell::UpdateContent(const CUIPreviewScrollCellData& data) {
    const auto& item = data.m_DisplayItem;
    if (!item) return;
    GetNode()->SetName(Format("Preview{0}", DataIndex));
    m_ItemThumbnailSlot->SetDataV2(item);
    const bool asset = item->m_eAssetType != UI_ASSET_TYPE::NONE;
    const auto templet = asset ? nullptr : ItemTables::Instance().GetItemTemplet(item->m_nTempletID);
    m_ItemNameText->SetText(item->DisplayNameStr());
    m_ItemStatText->GetNode()->SetActive(false);
    m_InfoCountText->GetNode()->SetActive(true);
    m_ItemCountText->GetNode()->SetActive(true);
    if (asset) {
        m_InfoCountText->SetText(GetML("SYS_ITEM_TOOLTIP_REWARDCOUNT"));
        m_ItemCountText->SetText(item->m_CountText.empty() ? CUtilUI::GetNumberText(item->m_nCount)
                                                           : item->m_CountText);
    } else if (templet && templet->ItemType != ITEM_TYPE::IT_EQUIP) {
        m_InfoCountText->SetText(GetML("SYS_CHARACTER_PIECE_COUNT"));
        m_ItemCountText->SetText(CUtilUI::GetNumberText(OwnedCount(templet->ID)));
    } else if (templet) {
        m_InfoCountText->GetNode()->SetActive(false);
        m_ItemCountText->GetNode()->SetActive(false);
        const std::string stats = MainStats(*templet, item->m_RewardGroupExpansionID);
        m_ItemStatText->GetNode()->SetActive(!stats.empty());
        m_ItemStatText->SetText(stats);
    }
    UpdateSelection();
}

void CUIPreviewScrollCell::UpdateSelection() { m_SelectImage->SetActive(IsSelected()); }

void CUIPreviewScrollCell::Release() { m_ItemThumbnailSlot->Release(); }

void CUIPreviewScrollView::InitializeCell(Handle<CUIReuseCell<CUIPreviewScrollCellData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    if (const Handle<IReuseCellSelect> select = cell.As<IReuseCellSelect>())
        select->IsSelectFunc = Guard([this](int index) { return index == Selected; });
}

// --- The popup

std::string CUIItemPreviewPopup::CountText(int minimum, int maximum) {
    return minimum == maximum ? CUtilUI::GetNumberText(minimum) : Format("{0}~{1}", minimum, maximum);
}

void CUIItemPreviewPopup::OnAwake() {
    PopupWindow::OnAwake();
    m_ItemToolTip->OnGemManageAction = Guard([this] { OnClickGemManage(); });
}

void CUIItemPreviewPopup::OnClickGemManage() {
    CUIManager::Instance().GetUI<CUIGemMain>()->Open();
    Close();
}

Shared<WindowResult<bool>> CUIItemPreviewPopup::Open(int itemTempletID) {
    const auto result = NewResult();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_CharacterCheckToggle->SetIsOnWithoutNotify(false);

    m_ItemIDList.clear();
    m_RewardGroupExpansionIDList.clear();
    m_SelectCharacterDataList.clear();
    m_ItemEntries.clear();
    // Each box is read afresh: a box without entries of its own shows neither list, not the last box's.
    m_eCurrentRewardItemType = REWARD_ITEM_TYPE::RIT_NONE;
    m_SelectedDataIndex = 0;
    const auto templet = ItemTables::Instance().GetItemTemplet(itemTempletID);
    const auto reward = templet ? RewardTables::Instance().GetRewardTemplet(templet->MaterialValue) : nullptr;
    if (!reward) {
        CDebug::LogError(Format("Not Found Reward id : {0}", templet ? templet->MaterialValue : 0));
        result->Done(false);
        return result;
    }

    for (const auto& builder : CUtilUI::GetDisplayItemListByAsset(reward->ID))
        m_ItemEntries.push_back(Entry(builder.Build()));
    const auto& groups = RewardTables::Instance().RewardGroupData();
    for (const int group : reward->StaticGroupIDList)
        for (const auto& entry : groups.GetAllRewardItems(group)) SetItemDatas(*entry);
    if (m_ItemIDList.empty())
        for (const int group : reward->RandomGroupIDList)
            for (const auto& entry : groups.GetAllRewardItems(group)) SetItemDatas(*entry);
    // A box of fixed amounts alone lists them.
    if (m_ItemIDList.empty() && !m_ItemEntries.empty()) m_eCurrentRewardItemType = REWARD_ITEM_TYPE::RIT_ASSET;

    OpenUI();
    m_ItemSelectObj->SetActive(IsItemKind(m_eCurrentRewardItemType));
    m_CharacterSelectObj->SetActive(IsCharacterKind(m_eCurrentRewardItemType));
    if (IsItemKind(m_eCurrentRewardItemType)) {
        m_ItemPreviewScrollView->Selected = 0;
        m_ItemPreviewScrollView->OnClickAction = nullptr;
        m_ItemPreviewScrollView->SetData(m_ItemEntries, false, true);
        m_ItemPreviewScrollView->OnClickAction = Guard([this](const CUIPreviewScrollCellData& entry) {
            const auto found = std::ranges::find_if(m_ItemEntries, [&](const CUIPreviewScrollCellData& e) {
                return e.m_DisplayItem == entry.m_DisplayItem;
            });
            if (found != m_ItemEntries.end()) SelecteItem(int(found - m_ItemEntries.begin()));
        });
        if (!m_ItemEntries.empty()) SelecteItem(0);
    } else if (IsCharacterKind(m_eCurrentRewardItemType)) {
        m_CharacterScrollView->OnClickAction = nullptr;
        m_CharacterScrollView->SetData(m_SelectCharacterDataList, false, true);
        m_CharacterScrollView->OnClickAction =
            Guard([this](const CCharacterSelectItemData& entry) { OnClickCharacter(entry.m_CharacterID); });
        if (!m_SelectCharacterDataList.empty()) OnClickCharacter(m_SelectCharacterDataList.front().m_CharacterID);
    }
    return result;
}

void CUIItemPreviewPopup::SetItemDatas(const CRewardGroupTemplet& entry) {
    m_eCurrentRewardItemType = entry.Type;
    m_ItemIDList.push_back(entry.TypeID);
    switch (entry.Type) {
        case REWARD_ITEM_TYPE::RIT_ASSET:
            m_ItemEntries.push_back(
                Entry(CUtilUI::GetCUIDisplayItemBuilderByAssetType(ASSET_TYPE(entry.TypeID), entry.MinCount).Build()));
            break;
        case REWARD_ITEM_TYPE::RIT_TICKET:
            // Every ticket of a box is shown as the stamina that it is worth.
            m_ItemEntries.push_back(
                Entry(CUtilUI::GetCUIDisplayItemBuilderByAssetType(UI_ASSET_TYPE::STAMINA, entry.MinCount).Build()));
            break;
        case REWARD_ITEM_TYPE::RIT_ITEM:
            m_RewardGroupExpansionIDList.push_back(entry.RewardGroupExpansionID);
            m_ItemEntries.push_back(Entry(CUtilUI::GetCUIDisplayItemBuilderByItem(entry.TypeID, entry.MinCount)
                                              .SetCountText(CountText(entry.MinCount, entry.MaxCount))
                                              .SetRewardGroupExpansionID(entry.RewardGroupExpansionID)
                                              .Build()));
            break;
        case REWARD_ITEM_TYPE::RIT_CHARACTER:
        case REWARD_ITEM_TYPE::RIT_PIECE:
        case REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH: {
            CCharacterSelectItemData data;
            data.m_CharacterID = entry.TypeID;
            data.m_PieceCount = entry.MinCount;
            data.m_IsPiece = entry.Type == REWARD_ITEM_TYPE::RIT_PIECE;
            data.m_bMaxGradePiece = CPlayer::IsMaxPiece(entry.TypeID);
            data.m_bGrowthCharacter = entry.Type == REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH;
            data.m_RewardGroupExpansionID = entry.RewardGroupExpansionID;
            m_SelectCharacterDataList.push_back(data);
            std::ranges::stable_partition(m_SelectCharacterDataList,
                                          [](const CCharacterSelectItemData& e) { return !e.m_bMaxGradePiece; });
            break;
        }
        default: break;
    }
}

void CUIItemPreviewPopup::SelecteItem(int index) {
    if (index < 0 || index >= int(m_ItemEntries.size())) return;
    m_SelectedDataIndex = index;
    const auto& item = m_ItemEntries[index].m_DisplayItem;
    if (item) item->m_bSimpleEquipItem = true;
    m_ItemToolTip->Open(item, false, false);
    for (CUIPreviewScrollCellData& entry : m_ItemEntries) entry.m_SelecteIndex = m_SelectedDataIndex;
    m_ItemPreviewScrollView->Selected = index;
    m_ItemPreviewScrollView->UpdateCellsSelection();
}

CUIPreviewScrollCellData CUIItemPreviewPopup::Entry(Shared<CUIDisplayItem> item) const {
    return CUIPreviewScrollCellDataBuilder()
        .SetSelectedIndex(m_SelectedDataIndex)
        .SetDisplayItem(std::move(item))
        .Build();
}

void CUIItemPreviewPopup::OnClickCharacter(int characterID) {
    const bool growth = m_eCurrentRewardItemType == REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH;
    const auto entry =
        std::ranges::find(m_SelectCharacterDataList, characterID, &CCharacterSelectItemData::m_CharacterID);
    if (!growth && entry != m_SelectCharacterDataList.end() && entry->m_bMaxGradePiece) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_00"), 2);
        return;
    }
    if (growth && entry != m_SelectCharacterDataList.end()) {
        if (const auto expansion =
                GrowthTables::Instance().GetCharacterExpansionTemplet(entry->m_RewardGroupExpansionID)) {
            m_CharacterToolTip->Open(characterID, expansion->Level, expansion->TransStar,
                                     expansion->GetSkillLevelByteList(), nullptr, false);
            m_CharacterScrollView->SelectCharacter(characterID);
            return;
        }
    }
    if (const auto owned = CPlayer::CharacterInventory().GetCharacterByID(characterID))
        m_CharacterToolTip->Open(owned, false);
    else
        m_CharacterToolTip->Open(characterID, 1, 0, {}, nullptr, false);
    m_CharacterScrollView->SelectCharacter(characterID);
}

void CUIItemPreviewPopup::OnClose() {
    m_SelectedDataIndex = 0;
    m_ItemToolTip->Close();
    m_ItemPreviewScrollView->Release();
    m_CharacterScrollView->Release();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    m_Result->Done(true);
}
