/*
 * Lets the player fill a row of favourite slots from the owned characters, and lists the
 * characters that have a master-league preset. The row's ids and the id chosen in the list live in
 * the scroll view, where cells and panel both read them, while the panel keeps a second choice,
 * the id selected in the row. Slot taps go through PickSlot, which edits the row in place, and the
 * changes stay local until CoSave sends them. The preset panel works on its own: it finds
 * characters by preset name and opens a copy that wears the preset.
 */
#include "ui/pvp/pvp_realtime_favorite.h"

#include "base/numeric.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/equip_preset_data.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/dialogs/character_info_popup.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>

namespace {

using FILTER = CUIEnums::UI_FILTER_POPUP_TYPE;

CPVPRealTimeManager& FavoriteRealtime() { return CPVPRealTimeManager::PRMInstance(); }

// The check mark is optional in the item's reflection, so its handle may be null here.
void ShowFavoriteMark(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

Shared<CCharacterData> FindOffered(const std::vector<Shared<CCharacterData>>& characters, int id) {
    // 0 marks an empty slot. An id that is not among the characters gives null as well, which the
    // slot draws as empty.
    if (id == 0) return nullptr;
    const auto found = std::ranges::find_if(characters, [&](const auto& c) { return c && c->ID() == id; });
    return found == characters.end() ? nullptr : *found;
}

}  // namespace

// A character or a slot

void CUIPvpRealtimeFavoriteScrollItem::UpdateContent(const Shared<CCharacterData>& character) {
    // Stored before the null check, so a reused cell given no character does not go on answering
    // for its former one.
    m_Data = character;
    if (!character) return;
    m_Chracter->SetData(character);
    m_Chracter->SetBookMark(false);
    UpdateSelection();
}

void CUIPvpRealtimeFavoriteScrollItem::UpdateSelection() {
    if (!m_Scroll || !m_Data) return;
    const int id = m_Data->ID();
    m_SelectObj->SetActive(IsSelected());
    // Highlight and check mark are independent: the first follows the list's choice, the second
    // whether the id is in the row.
    const bool favourite = std::ranges::count(m_Scroll->m_PickCharacterList, id) > 0;
    ShowFavoriteMark(m_CheckObj, favourite);
    m_Chracter->SetCheck(favourite);
}

void CUIPvpRealtimeFavoriteScrollItem::UpdatePickUI(const Shared<CCharacterData>& character) {
    m_Data = character;
    // Only the thumbnail is hidden for an empty slot; the slot's own node is left alone, so it can
    // still show the plus mark.
    m_Chracter->GetNode()->SetActive(bool(character));
    if (character) m_Chracter->SetData(character);
    // ShowBookMark tests m_Data, so m_Data has to be assigned before this call.
    ShowBookMark(bool(character));
    InitUI();
}

void CUIPvpRealtimeFavoriteScrollItem::ShowBookMark(bool show) {
    if (m_Data) m_Chracter->SetBookMark(show);
}

void CUIPvpRealtimeFavoriteScrollItem::InitUI() {
    // The Show methods start with this reset, which is what keeps plus, minus and change from
    // appearing together.
    m_ChangeObj->SetActive(false);
    m_PlusObj->SetActive(false);
    m_MinusObj->SetActive(false);
    m_SelectObj->SetActive(false);
}

void CUIPvpRealtimeFavoriteScrollItem::ShowPlus() {
    InitUI();
    m_PlusObj->SetActive(true);
}

void CUIPvpRealtimeFavoriteScrollItem::ShowMinus() {
    InitUI();
    m_MinusObj->SetActive(true);
}

void CUIPvpRealtimeFavoriteScrollItem::ShowChange() {
    InitUI();
    m_ChangeObj->SetActive(true);
}

void CUIPvpRealtimeFavoriteScrollItem::UpdateSelectUI(int chosenID) {
    // The mark foretells what PickSlot will do on a tap. With 12 chosen, an empty slot shows plus,
    // the slot holding 12 shows minus, and a slot holding 15 shows change.
    if (!m_Data) return ShowPlus();
    if (m_Data->ID() == chosenID) return ShowMinus();
    ShowChange();
}

// An empty slot answers 0, the same value that means "no choice", so callers must rule out 0
// before they compare.
int CUIPvpRealtimeFavoriteScrollItem::CharacerID() const { return m_Data ? m_Data->ID() : 0; }

void CUIPvpRealtimeFavoriteScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CCharacterData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const Handle<CUIPvpRealtimeFavoriteScrollItem> item = cell.As<CUIPvpRealtimeFavoriteScrollItem>();
    if (!item) return;
    // The test reads the rows and the chosen id when it is called, so after a new choice it is
    // enough to update the cells. The range check covers an index that the current rows do not
    // have.
    item->IsSelectFunc = Guard([this](int dataIndex) {
        const auto& rows = *CellData();
        if (m_SelectCharcterID == 0 || dataIndex < 0 || dataIndex >= std::ssize(rows)) return false;
        const auto& character = rows[size_t(dataIndex)];
        return character && character->ID() == m_SelectCharcterID;
    });
    item->SetScroll(this);
}

