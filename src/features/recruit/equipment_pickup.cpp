/*
 * Holds the player's equipment choice by slot, checks it against the item tables and builds a
 * preview item from it. Data from the server enters through SetData, which empties the object,
 * files each choice under its slot and keeps the result only if it is current and complete.
 * EnsureDefaultData fills gaps in dependent order: piece, main option, sub options. The static
 * helpers share one view of main options, in which a group of one is fixed and a larger group is a
 * choice. CreateTempItem then joins the options with the mileage levels of a matching recipe.
 */
#include "features/recruit/equipment_pickup.h"

#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/recruit/recruit_manager.h"
#include "player/items/item.h"
#include "player/player.h"
#include "player/server_dates.h"

#include <algorithm>

namespace {

/// The month is the server's, in universal time; a time that cannot be read is never this month's.
bool IsInThisMonth(std::string_view text) {
    const DateTime time = ParseServerDate(text);
    const DateTime now = CPlayer::ServerTime_RealTime();
    // The year is compared as well, or a choice from the same month of an earlier year would pass.
    return IsDateSet(time) && time.Year() == now.Year() && time.Month() == now.Month();
}

/// A group of one is a fixed main option, and a larger one a choice.
std::vector<RowList<CItemOptionTemplet>> MainOptionGroups(int itemID) {
    // An unknown piece gives no groups, so callers see it as having neither fixed nor selectable
    // main options.
    std::vector<RowList<CItemOptionTemplet>> groups;
    if (const auto item = ItemTables::Instance().GetItemTemplet(itemID)) {
        for (const int id : item->MainOptionGroupIDList)
            groups.push_back(ItemTables::Instance().GetItemOptionTempletFromGroup(id));
    }
    return groups;
}

/// Every option of the piece's sub option groups, each once, in group and table order.
std::vector<int> SubOptionPool(int itemID) {
    // The order matters: SetDefaultSubOptionIDList takes the earliest options of this pool that
    // fit.
    std::vector<int> pool;
    if (const auto item = ItemTables::Instance().GetItemTemplet(itemID)) {
        for (const int group : item->SubOptionGroupIDList)
            for (const auto& option : ItemTables::Instance().GetItemOptionTempletFromGroup(group))
                if (option) CRecruitEquipmentPickup::AddOptionID(pool, option->ID);
    }
    return pool;
}

}  // namespace

void CRecruitEquipmentPickup::SetData(const std::vector<WSRecruitEquipmentPickupData>& choices, bool isUpdate) {
    // Everything is reset first, so a slot absent from the new data does not keep its old choice
    // and both flags start as false.
    Release();
    std::string_view updateTime;
    for (const auto& choice : choices) {
        // A negative number belongs to no slot. Such an entry is passed over before its update
        // time could be used for the month check below.
        if (choice.Num < 0) continue;
        SetPickupData(choice.Num, MakeShared<WSRecruitEquipmentPickupData>(choice));
        // The first time that is filled in dates the whole set; later entries are not compared
        // with it.
        if (updateTime.empty()) updateTime = choice.UpdateTime;
    }

    if (isUpdate || IsInThisMonth(updateTime)) MarkServerSaved();
    // IsSelected is set by MarkServerSaved alone. It is therefore still false when the month check
    // failed, and this one test drops both outdated and incomplete choices, clearing IsServerSaved
    // as well.
    if (!IsSelected) Release();
}

void CRecruitEquipmentPickup::SetPickupData(int index, Shared<WSRecruitEquipmentPickupData> choice) {
    if (index < 0 || index >= MAX_SLOT_COUNT) return;
    // The list grows only as far as needed: setting slot 2 in an empty list makes three entries,
    // of which 0 and 1 are null.
    if (index >= std::ssize(EquipmentPickupList)) EquipmentPickupList.resize(index + 1);
    // The number is made to match the slot because IsAllSelected rejects a choice whose Num
    // differs from its position.
    if (choice) choice->Num = index;
    EquipmentPickupList[index] = std::move(choice);
}

void CRecruitEquipmentPickup::MarkServerSaved() {
    IsServerSaved = true;
    // IsSelected is a snapshot taken here. Later changes to the list do not update it.
    IsSelected = IsAllSelected();
}

bool CRecruitEquipmentPickup::IsAllSelected() const {
    if (std::ssize(EquipmentPickupList) < MAX_SLOT_COUNT) return false;
    for (int slot = 0; slot < MAX_SLOT_COUNT; ++slot) {
        const auto& choice = EquipmentPickupList[slot];
        // The null test has to come first, as the others read the choice.
        if (!choice || choice->Num != slot || choice->ItemID < 1 || !IsValidSubOptionIDList(*choice)) return false;
        // A missing main option is a gap only if the piece offers a choice; with fixed options
        // alone, OptionID may stay 0.
        if (choice->OptionID < 1 && HasSelectableMainOption(choice->ItemID)) return false;
    }
    return true;
}

