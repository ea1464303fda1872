/*
 * Lets the player choose, slot by slot, an equipment piece with its main and sub options for a
 * recruit group, and saves the choice over the network. The pick-up popup works on its own copies
 * of the records in m_PickupList and hands them to the slots, which work out the permitted options
 * and hold the current selection. Clicks travel from a slot to the popup through callbacks, and
 * the popup writes the result into the record. The picker popup returns an item ID that replaces a
 * slot's piece. On confirm the slots are synced into the records, the records are sent, and after
 * an accepted answer the model and the caller are updated.
 */
#include "ui/recruit/recruit_equip_custom.h"

#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_manager.h"
#include "features/recruit/recruit_messages.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item.h"
#include "ui/controls/toggle.h"
#include "ui/display/stat_texts.h"
#include "ui/filters/option_list_popup.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_info_popup.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

using EquipmentPickup = CRecruitEquipmentPickup;

RowList<CItemOptionTemplet> PickupMainGroup(int groupID) {
    return ItemTables::Instance().GetItemOptionTempletFromGroup(groupID);
}

/// The options of the piece's main option groups that hold a choice, each once.
std::vector<int> PickupSelectableMainOptions(int itemID) {
    std::vector<int> ids;
    if (const auto item = ItemTables::Instance().GetItemTemplet(itemID)) {
        for (const int groupID : item->MainOptionGroupIDList) {
            const auto group = PickupMainGroup(groupID);
            // A group with a single option leaves nothing to choose and is handled by
            // PickupFixedMainOptions instead. An empty group ends up in neither list.
            if (group.size() < 2) continue;
            for (const auto& option : group)
                if (option) EquipmentPickup::AddOptionID(ids, option->ID);
        }
    }
    return ids;
}

/// The single options of the piece's fixed main option groups.
std::vector<int> PickupFixedMainOptions(int itemID) {
    std::vector<int> ids;
    if (const auto item = ItemTables::Instance().GetItemTemplet(itemID)) {
        for (const int groupID : item->MainOptionGroupIDList) {
            const auto group = PickupMainGroup(groupID);
            // The test on the size mirrors the one in PickupSelectableMainOptions, so a group
            // counts as fixed or as selectable, not both.
            if (group.size() == 1 && group.front()) ids.push_back(group.front()->ID);
        }
    }
    return ids;
}

// Gathers the options of the piece's sub option groups in group order. The order matters to
// callers: default choices are taken from the front, and the arrows of a slot walk through the
// list as it stands. An unknown item gives an empty pool.
std::vector<int> PickupSubOptionPool(int itemID) {
    std::vector<int> ids;
    if (const auto item = ItemTables::Instance().GetItemTemplet(itemID)) {
        for (const int groupID : item->SubOptionGroupIDList)
            for (const auto& option : ItemTables::Instance().GetItemOptionTempletFromGroup(groupID))
                if (option) EquipmentPickup::AddOptionID(ids, option->ID);
    }
    return ids;
}

// An id of 0 stands for "no option" in the slot's getters, so it gives null here without a table
// lookup, and the widgets then clear or skip themselves.
Row<CItemOptionTemplet> PickupOption(int id) {
    return id > 0 ? ItemTables::Instance().GetItemOptionTemplet(id) : nullptr;
}

bool PickupHolds(const std::vector<int>& ids, int id) { return std::ranges::find(ids, id) != ids.end(); }

}  // namespace

// The option widgets

void CUIRecruitEquipCustomMainOption::SetData(const Row<CItemOptionTemplet>& option, bool selected, bool deactivated) {
    // Without an option the widget keeps what it showed before; the slot hides unused main option
    // widgets by their node instead.
    if (!option) return;
    const auto icon = CUICommonSprites::GetIcon(option->StatType);
    for (const auto& image : m_IconImages) {
        if (icon) image->SetSprite(icon);
        image->GetNode()->SetActive(bool(icon));
    }
    const std::string name = CUtilUI::GetStatTypeText(option->StatType, option->ApplyingType);
    for (const auto& text : m_Texts) text->SetText(name);
    // Exactly one of the three state objects is on. Deactivated wins over selected, so a caller
    // that wants the chosen option to stay visible as chosen must not pass both.
    m_OnObject->SetActive(selected && !deactivated);
    m_OffObject->SetActive(!selected && !deactivated);
    m_DeactivateObject->SetActive(deactivated);
}

void CUIRecruitEquipFixedMainOption::SetData(const Row<CItemOptionTemplet>& option) {
    if (!option) return Clear();
    // Needed because Clear hides the whole node, and the same widget is filled again when the
    // slot's piece changes.
    GetNode()->SetActive(true);
    const auto icon = CUICommonSprites::GetIcon(option->StatType);
    if (icon) m_IconImage->SetSprite(icon);
    m_IconImage->GetNode()->SetActive(bool(icon));
    m_StatText->SetText(CUtilUI::GetStatTypeText(option->StatType, option->ApplyingType));
    m_StatValueText->SetText(CUtilUI::GetStatValue(option->StatType, option->ApplyingType, option->OptionValue));
}

