/*
 * Draws the preset characters to pick from, the chosen member's equipment, and the window that
 * swaps the preset of one equipment place. The scroll views hold the selection and the item cache,
 * while their recycled cells ask for both through callbacks installed in InitializeCell. In the
 * swap window, Open fills the list and clears the pick, a click on a cell records a preset id, and
 * OnClickPresetSave turns that id into a server request. Nothing is sent before that last step, so
 * closing the window drops the pick. Across these classes an id of 0 stands for no character or no
 * preset.
 */
#include "ui/pvp/pvp_tactics_presets.h"

#include "base/strings.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/text.h"
#include "features/realtime/messages/session_messages.h"
#include "features/realtime/model/tactics.h"
#include "features/realtime/realtime_manager.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/stat_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_tactics_rules.h"
#include "ui/thumbnails/character_thumbnail.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/option_lines.h"

#include <algorithm>

namespace {

CPVPRealTimeManager& PresetsManager() { return CPVPRealTimeManager::PRMInstance(); }

/// Banned by the server or by the season; the week's element and class bans keep a hero off the pool instead.
bool IsTotalBanned(int characterID) { return PresetsManager().GetTotalBan().contains(characterID); }

/// The options of the preset lists take a blue of their own.
constexpr std::string_view PresetBlue = "248bc6";

}  // namespace

// The preset characters

void CUIPvpPresetEquipCharacterScrollCell::UpdateContent(const Shared<CCharacterData>& character) {
    // Stored before the null check, so a recycled cell that receives an empty entry forgets its
    // former character and GetActiveCellByID can't find it under the old ID.
    m_Data = character;
    if (!character) return;
    m_Character->SetData(character);
    if (const auto update = OnUpdateAction) update(character->ID(), m_Character);
    m_Character->SetBan(false);
    const bool banned = IsTotalBanned(character->ID());
    if (m_BanObj) m_BanObj->SetActive(banned);
    m_Character->SetBan(banned);
    // A ban takes precedence over membership: a banned character who is already in the team is
    // dimmed and named "Banned", not "Member".
    const bool member = !banned && IsDeckSettingFun && IsDeckSettingFun(DataIndex);
    m_Character->SetDim(banned || member);
    // Recycled cells stand in any order; the name tells a journey which may still be picked.
    GetNode()->SetName(banned ? "Banned" : member ? "Member" : "Preset");
    UpdateSelection();
}

void CUIPvpPresetEquipCharacterScrollCell::UpdateSelection() { m_ChoiceLine->SetActive(IsSelected()); }

// Resets the state without refreshing the cells, unlike the two setters below.
void CUIPvpPresetEquipCharacterScrollView::InitData() {
    m_DeckSettingCharacterIDList.clear();
    m_SelectCharacterID = 0;
}

void CUIPvpPresetEquipCharacterScrollView::SetSelectCharacterID(int characterID) {
    m_SelectCharacterID = characterID;
    UpdateCellsSelection();
}

// Membership decides the dimming and the node name, which UpdateContent sets, so the cells need a
// full update here and not just the selection refresh used above.
void CUIPvpPresetEquipCharacterScrollView::SetDeckSettingCharacterIDList(std::vector<int> ids) {
    m_DeckSettingCharacterIDList = std::move(ids);
    UpdateCells();
}

// Searches just the cells that are active at the moment, so a character in the list but scrolled
// out of view gives an empty handle. Callers have to allow for that.
Handle<CUIPvpPresetEquipCharacterScrollCell> CUIPvpPresetEquipCharacterScrollView::GetActiveCellByID(
    int characterID) const {
    for (const auto& cell : GetActiveScrollCells<CUIPvpPresetEquipCharacterScrollCell>()) {
        if (cell->m_Data && cell->m_Data->ID() == characterID) return cell;
    }
    return {};
}

// Gives 0 both for an index outside the data and for an empty entry, so the callbacks below need a
// single test for "no character here".
int CUIPvpPresetEquipCharacterScrollView::IDAt(int dataIndex) const {
    if (dataIndex < 0 || size_t(dataIndex) >= CellData()->size()) return 0;
    const auto& character = CellData()->at(size_t(dataIndex));
    return character ? character->ID() : 0;
}

void CUIPvpPresetEquipCharacterScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CCharacterData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto preset = cell.As<CUIPvpPresetEquipCharacterScrollCell>();
    if (!preset) return;
    // The test against 0 matters after InitData: the selection is then 0, and an empty entry,
    // whose ID also reads as 0, would otherwise show as selected.
    preset->IsSelectFunc = Guard([this](int index) { return IDAt(index) != 0 && IDAt(index) == m_SelectCharacterID; });
    preset->OnLongPressAction = Guard([this](int index) {
        // The view's action is read at the time of the press, so it may be assigned or replaced
        // after the cells were created. The local copy stays valid even if the handler replaces
        // the member while it runs.
        if (const auto action = OnLongPressAction; action && IDAt(index) != 0) action(IDAt(index));
    });
    preset->OnUpdateAction = Guard([this](int id, Handle<CUICharacterThumbnail> thumbnail) {
        if (const auto action = m_OnUpdateAction) action(id, thumbnail);
    });
    preset->IsDeckSettingFun = Guard([this](int index) {
        const int id = IDAt(index);
        return id != 0 && std::ranges::count(m_DeckSettingCharacterIDList, id) > 0;
    });
}

// The equipment of the chosen member

void CUIPvpRealtimeTacticsPresetEquip::UpdateUI(Shared<CCharacterData> character) {
    // With no character the panel shows just the hint to select one. The return below then leaves
    // the face icon, the name and the slots as they were, and the next character overwrites them.
    m_CharacterData = std::move(character);
    m_SlotRoot->SetActive(bool(m_CharacterData));
    m_NoSelectDesc->SetActive(!m_CharacterData);
    if (!m_CharacterData) return;

    // Has to come before the assignment below: the handle is the one reference kept here to the
    // previous icon, and overwriting it first would leave that icon unreturned.
    ReleaseFaceIcon();
    m_FaceIcon =
        CUIFaceIcon::GetFaceIconModelCheck({}, *m_CharacterData, FACE_TYPE::EQUIP, RectTransform::Of(m_FaceIconRoot));
    if (m_FaceIcon) {
        RectTransform::Of(m_FaceIcon->GetNode())->SetSizeDelta({0, 0});
        m_FaceIcon->GetNode()->SetSiblingIndex(0);
        m_FaceIcon->GetNode()->SetActive(true);
    }
    m_NameText->SetText(GetML("SYS_REALTIME_ARENA_TL_DESC_02", m_CharacterData->Name()));
    SetEquipedItemInfo();
}

void CUIPvpRealtimeTacticsPresetEquip::SetEquipedItemInfo() {
    for (size_t i = 0; i < m_EquipSlots.size(); ++i) {
        // Slots map to places by offset from the weapon, so slot 0 is the weapon and slot 2 is the
        // enum value two after it. m_EquipSlots must therefore follow the enum's order, and
        // OnClickSlot relies on the same offset.
        const auto place = ITEM_SUB_TYPE(int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) + int(i));
        const auto item = m_CharacterData ? m_CharacterData->GetEquipItem(place) : nullptr;
        m_EquipSlots[i]->GetNode()->SetActive(bool(item));
        if (!item) continue;
        m_EquipSlots[i]->SetData(item, m_CharacterData);
        m_EquipSlots[i]->SetDisableObj(false);
    }
}

void CUIPvpRealtimeTacticsPresetEquip::ReleaseFaceIcon() { CUIFaceIcon::Return(m_FaceIcon); }

void CUIPvpRealtimeTacticsPresetEquip::OnClickSlot(int index) {
    if (!m_CharacterData) return;
    if (const auto click = m_OnClickSlot) click(ITEM_SUB_TYPE(int(ITEM_SUB_TYPE::ITS_EQUIP_WEAPON) + index));
}

// Changing one place's preset

CUIPvpRealtimeTacticsPresetChangeScrollCellData::CUIPvpRealtimeTacticsPresetChangeScrollCellData(
    Row<CPVPPresetEquipTemplet> preset)
    : m_Data(std::move(preset)) {
    // An empty row leaves both lists empty. The shared set options are worked out for armor sets
    // alone, so a single-item preset keeps an empty option list.
    if (!m_Data) return;
    m_ItemIDList = m_Data->GetItemIDList();
    if (m_Data->PresetType == PRESET_EQUIP_TYPE::PET_ARMOR_SET)
        m_ArmorOptionIDList = TacticsRules::SharedSetOptionIDs(m_ItemIDList);
}

