/*
 * Draws one row of item cells from a record of UIDs and passes taps and presses on as (row, cell)
 * callbacks. An update looks each UID up in the player's inventory, gives the item to the cell's
 * thumbnail, then asks the owning list what is selected, so the row stores no selection of its
 * own. The list has to hand over itself and its callbacks first: until then input is dropped and
 * cells draw without their selection. The long row reuses the cell drawing and adds texts about
 * its first item, including whether a given character can equip it.
 */
#include "ui/lists/item_scroll_view_item.h"

#include "base/format.h"
#include "data/items/item_records.h"
#include "engine/ui/text.h"
#include "features/trust/trust.h"
#include "foundation/system_string.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/pointer_down_up_handler.h"
#include "ui/display/display_item.h"
#include "ui/display/stat_texts.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/lists/item_scroll_view_legacy.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_thumbnail.h"

namespace {

// Turns a button or handler into its cell number. An entry that is not in the list gives -1, for
// which the list's `GetUID` answers 0, so the event ends there.
template <class T>
int IndexIn(const std::vector<Handle<T>>& list, const Handle<T>& entry) {
    const auto found = std::ranges::find(list, entry);
    return found == list.end() ? -1 : int(found - list.begin());
}

// Optional texts may be null and are passed over.
void SetShown(const Handle<Text>& text, bool shown) {
    if (text) text->GetNode()->SetActive(shown);
}

}  // namespace

// --- CUIItemScrollViewItem

void CUIItemScrollViewItem::OnCreated() {
    CUIScrollViewItem::OnCreated();
    for (const Handle<CUIButton>& button : m_Buttons)
        button->OnClick.Add(Guard([this, button] { OnClickScrollItem(button); }));
    for (const Handle<CPointerDownUpHandler>& handler : m_DownUpHandlers) {
        // A cell may lack a handler, but its gap has to stay in the list, because a handler's
        // position is the cell number that it reports.
        if (!handler) continue;
        handler->m_OnLongPress.Add(Guard([this, handler] { OnLongClickScrollItem(handler); }));
        handler->m_WhilePointerPressed.Add(Guard([this, handler] { OnWhilePressScrollItem(handler); }));
    }
}

// The parent is what `SetThumbnailSlot` reads the selection from.
void CUIItemScrollViewItem::SetUpAndClickEvent(Handle<CUIItemScrollView_Legacy> parent, CellEvent onClick) {
    m_ParentScrollView = parent;
    m_ItemClickEvnet = std::move(onClick);
}

void CUIItemScrollViewItem::UpdateSlot(Shared<IScrollViewData> data) {
    // On a node named "Row3" the second button becomes "Row3Button1".
    for (size_t i = 0; i < m_Buttons.size(); ++i)
        m_Buttons[i]->GetNode()->SetName(Format("{0}Button{1}", GetNode()->Name(), i));
    UpdateCells(data.As<CUIItemScrollViewData>());
}

void CUIItemScrollViewItem::UpdateCells(const Shared<CUIItemScrollViewData>& row) {
    // Without a record the cells stay as they were last drawn.
    if (!row) return;
    for (int cell = 0; cell < int(m_Thumbnails.size()); ++cell) SetThumbnailSlot(*row, cell);
}

void CUIItemScrollViewItem::SetThumbnailSlot(const CUIItemScrollViewData& row, int cell) {
    const Handle<CUIItemThumbnail> thumbnail = cell < int(m_Thumbnails.size()) ? m_Thumbnails[cell] : nullptr;
    if (!thumbnail) return;
    // UID 0 stands for a place without an item, so a record of two UIDs on three thumbnails hides
    // cell 2. A UID that the inventory no longer knows hides its cell too.
    const int64_t uid = row.GetUID(cell);
    const Shared<CItem> item = uid != 0 ? CPlayer::ItemInventory().GetItem(uid) : nullptr;
    if (!item) return SetVisibleSlot(cell, false);

    thumbnail->SetData(item);
    SetVisibleSlot(cell, true);
    // This has to follow `SetData` and precede the selection below, which sets the thumbnail's
    // selection again when there is a parent.
    if (item->IsLock) {
        thumbnail->SetLock(true);
        thumbnail->SetSelect(false);
        thumbnail->SetDimOnly(false);
    }
    if (!m_ParentScrollView) return;
    // Looked up by UID on every draw, so a row that is reused for other data gets the right marks.
    // `SelectedUID` counts only while the list selects a single item.
    const bool selected = m_ParentScrollView->MultiSelect() ? m_ParentScrollView->SelectedUIDList()->contains(uid)
                                                            : m_ParentScrollView->SelectedUID == uid;
    SetSelect(selected, cell);
}