void CUIRecruitEquipFixedMainOption::Clear() { GetNode()->SetActive(false); }

void CUIRecruitEquipCustomSubOption::SetData(const Row<CItemOptionTemplet>& option, bool readOnly) {
    if (!option) return Clear();
    const std::string name = CUtilUI::GetStatTypeText(option->StatType, option->ApplyingType);
    for (const auto& text : m_OptionTexts) text->SetText(name);
    m_ActiveObject->SetActive(!readOnly);
    m_DeactivateObject->SetActive(readOnly);
}

// Blanks the texts and turns off both state objects but leaves the widget's own node active,
// unlike the fixed main option, which hides its node.
void CUIRecruitEquipCustomSubOption::Clear() {
    for (const auto& text : m_OptionTexts) text->SetText("");
    m_ActiveObject->SetActive(false);
    m_DeactivateObject->SetActive(false);
}

// The slot

void CUIRecruitEquipCustomSlot::SetEvent(std::function<void(int)> onClickEquipment,
                                         std::function<void(int, int)> onClickMainOption,
                                         std::function<void(int, int)> onClickSubOption) {
    // The first argument of each callback is the slot's index as given to SetData; the two option
    // callbacks also get the position of the option within the slot. An empty function is allowed,
    // since it is tested before each call.
    m_OnClickEquipment = std::move(onClickEquipment);
    m_OnClickMainOption = std::move(onClickMainOption);
    m_OnClickSubOption = std::move(onClickSubOption);
}

// Rebuilds the slot from a record. The order of the steps matters: the selected main option, the
// fixed main options and the sub option pool must be in place before sub options are taken,
// because CanSelectSubOption reads all three. The record itself is not changed here, even where
// the slot settles on other options than it names.
void CUIRecruitEquipCustomSlot::SetData(int index, const EquipPickupRecord& record, int defaultItemID, bool readOnly) {
    m_nIndex = index;
    m_bReadOnly = readOnly;
    // A record without a usable item ID is treated like no record, so the slot falls back to the
    // default piece. If that is below 1 too, the option lists come from an item that does not
    // exist.
    m_nItemID = record && record->ItemID > 0 ? record->ItemID : defaultItemID;
    m_ChangeObject->SetActive(!readOnly);

    // The piece as chosen, or the configured one by its id.
    if (record && record->ItemID > 0) {
        const auto item = EquipmentPickup::CreateTempItem(record.Get(), 0, false);
        m_ItemThumbnail->GetNode()->SetActive(bool(item));
        if (item) m_ItemThumbnail->SetData(item);
    } else if (defaultItemID > 0) {
        m_ItemThumbnail->GetNode()->SetActive(true);
        m_ItemThumbnail->SetData(UI_REWARD_ITEM_TYPE::UIT_ITEM, defaultItemID, 1);
    } else {
        m_ItemThumbnail->Release();
        m_ItemThumbnail->GetNode()->SetActive(false);
    }

    m_MainOptionIDs.clear();
    // The first main option is the fallback when there is no record or its option is not among the
    // piece's choices. With choices {11, 12, 13}, a record naming 12 gives index 1, and one naming
    // 99 leaves index 0.
    m_nSelectedMainOptionIndex = 0;
    // A slot without main option widgets keeps the list empty, so its selected main option ID is
    // 0.
    if (!m_MainOptions.empty()) {
        m_MainOptionIDs = PickupSelectableMainOptions(m_nItemID);
        if (record) {
            const auto found = std::ranges::find(m_MainOptionIDs, record->OptionID);
            if (found != m_MainOptionIDs.end()) m_nSelectedMainOptionIndex = int(found - m_MainOptionIDs.begin());
        }
    }
    RefreshMainOptions();

    m_FixedMainOptionIDs = PickupFixedMainOptions(m_nItemID);
    // Clearing every widget first hides what a previous piece with more fixed options left behind.
    for (const auto& fixed : m_FixedMainOptionList) fixed->Clear();
    // Stops at the shorter of the two lists. A fixed option without a widget is not shown but
    // still counts in m_FixedMainOptionIDs and so still rules out sub options of its type.
    for (size_t i = 0; i < m_FixedMainOptionIDs.size() && i < m_FixedMainOptionList.size(); ++i)
        m_FixedMainOptionList[i]->SetData(PickupOption(m_FixedMainOptionIDs[i]));

    m_SubOptionIDs = PickupSubOptionPool(m_nItemID);
    m_SelectedSubOptionIDs.clear();
    // Appends ids in order until SUB_OPTION_COUNT is reached, skipping those that may not stand in
    // the slot. Passing -1 ignores no position, so an id taken earlier is refused: {5, 7, 5}
    // yields 5 and 7 if both are otherwise permitted.
    const auto take = [this](const std::vector<int>& ids) {
        for (const int id : ids) {
            if (GetSubOptionCount() >= SUB_OPTION_COUNT) return;
            if (CanSelectSubOption(id, -1)) m_SelectedSubOptionIDs.push_back(id);
        }
    };
    // The record's own choices go first so that they keep their order; the pool then fills the
    // places left over. The slot can still end up with fewer than SUB_OPTION_COUNT if the pool has
    // too few permitted options.
    if (record) take(record->SubOptionIDList);
    take(m_SubOptionIDs);
    for (int k = 0; k < int(m_SubOptions.size()); ++k) RefreshSubOption(k);
}

