/*
 * Runs the panel that rerolls an item's substats, either all of them or one fixed place, and lets
 * the player keep the old set or take the new. SetItem loads the item and its two cost rows, SetUI
 * draws the chosen mode, and OnClickChangeButton checks material and gold before Roll asks the
 * server. The result waits in CPlayer::SaveOptionChangeData while a popup compares old and new;
 * Decide sends the answer, and Finish clears the saved roll and reopens the panel. Because a saved
 * roll outlives the panel, SetItem brings the comparison back whenever it finds one for its item.
 */
#include "ui/item_growth/item_option_change.h"

#include "account/help_desk_manager.h"
#include "assets/sound_manager.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/messages/item_growth_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/toggle.h"
#include "ui/display/stat_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// A row may lack some of its parts; a null handle is skipped, so the same drawing code serves rows
// of different layouts.
void ShowRowPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

const Color BaseLevelColor = Color::FromRgb(0xffcf46);
const Color GainedLevelColor = Color::FromRgb(0xff5b10);

// Leaves out empty entries and IDs the option table doesn't hold, since Draw reads the option's
// record without a test. The result can therefore be shorter than the list received.
std::vector<Shared<CItemSubOptionData>> Known(const std::vector<WSSubOption>& list) {
    std::vector<Shared<CItemSubOptionData>> options;
    for (const WSSubOption& option : list) {
        if (option.OptionID != 0 && ItemTables::Instance().GetItemOptionTemplet(option.OptionID))
            options.push_back(MakeShared<CItemSubOptionData>(option));
    }
    return options;
}

// The panel and the comparison both take their row count from here, so they show the same number
// of places for an item.
int VisibleRows(const CItem& item) {
    return SubOptionRules::VisibleRows(int(item.m_SubOptionList.size()), item.BasicStar(), item.SmeltingCount,
                                       item.SingularityStep);
}

}  // namespace

// --- One substat row

void CUIItemOptionChangeOptionItem::Draw(const CItemSubOptionData& option) {
    // Both lock marks return to their default here, so SetActiveSelectLock has to come after a row
    // is drawn, not before.
    ShowRowPart(m_SelectLockObject, false);
    ShowRowPart(m_LockIconObject, true);
    ShowRowPart(m_OpenObecjt, true);
    ShowRowPart(m_LockObecjt, false);
    const CItemOptionTemplet& record = *option.Templet;
    if (m_IconImage) m_IconImage->SetSprite(CUICommonSprites::GetIcon(record.StatType));
    m_TitleText->SetText(CUtilUI::GetStatTypeText(record.StatType));
    m_ValueText->SetText(CUtilUI::GetStatValue(option));
    for (int step = 0; step < std::ssize(m_GaugeImages); ++step) {
        // Levels count from zero, so level n lights n + 1 images. With a base level of 1 and a
        // level of 3, images 0 and 1 take the base colour, 2 and 3 the gained colour, and the rest
        // go dark. When m_bBase is set, just 0 and 1 stay lit.
        const bool base = step <= option.m_nBaseLevel;
        const bool gained = !m_bBase && step > option.m_nBaseLevel && step <= option.m_nLevel;
        m_GaugeImages[step]->GetNode()->SetActive(base || gained);
        m_GaugeImages[step]->SetColor(base ? BaseLevelColor : GainedLevelColor);
    }
}

// Fills a row from a place of the item; a place past the end of the list, or a null entry, is
// drawn as locked. A selectedIndex of -1 selects no row. The lock effect is left alone here,
// unlike in the other overload, so Finish switches it off itself.
void CUIItemOptionChangeOptionItem::SetData(const CItem& item, int index, int selectedIndex,
                                            std::function<void(int)> onClick) {
    m_OnClickItem = std::move(onClick);
    m_nIndex = index;
    m_bBase = false;
    if (index < std::ssize(item.m_SubOptionList) && item.m_SubOptionList[index]) {
        Draw(*item.m_SubOptionList[index]);
    } else {
        SetLock();
    }
    SetSelected(index == selectedIndex);
}

