/*
 * Lists what a box may give and shows the chosen entry on a card beside the list. Open finds the
 * box's reward, gathers its entries through SetItemDatas, and fills either the item list or the
 * character list by the kind read last. A tapped item cell sends its data as a window manager
 * event; HandleEvent passes that to SelecteItem, which opens the card and writes the new choice
 * into the entries it shares with the list. Characters skip the event and reach OnClickCharacter
 * through the list's own click action. The result completes when the popup closes, or at once when
 * no reward is found.
 */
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
#include "ui/display/asset_names.h"
#include "ui/display/display_item.h"
#include "ui/display/display_item_builder.h"
#include "ui/display/number_texts.h"
#include "ui/display/stat_texts.h"
#include "ui/equipment/gem_main.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/option_lines.h"

#include <algorithm>
#include <any>

namespace {

// This and the next test decide which half of the popup shows. RIT_NONE passes neither, so both
// halves stay hidden.
bool IsItemKind(REWARD_ITEM_TYPE type) {
    return type == REWARD_ITEM_TYPE::RIT_ASSET || type == REWARD_ITEM_TYPE::RIT_TICKET ||
           type == REWARD_ITEM_TYPE::RIT_ITEM;
}

bool IsCharacterKind(REWARD_ITEM_TYPE type) {
    return type == REWARD_ITEM_TYPE::RIT_CHARACTER || type == REWARD_ITEM_TYPE::RIT_PIECE ||
           type == REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH;
}

// One record can be held as several items, so their quantities are summed: stacks of 30 and 12
// give 42. Nothing held gives 0.
int64_t OwnedCount(int itemID) {
    int64_t count = 0;
    for (const auto& item : CPlayer::ItemInventory().FindItemsByTempletID(itemID)) count += item->Quantity;
    return count;
}

}  // namespace

// --- One entry

void CUIPreviewScrollCell::UpdateContent(const CUIPreviewScrollCellData& data) {
    // Kept because OnClickItem sends this copy on when the cell is tapped.
    m_Data = data;
    const auto& item = data.m_DisplayItem;
    if (!item) return;
    GetNode()->SetName(Format("Preview{0}", DataIndex));
    const bool asset = item->m_eAssetType != UI_ASSET_TYPE::NONE;
    // Assets such as gold are told by their asset type, so no item record is looked up for them.
    m_ItemTemplet = asset ? nullptr : ItemTables::Instance().GetItemTemplet(item->m_nTempletID);
    m_ItemThumbnailSlot->SetDataV2(item);
    const auto showStats = [this](bool shown) {
        for (const auto& line : m_ItemStatTexts) line->GetNode()->SetActive(shown);
    };
    const auto showCount = [this](bool shown) {
        m_InfoCountText->GetNode()->SetActive(shown);
        m_ItemCountText->GetNode()->SetActive(shown);
    };
    if (asset) {
        // Stamina has no name of its own: it is named for the ticket that it is.
        m_ItemNameText->SetText(item->m_eAssetType == UI_ASSET_TYPE::STAMINA
                                    ? CUtilUI::GetTicketName(item->m_eTicketType)
                                    : item->DisplayNameStr());
        showStats(false);
        showCount(true);
        m_InfoCountText->SetText(GetML("SYS_ITEM_TOOLTIP_REWARDCOUNT"));
        // A text prepared by the builder wins over the plain number.
        m_ItemCountText->SetText(item->m_CountText.empty() ? CUtilUI::GetNumberText(item->m_nCount)
                                                           : item->m_CountText);
    } else if (m_ItemTemplet) {
        m_ItemNameText->SetText(m_ItemTemplet->NameIDSymbol.GetText());
        if (m_ItemTemplet->ItemType != ITEM_TYPE::IT_EQUIP) {
            showStats(false);
            showCount(true);
            m_InfoCountText->SetText(GetML("SYS_CHARACTER_PIECE_COUNT"));
            // This is the number the player holds, not the number the box gives; the thumbnail has
            // the entry's own data.
            m_ItemCountText->SetText(CUtilUI::GetNumberText(OwnedCount(m_ItemTemplet->ID)));
        } else {
            showCount(false);
            ShowMainStats(*m_ItemTemplet, item->m_RewardGroupExpansionID);
        }
    }
    // Each entry carries the place of the chosen one, not its own. With 2 chosen, all entries hold
    // 2 and only the cell whose DataIndex is 2 lights up.
    const bool selected = DataIndex == m_Data.m_SelecteIndex;
    m_SelectImage->SetActive(selected);
}