void CUIRecruitEquipCustomSlot::RefreshMainOptions() {
    for (size_t k = 0; k < m_MainOptions.size(); ++k) {
        const bool shown = k < m_MainOptionIDs.size();
        m_MainOptions[k]->GetNode()->SetActive(shown);
        if (!shown) continue;
        const bool selected = int(k) == m_nSelectedMainOptionIndex;
        // In a read-only slot the options that were not chosen are deactivated, while the chosen
        // one still shows as selected.
        m_MainOptions[k]->SetData(PickupOption(m_MainOptionIDs[k]), selected, !selected && m_bReadOnly);
    }
}

void CUIRecruitEquipCustomSlot::RefreshSubOption(int position) {
    // The bound here is the number of widgets. A position with a widget but no selected option
    // gets id 0 from GetSubOptionID, hence a null option, and the widget is cleared.
    if (position < 0 || position >= int(m_SubOptions.size())) return;
    const auto option = PickupOption(GetSubOptionID(position));
    if (option) {
        m_SubOptions[size_t(position)]->SetData(option, m_bReadOnly);
    } else {
        m_SubOptions[size_t(position)]->Clear();
    }
}

// Dropping the callbacks cuts the slot's tie to the popup. RefreshSlots sets them again before it
// fills the slot.
void CUIRecruitEquipCustomSlot::Release() {
    m_ItemThumbnail->Release();
    m_MainOptionIDs.clear();
    m_SubOptionIDs.clear();
    m_SelectedSubOptionIDs.clear();
    m_OnClickEquipment = nullptr;
    m_OnClickMainOption = nullptr;
    m_OnClickSubOption = nullptr;
}

// Gives 0 for a position out of range, which callers treat as no option.
int CUIRecruitEquipCustomSlot::GetMainOptionID(int position) const {
    return position >= 0 && position < int(m_MainOptionIDs.size()) ? m_MainOptionIDs[size_t(position)] : 0;
}

int CUIRecruitEquipCustomSlot::GetSubOptionID(int position) const {
    return position >= 0 && position < GetSubOptionCount() ? m_SelectedSubOptionIDs[size_t(position)] : 0;
}

int CUIRecruitEquipCustomSlot::GetSelectedMainOptionID() const { return GetMainOptionID(m_nSelectedMainOptionIndex); }

bool CUIRecruitEquipCustomSlot::IsSameOptionType(int firstID, int secondID) {
    return EquipmentPickup::IsSameOptionType(firstID, secondID);
}

// Compares by option type and not by id, so a sub option is refused when it matches the kind of a
// fixed main option even though their ids differ.
bool CUIRecruitEquipCustomSlot::IsSameFixedMainOptionType(int optionID) const {
    return std::ranges::any_of(m_FixedMainOptionIDs, [&](int fixed) { return IsSameOptionType(fixed, optionID); });
}

// Holds the rules for a sub option: it must come from the pool, must not share its type with the
// selected main option or a fixed one, and must not be chosen already. Sub options are compared
// with each other by id. The ignored position is the one about to be replaced, so its present id
// does not block the search; -1 checks them all.
bool CUIRecruitEquipCustomSlot::CanSelectSubOption(int optionID, int ignoredPosition) const {
    if (optionID < 1 || !PickupHolds(m_SubOptionIDs, optionID)) return false;
    if (IsSameOptionType(optionID, GetSelectedMainOptionID()) || IsSameFixedMainOptionType(optionID)) return false;
    for (int k = 0; k < GetSubOptionCount(); ++k)
        if (k != ignoredPosition && m_SelectedSubOptionIDs[size_t(k)] == optionID) return false;
    return true;
}

// Moves one sub option to the next permitted entry of the pool, wrapping at both ends, and tells
// the popup. It does not look at m_bReadOnly, so callers have to. A direction of 0 counts as
// forward.
bool CUIRecruitEquipCustomSlot::ChangeSubOption(int position, int direction) {
    const int n = int(m_SubOptionIDs.size());
    // When the pool is no larger than the number of chosen options, there is no spare entry to
    // switch to.
    if (position < 0 || position >= GetSubOptionCount() || n <= GetSubOptionCount()) return false;
    const int current = m_SelectedSubOptionIDs[size_t(position)];
    const auto found = std::ranges::find(m_SubOptionIDs, current);
    const int step = direction >= 0 ? 1 : -1;
    // An option outside the pool starts the walk at its first or last entry.
    const int start = found != m_SubOptionIDs.end() ? int(found - m_SubOptionIDs.begin()) : (step > 0 ? -1 : n);
    // Running up to n visits each pool entry once, ending with the current option when it is in
    // the pool. That one is ignored at its own position, so it is chosen again if nothing else
    // fits and it is still permitted; false means that not even it was.
    for (int s = 1; s <= n; ++s) {
        // Adding n after the first remainder is needed because % keeps the sign of a negative
        // number in C++. With n = 5, start = 0 and a step of -1, the first index is (-1 % 5 + 5) %
        // 5 = 4.
        const int candidate = m_SubOptionIDs[size_t(((start + s * step) % n + n) % n)];
        if (!CanSelectSubOption(candidate, position)) continue;
        m_SelectedSubOptionIDs[size_t(position)] = candidate;
        RefreshSubOption(position);
        if (const auto action = m_OnClickSubOption) action(m_nIndex, position);
        return true;
    }
    return false;
}