// Shows a single option for reading: with no callback stored, a click on the row does nothing.
// m_bBase must be set before Draw, which uses it to decide on the gained steps.
void CUIItemOptionChangeOptionItem::SetData(const CItemSubOptionData& option, bool baseOnly) {
    SetActiveLockEffect(false);
    m_OnClickItem = nullptr;
    m_nIndex = -1;
    m_bBase = baseOnly;
    Draw(option);
    SetSelected(false);
}

void CUIItemOptionChangeOptionItem::SetLock() {
    ShowRowPart(m_SelectLockObject, false);
    ShowRowPart(m_LockIconObject, true);
    ShowRowPart(m_OpenObecjt, false);
    ShowRowPart(m_LockObecjt, true);
}

// The mark and the icon are switched separately because Finish shows the mark without the icon
// while the padlock effect plays.
void CUIItemOptionChangeOptionItem::SetActiveSelectLock(bool mark, bool icon) {
    ShowRowPart(m_SelectLockObject, mark);
    ShowRowPart(m_LockIconObject, icon);
}

void CUIItemOptionChangeOptionItem::SetActiveLockEffect(bool active) { ShowRowPart(m_LockEffectObject, active); }

void CUIItemOptionChangeOptionItem::SetSelected(bool selected) { ShowRowPart(m_SelectObject, selected); }

void CUIItemOptionChangeOptionItem::OnClick() {
    // The callback is copied first because it can lead through OnClickOptionItem and SetUI back to
    // SetData, which replaces m_OnClickItem while the call is still running.
    if (const auto action = m_OnClickItem) action(m_nIndex);
}

// --- The comparison

void CUIItemSubOptionSelectChangePopup::Open(const CItem& item, bool allChanged,
                                             const std::vector<Shared<CItemSubOptionData>>& oldList,
                                             const std::vector<Shared<CItemSubOptionData>>& newList,
                                             std::function<void(bool)> onSelect) {
    // No side is chosen at the start, and OnClickClose refuses to go on until one is, so a paid
    // roll can't be dismissed by a stray click.
    m_nSelectIndex = -1;
    GetNode()->SetActive(true);
    for (const Handle<Node>& mark : m_SelectObjects) ShowRowPart(mark, false);
    m_OnSelectChange = std::move(onSelect);

    const int rows = VisibleRows(item);
    const uint8_t fixed = item.SelectSubOptionNum;
    // With one place fixed, every other row wears the mark, an empty place as well: none of them can change.
    const auto fill = [&](const std::vector<Handle<CUIItemOptionChangeOptionItem>>& column,
                          const std::vector<Shared<CItemSubOptionData>>& list, bool markOthers) {
        for (int i = 0; i < std::ssize(column); ++i) {
            column[i]->GetNode()->SetActive(i < rows);
            if (i < std::ssize(list)) {
                column[i]->SetData(*list[i], false);
            } else {
                column[i]->SetLock();
            }
            // This has to follow SetData or SetLock, as both reset the mark.
            if (markOthers) column[i]->SetActiveSelectLock(i != fixed, true);
        }
    };
    // The columns are marked by different rules. If an item has place 2 fixed and all its substats
    // are rerolled, the old column marks the rows other than 2 while the new column marks none.
    fill(m_OldSubOptionItems, oldList, fixed != CUIItemOptionChange::CHANGE_ALL_ID);
    fill(m_NewSubOptionItems, newList, !allChanged);
}

// Index 0 is the old set and 1 the new; -1 means undecided.
void CUIItemSubOptionSelectChangePopup::Mark(int index) {
    m_nSelectIndex = index;
    for (int i = 0; i < std::ssize(m_SelectObjects); ++i) ShowRowPart(m_SelectObjects[i], i == index);
}

void CUIItemSubOptionSelectChangePopup::OnClickOld() { Mark(0); }
void CUIItemSubOptionSelectChangePopup::OnClickNew() { Mark(1); }

void CUIItemSubOptionSelectChangePopup::OnClickClose() {
    if (m_nSelectIndex < 0) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_OPTION_REPLACE_TOOLTIP_02"), 2);
        return;
    }
    // The panel hides the popup once the server has the choice.
    if (const auto action = m_OnSelectChange) action(m_nSelectIndex == 1);
}

// --- The stat pool