bool CRecruitEquipmentPickup::IsAllObtained() const {
    // IsAllSelected has to run first: it proves that the first three entries exist and are not
    // null, which the range and the lambda rely on.
    return IsAllSelected() && std::all_of(EquipmentPickupList.begin(), EquipmentPickupList.begin() + MAX_SLOT_COUNT,
                                          [](const auto& choice) { return choice->IsObtained == OBTAINED_STATE; });
}

bool CRecruitEquipmentPickup::HasSelectableMainOption(int itemID) {
    return std::ranges::any_of(MainOptionGroups(itemID), [](const auto& group) { return group.size() >= 2; });
}

// Requires exactly four different positive IDs, none matching the kind of the chosen main option
// or of a fixed one. Among themselves the sub options are compared by ID, not by kind.
bool CRecruitEquipmentPickup::IsValidSubOptionIDList(const WSRecruitEquipmentPickupData& choice) {
    const std::vector<int>& ids = choice.SubOptionIDList;
    return std::ssize(ids) == SUB_OPTION_COUNT && std::ranges::all_of(ids, [&](int id) {
               return id > 0 && std::ranges::count(ids, id) == 1 && !IsSameOptionType(id, choice.OptionID) &&
                      !IsSameFixedMainOptionType(choice.ItemID, id);
           });
}

// Options are of one kind when both StatType and ApplyingType agree, even if their IDs differ. An
// ID of 0 or less, or one without a record, matches nothing, so an unset main option blocks no sub
// option.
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

// Checks the IDs alone, for callers without a piece at hand; clashes with main options go
// unnoticed here.
bool CRecruitEquipmentPickup::IsValidSubOptionIDList(const std::vector<int>& ids) {
    return std::ssize(ids) == SUB_OPTION_COUNT &&
           std::ranges::all_of(ids, [&](int id) { return id > 0 && std::ranges::count(ids, id) == 1; });
}

// Does not look at how many sub options are held, so the caller has to enforce the limit of four.
bool CRecruitEquipmentPickup::CanSelectSubOption(const WSRecruitEquipmentPickupData* choice, int optionID) {
    if (!choice || optionID <= 0) return false;
    if (std::ranges::find(choice->SubOptionIDList, optionID) != choice->SubOptionIDList.end()) return false;
    return !IsSameOptionType(optionID, choice->OptionID) && !IsSameFixedMainOptionType(choice->ItemID, optionID);
}

std::vector<WSRecruitEquipmentPickupData> CRecruitEquipmentPickup::GetUpdateData() const {
    std::vector<WSRecruitEquipmentPickupData> list;
    for (const auto& choice : EquipmentPickupList)
        if (choice) list.push_back(*choice);
    return list;
}

int CRecruitEquipmentPickup::GetDefaultPickupItemID(int slot) {
    const auto config =
        GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::EQUIP_RECRUIT_CUSTOM_PICK_UP_SELECT_ID_LIST);
    if (!config || slot < 0) return 0;
    // A filled list takes precedence over the single value. With two entries, slots 0 and 1 get
    // them and slot 2 gets 0. Without a list, the single value serves slot 0 only.
    if (!config->ValueList.empty()) return slot < std::ssize(config->ValueList) ? config->ValueList[size_t(slot)] : 0;
    return slot == 0 ? config->Value : 0;
}

void CRecruitEquipmentPickup::SetDefaultMainOption(WSRecruitEquipmentPickupData& choice) {
    for (const auto& group : MainOptionGroups(choice.ItemID)) {
        // Fixed groups need no choice and are skipped. Only the first selectable group is used,
        // since a choice holds a single OptionID.
        if (group.size() < 2) continue;
        if (group.front()) choice.OptionID = group.front()->ID;
        return;
    }
}

void CRecruitEquipmentPickup::SetDefaultSubOptionIDList(WSRecruitEquipmentPickupData& choice) {
    // Cleared first because CanSelectSubOption checks against the list as it grows; old entries
    // would block their own options. If fewer than four fit, the list stays short and remains
    // invalid.
    choice.SubOptionIDList.clear();
    for (const int id : SubOptionPool(choice.ItemID)) {
        if (std::ssize(choice.SubOptionIDList) >= SUB_OPTION_COUNT) break;
        if (CanSelectSubOption(&choice, id)) choice.SubOptionIDList.push_back(id);
    }
}

void CRecruitEquipmentPickup::EnsureDefaultData() {
    for (int slot = 0; slot < MAX_SLOT_COUNT; ++slot) {
        Shared<WSRecruitEquipmentPickupData> choice =
            slot < std::ssize(EquipmentPickupList) ? EquipmentPickupList[size_t(slot)] : nullptr;
        if (!choice) choice = MakeShared<WSRecruitEquipmentPickupData>();
        choice->Num = slot;
        // The order of the next three steps matters. The main option is drawn from the piece's
        // groups, and the sub options are tested against both the piece and the main option.
        if (choice->ItemID < 1) choice->ItemID = GetDefaultPickupItemID(slot);
        if (choice->OptionID < 1) SetDefaultMainOption(*choice);
        // An invalid list is replaced whole, so even its usable entries are not kept.
        if (!IsValidSubOptionIDList(*choice)) SetDefaultSubOptionIDList(*choice);
        SetPickupData(slot, std::move(choice));
    }
    while (std::ssize(EquipmentPickupList) > MAX_SLOT_COUNT) EquipmentPickupList.pop_back();
}

