/*
 * Runs the preset list of the equipment management window, with its cells, its confirm panel and
 * the rules for numbers and order values. The panel keeps the listed presets in one vector, which
 * may end with a placeholder of id 0 that draws as the add button, while the selection is edited
 * as a separate copy. Cell clicks travel through a back pointer on the preset to the panel that
 * lists it. Adding, saving and deleting pass through the confirm panel and then a server request,
 * and the list follows once the answer arrives. Order editing works the other way round: it
 * changes the listed presets at once and restores the remembered values if the server refuses.
 * After a change the list is sorted and bound again in one place, so cell positions and vector
 * indexes agree.
 */
#include "ui/equipment/equip_presets.h"

#include "data/config/game_config_tables.h"
#include "engine/log.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/equipment/equip_manage.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// An empty handle is skipped, so a layout may leave out a part that is switched through here.
void ShowPart(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// Id 0 is reserved for the add cell, so a real preset must have a positive id. A null preset does
// not count as an add cell.
bool IsAddCell(const Shared<CEquipPresetData>& preset) { return preset && preset->m_nID == 0; }

// The number is narrowed to one byte, so ids must stay within 255. The lock choice is a separate
// argument and is not read from the preset here.
CWebREQ_ItemPresetUpdate PresetRequest(const CEquipPresetData& preset, PRESET_TYPE type, bool lock) {
    CWebREQ_ItemPresetUpdate request;
    request.PresetType = int(type);
    request.Num = uint8_t(preset.m_nID);
    request.Name = CExtension::EncodeBase64(preset.m_strName);
    request.ItemList.assign(preset.m_EquipUIDs.begin(), preset.m_EquipUIDs.end());
    request.IsFavorites = preset.m_bBookMark ? 1 : 0;
    request.IsLock = lock ? 1 : 0;
    return request;
}

}  // namespace

// --- Rules

int EquipPresetRules::NextFreeNumber(std::vector<int> used) {
    std::ranges::sort(used);
    int next = 1;
    for (const int value : used) {
        // The add cell is still listed when a new number is sought, and its id 0 must not stop the
        // walk. For 0, 2, 3 the zero is skipped, 2 differs from 1, and the result is 1.
        if (value == 0) continue;
        if (value != next) break;
        ++next;
    }
    return next;
}

// The result holds exactly one list, even for no presets, so a caller may append to its front
// entry. The add cell is left out by its id 0. The type inside stays PT_NONE; callers set the type
// on the request itself.
std::vector<WSItemPresetOrderData> EquipPresetRules::MakeOrderDatas(
    const std::vector<Shared<CEquipPresetData>>& presets) {
    WSItemPresetOrderData order{.PresetType = PRESET_TYPE::PT_NONE};
    for (const auto& preset : presets) {
        if (preset && preset->m_nID != 0) order.SortOrder.push_back({uint8_t(preset->m_nID), uint8_t(preset->m_nSort)});
    }
    return {order};
}

bool EquipPresetRules::OrderChanged(const std::vector<WSItemPresetOrderData>& before,
                                    const std::vector<WSItemPresetOrderData>& after) {
    // Entries are matched by preset number, not by position. With 1 and 2 remembered at places 1
    // and 2 and now at 2 and 1, the first comparison already reports a change. A number present on
    // one side only is no change, and an empty remembered order gives false.
    for (const auto& list : before) {
        for (const auto& entry : list.SortOrder) {
            for (const auto& now : after) {
                const auto same = std::ranges::find(now.SortOrder, entry.Num, &WSItemPresetSortData::Num);
                if (same != now.SortOrder.end() && same->SortOrder != entry.SortOrder) return true;
            }
        }
    }
    return false;
}

// --- Cells