// Builds a throwaway record from what the slot shows now, not from the popup's record, so the info
// popup matches the options on screen. Gives null when the slot has no piece.
Shared<CItem> CUIRecruitEquipCustomSlot::CreateCurrentItem() const {
    if (m_nItemID < 1) return nullptr;
    WSRecruitEquipmentPickupData record;
    record.Num = m_nIndex;
    record.ItemID = m_nItemID;
    record.OptionID = GetSelectedMainOptionID();
    record.SubOptionIDList = m_SelectedSubOptionIDs;
    return EquipmentPickup::CreateTempItem(&record, 0, false);
}

void CUIRecruitEquipCustomSlot::OnClickEquipment() {
    if (m_bReadOnly) return;
    // Calling a local copy keeps the function alive even if the call leads to the member being
    // reset, as Release does.
    if (const auto action = m_OnClickEquipment) action(m_nIndex);
}

// Has no read-only check, so a confirmed piece can still be looked at.
void CUIRecruitEquipCustomSlot::OnLongPressEquipment() {
    if (const auto item = CreateCurrentItem())
        CUIManager::Instance().GetUI<CUIItemInfoPopup>()->Open(item, nullptr, false, false);
}

void CUIRecruitEquipCustomSlot::OnClickMainOption(int position) {
    if (m_bReadOnly || position < 0 || position >= int(m_MainOptionIDs.size())) return;
    const int mainID = m_MainOptionIDs[size_t(position)];
    if (mainID < 1) return;
    // Must be set before the loop: ChangeSubOption asks CanSelectSubOption, which compares against
    // the selected main option, and with the old index it could move a sub option onto the new
    // main option's type.
    m_nSelectedMainOptionIndex = position;
    // A sub option of the new main option's kind moves on to the next that may stand there.
    for (int k = 0; k < GetSubOptionCount(); ++k) {
        const int subID = m_SelectedSubOptionIDs[size_t(k)];
        // The change happens inside the condition. A sub option of another type is left alone, and
        // a clashing one is moved forward; just a failed move gets past this line to the log. Each
        // successful move has already reported itself through m_OnClickSubOption, so the popup's
        // record has the new sub options before the main option is reported below.
        if (!IsSameOptionType(subID, mainID) || ChangeSubOption(k, +1)) continue;
        CDebug::LogError(
            Format("Failed to change recruit equipment sub option. SlotIndex:{0}, OptionIndex:{1}, "
                   "MainOptionID:{2}, SubOptionID:{3}",
                   m_nIndex, k, mainID, subID));
    }
    RefreshMainOptions();
    if (const auto action = m_OnClickMainOption) action(m_nIndex, position);
}

void CUIRecruitEquipCustomSlot::OnClickSubOptionRight(int position) {
    if (!m_bReadOnly) ChangeSubOption(position, +1);
}

void CUIRecruitEquipCustomSlot::OnClickSubOptionLeft(int position) {
    if (!m_bReadOnly) ChangeSubOption(position, -1);
}

// The pick-up popup

void CUIRecruitEquipCustomPopup::Open(Row<CRecruitGroupTemplet> group, ConfirmAction onConfirm) {
    // The group is used later, to open the picker and to supply the ID for the save request;
    // without one, CoSave ends before sending.
    m_RecruitGroupTemplet = std::move(group);
    m_OnConfirm = std::move(onConfirm);
    OpenUI();
}

// Takes the first pool entries without testing them against the main options. The slot leaves out
// clashing ones when it is filled, and SyncPickupList copies the slot's result back before saving.
void CUIRecruitEquipCustomPopup::SetDefaultSubOptions(WSRecruitEquipmentPickupData& record) {
    record.SubOptionIDList.clear();
    for (const int id : PickupSubOptionPool(record.ItemID)) {
        if (int(record.SubOptionIDList.size()) >= CUIRecruitEquipCustomSlot::SUB_OPTION_COUNT) break;
        record.SubOptionIDList.push_back(id);
    }
}

// Works on a copy, so edits in the popup do not touch the manager's records until they are
// confirmed. Only missing parts get defaults, and the item comes first because the default main
// and sub options depend on it. With a null source every part is a default.
EquipPickupRecord CUIRecruitEquipCustomPopup::MakeRecord(int slot, const WSRecruitEquipmentPickupData* source) {
    auto record = MakeShared<WSRecruitEquipmentPickupData>();
    if (source) *record = *source;
    record->Num = slot;
    if (record->ItemID < 1) record->ItemID = EquipmentPickup::GetDefaultPickupItemID(slot);
    if (record->OptionID < 1) EquipmentPickup::SetDefaultMainOption(*record);
    if (record->SubOptionIDList.empty()) SetDefaultSubOptions(*record);
    return record;
}