Row<CRecruitItemRecipeTemplet> CRecruitEquipmentPickup::GetRecruitItemRecipeTemplet(int recruitGroupID, int itemID) {
    // A positive group is searched alone and gives null if it lacks the piece. Only a group of 0
    // or less asks all equipment banners.
    if (recruitGroupID > 0) {
        for (const auto& recipe : RecruitTables::Instance().GetRecruitItemRecipeTempletsByGroup(recruitGroupID))
            if (recipe && recipe->ItemID == itemID) return recipe;
        return nullptr;
    }
    return GetRecruitItemRecipeTemplet(itemID);
}

// Passes only positive group IDs to the two-argument overload. That overload calls back here for
// the rest, so without the check the two would call each other endlessly.
Row<CRecruitItemRecipeTemplet> CRecruitEquipmentPickup::GetRecruitItemRecipeTemplet(int itemID) {
    // The equipment banners that the account knows, in their order.
    for (const auto& banner : CRecruitManager::Instance()->GetRecruitDataList(RECRUIT_TYPE::EQUIPMENT_SELECTION))
        if (banner->GroupID > 0)
            if (const auto recipe = GetRecruitItemRecipeTemplet(banner->GroupID, itemID)) return recipe;
    return nullptr;
}

int CRecruitEquipmentPickup::GetRecruitItemRecipeID(int recruitGroupID, int itemID) {
    const auto recipe = GetRecruitItemRecipeTemplet(recruitGroupID, itemID);
    return recipe ? recipe->ID : 0;
}

std::vector<WSSubOption> CRecruitEquipmentPickup::CreateSubOptionList(const std::vector<int>& ids) {
    std::vector<WSSubOption> list;
    for (const int id : ids) list.push_back({.OptionID = id, .Level = 0, .BaseLevel = 0});
    return list;
}

void CRecruitEquipmentPickup::SetMileageSubOptionLevel(int recruitGroupID, int itemID,
                                                       std::vector<WSSubOption>& subOptions) {
    if (subOptions.empty()) return;
    // A group without the piece hands the question on to the equipment banners.
    auto recipe = GetRecruitItemRecipeTemplet(recruitGroupID, itemID);
    // For a group of 0 or less the first lookup has already gone through the banners, so it is not
    // repeated.
    if (!recipe && recruitGroupID > 0) recipe = GetRecruitItemRecipeTemplet(itemID);
    ApplyMileageSubOptionLevels(recipe, subOptions);
}

void CRecruitEquipmentPickup::ApplyMileageSubOptionLevels(Row<CRecruitItemRecipeTemplet> recipe,
                                                          std::vector<WSSubOption>& subOptions) {
    if (!recipe) return;
    const auto& levels = recipe->SubOptionLevelMileageList;
    // Stops at the shorter list: with three levels and four sub options, the fourth keeps its
    // level. Each level is narrowed to a byte.
    for (size_t i = 0; i < levels.size() && i < subOptions.size(); ++i)
        subOptions[i].Level = subOptions[i].BaseLevel = uint8_t(levels[i]);
}

void CRecruitEquipmentPickup::AddOptionID(std::vector<int>& ids, int optionID) {
    if (optionID >= 1 && std::ranges::find(ids, optionID) == ids.end()) ids.push_back(optionID);
}

// A fixed group adds its option, and a larger group adds the chosen one only if it contains it. If
// nothing was found, the chosen ID is used alone. AddOptionID drops IDs below 1 and duplicates, so
// the result can be empty.
std::vector<int> CRecruitEquipmentPickup::CreateMainOptionList(int itemID, int optionID) {
    std::vector<int> ids;
    for (const auto& group : MainOptionGroups(itemID)) {
        if (group.size() == 1) {
            if (group.front()) AddOptionID(ids, group.front()->ID);
        } else if (std::ranges::any_of(group, [&](const auto& option) { return option && option->ID == optionID; })) {
            AddOptionID(ids, optionID);
        }
    }
    if (ids.empty()) AddOptionID(ids, optionID);
    return ids;
}

Shared<CItem> CRecruitEquipmentPickup::CreateTempItem(const WSRecruitEquipmentPickupData* choice, int recruitGroupID,
                                                      [[maybe_unused]] bool isMileageReward) {
    if (!choice || choice->ItemID < 1 || !ItemTables::Instance().GetItemTemplet(choice->ItemID)) return nullptr;
    std::vector<WSSubOption> subOptions = CreateSubOptionList(choice->SubOptionIDList);
    // The levels are filled in before the list is moved into the item data. Without a recipe they
    // stay at 0.
    SetMileageSubOptionLevel(recruitGroupID, choice->ItemID, subOptions);
    WSItemData data;
    data.ItemID = choice->ItemID;
    data.Quantity = 1;
    data.OptionList = CreateMainOptionList(choice->ItemID, choice->OptionID);
    data.SubOptionList = std::move(subOptions);
    return MakeShared<CItem>(data);
}