void CUIEquipPresetScrollCell::UpdateContent(const Shared<CEquipPresetData>& data) {
    m_Data = data;
    const bool add = IsAddCell(data);
    // Cells are reused for different presets while scrolling, so both parts are set on each
    // update, not just the one to show.
    ShowPart(m_NormalObject, !add);
    ShowPart(m_AddObject, add);
    if (add || !data) return;
    CExtension::SetText(m_NameText, data->m_strName);
    ShowPart(m_BookmarkObject, data->m_bBookMark);
    ShowPart(m_SelectObject, data->SelectID() == data->m_nID);
}

void CUIEquipPresetScrollCell::OnClickAddButton() {
    if (m_Data && m_Data->m_ManageItem) m_Data->m_ManageItem->OnClickCellAdd();
}

void CUIEquipPresetScrollCell::OnClickBookMarkButton() {
    if (m_Data && m_Data->m_ManageItem) m_Data->m_ManageItem->OnClickCellBookMark(m_Data->m_nID);
}

void CUIEquipPresetScrollCell::OnClickSelectButton() {
    if (!m_Data || IsAddCell(m_Data)) return;
    // The click handler may redraw the cells and so replace this cell's data. The local share
    // keeps the reference passed on pointing at the clicked preset.
    const Shared<CEquipPresetData> preset = m_Data;
    if (preset->m_QuickEquipItem)
        preset->m_QuickEquipItem->OnClickCellSelect(preset);
    else if (preset->m_ManageItem)
        preset->m_ManageItem->OnClickCellSelect(preset);
}

// --- Confirm panel

void CUIEquipPresetChangeConfirmPopup::Open(const Shared<CEquipPresetData>& preset, bool saveMode,
                                            std::function<void(Shared<CEquipPresetData>)> onConfirm) {
    m_Data = preset;
    m_OnConfirm = std::move(onConfirm);
    CExtension::SetText(m_TitleText, GetML(saveMode ? "SYS_PRESET_SAVE" : "SYS_PRESET_DELETE"));
    ShowPart(m_SaveObject, saveMode);
    ShowPart(m_DeleteObject, !saveMode);
    for (size_t slot = 0; slot < m_Slots.size(); ++slot) {
        // A missing preset, or a slot beyond the preset's ids, counts as empty.
        const int64_t uid = preset && slot < preset->m_EquipUIDs.size() ? preset->m_EquipUIDs[slot] : 0;
        const auto item = uid != 0 ? CPlayer::ItemInventory().GetItem(uid) : nullptr;
        // An item given up since the preset was saved is no item any more.
        const bool shown = item && slot != CEquipPresetData::ExclusiveSlot;
        m_Slots[slot]->GetNode()->SetActive(shown);
        if (shown) m_Slots[slot]->SetData(item, nullptr);
    }
    // An unnamed preset is offered its number as a name, so preset 3 starts with the text "3".
    m_strPresetName = preset && !preset->m_strName.empty() ? preset->m_strName
                      : preset                             ? std::to_string(preset->m_nID)
                                                           : std::string();
    m_PresetNameInputField->SetCharacterLimit(CEquipPresetData::MaxNameLength);
    // The text is set without a change event, because the name member already holds it.
    m_PresetNameInputField->SetTextWithoutNotify(m_strPresetName);
    // A deletion shows the name but does not let the player edit it.
    m_PresetNameInputField->SetInteractable(saveMode);
    ShowPart(m_CheckLockObject, m_bSetLock);
    GetNode()->SetActive(true);
}

void CUIEquipPresetChangeConfirmPopup::Hide() { GetNode()->SetActive(false); }

bool CUIEquipPresetChangeConfirmPopup::IsShown() const { return GetNode()->IsActive(); }

void CUIEquipPresetChangeConfirmPopup::OnClickCheckLock() {
    m_bSetLock = !m_bSetLock;
    ShowPart(m_CheckLockObject, m_bSetLock);
}