void CUIRecruitEquipCustomPopup::OnOpen() {
    PopupWindow::OnOpen();
    const CRecruitEquipmentPickup& model = CRecruitManager::Instance()->RecruitEquipmentPickup;
    // Once the model counts as selected, the popup merely shows the choice: the confirm button is
    // hidden and the click handlers return early.
    m_bReadOnly = model.IsSelected;
    m_ConfirmButton->SetActive(!m_bReadOnly);
    m_PickupList.clear();
    // Makes one record per slot widget, even where the model has fewer, so list index, slot index
    // and the record's Num agree.
    for (size_t i = 0; i < m_CustomSlots.size(); ++i) {
        const auto& source = i < model.EquipmentPickupList.size() ? model.EquipmentPickupList[i] : nullptr;
        m_PickupList.push_back(MakeRecord(int(i), source.Get()));
    }
    RefreshSlots();
}

// Refills every slot from its record. Choices made in other slots survive this because each option
// click has already been written to m_PickupList.
void CUIRecruitEquipCustomPopup::RefreshSlots() {
    for (size_t i = 0; i < m_CustomSlots.size(); ++i) {
        const auto& slot = m_CustomSlots[i];
        slot->SetEvent(Guard([this](int index) { OnClickEquipment(index); }),
                       Guard([this](int index, int position) { OnClickMainOption(index, position); }),
                       Guard([this](int index, int position) { OnClickSubOption(index, position); }));
        slot->SetData(int(i), i < m_PickupList.size() ? m_PickupList[i] : nullptr,
                      EquipmentPickup::GetDefaultPickupItemID(int(i)), m_bReadOnly);
    }
}

// Clears the state of this opening, including the callback and the records, so whatever still
// needs them has to run before.
void CUIRecruitEquipCustomPopup::Close() {
    m_RecruitGroupTemplet = nullptr;
    m_PickupList.clear();
    m_OnConfirm = nullptr;
    m_bRequesting = false;
    m_bReadOnly = false;
    PopupWindow::Close();
}

void CUIRecruitEquipCustomPopup::Release() {
    for (const auto& slot : m_CustomSlots) slot->Release();
}

void CUIRecruitEquipCustomPopup::OnClickEquipment(int slot) {
    if (m_bReadOnly || slot < 0 || slot >= int(m_CustomSlots.size())) return;
    // The slot number is captured in the callback, since the picker itself knows only item IDs.
    // The pieces of the other slots are passed as exclusions to keep one piece from being offered
    // for two slots.
    CUIManager::Instance().GetUI<CUIRecruitEquipSelectItemPopup>()->Open(
        m_RecruitGroupTemplet, GetPickupItemID(slot), GetExcludePickupItemIDList(slot),
        Guard([this, slot](int itemID) { ChangeEquipmentItem(slot, itemID); }));
}

int CUIRecruitEquipCustomPopup::GetPickupItemID(int slot) const {
    if (slot >= 0 && slot < int(m_PickupList.size()) && m_PickupList[size_t(slot)] &&
        m_PickupList[size_t(slot)]->ItemID > 0)
        return m_PickupList[size_t(slot)]->ItemID;
    return EquipmentPickup::GetDefaultPickupItemID(slot);
}

// Leaves out the slot's own piece, which must stay available in the picker as the current choice.
std::vector<int> CUIRecruitEquipCustomPopup::GetExcludePickupItemIDList(int slot) const {
    std::vector<int> ids;
    for (size_t i = 0; i < m_PickupList.size(); ++i)
        if (int(i) != slot && m_PickupList[i]) EquipmentPickup::AddOptionID(ids, m_PickupList[i]->ItemID);
    return ids;
}

// Fills any gap with default records so that the index still matches the slot: with one record in
// the list, asking for slot 3 adds records 1, 2 and 3. Gives null for a negative slot.
EquipPickupRecord CUIRecruitEquipCustomPopup::GetOrCreatePickupData(int slot) {
    if (slot < 0) return nullptr;
    while (int(m_PickupList.size()) <= slot) m_PickupList.push_back(MakeRecord(int(m_PickupList.size()), nullptr));
    auto& record = m_PickupList[size_t(slot)];
    if (!record) record = MakeRecord(slot, nullptr);
    return record;
}

void CUIRecruitEquipCustomPopup::ChangeEquipmentItem(int slot, int itemID) {
    if (itemID < 1) return;
    const auto record = GetOrCreatePickupData(slot);
    if (!record) return;
    record->ItemID = itemID;
    // The old options belong to the previous piece's groups, so they are dropped before the
    // defaults for the new item are set. The record is shared with m_PickupList, so these writes
    // reach the list directly.
    record->OptionID = 0;
    record->SubOptionIDList.clear();
    EquipmentPickup::SetDefaultMainOption(*record);
    SetDefaultSubOptions(*record);
    RefreshSlots();
}