std::vector<CItemSubOptionChangeData> CUIItemSubOptionChangeStatPoolPopup::PoolOf(const CItem& item) {
    std::vector<CItemSubOptionChangeData> pool;
    // The pool is drawn from the first substat group alone; an item without a record or a group
    // gives an empty list.
    if (!item.Templet || item.Templet->SubOptionGroupIDList.empty()) return pool;
    for (const auto record :
         ItemTables::Instance().GetItemOptionTempletFromGroup(item.Templet->SubOptionGroupIDList.front())) {
        // Records with a rate below 1 stay out of the list.
        if (record->Rate < 1) continue;
        const bool held = std::ranges::any_of(item.m_SubOptionList, [&](const Shared<CItemSubOptionData>& option) {
            // Holding is judged by option ID and not by stat, so two records for the same stat are
            // marked independently.
            return option && option->ID() == record->ID;
        });
        pool.push_back({record->ID, held});
    }
    return pool;
}

void CUIItemSubOptionChangeStatPoolPopup::Open(const CItem& item) {
    GetNode()->SetActive(true);
    m_ScrollView->SetData(PoolOf(item));
}

void CUIItemSubOptionChangeStatPoolScrollCell::UpdateContent(const CItemSubOptionChangeData& data) {
    const auto record = ItemTables::Instance().GetItemOptionTemplet(data.m_nStatID);
    // An ID without a record leaves the cell as it was.
    if (!record) return;
    std::string title = CUtilUI::GetStatTypeText(record->StatType);
    if (data.m_bIsHaveStat) title = Format("{0}{1}", title, GetML("SYS_OPTIONCHANGE_APPLYINFO_01"));
    m_TitleText->SetText(title);
    m_ValueText->SetText(Format("{0} ~ {1}",
                                CUtilUI::GetStatValue(record->StatType, record->ApplyingType, record->OptionValue),
                                CUtilUI::GetStatValue(record->StatType, record->ApplyingType, record->OptionMaxValue)));
    // The colour is set in both cases, so a cell that is given new data doesn't keep the highlight
    // of the option it showed before.
    const Color color = data.m_bIsHaveStat ? m_HaveStatColor : m_NormalColor;
    m_TitleText->SetColor(color);
    m_ValueText->SetColor(color);
}

// --- The panel

void CUIItemOptionChange::OnCreated() {
    CUIItemGrowthPanel::OnCreated();
    // Toggle 0 stands for all substats and 1 for a single place; SetItem uses the same mapping
    // when it sets the toggle.
    m_Toggle->InitToggleGroup(
        Guard([this](int index) { SetUI(index == 0 ? ChangeType::COT_ALL : ChangeType::COT_SELECT); }));
}

// The popups are hidden before SetItem runs, because SetItem may open the comparison for a saved
// roll; hiding them afterwards would close it again.
void CUIItemOptionChange::Open(int64_t itemUID) {
    ShowRowPart(m_SelectChangePopup->GetNode(), false);
    ShowRowPart(m_StatPoolPopup->GetNode(), false);
    ShowRowPart(m_ChangeEffectObject, false);
    Show(true);
    SetItem(itemUID);
}

void CUIItemOptionChange::Close() { Show(false); }

void CUIItemOptionChange::SetGrowthItem(int64_t itemUID) {
    if (m_Growth) m_Growth->SetItem(itemUID, CUIItemGrowth::ITEM_GROWTH_TABTYPE::OPTION_CHANGE);
}

