/*
 * Runs three popups inside one host window: a choice among held abrasives, a choice among an
 * item's options, and a plain list of special options. The host records the requested popup, opens
 * itself, hides the other two, and only then lets the popup fill and show itself. The two choice
 * popups return a shared result that is filled in later: a chosen ID on confirm, 0 when nothing is
 * chosen, -1 when cancelled or closed without an answer. Each popup reports its closing through
 * OnClosed, and the host closes itself once none of the three is shown.
 */
#include "ui/crafting/crafting_option_popup.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_growth_records.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/debug.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/display/stat_texts.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

namespace {

// An ID of zero or below skips the lookup and counts as 0, as does an item that the inventory does
// not have, so callers can pass "no abrasive" directly.
int64_t Held(int itemID) {
    const Shared<CItem> item = itemID > 0 ? CPlayer::ItemInventory().FindItemByTempletID(itemID) : nullptr;
    return item ? item->Quantity : 0;
}

Shared<Sprite> ThumbnailSprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
}

void PlaySound(UI_SOUND_TYPE type) { CSoundManager::Instance()->PlayUISound(type); }

bool IsWeaponOrAccessory(ITEM_SUB_TYPE type) {
    return type == ITEM_SUB_TYPE::ITS_EQUIP_WEAPON || type == ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY;
}

// Compares the enum's numeric value: 4 and 7 pass, 3 and 8 do not. Renumbering ITEM_SUB_TYPE would
// silently change which items take the set-option branch of the option popup.
bool IsArmourPiece(ITEM_SUB_TYPE type) { return int(type) >= 4 && int(type) <= 7; }

}  // namespace

// The abrasive cell

void CUIItemAbrasiveCell::Set(int itemID) {
    const auto record = ItemTables::Instance().GetItemTemplet(itemID);
    // An ID without a record hides the whole cell, and the cell then keeps its earlier item ID and
    // texts.
    GetNode()->SetActive(bool(record));
    if (!record) return;
    m_ItemID = itemID;
    const int64_t held = Held(itemID);
    // The count shows what is held, a single one too.
    m_ItemThumbnail->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, itemID, held, 0, 0);
    m_ItemNameText->SetText(record->NameIDSymbol.GetText());
    m_ItemDescText->SetText(record->DescIDSymbol.GetText());
}

void CUIItemAbrasiveCell::SetSelect(bool selected) { m_SelectedObjs->SetActive(selected); }

void CUIItemAbrasiveCell::OnClickSelect(bool on) {
    SetSelect(on);
    // Only switching on is reported; switching off changes the highlight and tells the listener
    // nothing.
    if (on && m_SelectAction) m_SelectAction(m_ItemID);
}

// The abrasive choice

Shared<WindowResult<int>> CUIAbrasiveSelectPopup::Open(int currentItemID) {
    // Clears the answer of an earlier opening. Close tests IsDone, so a leftover answer would keep
    // it from reporting -1 for this opening.
    m_Result->Clear();
    GetNode()->SetActive(true);
    PlaySound(UI_SOUND_TYPE::POPUP_OPEN);
    m_SelectedItemID = currentItemID;

    const auto abrasives = ItemTables::Instance().GetItemTempletEnumerator(ITEM_SUB_TYPE::ITS_MATERIAL_CRAFT_ADDTION_1);
    for (size_t i = 0; i < m_AbrasiveCells.size(); ++i) {
        const Handle<CUIItemAbrasiveCell>& cell = m_AbrasiveCells[i];
        // Cell i stands for abrasive i of the table, and one that is not held leaves its cell
        // hidden instead of moving the later ones up. With three abrasives and the second not
        // held, cells 0 and 2 show and cell 1 stays hidden. Abrasives beyond the last cell are not
        // offered.
        if (i >= abrasives.size() || Held(abrasives[i]->ID) <= 0) {
            cell->GetNode()->SetActive(false);
            continue;
        }
        cell->GetNode()->SetActive(true);
        cell->Set(abrasives[i]->ID);
        cell->SetSelect(m_SelectedItemID);
    }
    return m_Result;
}

void CUIAbrasiveSelectPopup::OnClickSelectItem(int index) {
    if (index < 0 || size_t(index) >= m_AbrasiveCells.size()) return;
    const Handle<CUIItemAbrasiveCell>& clicked = m_AbrasiveCells[size_t(index)];
    // The chosen abrasive clicked again is put back.
    if (clicked->ItemID() == m_SelectedItemID) {
        clicked->SetSelect(false);
        // Zero means "no abrasive". Confirming now answers 0, which the opener can tell apart from
        // the -1 of a cancel.
        m_SelectedItemID = 0;
    } else {
        clicked->SetSelect(true);
        m_SelectedItemID = clicked->ItemID();
    }
    // Clears the highlight of the other cells, so at most the clicked one stays marked and the
    // display agrees with m_SelectedItemID.
    for (size_t i = 0; i < m_AbrasiveCells.size(); ++i)
        if (int(i) != index) m_AbrasiveCells[i]->SetSelect(false);
}