void CUIEquipPresetChangeConfirmPopup::OnClickConfirm() {
    const auto action = std::move(m_OnConfirm);
    const auto preset = m_Data;
    if (preset) {
        // Both choices are written into the preset before the callback runs, since the callbacks
        // build their server request from these fields. The object is the one given to Open, so
        // callers pass a copy or a new preset that is not listed yet.
        preset->m_bSetLock = m_bSetLock;
        preset->m_strName = m_strPresetName;
        if (action) action(preset);
    }
    Hide();
}

// --- Panel

void CUIEquipPresetManageItem::Open(Handle<CUIEquipManage> window, Shared<CCharacterData> character,
                                    std::function<void(Shared<CEquipPresetData>)> onChange,
                                    std::function<void(int id)> onDelete, std::function<void()> onUpdateItemLock) {
    // The window comes first because the preset type is read from it, and the list below is
    // fetched by that type.
    m_EquipManage = window;
    HideConfirm();
    ShowPart(m_SaveEditObject, true);
    ShowPart(m_SortEditObject, false);
    m_OldOrderDatas.reset();
    // The limit must be known before the add cell is considered further down.
    m_nMaxPresetCount = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PRESET_MAX_COUNT);
    m_ChracterData = std::move(character);
    m_OnChangePreset = std::move(onChange);
    m_OnDeletePreset = std::move(onDelete);
    m_OnUpdateItemLock = std::move(onUpdateItemLock);

    m_Datas = CPlayer::ItemInventory().GetPresetList(Type());
    CheckAddCell();
    GetNode()->SetActive(true);
    InitScrollView(0);
}

void CUIEquipPresetManageItem::Hide() {
    HideConfirm();
    GetNode()->SetActive(false);
}

bool CUIEquipPresetManageItem::IsShown() const { return GetNode()->IsActive(); }

bool CUIEquipPresetManageItem::IsConfirmShown() const {
    return IsShown() && m_CreateConfirmPopup && m_CreateConfirmPopup->IsShown();
}

void CUIEquipPresetManageItem::HideConfirm() {
    if (m_CreateConfirmPopup) m_CreateConfirmPopup->Hide();
}

bool CUIEquipPresetManageItem::HasConfirm() const {
    if (m_CreateConfirmPopup) return true;
    // The panel asks before it writes anything; without its confirmation it writes nothing.
    Log::Warning("the preset panel has no confirmation panel");
    return false;
}

// Asked anew on each use, so it follows the window's current type; without a window it is PT_NONE.
PRESET_TYPE CUIEquipPresetManageItem::Type() const {
    return m_EquipManage ? m_EquipManage->PresetType() : PRESET_TYPE::PT_NONE;
}

void CUIEquipPresetManageItem::SetPresetData(const Shared<CEquipPresetData>& preset) {
    // Cloning keeps edits to the selection away from the listed preset until they are saved. The
    // copy and the id change together, and id 0 means that nothing is selected.
    m_TempSelectData = preset ? preset->Clone() : nullptr;
    m_nSelectPresetID = preset ? preset->m_nID : 0;
}

void CUIEquipPresetManageItem::CheckAddCell() {
    // No add cell is placed once the limit is reached: with a limit of 15, 14 presets still get
    // one and 15 do not. Only the last entry is tested for an existing one, so the sort order has
    // to keep the add cell at the end.
    if (int(m_Datas.size()) >= m_nMaxPresetCount || (!m_Datas.empty() && IsAddCell(m_Datas.back()))) return;
    const auto add = MakeShared<CEquipPresetData>();
    add->m_ManageItem = this;
    m_Datas.push_back(add);
}

void CUIEquipPresetManageItem::RemoveAddCell() {
    if (!m_Datas.empty() && IsAddCell(m_Datas.back())) m_Datas.pop_back();
}