void CUIRecruitEquipCustomPopup::OnClickMainOption(int slot, int position) {
    if (m_bReadOnly || slot < 0 || slot >= int(m_CustomSlots.size())) return;
    if (const auto record = GetOrCreatePickupData(slot))
        record->OptionID = m_CustomSlots[size_t(slot)]->GetMainOptionID(position);
}

// The position is not needed because the slot's whole sub option list is copied.
void CUIRecruitEquipCustomPopup::OnClickSubOption(int slot, [[maybe_unused]] int position) {
    if (!m_bReadOnly) SyncSubOptionData(slot);
}

// Makes the record's sub options match the slot's. If the record has {5, 7, 9} and the slot holds
// 5 and 8, the list is cut to {5, 7} and then becomes {5, 8}. A longer slot list adds a 0 first,
// which the id then replaces.
void CUIRecruitEquipCustomPopup::SyncSubOptionData(int slot) {
    if (slot < 0 || slot >= int(m_CustomSlots.size())) return;
    const auto record = GetOrCreatePickupData(slot);
    if (!record) return;
    const auto& source = *m_CustomSlots[size_t(slot)];
    const int count = source.GetSubOptionCount();
    std::vector<int>& list = record->SubOptionIDList;
    if (int(list.size()) > count) list.resize(size_t(count));
    for (int j = 0; j < count; ++j) {
        const int id = source.GetSubOptionID(j);
        if (j >= int(list.size())) list.push_back(0);
        if (id >= 1) list[size_t(j)] = id;
    }
}

void CUIRecruitEquipCustomPopup::SyncPickupList() {
    for (int i = 0; i < int(m_PickupList.size()); ++i) SyncSubOptionData(i);
}

void CUIRecruitEquipCustomPopup::OnClickConfirm() {
    // m_bRequesting turns true only after the player has agreed, so m_CoSave is what stops a
    // second confirm while the question is still open.
    if (m_bReadOnly || m_bRequesting || m_CoSave) return;
    m_CoSave = Run(CoSave());
}

Routine CUIRecruitEquipCustomPopup::CoSave() {
    const bool accepted = co_await CUIMessageBox::QuestionMessage(GetML("SYS_POPUP_RECRUIT_RENEWAL_EQUIP_TITLE"),
                                                                  GetML("SYS_POPUP_RECRUIT_RENEWAL_EQUIP_DESC"))
                              ->SetYes(GetML("SYS_OK"))
                              ->DimBlock()
                              ->ResultButton();
    // The group is tested after the wait because Close sets it to null, and that may have happened
    // while the question was open.
    if (!accepted || !m_RecruitGroupTemplet) co_return;
    m_bRequesting = true;
    // Has to come before the records are copied, because a slot may have dropped or filled in sub
    // options on display without a click that would have reported them.
    SyncPickupList();
    std::vector<WSRecruitEquipmentPickupData> list;
    for (const auto& record : m_PickupList)
        if (record) list.push_back(*record);
    const auto answer = co_await CNetwork::ReqRecruitEquipmentPickupUpdate(m_RecruitGroupTemplet->ID, list);
    // Reset before the answer is looked at, so that a refused request does not block the next
    // confirm.
    m_bRequesting = false;
    // Refused, the popup stays as it was for the player to choose again.
    if (!answer) co_return;
    // Must precede Close, which empties m_PickupList and m_OnConfirm.
    ApplyConfirmedPickupList();
    Close();
}

void CUIRecruitEquipCustomPopup::ApplyConfirmedPickupList() {
    CRecruitEquipmentPickup& model = CRecruitManager::Instance()->RecruitEquipmentPickup;
    std::vector<WSRecruitEquipmentPickupData> list;
    for (const auto& record : m_PickupList)
        if (record) list.push_back(*record);
    // An incomplete choice is dropped by the pick-up, and then no slot goes to the page.
    model.SetData(list, true);
    const auto onConfirm = m_OnConfirm;
    if (!onConfirm) return;
    // Iterates over a copy of the list, so a callback that changes the model does not disturb the
    // loop. The records are read back from the model rather than from the popup, so the caller
    // sees what was actually kept.
    const auto saved = model.EquipmentPickupList;
    for (size_t i = 0; i < saved.size(); ++i) onConfirm(int(i), saved[i]);
}

// The piece picker

void CUIRecruitEquipSelectItemScrollCell::UpdateContent(const Shared<CItem>& item) {
    // Stored even when null, so that an empty cell counts as unselected and ignores clicks instead
    // of acting on the item it showed before.
    m_Item = item;
    m_ItemThumbnail->GetNode()->SetActive(bool(item));
    if (!item) return;
    GetNode()->SetName(std::to_string(item->ID()));
    m_ItemThumbnail->SetData(item);
    // Cells are reused for other items, so the mark has to be worked out anew with each content.
    UpdateSelection();
}

bool CUIRecruitEquipSelectItemScrollCell::IsSelected() const {
    return m_Item && IsSelectFunc && IsSelectFunc(m_Item->ID());
}

void CUIRecruitEquipSelectItemScrollCell::UpdateSelection() { m_ItemThumbnail->SetSelect(IsSelected()); }

void CUIRecruitEquipSelectItemScrollCell::OnCellClick() {
    if (m_Item) ReuseCell::OnCellClick();
}