void CUIPvpRealtimeTacticsPresetChangeScrollCell::UpdateContent(const PresetCellData& data) {
    // Cells are recycled between armor sets and single items, so every part is hidden first and
    // each branch below turns on what it fills. Without this, a cell that last showed an armor set
    // would keep its set texts beside a weapon.
    m_ID = data && data->m_Data ? data->m_Data->ID : 0;
    m_ArmorRoot->SetActive(false);
    m_SingleRoot->SetActive(false);
    for (const auto& slot : m_ArmorSlots) slot->GetNode()->SetActive(false);
    for (const auto& text : m_SetOptionTexts) text->GetNode()->SetActive(false);
    m_SingleSlot->GetNode()->SetActive(false);
    m_SingleNameText->GetNode()->SetActive(false);
    for (const auto& text : m_MainOptionTexts) text->GetNode()->SetActive(false);
    m_UniqueOptionText->GetNode()->SetActive(false);
    UpdateSelection();
    if (!data || !data->m_Data) return;
    // Fills the list inside the shared cell data, so a later draw of the same entry finds it
    // ready.
    if (data->m_ItemIDList.empty()) data->m_ItemIDList = data->m_Data->GetItemIDList();
    const auto item = [this](int id) { return GetItem ? GetItem(id) : nullptr; };

    if (data->m_Data->PresetType == PRESET_EQUIP_TYPE::PET_ARMOR_SET) {
        m_ArmorRoot->SetActive(true);
        // Stops at the shorter of the two lists: with four slots and three item IDs, the fourth
        // slot stays hidden from the reset above.
        for (size_t i = 0; i < m_ArmorSlots.size() && i < data->m_ItemIDList.size(); ++i) {
            const auto piece = item(data->m_ItemIDList[i]);
            m_ArmorSlots[i]->GetNode()->SetActive(bool(piece));
            if (piece) m_ArmorSlots[i]->SetData(piece);
        }
        for (size_t i = 0; i < m_SetOptionTexts.size() && i < data->m_ArmorOptionIDList.size(); ++i) {
            const auto option = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(data->m_ArmorOptionIDList[i]);
            m_SetOptionTexts[i]->GetNode()->SetActive(true);
            // An option ID without a table row still takes its line, but with empty text.
            m_SetOptionTexts[i]->SetText(option ? option->NameIDSymbol.GetText() : std::string());
        }
        return;
    }

    m_SingleRoot->SetActive(true);
    // A preset that is not an armor set is drawn from its first item ID. If there is none, or the
    // item can't be made, the single root stays on with its contents hidden.
    const auto single = data->m_ItemIDList.empty() ? nullptr : item(data->m_ItemIDList.front());
    if (!single) return;
    m_SingleSlot->GetNode()->SetActive(true);
    m_SingleSlot->SetData(single);
    m_SingleNameText->GetNode()->SetActive(true);
    m_SingleNameText->SetText(Format("<color=#cf1c1c>{0}</color>", single->Name()));
    for (size_t i = 0; i < m_MainOptionTexts.size() && i < single->m_MainOptionList.size(); ++i) {
        const auto& option = single->m_MainOptionList[i];
        if (!option || !option->Templet) continue;
        m_MainOptionTexts[i]->GetNode()->SetActive(true);
        m_MainOptionTexts[i]->SetText(Format(
            "<color=#248bc6>{0}</color>",
            CUtilUI::GetOptionText(option->Templet->StatType, option->Templet->ApplyingType, option->OptionValue())));
    }
    m_UniqueOptionText->GetNode()->SetActive(!single->m_UniqueOptionList.empty());
    if (single->m_UniqueOptionList.empty()) return;
    m_UniqueOptionText->SetData(single, PresetBlue);
    // The descriptions' own highlights take the list's blue as well.
    m_UniqueOptionText->ReplaceInDescriptions("<color=#28d9ed>", "<color=#" + std::string(PresetBlue) + ">");
}

void CUIPvpRealtimeTacticsPresetChangeScrollCell::UpdateSelection() {
    if (m_SelectObj) m_SelectObj->SetActive(IsSelected());
}

// Creates each item once and shares that object among the cells that show it. A failed creation
// isn't stored, so it is tried again at the next request.
Shared<CItem> CUIPvpRealtimeTacticsPresetChangeScrollVIew::GetItem(int itemID) {
    if (const auto found = m_ItemByItemID.find(itemID); found != m_ItemByItemID.end()) return found->second;
    auto item = CPvPRealtimeTactics::CreateItem(itemID, 0, -1);
    if (item) m_ItemByItemID.emplace(itemID, item);
    return item;
}