void CUIItemOptionChange::SetItem(int64_t itemUID) {
    m_Item = CPlayer::ItemInventory().GetItem(itemUID);
    // A UID that isn't in the inventory leaves m_Item null, and the panel's handlers then return
    // early.
    if (!m_Item) return;
    m_TargetItemSlot->SetData(m_Item);
    // The arrows to the neighbouring items appear just for an item that belongs to a character.
    const bool worn = m_Item->CharacterUID != 0;
    ShowRowPart(m_LeftMoveObject, worn);
    ShowRowPart(m_RightMoveObject, worn);

    // The test for a saved roll comes first, as the UID can't be read without one. A roll for
    // another item is ignored here.
    const bool saved = CPlayer::IsHaveSaveOptionChangeData() && CPlayer::SaveOptionChangeData->ItemUID == itemUID;
    // The item's substats are put into the record form of the roll so that PendingSlot can set the
    // two side by side.
    std::vector<WSSubOption> current;
    for (const Shared<CItemSubOptionData>& option : m_Item->m_SubOptionList)
        current.push_back({option->ID(), uint8_t(option->m_nLevel), uint8_t(option->m_nBaseLevel)});
    uint8_t pending = CHANGE_ALL_ID;
    if (saved) {
        pending = SubOptionRules::PendingSlot(*CPlayer::SaveOptionChangeData, current);
        // A reroll of all the substats leaves a place fixed before it where it is, as the server keeps it.
        if (CPlayer::SaveOptionChangeData->SelectSubOptionNum != CHANGE_ALL_ID) m_Item->SelectSubOptionNum = pending;
    }

    // This must follow the update from the saved roll, so that a place fixed by that roll already
    // counts as fixed. A fixed place can't be exchanged for another, hence the flag two lines
    // down.
    m_nOriginSelectIndex = m_Item->SelectSubOptionNum;
    m_nTempSelectIndex = 0;
    m_bIndexChangeEnable = m_nOriginSelectIndex == CHANGE_ALL_ID;
    const auto& tables = ItemGrowthTables::Instance();
    // Both rows are looked up once per item, by stars and grade, so switching the toggle needs no
    // further search.
    m_AllChangeTemplet =
        tables.GetItemOptionChangeTemplet(ChangeType::COT_ALL, m_Item->BasicStar(), m_Item->ItemGrade());
    m_SelectChangeTemplet =
        tables.GetItemOptionChangeTemplet(ChangeType::COT_SELECT, m_Item->BasicStar(), m_Item->ItemGrade());
    // The mode last used is kept when the item changes.
    m_Toggle->SetIsOnWithoutNotify(m_eOptionChangeType == ChangeType::COT_ALL ? 0 : 1);
    SetUI(m_eOptionChangeType);

    // A roll left undecided is decided before anything else.
    if (saved) ShowChangeInfo(pending, CPlayer::SaveOptionChangeData->SubOptionList);
}

void CUIItemOptionChange::SetUI(ChangeType type) {
    if (!m_Item) return;
    const bool all = type == ChangeType::COT_ALL;
    ShowRowPart(m_AllObject, all);
    ShowRowPart(m_SelectObject, !all);
    const Row<CItemOptionChangeTemplet> row = all ? m_AllChangeTemplet : m_SelectChangeTemplet;

    std::string notice = GetML(all ? "SYS_OPTION_REPLACE_TOOLTIP_01" : "SYS_OPTION_REPLACE_SELECT_TOOLTIP_02");
    if (row) {
        const auto levels =
            ItemTables::Instance().GetItemSubOptionLevelTempletFromGroup(row->RewardEquipSubOptionGroupID);
        // The extra line takes the MaxCount of the level 3 record and the highest level in the
        // group, plus one because levels count from zero. With levels 0 to 3 and a MaxCount of 2
        // at level 3, it is given 2 and 4. Without a positive MaxCount there the line is left out.
        int highest = 0;
        int most = 0;
        for (const auto level : levels) {
            highest = std::max(highest, level->Level);
            if (level->Level == 3) most = level->MaxCount;
        }
        if (most > 0) notice += "\n" + Format(GetML("SYS_OPTION_REPLACE_SUB_OPTION_LEVEL_MAX"), most, highest + 1);
    }
    m_TypeNoticeText->SetText(notice);

    const int rows = VisibleRows(*m_Item);
    const bool fixed = m_nOriginSelectIndex != CHANGE_ALL_ID;
    // A fixed place overrides the player's choice, and writing it back makes OnClickChangeButton
    // send that place.
    const int selected = fixed ? m_nOriginSelectIndex : m_nTempSelectIndex;
    m_nTempSelectIndex = selected;
    const auto& column = all ? m_AllOptionItems : m_SelectOptionItems;
    for (int i = 0; i < std::ssize(column); ++i) {
        column[i]->GetNode()->SetActive(i < rows);
        if (i >= rows) continue;
        if (all) {
            column[i]->SetData(*m_Item, i, -1, nullptr);
            continue;
        }
        column[i]->SetData(*m_Item, i, selected, Guard([this](int index) { OnClickOptionItem(index); }));
        // Filled rows other than the fixed one get the mark, after SetData has reset it. Empty
        // places keep their plain locked look here, whereas the comparison marks them too.
        if (fixed && i < std::ssize(m_Item->m_SubOptionList) && i != selected)
            column[i]->SetActiveSelectLock(true, true);
    }

    m_eOptionChangeType = type;
    // Without a row the material, its count and the price become zero, so nothing is left over
    // from the mode or item shown before.
    m_nResetItemID = row ? row->MaterialID : 0;
    m_nResetItemCount = row ? row->MaterialCount : 0;
    m_nCost = row ? row->Price : 0;
    const Shared<CItem> stack = m_nResetItemID ? CPlayer::ItemInventory().FindItemByTempletID(m_nResetItemID) : nullptr;
    // The UID of the stack goes out with the roll request, while its quantity serves for the check
    // on the button.
    m_nHaveItemUID = stack ? stack->UID : 0;
    m_nHaveItemCount = stack ? stack->Quantity : 0;
    if (m_nResetItemID != 0) m_ResourceItemSlot->SetItemDataWithNeedCount(m_nResetItemID, m_nResetItemCount);
    m_CostText->SetText(std::to_string(m_nCost));
    m_CostText->SetColor(CPlayer::IsEnoughGold(m_nCost) ? Color::White : Color::FromRgb(0xFF3C28));
}