void CUIRecruitEquipSelectItemScrollCell::Release() {
    m_ItemThumbnail->Release();
    m_Item = nullptr;
}

// Cells hold no selection of their own; they ask the list through IsSelectFunc. One change of
// m_nSelectedItemID is therefore enough, followed by a refresh of the cells.
void CUIRecruitEquipSelectItemScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CItem>>> cell) {
    CUIReuseScrollView<Shared<CItem>>::InitializeCell(cell);
    if (const auto select = cell.As<CUIRecruitEquipSelectItemScrollCell>()) {
        select->IsSelectFunc = Guard([this](int itemID) { return itemID == m_nSelectedItemID; });
    }
}

void CUIRecruitEquipSelectItemScrollView::SetSelectedItemID(int itemID) {
    // Set before the cells are updated, since they compare against this value.
    m_nSelectedItemID = itemID;
    UpdateCellsSelection();
}

void CUIRecruitEquipSelectItemScrollView::Release() {
    m_nSelectedItemID = 0;
    ReuseList::Release();
}

CUIRecruitEquipSelectItemPopup::CUIRecruitEquipSelectItemPopup()
    : m_EquipFilterResult(MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::EQUIP_ALL)) {}

void CUIRecruitEquipSelectItemPopup::Open(Row<CRecruitGroupTemplet> group, int currentItemID,
                                          const std::vector<int>& excludeItemIDs, std::function<void(int)> onConfirm) {
    m_RecruitGroupTemplet = std::move(group);
    m_nCurrentItemID = currentItemID;
    m_OnConfirm = std::move(onConfirm);
    // The exclusions have to be complete before SetData runs below, because it builds the item
    // list from them.
    m_ExcludeItemIDList.clear();
    for (const int id : excludeItemIDs) EquipmentPickup::AddOptionID(m_ExcludeItemIDList, id);
    m_EquipFilterOnObject->SetActive(false);
    OpenUI();
    SetData(currentItemID);
}

void CUIRecruitEquipSelectItemPopup::OnOpen() {
    PopupWindow::OnOpen();
    Initialize();
}

void CUIRecruitEquipSelectItemPopup::Initialize() {
    // Both OnOpen and SetData call this, so the flag makes sure the handlers are set up once,
    // whichever comes first. Close leaves the flag on, and the handlers stay for the next opening.
    if (m_bInit) return;
    m_bInit = true;
    m_FilterToggleGroup->InitToggleGroup(Guard([this](int tab) { OnClickFilterToggle(tab); }));
    m_ScrollView->OnClickAction = Guard([this](const Shared<CItem>& item) { OnClickItem(item); });
}

bool CUIRecruitEquipSelectItemPopup::PassesTab(EQUIP_SELECT_FILTER_TYPE tab, const CItem& item) {
    // An item without its table row passes no tab, not even ALL.
    if (!item.Templet) return false;
    const int sub = int(item.ItemSubType());
    switch (tab) {
        case EQUIP_SELECT_FILTER_TYPE::ALL: return true;
        case EQUIP_SELECT_FILTER_TYPE::WEAPON: return item.ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_WEAPON;
        case EQUIP_SELECT_FILTER_TYPE::ACCESSORY: return item.ItemSubType() == ITEM_SUB_TYPE::ITS_EQUIP_ACCESSORY;
        case EQUIP_SELECT_FILTER_TYPE::ARMOR:
            // Relies on the armor sub types lying side by side in the enum from helmet to shoes; a
            // value placed between them would count as armor.
            return sub >= int(ITEM_SUB_TYPE::ITS_EQUIP_HELMET) && sub <= int(ITEM_SUB_TYPE::ITS_EQUIP_SHOES);
    }
    return false;
}

void CUIRecruitEquipSelectItemPopup::SetData(int currentItemID) {
    Initialize();
    m_AllItemDataList.clear();
    if (!m_RecruitGroupTemplet) return;
    std::vector<int> listed;
    for (const auto& recipe :
         RecruitTables::Instance().GetRecruitItemRecipeTempletsByGroup(m_RecruitGroupTemplet->ID)) {
        if (!recipe || recipe->ItemID < 1) continue;
        const int id = recipe->ItemID;
        // The current piece stays in the list even if it is among the exclusions, so the picker
        // can open with it selected.
        if (PickupHolds(m_ExcludeItemIDList, id) && id != currentItemID) continue;
        // Several recipes of a group may name the same item, which should appear once.
        if (PickupHolds(listed, id)) continue;
        const auto templet = ItemTables::Instance().GetItemTemplet(id);
        if (!templet || templet->ItemType != ITEM_TYPE::IT_EQUIP) continue;
        listed.push_back(id);
        m_AllItemDataList.push_back(MakeShared<CItem>(id, 1));
    }
    m_eFilterType = EQUIP_SELECT_FILTER_TYPE::ALL;
    m_EquipFilterObject->SetActive(false);
    // Set without notifying, because the toggle's handler would refresh the list by itself;
    // RefreshList below does it once, with the current item.
    m_FilterToggleGroup->SetIsOnWithoutNotify(int(EQUIP_SELECT_FILTER_TYPE::ALL));
    m_EquipFilterResult->Clear();
    RefreshList(currentItemID);
}