// The panel

std::vector<Shared<CCharacterData>> CUIPvpRealtimeFavorite::OfferedCharacters() {
    std::vector<Shared<CCharacterData>> offered;
    for (const auto& [uid, character] : CPlayer::CharacterInventory().Datas)
        if (character && character->BasicStar() != 1) offered.push_back(character);
    return offered;
}

void CUIPvpRealtimeFavorite::PickSlot(std::vector<int>& row, size_t slot, int chosen, int& rowSelection) {
    // There are two modes. With a character chosen in the list, a tap puts it into the slot, or
    // takes it out if it is already there. With none chosen, the first tap selects the slot's
    // character and a second tap on it empties the slot.
    if (slot >= row.size()) return;
    if (chosen != 0) {
        if (row[slot] == chosen) {
            row[slot] = 0;
            return;
        }
        std::ranges::replace(row, chosen, 0);  // a character sits in one slot at most
        // Written after the replace, which would otherwise wipe this slot too. With {5, 7, 0}, a
        // chosen 7 and slot 2, the row becomes {5, 0, 7}.
        row[slot] = chosen;
        return;
    }
    if (row[slot] == 0) return;
    // With {5, 0, 7} and no selection, a tap on slot 0 sets rowSelection to 5 and keeps the row;
    // the next tap there gives {0, 0, 7} and sets rowSelection back to 0.
    if (rowSelection != row[slot]) {
        rowSelection = row[slot];
        return;
    }
    row[slot] = 0;
    rowSelection = 0;
}

void CUIPvpRealtimeFavorite::OnCreated() {
    // OnClickFilter hands this object to the popup, so it has to exist before the first tap.
    m_FilterResult = MakeShared<CFilterResult>(FILTER::CHARACTER_PVPREALTIME_MASTER);
}

void CUIPvpRealtimeFavorite::Open() {
    GetNode()->SetActive(true);
    // Each opening starts over: both choices are cleared and the row is rebuilt from the manager's
    // list, which discards edits that were not saved.
    m_PickListSelectCharacterID = 0;
    m_CharacterList = OfferedCharacters();
    m_ScrollView->m_SelectCharcterID = 0;
    const auto& saved = FavoriteRealtime().PvpRealTimeFavoriteCharacterIDList();
    auto& row = m_ScrollView->m_PickCharacterList;
    // The row gets one entry per slot. With five slots, three saved ids are padded with two zeros,
    // and a sixth saved id is dropped.
    row.assign(m_PickItemList.size(), 0);
    for (size_t i = 0; i < row.size() && i < saved.size(); ++i) row[i] = saved[i];
    m_FilterOnObject->SetActive(false);
    m_ScrollView->OnClickAction = Guard([this](const Shared<CCharacterData>& c) { OnClickScrollSelect(c); });
    ShowList(m_CharacterList);
    // Slots find their characters through m_CharacterList, so this must follow its assignment.
    RefreshPickItemUI();
}