void CUIPvpRealtimeTacticsPresetChangeScrollVIew::InitializeCell(Handle<CUIReuseCell<PresetCellData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto preset = cell.As<CUIPvpRealtimeTacticsPresetChangeScrollCell>();
    if (!preset) return;
    preset->IsSelectFunc = Guard([this](int index) {
        if (index < 0 || size_t(index) >= CellData()->size()) return false;
        const auto& data = CellData()->at(size_t(index));
        return data && data->m_Data && data->m_Data->ID == m_SelectPresetID;
    });
    preset->GetItem = Guard([this](int id) { return GetItem(id); });
}

void CUIPvpRealtimeTacticsPresetChange::OnCreated() {
    // A click just marks the preset; saving is left to OnClickPresetSave.
    m_ScrollView->OnClickAction = Guard([this](const PresetCellData& data) {
        if (!data || !data->m_Data) return;
        m_ScrollView->m_SelectPresetID = data->m_Data->ID;
        m_ScrollView->UpdateCellsSelection();
    });
    // The card of the current preset stands outside the scroll view, so InitializeCell never
    // reaches it and it needs its own link to the same item cache.
    m_CurrentPreset->GetItem = Guard([this](int id) { return m_ScrollView->GetItem(id); });
}

void CUIPvpRealtimeTacticsPresetChange::Open(ITEM_SUB_TYPE place, Shared<CCharacterData> character) {
    if (!character) return;
    GetNode()->SetActive(true);
    m_CharacterData = std::move(character);
    // The pick from an earlier opening must not carry over, since it could belong to another
    // character or place.
    m_ScrollView->m_SelectPresetID = 0;
    m_ScrollView->ClearItem();

    CPvPRealtimeTactics& tactics = PresetsManager().PvPRealtimeTactics();
    const int id = m_CharacterData->ID();
    // The preset in use gets its own card, which is hidden when the place has none, and is also
    // handed to PresetCandidates when the list is built.
    const auto current = TacticsRules::CurrentPreset(tactics.GetOwnedPVPPresetEquipTempletList(id), place);
    m_CurrentRoot->SetActive(bool(current));
    if (current) m_CurrentPreset->UpdateContent(MakeShared<CUIPvpRealtimeTacticsPresetChangeScrollCellData>(current));

    std::vector<PresetCellData> cells;
    for (const auto& candidate : TacticsRules::PresetCandidates(
             PvpTables::Instance().GetAvailableEquipPresetTempletList(id), current, place, id))
        cells.push_back(MakeShared<CUIPvpRealtimeTacticsPresetChangeScrollCellData>(candidate));
    // Must be read before the next line moves the cells away.
    m_EmptyText->SetActive(cells.empty());
    m_ScrollView->SetData(std::move(cells));
}

Routine CUIPvpRealtimeTacticsPresetChange::OnClickPresetSave() {
    // m_Saving stays true while the coroutine waits for the server, so a second click during that
    // time sends nothing.
    if (m_Saving || !m_CharacterData) co_return;
    const int presetID = m_ScrollView->m_SelectPresetID;
    const auto preset = PvpTables::Instance().GetPVPPresetEquipTemplets().Find(presetID);
    // A pick that matches no table row ends here with a log entry: no request goes out and the
    // window stays open.
    if (!preset) {
        CDebug::LogFormat("CPVPPresetEquipTemplet ID = {0} NULL", presetID);
        co_return;
    }
    const int id = m_CharacterData->ID();
    // The chosen preset is combined with what the character already has, and the request carries
    // the IDs drawn from that total, not the chosen ID by itself.
    const PresetEquipResult result = PresetsManager().PvPRealtimeTactics().CalculatePresetEquipResult(id, preset);
    WSPVPRealTimeEquipPresetData choice;
    choice.CharID = id;
    choice.PresetIDList = TacticsRules::PresetSaveIDs(result.m_TotalEquiptList);
    CPvpWebRequest_PresetUpdate request;
    request.PresetEquipList = {choice};

    m_Saving = true;
    const auto sent = PresetsManager().Request(std::move(request));
    co_await sent;
    m_Saving = false;
    // A refused save has been told by the request's own error: only a kept one is announced as saved.
    if (sent->IsSucceeded) CUIMessageBox::NotifyMessage(GetML("SYS_REALTIME_ARENA_PRESET_POPUP_NOTICE_02"));
    // The callback and the closing follow a refused save as well as a kept one; just the notice
    // above depends on success.
    if (const auto done = m_Result) done();
    m_ScrollView->ClearItem();
    GetNode()->SetActive(false);
}

// Leaves without calling m_Result, so the opener's callback runs after a save attempt but not
// after a plain close.
void CUIPvpRealtimeTacticsPresetChange::OnClickClose() {
    m_ScrollView->ClearItem();
    GetNode()->SetActive(false);
}