void CUIItemOptionChange::OnClickOptionItem(int index) {
    // Clicks count in single mode alone, and just until a place has been fixed.
    if (m_eOptionChangeType != ChangeType::COT_SELECT || !m_bIndexChangeEnable) return;
    m_nTempSelectIndex = index;
    SetUI(ChangeType::COT_SELECT);
}

Routine CUIItemOptionChange::OnClickChangeButton() {
    if (!m_Item) co_return;
    if (m_nHaveItemCount < m_nResetItemCount) {
        const auto material = ItemTables::Instance().GetItemTemplet(m_nResetItemID);
        CUIManager::Instance().SimplePositiveMessage(
            Format(GetML("SYS_NOT_ENOUGH"), material ? GetML(material->NameIDSymbol) : std::string()));
        co_return;
    }
    if (!CPlayer::IsEnoughGold(m_nCost)) {
        CUIManager::Instance().SimplePositiveMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        co_return;
    }
    // The place fixed so far is remembered now because ShowChangeInfo overwrites it on the item;
    // Finish compares the two to see whether this change was the one that fixed a place.
    m_nOldSelectSubOptionNum = m_Item->SelectSubOptionNum;
    uint8_t slot = CHANGE_ALL_ID;
    if (m_eOptionChangeType == ChangeType::COT_SELECT) {
        // The place is read before the question is asked, so what is sent is what was selected at
        // the click.
        slot = uint8_t(m_nTempSelectIndex);
        // Confirmation is asked just while no place is fixed, since this roll will tie the item to
        // the chosen one. A refusal ends here, before a request is sent.
        if (m_Item->SelectSubOptionNum == CHANGE_ALL_ID &&
            !co_await CUIMessageBox::QuestionMessage(GetML("SYS_OPTION_REPLACE_SELECT_TOOLTIP_01"))->ResultButton())
            co_return;
    }
    co_await Roll(slot);
}