// Claims the listed presets for this panel, sorts them and binds them to the scroll view. It must
// run after a change to the vector or to an order value; passing 0 skips the centring.
void CUIEquipPresetManageItem::InitScrollView(int centreOnID) {
    for (const auto& preset : m_Datas) {
        preset->m_ManageItem = this;
        preset->m_QuickEquipItem = nullptr;
    }
    // The add cell is not counted, so three presets with a limit of 15 show as 3/15.
    const auto real = std::ranges::count_if(m_Datas, [](const auto& preset) { return !IsAddCell(preset); });
    CExtension::SetText(m_CountText, Format("{0}/{1}", int(real), m_nMaxPresetCount));
    std::ranges::stable_sort(m_Datas,
                             [](const auto& a, const auto& b) { return CEquipPresetData::SortPreset(*a, *b) < 0; });
    m_PresetScrollView->SetData(m_Datas, false, true);
    if (centreOnID == 0) return;
    const auto found = std::ranges::find_if(m_Datas, [&](const auto& preset) { return preset->m_nID == centreOnID; });
    // The vector was sorted before it was given to the view, so its index is also the cell index.
    if (found != m_Datas.end()) m_PresetScrollView->GotoCell(int(found - m_Datas.begin()));
}

void CUIEquipPresetManageItem::OnClickCellSelect(const Shared<CEquipPresetData>& preset) {
    if (!preset || preset->m_nID == m_nSelectPresetID) return;
    // The preset is captured by value because the question below may be answered after the clicked
    // cell has been given other data.
    const auto choose = Guard([this, preset] {
        SetPresetData(preset);
        m_PresetScrollView->UpdateCells();
        // The callback runs from a copy, so it stays intact even if the owner opens the panel
        // again and replaces the member.
        if (const auto action = m_OnChangePreset) action(m_TempSelectData);
    });
    // Only unsaved equipment changes lead to a question; answering no keeps the current selection
    // and its edits.
    if (!m_TempSelectData || !m_TempSelectData->IsChangeEquip()) return choose();
    CUIMessageBox::QuestionMessage(GetML("SYS_PRESET_TOOLTIP_004"))->SetButton([choose](bool yes) {
        if (yes) choose();
    });
}

void CUIEquipPresetManageItem::OnClickCellBookMark(int id) {
    const auto found = std::ranges::find_if(m_Datas, [&](const auto& preset) { return preset->m_nID == id; });
    if (found == m_Datas.end() || id == 0) return;
    const Shared<CEquipPresetData> preset = *found;
    const auto marked = std::ranges::count_if(m_Datas, [](const auto& entry) { return entry->m_bBookMark; });
    // The limit applies to setting a mark, not to removing one. With the default of 5, a fifth
    // mark passes because four are counted, and a sixth is refused.
    if (!preset->m_bBookMark && marked >= m_nMaxBookMarkCount) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PRESET_TOOLTIP_006"), 2);
        return;
    }
    // The flag changes only with the server's answer, so a failure leaves the list as the server has it.
    auto changed = *preset;
    changed.m_bBookMark = !preset->m_bBookMark;
    CNetwork::Request(PresetRequest(changed, Type(), preset->m_bSetLock), Guard([this, preset, id](auto) {
                          preset->m_bBookMark = !preset->m_bBookMark;
                          // The whole list: places changed here since the last update reach the stored presets too.
                          CPlayer::ItemInventory().UpdateEquipPresetData(m_Datas);
                          InitScrollView(id);
                      }));
}

// The number and the order value are sought independently, so they can differ: ids 1 and 3 with
// order values 1 and 2 give id 2 and order value 3.
std::pair<int, int> CUIEquipPresetManageItem::MakeNewPresetID() const {
    std::vector<int> ids;
    std::vector<int> sorts;
    for (const auto& preset : m_Datas) {
        ids.push_back(preset->m_nID);
        sorts.push_back(preset->m_nSort);
    }
    return {EquipPresetRules::NextFreeNumber(ids), EquipPresetRules::NextFreeNumber(sorts)};
}