void CUIAbrasiveSelectPopup::OnClickConfirm() {
    // The answer has to be set before Close, which would otherwise find the result open and fill
    // in -1.
    m_Result->Done(m_SelectedItemID);
    Close();
}

void CUIAbrasiveSelectPopup::OnClickCancel() {
    m_Result->Done(-1);
    Close();
}

void CUIAbrasiveSelectPopup::Close() {
    PlaySound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
    // A popup closed without an answer tells its opener that nothing was chosen.
    if (!m_Result->IsDone) m_Result->Done(-1);
    if (OnClosed) OnClosed();
}

bool CUIAbrasiveSelectPopup::IsShown() const { return GetNode()->IsActive(); }

// The option choice

void CUIOptionSelectPopup::CUIItemOption::SetIcon(const Shared<Sprite>& sprite) {
    // The icon is optional for a row; without an image the sprite is simply dropped.
    if (m_IconImage) m_IconImage->SetSprite(sprite);
}

void CUIOptionSelectPopup::CUIItemOption::SetName(const std::string& name) { m_NameText->SetText(name); }

// Puts option i into row i and hides the rows left over; options beyond the last row are not
// shown. An empty list therefore hides every row. The selected index is written only on a match
// with currentOption, so the caller must have reset it to -1 beforehand.
void CUIOptionSelectPopup::FillOptionRows(const RowList<CItemOptionTemplet>& options, int currentOption) {
    for (size_t i = 0; i < m_ItemOptionList.size(); ++i) {
        CUIItemOption& row = m_ItemOptionList[i];
        if (i >= options.size()) {
            row.m_Root->SetActive(false);
            continue;
        }
        const CItemOptionTemplet& option = *options[i];
        row.OptionID = option.ID;
        row.SetIcon(CUICommonSprites::GetIcon(option.StatType));
        row.SetName(CUtilUI::GetStatTypeText(option.StatType, option.ApplyingType));
        row.m_Root->SetActive(true);
        if (option.ID == currentOption) m_nSelectedIndex = int(i);
    }
}

void CUIOptionSelectPopup::Init() {
    // Open calls this each time, but the toggle callback is to be registered only once.
    if (m_isInit) return;
    m_isInit = true;
    m_ToggleGroup->InitToggleGroup(Guard([this](int index) { OnClickOptionID(index); }));
}