void CUIPvpRealtimeFavorite::ShowList(std::vector<Shared<CCharacterData>> characters) {
    // Emptiness is read before the move, after which the vector's contents can no longer be relied
    // on.
    m_EmptyObject->SetActive(characters.empty());
    m_ScrollView->SetData(std::move(characters));
}

void CUIPvpRealtimeFavorite::RefreshPickItemUI() {
    const auto& row = m_ScrollView->m_PickCharacterList;
    // The lookup uses the full list and not the filtered one, so a filter does not blank a filled
    // slot. UpdatePickUI also clears the slot's marks.
    for (size_t i = 0; i < m_PickItemList.size(); ++i)
        m_PickItemList[i]->UpdatePickUI(FindOffered(m_CharacterList, i < row.size() ? row[i] : 0));
    m_ScrollView->UpdateCells();
}

void CUIPvpRealtimeFavorite::RefreshPickItemStateUI() {
    const int chosen = m_ScrollView->m_SelectCharcterID;
    for (const auto& slot : m_PickItemList) {
        // The list's choice takes precedence; the row's own selection is drawn only when nothing
        // is chosen in the list.
        if (chosen != 0) {
            slot->UpdateSelectUI(chosen);
        } else {
            slot->InitUI();
            if (m_PickListSelectCharacterID != 0 && slot->CharacerID() == m_PickListSelectCharacterID)
                slot->ShowMinus();
        }
    }
}

void CUIPvpRealtimeFavorite::RemoveDuplicateFavorite(int characterID) {
    std::ranges::replace(m_ScrollView->m_PickCharacterList, characterID, 0);
}

void CUIPvpRealtimeFavorite::OnClickScrollSelect(const Shared<CCharacterData>& character) {
    if (!character) return;
    // Only one choice stands at a time. If the row's selection stayed, a later first tap on that
    // slot would empty it instead of selecting it.
    m_PickListSelectCharacterID = 0;
    m_ScrollView->m_SelectCharcterID = character->ID();
    RefreshPickItemStateUI();
    m_ScrollView->UpdateCells();
}

void CUIPvpRealtimeFavorite::OnClickPickItem(int slot) {
    auto& row = m_ScrollView->m_PickCharacterList;
    if (slot < 0 || size_t(slot) >= row.size()) return;
    const int chosen = m_ScrollView->m_SelectCharcterID;
    PickSlot(row, size_t(slot), chosen, m_PickListSelectCharacterID);
    // One tap uses up the list's choice, whether it filled, moved or removed a character. The copy
    // in chosen still tells which mode ran.
    if (chosen != 0) {
        m_ScrollView->m_SelectCharcterID = 0;
        RefreshPickItemUI();
    } else if (m_PickListSelectCharacterID == 0) {
        RefreshPickItemUI();
    } else {
        // The row is unchanged here and just the selection matters, so the marks are enough.
        // RefreshPickItemUI would clear the minus mark.
        RefreshPickItemStateUI();
    }
    m_ScrollView->UpdateCells();
}

void CUIPvpRealtimeFavorite::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterCharacterPopup>()->Open(
        FILTER::CHARACTER_PVPREALTIME_MASTER, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
            m_FilterResult = std::move(result);
            m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew());
            // The chosen character may be missing from the filtered list, so both choices are
            // dropped.
            m_PickListSelectCharacterID = 0;
            m_ScrollView->m_SelectCharcterID = 0;
            // Filtering starts from the full list each time, so a second filter does not narrow
            // the result of the first.
            ShowList(CFilterResult::GetFilterCharacterData(m_FilterResult, m_CharacterList));
            RefreshPickItemUI();
        }));
}

void CUIPvpRealtimeFavorite::OnClickFavoriteSave() { Run(CoSave()); }

Routine CUIPvpRealtimeFavorite::CoSave() {
    CPvpWebRequest_Favorite_Character_Update request;
    // Empty slots are sent as 0, which keeps each favourite at its slot's position.
    request.FavoriteCharList = m_ScrollView->m_PickCharacterList;
    // The panel hides only when the request yields true; otherwise it stays open with the row as
    // the player left it.
    if (co_await FavoriteRealtime().Request(std::move(request))) GetNode()->SetActive(false);
}

// The characters with presets