/// The fixed main options of the entry's reward, else the ranges of the item's own groups, one line each.
void CUIPreviewScrollCell::ShowMainStats(const CItemTemplet& templet, int expansionID) {
    const auto& items = ItemTables::Instance();
    // An expansion id of zero, or one without a record, falls back to the item's own option
    // groups.
    const auto expansion =
        expansionID > 0 ? RewardTables::Instance().GetRewardGroupExpansionTemplet(expansionID) : nullptr;
    const std::vector<int>& ids = expansion ? expansion->MainOptionIDList : templet.MainOptionGroupIDList;
    for (size_t i = 0; i < m_ItemStatTexts.size(); ++i) {
        const auto& line = m_ItemStatTexts[i];
        // Lines beyond the ids, and lines whose id is zero, are hidden, since a reused cell may
        // still show another item's stats. With three lines and the ids 501 and 0, the first line
        // shows and the other two are hidden.
        if (i >= ids.size() || ids[i] == 0) {
            line->GetNode()->SetActive(false);
            continue;
        }
        // A negative id is no option: the line keeps what it showed.
        if (ids[i] < 0) continue;
        // The ids mean different things by their source. Those of an expansion name single
        // options, so the group is left empty and the option is made straight from the id. Those
        // of the item name groups, shown as a range; a group without rows falls back to a single
        // option of that id.
        const auto group = expansion ? RowList<CItemOptionTemplet>{} : items.GetItemOptionTempletFromGroup(ids[i]);
        const Shared<CItemOption> option =
            group.empty() ? MakeShared<CItemOption>(ids[i]) : Shared<CItemOption>(MakeShared<CItemMainOption>(group));
        line->GetNode()->SetActive(true);
        line->SetMainData(option);
    }
}

void CUIPreviewScrollCell::OnClickItem() {
    // The stored index is that of the earlier choice. It is overwritten with the cell's own place,
    // which SelecteItem reads from the event as the new choice.
    m_Data.m_SelecteIndex = DataIndex;
    m_SelectImage->SetActive(true);
    CUIManager::Instance().Notify(IEventType::UI_ITEMPREVIEW_CELL_CLICK, {m_Data});
}

void CUIPreviewScrollCell::Release() {
    m_ItemThumbnailSlot->Release();
    m_ItemTemplet = nullptr;
    m_Data = {};
}

// --- The popup

std::string CUIItemPreviewPopup::CountText(int minimum, int maximum) {
    // A count from 5 to 5 reads "5", and one from 3 to 7 reads "3~7".
    return minimum == maximum ? Format("{0}", minimum) : Format("{0}~{1}", minimum, maximum);
}

void CUIItemPreviewPopup::OnAwake() {
    PopupWindow::OnAwake();
    m_ItemToolTip->OnGemManageAction = Guard([this] { OnClickGemManage(); });
}

void CUIItemPreviewPopup::OnOpen() {
    // The opening already played its sound.
    PlayOpenTween(UI_SOUND_TYPE::NONE);
    // Paired with DetachEvent in OnClose, so taps are heard only while the popup is open.
    CUIManager::Instance().AttachEvent(this);
}

void CUIItemPreviewPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}