Shared<WindowResult<int>> CUIOptionSelectPopup::Open(int craftItemID, int currentOption, int abrasiveItemID,
                                                     const std::vector<int>& itemIDs, int needCount) {
    Init();
    m_Result->Clear();
    GetNode()->SetActive(true);
    PlaySound(UI_SOUND_TYPE::POPUP_OPEN);
    m_nSelectedIndex = -1;

    // With nothing to aim at the answer is 0 at once, and the popup does not stay up without a question.
    const auto nothing = [this] {
        // Done comes before Close so that the opener receives 0; the other way round, Close would
        // answer -1 first.
        m_Result->Done(0);
        Close();
        return m_Result;
    };
    const auto craftItem = ItemTables::Instance().GetItemTemplet(craftItemID);
    if (!craftItem || craftItem->MainOptionGroupIDList.empty()) return nothing();
    const int64_t held = Held(abrasiveItemID);
    // A held abrasive is demanded only when no needed count is given. With needCount 0 and none
    // held, the popup logs and answers 0; with needCount 3 and none held it goes on, and the slot
    // is given 0 held against 3 needed.
    if (needCount <= 0 && held <= 0) {
        CDebug::LogError(Format("Not found item in inventory. ID : {0}", abrasiveItemID));
        return nothing();
    }
    const auto abrasive = ItemTables::Instance().GetItemTemplet(abrasiveItemID);
    if (!abrasive) return nothing();
    m_ItemThumbnailSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, abrasiveItemID, held);
    if (needCount > 0) m_ItemThumbnailSlot->SetHaveCount(needCount, held);
    m_TextItemName->SetText(abrasive->NameIDSymbol.GetText());
    m_TextItemDesc->SetText(abrasive->DescIDSymbol.GetText());

    if (IsWeaponOrAccessory(craftItem->ItemSubType)) {
        // The one main option group with a choice in it fills the rows; a second such group is a table fault, and
        // the popup then waits with the rows of the first.
        bool filled = false;
        for (const int group : craftItem->MainOptionGroupIDList) {
            const auto options = ItemTables::Instance().GetItemOptionTempletFromGroup(group);
            // A group with one option or none leaves nothing to choose. For groups of 1, 1 and 6
            // options, only the last one fills the rows.
            if (options.size() <= 1) continue;
            if (filled) {
                CDebug::LogError(
                    Format("CUIOptionSelectPopup.Open - 무작위 옵션이 2개 이상임 : itemID {0}", craftItemID));
                return m_Result;
            }
            filled = true;
            FillOptionRows(options, currentOption);
        }
        if (!filled) FillOptionRows({}, currentOption);
    } else if (IsArmourPiece(craftItem->ItemSubType)) {
        // Items without a set option, or whose set option has no record, are left out first, so a
        // row's index need not match the index in itemIDs. If the second of three items has no set
        // option, row 0 shows the first item and row 1 the third.
        std::vector<std::pair<int, Row<CItemSpecialOptionTemplet>>> candidates;
        for (const int id : itemIDs) {
            const auto item = ItemTables::Instance().GetItemTemplet(id);
            if (!item || item->SetOptionID <= 0) continue;
            if (const auto set = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(item->SetOptionID))
                candidates.emplace_back(id, set);
        }
        for (size_t i = 0; i < m_ItemOptionList.size(); ++i) {
            CUIItemOption& row = m_ItemOptionList[i];
            if (i >= candidates.size()) {
                row.m_Root->SetActive(false);
                continue;
            }
            const auto& [itemID, set] = candidates[i];
            // Here the row carries the item's ID, not the ID of its set option. For these pieces
            // both currentOption and the popup's answer are thus item IDs, while for weapons and
            // accessories they are option IDs.
            row.OptionID = itemID;
            row.SetIcon(ThumbnailSprite(set->IconName));
            row.SetName(set->NameIDSymbol.GetText());
            row.m_Root->SetActive(true);
            if (itemID == currentOption) m_nSelectedIndex = int(i);
        }
    }
    SetToggles();
    return m_Result;
}

void CUIOptionSelectPopup::SetToggles() {
    // No row chosen yet: every toggle may stand off.
    const bool allowOff = m_ToggleGroup->AllowSwitchOff;
    // The group's own setting is lifted just long enough to accept index -1 and is put back below,
    // so the player's later clicks follow the configured rule again.
    if (m_nSelectedIndex < 0) m_ToggleGroup->AllowSwitchOff = true;
    m_ToggleGroup->SetIsOnWithoutNotify(m_nSelectedIndex);
    m_ToggleGroup->AllowSwitchOff = allowOff;
    // The toggles were set without notifying, so OnClickOptionID has not run and the chosen ID
    // must be derived here. Index 2 gives the OptionID of row 2; -1 gives 0, which is what a
    // confirm without a click would answer.
    m_SelectedOptionID = m_nSelectedIndex >= 0 && size_t(m_nSelectedIndex) < m_ItemOptionList.size()
                             ? m_ItemOptionList[size_t(m_nSelectedIndex)].OptionID
                             : 0;
}

void CUIOptionSelectPopup::OnClickOptionID(int index) {
    m_nSelectedIndex = index;
    m_SelectedOptionID =
        index >= 0 && size_t(index) < m_ItemOptionList.size() ? m_ItemOptionList[size_t(index)].OptionID : 0;
}

void CUIOptionSelectPopup::OnClickConfirm() {
    // Close resets m_SelectedOptionID to 0, so the choice has to be handed over before it.
    m_Result->Done(m_SelectedOptionID);
    Close();
}

void CUIOptionSelectPopup::OnClickCancel() {
    m_Result->Done(-1);
    Close();
}

void CUIOptionSelectPopup::Close() {
    m_nSelectedIndex = -1;
    m_SelectedOptionID = 0;
    PlaySound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
    if (!m_Result->IsDone) m_Result->Done(-1);
    if (OnClosed) OnClosed();
}

bool CUIOptionSelectPopup::IsShown() const { return GetNode()->IsActive(); }

// The option list

void CUIOptionDetailPopup::CUIItemOptionDetail::Set(int specialOptionID) {
    const auto option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(specialOptionID);
    if (!option) return;
    m_IconImage->SetSprite(ThumbnailSprite(option->IconName));
    m_NameText->SetText(option->NameIDSymbol.GetText());
    m_DescText->SetText(option->SimpleDescIDSymbol.GetText());
}

void CUIOptionDetailPopup::CUIItemOptionDetail::SetActive(bool active) { m_Root->SetActive(active); }