Routine CUIItemOptionChange::Roll(uint8_t slot) {
    CWebREQ_ItemSubOptionChangeInfo request;
    request.ItemUID = m_Item->UID;
    request.UseItemUID = m_nHaveItemUID;
    request.SelectSubOptionNum = slot;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Without an answer no roll is saved and the panel stays as it was.
    if (!answer) co_return;

    // Until it is decided, the roll is the player's saved one, as after a sign-in.
    CPlayer::SaveOptionChangeData = WSSubOptionSaveData{m_Item->UID, answer->SubOptionList, slot};
    m_Growth->LockAllWindows();
    // Switching the effect off and on again restarts it if it was still active from an earlier
    // roll.
    ShowRowPart(m_ChangeEffectObject, false);
    ShowRowPart(m_ChangeEffectObject, true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_SubOption_Change");
    co_await WaitRealSeconds(1.3f);
    ShowChangeInfo(slot, answer->SubOptionList);
    m_Growth->UnLockAllWindows();
}

void CUIItemOptionChange::ShowChangeInfo(uint8_t slot, const std::vector<WSSubOption>& rolled) {
    if (!m_Item) return;
    // The popup reads the fixed place from the item, so this has to be set before it opens. A
    // reroll of everything leaves an earlier fixed place untouched.
    if (slot != CHANGE_ALL_ID) m_Item->SelectSubOptionNum = slot;
    m_SelectChangePopup->Open(*m_Item, slot == CHANGE_ALL_ID, m_Item->m_SubOptionList, Known(rolled),
                              Guard([this](bool takeNew) { Run(Decide(takeNew)); }));
}

Routine CUIItemOptionChange::Decide(bool takeNew) {
    // The flag turns away a second click while the first answer is still on its way.
    if (m_bDeciding || !m_Item) co_return;
    m_bDeciding = true;
    // The UID is copied because m_Item may point to another item by the time the answer arrives.
    const int64_t uid = m_Item->UID;
    CWebREQ_ItemSubOptionChange request;
    request.ItemUID = std::to_string(uid);
    request.IsSelected = takeNew ? 1 : 0;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // The flag is cleared before the answer is tested, otherwise a failed request would block
    // further tries.
    m_bDeciding = false;
    // A decision that did not reach the server leaves the comparison up, to be answered again: the roll is paid for.
    if (!answer) co_return;
    m_SelectChangePopup->Hide();
    // Taking the new set continues with the item named in the answer; keeping the old one, or an
    // answer without item data, stays with the same UID.
    co_await Finish(takeNew && answer->ItemData ? answer->ItemData->ItemUID : uid);
}

Routine CUIItemOptionChange::Finish(int64_t itemUID) {
    // The saved roll must be gone before Open runs below, or SetItem would find it and show the
    // comparison once more.
    CPlayer::SaveOptionChangeData.reset();
    const Shared<CItem> item = CPlayer::ItemInventory().GetItem(itemUID);
    // An item no longer in the inventory counts as having no fixed place, which skips the
    // animation.
    const int fixed = item ? item->SelectSubOptionNum : CHANGE_ALL_ID;
    for (const auto& row : m_SelectOptionItems) row->SetActiveLockEffect(false);
    if (fixed != CHANGE_ALL_ID && m_nOldSelectSubOptionNum == CHANGE_ALL_ID) {
        // This change fixed a place: the padlocks close on every other place.
        m_Growth->LockAllWindows();
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Effect_SubOption_Lock");
        for (int i = 0; i < std::ssize(m_SelectOptionItems); ++i) {
            // During the effect the other rows carry the mark without the icon. With place 1
            // fixed, rows 0, 2 and 3 play it.
            const bool other = i != fixed;
            m_SelectOptionItems[size_t(i)]->SetActiveLockEffect(other);
            m_SelectOptionItems[size_t(i)]->SetActiveSelectLock(other, !other);
        }
        co_await WaitRealSeconds(1.3f);
        for (int i = 0; i < std::ssize(m_SelectOptionItems); ++i) {
            const bool other = i != fixed;
            m_SelectOptionItems[size_t(i)]->SetActiveLockEffect(false);
            // Once the effect has ended, the other rows show mark and icon together and the fixed
            // row shows neither.
            m_SelectOptionItems[size_t(i)]->SetActiveSelectLock(other, other);
        }
        m_Growth->UnLockAllWindows();
    }
    // Reopening reads the item afresh and redraws the rows, the owned material and the price.
    Open(itemUID);
    CUIManager::Instance().SimpleMessage(GetML("SYS_OPTION_CHANGE_COMPLETE"), 2);
}

void CUIItemOptionChange::OnClickRateInfo() {
    if (m_Item) m_StatPoolPopup->Open(*m_Item);
}

void CUIItemOptionChange::OnClickProb() { CHelpDeskManager::Instance()->OpenSingleFaq("36"); }

void CUIItemOptionChange::MoveItem(int step) {
    if (!m_Item) return;
    // With no neighbour in that direction the panel stays on its item; otherwise the panel moves
    // first and then passes the new UID to the growth window, which keeps both on the same item.
    if (const Shared<CItem> next = Neighbour(*m_Item, step)) {
        SetItem(next->UID);
        SetGrowthItem(next->UID);
    }
}