void CUIEquipPresetManageItem::OnClickCellAdd() {
    const auto preset = MakeShared<CEquipPresetData>();
    preset->m_ePresetType = Type();
    preset->m_ManageItem = this;
    std::tie(preset->m_nID, preset->m_nSort) = MakeNewPresetID();
    if (m_ChracterData) {
        const auto worn = m_ChracterData->GetEquipUIDs();
        // Copies no more than the shorter of the two sequences holds, so the remaining slots keep
        // their initial value.
        std::copy_n(worn.begin(), std::min(worn.size(), preset->m_EquipUIDs.size()), preset->m_EquipUIDs.begin());
    }
    if (!HasConfirm()) return;
    m_CreateConfirmPopup->Open(
        preset, true, Guard([this](Shared<CEquipPresetData> chosen) {
            // Taken once at confirmation, so the order update sent after the answer names the same
            // type as the preset request, even if the window has changed type meanwhile.
            const PRESET_TYPE type = Type();
            CNetwork::Request(PresetRequest(*chosen, type, chosen->m_bSetLock), Guard([this, chosen, type](auto) {
                                  CWebREQ_ItemPresetOrderUpdate order;
                                  order.PresetType = int(type);
                                  order.PresetOrderList = EquipPresetRules::MakeOrderDatas(m_Datas);
                                  // The new preset is not in the list yet at this point, so its
                                  // place is appended by hand.
                                  order.PresetOrderList.front().SortOrder.push_back(
                                      {uint8_t(chosen->m_nID), uint8_t(chosen->m_nSort)});

                                  // The server holds the preset from this answer on: it joins
                                  // the list now, whatever the order request does, so that a
                                  // failure there cannot make the client reuse its number.
                                  RemoveAddCell();
                                  m_Datas.push_back(chosen);
                                  CPlayer::ItemInventory().m_PresetList.push_back(chosen);
                                  SetPresetData(chosen);
                                  if (const auto action = m_OnChangePreset) action(m_TempSelectData);
                                  // Runs after the preset has joined, so the add cell returns only
                                  // if there is still room for another.
                                  CheckAddCell();
                                  InitScrollView(chosen->m_nID);
                                  // The answer is ignored, because the preset itself is already
                                  // stored and listed.
                                  CNetwork::Request(order, [](auto) {});
                              }));
        }));
}

void CUIEquipPresetManageItem::OnClickSave() {
    if (!m_TempSelectData || !HasConfirm()) return;
    // The selected copy takes the typed name and the lock choice; a refused save keeps them for the next try.
    m_CreateConfirmPopup->Open(m_TempSelectData, true, Guard([this](Shared<CEquipPresetData> chosen) {
                                   const bool lock = chosen->m_bSetLock;
                                   CNetwork::Request(PresetRequest(*chosen, chosen->m_ePresetType, lock),
                                                     Guard([this, chosen, lock](auto) {
                                                         if (lock) {
                                                             if (const auto action = m_OnUpdateItemLock) action();
                                                         }
                                                         // The edited copy takes the place of the listed
                                                         // preset with the same number; until the server
                                                         // accepts, the list keeps the old one.
                                                         for (auto& entry : m_Datas)
                                                             if (entry->m_nID == chosen->m_nID) entry = chosen;
                                                         CPlayer::ItemInventory().UpdateEquipPresetData({chosen});
                                                         if (m_EquipManage) m_EquipManage->OnClickPresetManage();
                                                     }));
                               }));
}

void CUIEquipPresetManageItem::OnClickDelete() {
    if (!m_TempSelectData || m_nSelectPresetID == 0 || !HasConfirm()) return;
    m_CreateConfirmPopup->Open(m_TempSelectData, false, Guard([this](Shared<CEquipPresetData> chosen) {
                                   // Only the number is carried into the answer's callback, which
                                   // needs nothing else from the preset.
                                   const int id = chosen->m_nID;
                                   CPlayer::ItemInventory().RequestDeletePreset(
                                       id, Type(), Guard([this, id] {
                                           std::erase_if(m_Datas,
                                                         [&](const auto& preset) { return preset->m_nID == id; });
                                           if (const auto action = m_OnDeletePreset) action(id);
                                           // The selection is dropped before reopening, so it does
                                           // not point to a preset that is gone.
                                           SetPresetData(nullptr);
                                           Reopen();
                                       }));
                               }));
}