void CUIOptionDetailPopup::Open(const std::vector<int>& specialOptionIDs) {
    GetNode()->SetActive(true);
    PlaySound(UI_SOUND_TYPE::POPUP_OPEN);
    // Rows beyond the given IDs are hidden, and IDs beyond the last row are not shown.
    for (size_t i = 0; i < m_ItemOptionDetails.size(); ++i) {
        const bool shown = i < specialOptionIDs.size();
        m_ItemOptionDetails[i].SetActive(shown);
        if (shown) m_ItemOptionDetails[i].Set(specialOptionIDs[i]);
    }
}

void CUIOptionDetailPopup::Close() {
    PlaySound(UI_SOUND_TYPE::POPUP_CLOSE);
    GetNode()->SetActive(false);
    if (OnClosed) OnClosed();
}

bool CUIOptionDetailPopup::IsShown() const { return GetNode()->IsActive(); }

// The host window

Shared<WindowResult<int>> CUICraftingOptionPopup::OpenOptionSelectPopup(int craftItemID, int currentOption,
                                                                        int abrasiveItemID,
                                                                        const std::vector<int>& itemIDs,
                                                                        int needCount) {
    // The host opens before the popup does. The popup may answer and close at once, and
    // OnPopupClosed can then take the host down with it; opened afterwards, the host would stay up
    // with nothing in it.
    ShowOnly(m_CUIOptionSelectPopup);
    return m_CUIOptionSelectPopup->Open(craftItemID, currentOption, abrasiveItemID, itemIDs, needCount);
}

Shared<WindowResult<int>> CUICraftingOptionPopup::OpenAbrasiveSelectPopup(int currentItemID) {
    ShowOnly(m_CUIAbaiveSelectPopup);
    return m_CUIAbaiveSelectPopup->Open(currentItemID);
}

void CUICraftingOptionPopup::OpenOptionDetailPopup(const std::vector<int>& specialOptionIDs) {
    ShowOnly(m_CUIDetailPopup);
    m_CUIDetailPopup->Open(specialOptionIDs);
}

void CUICraftingOptionPopup::ShowOnly(const Handle<Behaviour>& popup) {
    // Must be set before OpenUI, because OnOpen reads it to decide which popups to hide.
    m_Requested = popup;
    OpenUI();
}

void CUICraftingOptionPopup::OnAwake() {
    const auto closed = Guard([this] { OnPopupClosed(); });
    m_CUIDetailPopup->OnClosed = closed;
    m_CUIAbaiveSelectPopup->OnClosed = closed;
    m_CUIOptionSelectPopup->OnClosed = closed;
}

void CUICraftingOptionPopup::OnPopupClosed() {
    // While OnClose is closing the popups, each of them calls back here; the flag keeps that from
    // starting another Close of the host.
    if (m_bClosing || !IsOpen) return;
    if (!m_CUIOptionSelectPopup->IsShown() && !m_CUIAbaiveSelectPopup->IsShown() && !m_CUIDetailPopup->IsShown())
        Close();
}

void CUICraftingOptionPopup::OnOpen() {
    CUIWindow::OnOpen();
    // The others are hidden through their nodes and not through Close, so no closing sound plays,
    // no result is answered and OnClosed does not run.
    for (const Handle<Behaviour> popup :
         {Handle<Behaviour>(m_CUIDetailPopup), Handle<Behaviour>(m_CUIAbaiveSelectPopup),
          Handle<Behaviour>(m_CUIOptionSelectPopup)})
        if (popup != m_Requested) popup->GetNode()->SetActive(false);
}

void CUICraftingOptionPopup::OnClose() {
    // Raised around the three Close calls for OnPopupClosed to see. Closing the popups here also
    // answers -1 on a choice still pending, so its opener is not left waiting when the host is
    // closed from outside.
    m_bClosing = true;
    m_Requested = {};
    m_CUIDetailPopup->Close();
    m_CUIAbaiveSelectPopup->Close();
    m_CUIOptionSelectPopup->Close();
    m_bClosing = false;
}

// A back step ends the popup that is shown, and the host follows through OnPopupClosed. The two
// choice popups go through their cancel and answer -1; the detail list has no result and is just
// closed. The host is closed directly only when no popup is shown. The step is reported as handled
// in each case.
bool CUICraftingOptionPopup::OnTopSubMenuBackStep() {
    if (m_CUIDetailPopup->IsShown()) {
        m_CUIDetailPopup->Close();
    } else if (m_CUIAbaiveSelectPopup->IsShown()) {
        m_CUIAbaiveSelectPopup->OnClickCancel();
    } else if (m_CUIOptionSelectPopup->IsShown()) {
        m_CUIOptionSelectPopup->OnClickCancel();
    } else {
        Close();
    }
    return true;
}