void CUIPvpRealtimePresetStatusScrollCell::UpdateContent(const Shared<CCharacterData>& character) {
    if (!m_Character || !character) return;
    m_Character->GetNode()->SetActive(true);
    m_Character->SetData(character);
}

std::vector<Shared<CCharacterData>> CUIPvpRealtimePresetStatus::PresetCharacters() {
    std::vector<Shared<CCharacterData>> characters;
    for (const auto& preset : CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE)) {
        // A preset belongs to a character through its name, which is the id as text, such as
        // "1024". Names that are not numbers and ids that the inventory lacks are skipped.
        const auto id = preset ? ParseInt(preset->m_strName) : std::nullopt;
        if (!id) continue;
        if (const auto character = CPlayer::CharacterInventory().GetCharacterByID(*id)) characters.push_back(character);
    }
    return characters;
}

Shared<CCharacterData> CUIPvpRealtimePresetStatus::WithPreset(const CCharacterData& character) {
    // The equipment is changed on a clone, so looking at a preset leaves the owned character as it
    // is.
    const Shared<CCharacterData> clone = character.Clone();
    const std::string name = std::to_string(character.ID());
    const auto presets = CPlayer::ItemInventory().GetPresetList(PRESET_TYPE::PT_MASTER_LEAGUE);
    const auto preset = std::ranges::find_if(presets, [&](const auto& p) { return p && p->m_strName == name; });
    // Without a preset the copy keeps the equipment it was cloned with.
    if (preset == presets.end()) return clone;
    // Cleared first, so that a place the preset leaves empty, or whose item is gone, ends up bare
    // instead of showing the current item.
    clone->ClearEquips();
    for (const int64_t uid : (*preset)->m_EquipUIDs) {
        if (uid == 0) continue;
        if (const auto item = CPlayer::ItemInventory().GetItem(uid)) clone->Equip(item);
    }
    return clone;
}

void CUIPvpRealtimePresetStatus::OnCreated() {
    m_FilterResult = MakeShared<CFilterResult>(FILTER::CHARACTER_PVPREALTIME_MASTER);
}

void CUIPvpRealtimePresetStatus::Open() {
    GetNode()->SetActive(true);
    m_PresetCharacterList = PresetCharacters();
    m_FilterOnObject->SetActive(false);
    m_ScrollView->OnClickAction = Guard([this](const Shared<CCharacterData>& c) { OnClickCharacter(c); });
    ShowList(m_PresetCharacterList);
}

void CUIPvpRealtimePresetStatus::ShowList(std::vector<Shared<CCharacterData>> characters) {
    m_EmptyObject->SetActive(characters.empty());
    m_ScrollView->SetData(std::move(characters));
}

void CUIPvpRealtimePresetStatus::OnClickCharacter(const Shared<CCharacterData>& character) {
    if (!character) return;
    const Handle<CUICharacterInfoPopup> popup = CUIManager::Instance().GetUI<CUICharacterInfoPopup>();
    popup->Open(WithPreset(*character));
    // The button gets Open as its callback, which reads the presets again and so drops a character
    // whose preset no longer exists.
    popup->SetActivePresetReleaseButton(true, character->ID(), Guard([this] { Open(); }));
    // The callback holds the two ids by value, so it does not depend on the character object still
    // being there when it runs.
    popup->SetActiveCharacterEditObject(true, [uid = character->UID, id = character->ID()] {
        CPlayer::SelectedCharacterUID = uid;
        CUIManager::MoveWindow(MENU_STATE::CHARACTER_INFO, id, false);
    });
}

void CUIPvpRealtimePresetStatus::OnClickFilter() {
    CUIManager::Instance().GetUI<CUIFilterCharacterPopup>()->Open(
        FILTER::CHARACTER_PVPREALTIME_MASTER, m_FilterResult, Guard([this](Shared<CFilterResult> result) {
            m_FilterResult = std::move(result);
            m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew());
            // The filter runs over the list that Open gathered; presets are not read again here.
            ShowList(CFilterResult::GetFilterCharacterData(m_FilterResult, m_PresetCharacterList));
        }));
}