void CUIItemScrollViewItem::SetVisibleSlot(int cell, bool visible) {
    if (cell >= int(m_Thumbnails.size()) || !m_Thumbnails[cell]) return;
    m_Thumbnails[cell]->GetNode()->SetActive(visible);
    // The marks are nodes in a list of their own, so they are cleared through `SetSelect`, which
    // the long row overrides.
    if (!visible) SetSelect(false, cell);
}

// Null for a negative cell or one past the end, so a template may have fewer marks than cells.
Handle<Node> CUIItemScrollViewItem::SelectMark(int cell) const {
    return cell >= 0 && cell < int(m_SelectSlotObj.size()) ? m_SelectSlotObj[cell] : nullptr;
}

void CUIItemScrollViewItem::SetSelect(bool selected, int cell) {
    if (m_Thumbnails.empty()) return;
    // The mark follows the choice even where the template left that cell's picture out.
    if (cell >= 0 && cell < int(m_Thumbnails.size()) && m_Thumbnails[cell]) m_Thumbnails[cell]->SetSelect(selected);
    if (const Handle<Node> mark = SelectMark(cell)) mark->SetActive(selected);
}

void CUIItemScrollViewItem::Release() {
    // Only the pictures are let go; the parent and the callbacks stay.
    for (const Handle<CUIItemThumbnail>& thumbnail : m_Thumbnails)
        if (thumbnail) thumbnail->Release();
}

void CUIItemScrollViewItem::OnClickScrollItem(Handle<CUIButton> button) {
    // Reads and clears the flag in one step: the click that ends a hold is swallowed, and the next
    // tap goes through.
    if (std::exchange(m_isPressed, false)) return;
    // Calls a copy, so the callback may replace or clear the member while it runs.
    if (const auto action = m_ItemClickEvnet) action(Index(), IndexIn(m_Buttons, button));
}

void CUIItemScrollViewItem::OnLongClickScrollItem(Handle<CPointerDownUpHandler> handler) {
    if (const auto action = m_ItemLongPressEvnet) action(Index(), IndexIn(m_DownUpHandlers, handler));
}

void CUIItemScrollViewItem::OnWhilePressScrollItem(Handle<CPointerDownUpHandler> handler) {
    // Set before looking for a callback, so a hold swallows its click even when nobody listens for
    // held presses.
    m_isPressed = true;
    if (const auto action = m_ItemWhilePressEvnet) action(Index(), IndexIn(m_DownUpHandlers, handler));
}

// --- CUIItemScrollViewLongItem

const Color CUIItemScrollViewLongItem::s_EquipTextColor = CUtilUI::HexToColor(0x27D7EEFF);
const Color CUIItemScrollViewLongItem::s_NotEquipTextColor = CUtilUI::HexToColor(0xFF9327FF);

void CUIItemScrollViewLongItem::UpdateSlot(Shared<IScrollViewData> data) {
    if (!m_Buttons.empty()) m_Buttons.front()->GetNode()->SetName(Format("ItemButton_{0}", Index()));
    const auto row = data.As<CUIItemScrollViewData>();
    // `front()` below needs at least one UID.
    if (!row || !row->UIDs || row->UIDs->empty()) return;
    UpdateCells(row);
    SetData(CPlayer::ItemInventory().GetItem(row->UIDs->front()), SelectEquipCharacterUID);
}

// Unlike in the base row, the mark decides: a cell without one leaves its thumbnail untouched too.
// `SelectMark` has already turned negative cells away, so only the upper bound is checked for the
// thumbnail.
void CUIItemScrollViewLongItem::SetSelect(bool selected, int cell) {
    const Handle<Node> mark = SelectMark(cell);
    if (!mark) return;
    mark->SetActive(selected);
    if (cell < int(m_Thumbnails.size()) && m_Thumbnails[cell]) {
        m_Thumbnails[cell]->SetSimpleDim(selected);
        m_Thumbnails[cell]->SetSelectOnly(selected);
    }
}

void CUIItemScrollViewLongItem::SetData(const Shared<CItem>& item, int64_t characterUID) {
    // Stored ahead of the null check, so a missing item also leaves `OnLongClick` nothing to open.
    // `SetMainOptionLine` reads it and must run after this.
    m_Item = item;
    if (!item) return;
    if (m_NameText) {
        m_NameText->SetText(item->Name());
        m_NameText->SetColor(CUICommonSprites::GetColor(item->ItemGrade()));
    }
    const Shared<CCharacterData> character = CPlayer::CharacterInventory().GetCharacter(characterUID);
    const UI_EQUIP_ITEM_CONDITION condition = GetEquipContditionCheck(*item, character);

    if (m_EquipConditionText) {
        // Being worn outranks the check: an item with `CharacterUID` 7 reads as worn, in the
        // colour for not equippable, even when the condition is `SUCCESS`.
        const bool worn = item->CharacterUID != 0;
        const bool ready = !worn && condition == UI_EQUIP_ITEM_CONDITION::SUCCESS;
        m_EquipConditionText->SetText(GetML(worn    ? "SYS_EQUIP_OTHER_HERO"
                                            : ready ? "SYS_EQUIP_READY"
                                                    : "SYS_NOT_EQUIP"));
        m_EquipConditionText->SetColor(ready ? s_EquipTextColor : s_NotEquipTextColor);
    }
    if (m_EquipConditionDetailText && condition != UI_EQUIP_ITEM_CONDITION::SUCCESS)
        m_EquipConditionDetailText->SetText(GetEquipConditionText(condition));

    SetMainOptionLine(0, m_Main1Text, m_MainValue1Text);
    SetMainOptionLine(1, m_Main2Text, m_MainValue2Text);
}