void CUIItemPreviewPopup::HandleEvent(IEventType type, const EventArgs& args) {
    if (type != IEventType::UI_ITEMPREVIEW_CELL_CLICK || args.empty()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so an event
    // with a different payload is ignored.
    if (const auto* entry = std::any_cast<CUIPreviewScrollCellData>(&args[0])) SelecteItem(*entry);
}

void CUIItemPreviewPopup::OnClickGemManage() {
    CUIManager::Instance().GetUI<CUIGemMain>()->Open();
    Close();
}

// The result completes with true from OnClose, or with false below when the box has no reward. In
// that second case the window is not opened at all.
Shared<WindowResult<bool>> CUIItemPreviewPopup::Open(int itemTempletID) {
    const auto result = NewResult();
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_CharacterCheckToggle->SetToggleOn(false);

    m_ItemIDList.clear();
    m_RewardGroupExpansionIDList.clear();
    m_SelectCharacterDataList.clear();
    // A new list rather than a cleared one, because the scroll view was handed the earlier list by
    // shared pointer.
    m_ItemEntries = MakeShared<std::vector<CUIPreviewScrollCellData>>();
    // Each box is read afresh: a box without entries of its own shows neither list, not the last box's.
    m_eCurrentRewardItemType = REWARD_ITEM_TYPE::RIT_NONE;
    // Must be set before entries are built, since Entry stamps this index into each of them.
    m_SelectedDataIndex = 0;
    const auto templet = ItemTables::Instance().GetItemTemplet(itemTempletID);
    // For a box, the item's MaterialValue holds the id of its reward.
    const auto reward = templet ? RewardTables::Instance().GetRewardTemplet(templet->MaterialValue) : nullptr;
    if (!reward) {
        CDebug::LogError(Format("Not Found Reward id : {0}", templet ? templet->MaterialValue : 0));
        // The opening sound has played but Close will not run on this path, so the closing sound
        // is played here.
        CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
        result->Done(false);
        return result;
    }

    // Fixed amounts go straight into the entries and leave m_ItemIDList empty. That list therefore
    // tells whether the groups gave anything, which the two tests below rely on.
    for (const auto& builder : CUtilUI::GetDisplayItemListByAsset(reward->ID))
        m_ItemEntries->push_back(Entry(builder.Build()));
    const auto& groups = RewardTables::Instance().RewardGroupData();
    for (const int group : reward->StaticGroupIDList)
        for (const auto& entry : groups.GetAllRewardItems(group)) SetItemDatas(*entry);
    // Random groups are read only when the static ones gave no entry. A box with fixed gold and a
    // static group of two items lists three entries and leaves its random groups out.
    if (m_ItemIDList.empty())
        for (const int group : reward->RandomGroupIDList)
            for (const auto& entry : groups.GetAllRewardItems(group)) SetItemDatas(*entry);
    // A box of fixed amounts alone lists them.
    if (m_ItemIDList.empty() && !m_ItemEntries->empty()) m_eCurrentRewardItemType = REWARD_ITEM_TYPE::RIT_ASSET;

    OpenUI();
    m_ItemSelectObj->SetActive(IsItemKind(m_eCurrentRewardItemType));
    m_CharacterSelectObj->SetActive(IsCharacterKind(m_eCurrentRewardItemType));
    if (IsItemKind(m_eCurrentRewardItemType)) {
        m_ItemPreviewScrollView->SetData(m_ItemEntries, false, true);
        if (!m_ItemEntries->empty()) SelecteItem(m_ItemEntries->front());
    } else if (IsCharacterKind(m_eCurrentRewardItemType)) {
        // With the action cleared, filling the list cannot call OnClickCharacter. The action is
        // set again afterwards, and the first character is then chosen explicitly.
        m_CharacterScrollView->OnClickAction = nullptr;
        m_CharacterScrollView->SetData(m_SelectCharacterDataList, false, true);
        m_CharacterScrollView->OnClickAction =
            Guard([this](const CCharacterSelectItemData& entry) { OnClickCharacter(entry); });
        if (!m_SelectCharacterDataList.empty()) OnClickCharacter(m_SelectCharacterDataList.front().m_CharacterID);
    }
    return result;
}

void CUIItemPreviewPopup::SetItemDatas(const CRewardGroupTemplet& entry) {
    // Each entry overwrites the kind, so the last one read decides which list Open shows. The id
    // is recorded for characters as well as items, which marks the box as having group entries.
    m_eCurrentRewardItemType = entry.Type;
    m_ItemIDList.push_back(entry.TypeID);
    switch (entry.Type) {
        case REWARD_ITEM_TYPE::RIT_ASSET:
            m_ItemEntries->push_back(
                Entry(CUtilUI::GetCUIDisplayItemBuilderByAssetType(ASSET_TYPE(entry.TypeID), entry.MinCount).Build()));
            break;
        case REWARD_ITEM_TYPE::RIT_TICKET:
            // Every ticket of a box is shown as the stamina that it is worth.
            m_ItemEntries->push_back(
                Entry(CUtilUI::GetCUIDisplayItemBuilderByAssetType(UI_ASSET_TYPE::STAMINA, entry.MinCount).Build()));
            break;
        case REWARD_ITEM_TYPE::RIT_ITEM:
            m_RewardGroupExpansionIDList.push_back(entry.RewardGroupExpansionID);
            // The entry's number is the minimum, while its text gives the whole range.
            m_ItemEntries->push_back(Entry(CUtilUI::GetCUIDisplayItemBuilderByItem(entry.TypeID, entry.MinCount)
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
            // Characters whose pieces are at their limit move to the end, and the order is
            // otherwise kept. If A is at its limit and B and C are not, adding them in turn gives
            // A, then B A, then B C A. The first entry, which Open chooses, is thus one that can
            // be shown whenever there is one.
            std::ranges::stable_partition(m_SelectCharacterDataList,
                                          [](const CCharacterSelectItemData& e) { return !e.m_bMaxGradePiece; });
            break;
        }
        default: break;
    }
}

void CUIItemPreviewPopup::SelecteItem(const CUIPreviewScrollCellData& entry) {
    // Copied out first, because the entry may itself be an element of the list that the loop below
    // rewrites.
    m_SelectedDataIndex = entry.m_SelecteIndex;
    if (const auto& item = entry.m_DisplayItem) {
        // The entry describes a possible reward, not a piece the player holds, so the card is told
        // to treat it as a simple item.
        item->m_bSimpleEquipItem = true;
        m_ItemToolTip->Open(item, false, false);
    }
    // The scroll view shares this list, so the new index reaches its data directly; UpdateCells
    // then makes the visible cells draw it.
    for (CUIPreviewScrollCellData& shown : *m_ItemEntries) shown.m_SelecteIndex = m_SelectedDataIndex;
    m_ItemPreviewScrollView->UpdateCells();
}

CUIPreviewScrollCellData CUIItemPreviewPopup::Entry(Shared<CUIDisplayItem> item) const {
    return CUIPreviewScrollCellDataBuilder()
        .SetSelectedIndex(m_SelectedDataIndex)
        .SetDisplayItem(std::move(item))
        .Build();
}

// Growth rewards open with the level, stars and skills of their expansion. Other kinds are refused
// with a message when the character's pieces are at their limit, and the list's selection then
// stays as it was. Otherwise the card shows the player's own character, or one at level 1 if it is
// not owned.
void CUIItemPreviewPopup::OnClickCharacter(int characterID) {
    const bool growth = m_eCurrentRewardItemType == REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH;
    const auto entry =
        std::ranges::find(m_SelectCharacterDataList, characterID, &CCharacterSelectItemData::m_CharacterID);
    if (!growth && entry != m_SelectCharacterDataList.end() && entry->m_bMaxGradePiece) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PIECE_REWARD_LIMIT_TOOLTIP_00"), 2);
        return;
    }
    if (growth && entry != m_SelectCharacterDataList.end()) {
        // Without an expansion record the growth entry is shown like an ordinary character below.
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
    CUIManager::Instance().DetachEvent(this);
    // The scroll views are released here so that their cells drop the entries they held.
    m_SelectedDataIndex = 0;
    m_ItemToolTip->Close();
    m_ItemPreviewScrollView->Release();
    m_CharacterScrollView->Release();
    // Done comes last, so whoever waits on the result finds the popup already detached and its
    // lists released.
    m_Result->Done(true);
}
