#include "features/recruit/equipment_pickup.h"

#include "data/items/item_tables.h"
#include "player/player.h"

#include <algorithm>

namespace {

bool IsInThisMonth(std::string_view text) {
    const auto time = DateTime::Parse(text);
    const DateTime now = CPlayer::ServerTime_RealTime();
    return time && time->Year() == now.Year() && time->Month() == now.Month();
}

/// A group of one is a fixed main option, and a larger one a choice.
std::vector<RowList<CItemOptionTemplet>> MainOptionGroups(int itemID) {
    std::vector<RowList<CItemOptionTemplet>> groups;
    if (const auto item = ItemTables::Instance().GetItemTemplet(itemID)) {
        for (const int id : item->MainOptionGroupIDList)
            groups.push_back(ItemTables::Instance().GetItemOptionTempletFromGroup(id));
    }
    return groups;
}

}  // namespace

void CRecruitEquipmentPickup::SetData(const std::vector<WSRecruitEquipmentPickupData>& choices, bool isUpdate) {
    Release();
    std::string_view updateTime;
    for (const auto& choice : choices) {
        if (choice.Num < 0) continue;
        SetPickupData(choice.Num, MakeShared<WSRecruitEquipmentPickupData>(choice));
        if (updateTime.empty()) updateTime = choice.UpdateTime;
    }

    if (isUpdate || IsInThisMonth(updateTime)) MarkServerSaved();
    if (!IsSelected) Release();
}

void CRecruitEquipmentPickup::SetPickupData(int index, Shared<WSRecruitEquipmentPickupData> choice) {
    if (index < 0 || index >= MAX_SLOT_COUNT) return;
    if (index >= std::ssize(EquipmentPickupList)) EquipmentPickupList.resize(index + 1);
    if (choice) choice->Num = index;
    EquipmentPickupList[index] = std::move(choice);
}

void CRecruitEquipmentPickup::MarkServerSaved() {
    IsServerSaved = true;
    IsSelected = IsAllSelected();
}

bool CRecruitEquipmentPickup::IsAllSelected() const {
    if (std::ssize(EquipmentPickupList) < MAX_SLOT_COUNT) return false;
    for (int slot = 0; slot < MAX_SLOT_COUNT; ++slot) {
        const auto& choice = EquipmentPickupList[slot];
        if (!choice || choice->Num != slot || choice->ItemID < 1 || !IsValidSubOptionIDList(*choice)) return false;
        if (choice->OptionID < 1 && HasSelectableMainOption(choice->ItemID)) return false;
    }
    return true;
}

bool CRecruitEquipmentPickup::IsAllObtained() const {
    return IsAllSelected() && std::all_of(EquipmentPickupList.begin(), EquipmentPickupList.begin() + MAX_SLOT_COUNT,
                                          [](const auto& choice) { return choice->IsObtained == OBTAINED_STATE; });
}

bool CRecruitEquipmentPickup::HasSelectableMainOption(int itemID) {
    return std::ranges::any_of(MainOptionGroups(itemID), [](const auto& group) { return group.size() >= 2; });
}

bool CRecruitEquipmentPickup::IsValidSubOptionIDList(const WSRecruitEquipmentPickupData& choice) {
    const std::vector<int>& ids = choice.SubOptionIDList;
    return std::ssize(ids) == SUB_OPTION_COUNT && std::ranges::all_of(ids, [&](int id) {
               return id > 0 && std::ranges::count(ids, id) == 1 && !IsSameOptionType(id, choice.OptionID) &&
                      !IsSameFixedMainOptionType(choice.ItemID, id);
           });
}

bool CRecruitEquipmentPickup::IsSameOptionType(int firstID, int secondID) {
    if (firstID <= 0 || secondID <= 0) return false;
    const auto first = ItemTables::Instance().GetItemOptionTemplet(firstID);
    const auto second = ItemTables::Instance().GetItemOptionTemplet(secondID);
    return first && second && first->StatType == second->StatType && first->ApplyingType == second->ApplyingType;
}

bool CRecruitEquipmentPickup::IsSameFixedMainOptionType(int itemID, int optionID) {
    return std::ranges::any_of(MainOptionGroups(itemID), [&](const auto& group) {
        return group.size() == 1 && IsSameOptionType(group.front()->ID, optionID);
    });
}