void CUIItemScrollViewLongItem::SetMainOptionLine(int line, Handle<Text> name, Handle<Text> value) {
    if (!name) return;
    const auto& options = m_Item->m_MainOptionList;
    const bool shown = line < int(options.size());
    SetShown(name, shown);
    SetShown(value, shown);
    if (!shown) return;

    const CItemMainOption& option = *options[line];
    switch (option.Templet->OptionType) {
        case ITEM_OPTION_TYPE::IOT_STAT:
            name->SetText(CUtilUI::GetStatTypeText(option.Templet->StatType, OPTION_APPLYING_TYPE::OAT_NONE));
            if (value) value->SetText(CUtilUI::GetStatValue(option));
            break;
        case ITEM_OPTION_TYPE::IOT_CHAIN_DAMAGE:
            name->SetText(GetML(CSystemString::SYS_STAT_SKILLCHAIN_DMG));
            if (value) value->SetText(CUtilUI::GetStatValue(option));
            break;
        case ITEM_OPTION_TYPE::IOT_BUFF:
            // The second line has no room for a buff's wording.
            if (line > 0 || !option.BuffTemplet) break;
            name->SetText(CUtilUI::GetStatTypeBuffText(option.BuffTemplet, OPTION_APPLYING_TYPE::OAT_NONE));
            if (value) value->SetText(CUtilUI::GetStatBuffValue(option.BuffTemplet, true));
            break;
        default: break;
    }
}

// The first failing rule gives the answer, so the order decides which reason the player reads: an
// item of the wrong class that also needs level 20 gives a level 10 character `NOT_EQUIP_CLASS`.
CUIItemScrollViewLongItem::UI_EQUIP_ITEM_CONDITION CUIItemScrollViewLongItem::GetEquipContditionCheck(
    const CItem& item, const Shared<CCharacterData>& character) {
    using enum UI_EQUIP_ITEM_CONDITION;
    if (item.ItemType() != ITEM_TYPE::IT_EQUIP) return NOT_EQUIP_ITEM;
    // With nobody to check against, equipment passes and its limits are not looked at.
    if (!character) return SUCCESS;
    if (!CCharacterData::IsEnableCharacterLimit(character, item.CharacterLimit())) return NOT_EQUIP_HERO;
    if (item.ClassLimit() != CHARACTER_CLASS_TYPE::CCT_NONE && item.ClassLimit() != character->Class())
        return NOT_EQUIP_CLASS;
    // A limit of 0 means none. Reaching the limit is enough: level 20 passes a limit of 20.
    if (item.LevelLimit() > 0 && character->Level() < item.LevelLimit()) return NOT_EQUIP_LEVEL;
    if (item.TrustLevelLimit() > 0) {
        const Shared<CTrustData> trust = character->GetTrust();
        // A character without trust data counts as trust level 0, so any positive limit refuses
        // it.
        if ((trust ? trust->Level() : 0) < item.TrustLevelLimit()) return NOT_EQUIP_TRUST;
    }
    return SUCCESS;
}

std::string CUIItemScrollViewLongItem::GetEquipConditionText(UI_EQUIP_ITEM_CONDITION condition) {
    if (condition == UI_EQUIP_ITEM_CONDITION::SUCCESS) return GetML("SYS_EQUIP_READY");
    // The text key is made from the enumerator's name, `NOT_EQUIP_LEVEL` giving
    // "SYS_NOT_EQUIP_LEVEL", so renaming an enumerator also changes the key that is looked up.
    return GetML(Format("SYS_{0}", EnumName(condition)));
}

void CUIItemScrollViewLongItem::OnLongClick() {
    // There is no item until `SetData` has been given one.
    if (!m_Item) return;
    const Handle<CUIItemInfoPopup> popup = CUIManager::Instance().GetUI<CUIItemInfoPopup>();
    if (!popup) return;
    popup->Open(m_Item, nullptr, false, false);
    popup->SetActiveButtonRoot(false);
}