void CUIEquipPresetManageItem::Reopen() {
    // Open takes its arguments by value, which matters here: the members are copied into them
    // before Open assigns over those same members.
    Open(m_EquipManage, m_ChracterData, m_OnChangePreset, m_OnDeletePreset, m_OnUpdateItemLock);
}

void CUIEquipPresetManageItem::OnClickEdit() {
    if (m_EquipManage) m_EquipManage->OnClickPresetEdit();
}

void CUIEquipPresetManageItem::OnClickSortEdit() {
    // One button both starts and ends order editing, and the save part being visible is what marks
    // the normal state.
    const bool entering = m_SaveEditObject && m_SaveEditObject->IsActive();
    ShowPart(m_SaveEditObject, !entering);
    ShowPart(m_SortEditObject, entering);
    if (entering) {
        // The add cell leaves during ordering, so it can neither be a neighbour to swap with nor
        // occupy a place.
        RemoveAddCell();
        InitScrollView(m_nSelectPresetID);
        // Remembers the order values by preset number, for the comparison on leaving and for
        // undoing a refused change.
        m_OldOrderDatas = EquipPresetRules::MakeOrderDatas(m_Datas);
        return;
    }

    const auto order = EquipPresetRules::MakeOrderDatas(m_Datas);
    const auto before = m_OldOrderDatas.value_or(std::vector<WSItemPresetOrderData>{});
    m_OldOrderDatas.reset();
    const auto finish = Guard([this] {
        CheckAddCell();
        InitScrollView(m_nSelectPresetID);
    });
    // An unchanged order sends no request and restores the add cell at once.
    if (!EquipPresetRules::OrderChanged(before, order)) return finish();

    Run(CoSendOrder(order, before));
}

// Both lists are taken by value because the routine goes on after its caller has returned, when
// the caller's locals no longer exist.
Routine CUIEquipPresetManageItem::CoSendOrder(std::vector<WSItemPresetOrderData> order,
                                              std::vector<WSItemPresetOrderData> before) {
    CWebREQ_ItemPresetOrderUpdate request;
    request.PresetType = int(Type());
    request.PresetOrderList = std::move(order);
    // The places changed on the listed presets at once; a refusal puts the remembered order back, so that the list
    // shows what the server keeps.
    if (!co_await CNetwork::Request(request)) {
        for (const auto& list : before) {
            for (const auto& entry : list.SortOrder) {
                for (const auto& preset : m_Datas)
                    if (preset->m_nID == entry.Num) preset->m_nSort = entry.SortOrder;
            }
        }
    }
    // Reached after success and refusal alike, so the add cell comes back and the list is sorted
    // by whichever order values now hold.
    CheckAddCell();
    InitScrollView(m_nSelectPresetID);
}

void CUIEquipPresetManageItem::ChangeSort(int step) {
    if (m_nSelectPresetID == 0) return;
    RemoveAddCell();
    const auto found =
        std::ranges::find_if(m_Datas, [&](const auto& preset) { return preset->m_nID == m_nSelectPresetID; });
    if (found == m_Datas.end()) return;
    // The index is signed, so moving the first preset up gives -1 and is caught by the range test
    // below, as is moving the last one down.
    const auto index = (found - m_Datas.begin()) + step;
    if (index < 0 || index >= std::ssize(m_Datas)) return;
    const auto& neighbour = m_Datas[size_t(index)];
    // A move does not cross between bookmarked and other presets.
    if (neighbour->m_bBookMark != (*found)->m_bBookMark) return;
    // The order values are exchanged, not the entries, and the sort that follows moves the cells.
    // Presets with values 3 and 4 end up with 4 and 3. Nothing is sent until order editing ends.
    std::swap((*found)->m_nSort, neighbour->m_nSort);
    InitScrollView(m_nSelectPresetID);
}