// Narrows the items by tab first and by the popup's filter second, then settles the selection. A
// wanted item that was filtered out gives way to the first one left: with 101 and 205 listed and
// 300 wanted, 101 is selected. An empty list gives 0, which clears the selection.
void CUIRecruitEquipSelectItemPopup::RefreshList(int wantedItemID) {
    std::vector<Shared<CItem>> passing;
    for (const auto& item : m_AllItemDataList)
        if (item && PassesTab(m_eFilterType, *item)) passing.push_back(item);
    m_FilteredItemDataList = CFilterResult::GetFilterItemData(m_EquipFilterResult, passing);
    const bool listed = std::ranges::any_of(m_FilteredItemDataList,
                                            [&](const auto& item) { return item && item->ID() == wantedItemID; });
    if (wantedItemID < 1 || !listed)
        wantedItemID = m_FilteredItemDataList.empty() ? 0 : m_FilteredItemDataList.front()->ID();
    m_ScrollView->SetData(m_FilteredItemDataList, false, true);
    Highlight(wantedItemID);
}

// Moves the popup's selected item, the mark in the list and the tooltip together, so that they
// agree. An ID that is not in the filtered list clears the selection and closes the tooltip.
void CUIRecruitEquipSelectItemPopup::Highlight(int itemID) {
    const auto found =
        std::ranges::find_if(m_FilteredItemDataList, [&](const auto& item) { return item && item->ID() == itemID; });
    m_SelectedItem = found != m_FilteredItemDataList.end() ? *found : nullptr;
    m_ScrollView->SetSelectedItemID(m_SelectedItem ? m_SelectedItem->ID() : 0);
    if (m_SelectedItem) {
        m_ItemToolTip->GetNode()->SetActive(true);
        m_ItemToolTip->Open(m_SelectedItem, nullptr, false);
        m_ItemToolTip->ChangeInteractable(false, true);
    } else {
        m_ItemToolTip->Close();
    }
}

int CUIRecruitEquipSelectItemPopup::SelectedItemID() const { return m_SelectedItem ? m_SelectedItem->ID() : 0; }

void CUIRecruitEquipSelectItemPopup::OnClickFilterToggle(int tab) {
    // The clamp keeps the cast within the range 0 to 3, so a tab of -1 becomes 0 and 7 becomes 3.
    m_eFilterType = EQUIP_SELECT_FILTER_TYPE(std::clamp(tab, 0, 3));
    // The filter is dropped with the tab because ARMOR offers a different filter category from the
    // other tabs, see OnClickFilter.
    m_EquipFilterResult->Clear();
    m_EquipFilterOnObject->SetActive(m_EquipFilterResult->IsFillteringNew());
    m_EquipFilterObject->SetActive(m_eFilterType != EQUIP_SELECT_FILTER_TYPE::ALL);
    // Passing the present selection keeps it if it also passes the new tab.
    RefreshList(SelectedItemID());
}

void CUIRecruitEquipSelectItemPopup::OnClickFilter() {
    using Category = CUIFilterListOptionPopup::UI_FILTER_CATEGORY_TYPE;
    const Category category =
        m_eFilterType == EQUIP_SELECT_FILTER_TYPE::ARMOR ? Category::FILTER_SET_OPTION : Category::FILTER_ITEM_BATTLE;
    CUIManager::Instance().GetUI<CUIFilterListOptionPopup>()->Open(
        category, m_EquipFilterResult, Guard([this](Shared<CFilterResult> state) { EquipFilterComplete(state); }), {});
}

void CUIRecruitEquipSelectItemPopup::EquipFilterComplete(Shared<CFilterResult> state) {
    // A null state keeps the filter as it was; the list is refreshed in either case.
    if (state) m_EquipFilterResult = std::move(state);
    m_EquipFilterOnObject->SetActive(m_EquipFilterResult->IsFillteringNew());
    RefreshList(SelectedItemID());
}

void CUIRecruitEquipSelectItemPopup::OnClickItem(const Shared<CItem>& item) {
    if (item) Highlight(item->ID());
}

void CUIRecruitEquipSelectItemPopup::OnClickConfirm() {
    const auto onConfirm = m_OnConfirm;
    // Runs before Close, which clears both the selected item and the callback. With nothing
    // selected the popup just closes and the slot keeps its piece.
    if (const int itemID = SelectedItemID(); itemID > 0 && onConfirm) onConfirm(itemID);
    Close();
}

void CUIRecruitEquipSelectItemPopup::Close() {
    m_RecruitGroupTemplet = nullptr;
    m_SelectedItem = nullptr;
    m_OnConfirm = nullptr;
    m_nCurrentItemID = 0;
    m_AllItemDataList.clear();
    m_FilteredItemDataList.clear();
    m_ExcludeItemIDList.clear();
    PopupWindow::Close();
}

void CUIRecruitEquipSelectItemPopup::Release() {
    m_ScrollView->Release();
    m_ItemToolTip->Close();
}
