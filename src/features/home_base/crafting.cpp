/*
 * Holds the state of two crafting facilities as the server reports it. The workshop counts crafts
 * per category. The custom craft keeps one piece of equipment, filled through `Init`, from which
 * the progress, the crafts left and the notice mark are derived, while the options on offer are
 * read from the item tables. Both ask the server for their state only once they are open.
 */
#include "features/home_base/crafting.h"

#include "base/format.h"
#include "base/numeric.h"
#include "data/config/game_config_tables.h"
#include "data/items/item_tables.h"
#include "engine/io/preferences.h"
#include "features/progression/unlock/content_manager.h"
#include "foundation/conversions.h"
#include "net/network.h"
#include "player/messages/craft_messages.h"
#include "player/server_dates.h"
#include "player/user/user_messages.h"

#include <algorithm>

namespace {

// An id of 0 is an unfilled place, so a list of zeros counts the same as an empty one.
bool HasChosenSubOption(const std::vector<WSSubOption>& options) {
    return std::ranges::any_of(options, [](const WSSubOption& option) { return option.OptionID != 0; });
}

// Weapons and accessories use their first unique option, the four armour parts their set. 0 stands
// for no option, and `GetSpecialOptionList` looks the result up.
int CraftedSpecialOptionID(const CItemTemplet& item) {
    using enum ITEM_SUB_TYPE;
    switch (item.ItemSubType) {
        case ITS_EQUIP_WEAPON:
        case ITS_EQUIP_ACCESSORY: return item.UniqueOptionIDList.empty() ? 0 : item.UniqueOptionIDList.front();
        case ITS_EQUIP_HELMET:
        case ITS_EQUIP_ARMOR:
        case ITS_EQUIP_GLOVES:
        case ITS_EQUIP_SHOES: return item.SetOptionID;
        default: return 0;
    }
}

}  // namespace

bool CFacilityManager::CCraftWorkshop::IsOpen() const {
    return Instance().HasEnchanted(FACILITY_ENCHANT_TYPE::FET_CRAFT_OPEN);
}

Routine CFacilityManager::CCraftWorkshop::CoCheckInfo() {
    if (IsOpen()) co_await CNetwork::Request(CWebREQ_UserItemCraftConsume());
}

void CFacilityManager::CCraftWorkshop::SetCraftWorkshop(const CWebRES_UserItemCraftConsume& answer) {
    // An answer without the list changes nothing, whereas an empty list clears the counts.
    if (!answer.ItemCraftConsumeList) return;
    // Needed because the loop adds to what is stored: without it, a repeated answer would count
    // the same crafts twice.
    m_CategoryLimitCountDic.clear();
    for (const auto& made : *answer.ItemCraftConsumeList) AddCategoryCraftCount(made.CategoryID, made.Count);
}

void CFacilityManager::CCraftWorkshop::AddCategoryCraftCount(int category, int count) {
    // Rows of one category are summed, so 3 and then 2 give 5. The addition wraps because signed
    // overflow would be undefined.
    m_CategoryLimitCountDic[category] = WrappingAdd(GetCurrentCategoryLimitCount(category), count);
}

bool CFacilityManager::CCraftWorkshop::IsNotice() const {
    // Marks only that the facility can now be opened; an open workshop gives no notice.
    return !IsOpen() && Instance().IsEnableOpenPrice(FACILITY_CATEGORY_TYPE::FCT_CRAFT);
}

// The choices are checked in order and the first gap ends the count. A type and an item with an
// `OptionList` of {0, 0} give 2, even if sub options are already filled.
int CCustomCraftData::GetLastCompletChapter() const {
    if (ItemSubType == 0) return 0;
    if (ItemID == 0) return 1;
    if (!GetIsMainOption()) return 2;
    return GetIsHaveSubOption() ? 4 : 3;
}

bool CCustomCraftData::GetIsMainOption() const {
    return std::ranges::any_of(OptionList, [](int id) { return id != 0; });
}

bool CCustomCraftData::GetIsHaveSubOption() const { return HasChosenSubOption(SubOptionList); }

bool CCustomCraftData::GetIsHaveChangeSubOption() const { return HasChosenSubOption(ChangeSubOptionList); }

bool CFacilityManager::CCustomCraft::IsOpen() const {
    return Instance().IsOpenFacility(FACILITY_CATEGORY_TYPE::FCT_CUSTOM_CRAFT);
}

Routine CFacilityManager::CCustomCraft::CoCheckInfo() {
    if (IsOpen()) co_await CNetwork::Request(CWebREQ_ItemCustomInfo());
}

// Resets the piece alone. The option lists come from the item tables and stay cached, and the
// reset time stays until the longer `Init` replaces it.
void CFacilityManager::CCustomCraft::Release() { m_CraftData = {}; }

void CFacilityManager::CCustomCraft::Init(const std::optional<WSItemCustomData>& data,
                                          std::vector<WSSubOption> changeList) {
    SetCraftData(data);
    // `SetCraftData` doesn't touch the exchange offer, so it is replaced here; an empty list
    // withdraws it.
    m_CraftData.ChangeSubOptionList = std::move(changeList);
}

void CFacilityManager::CCustomCraft::Init(const std::optional<WSItemCustomData>& data,
                                          std::vector<WSSubOption> changeList, std::string_view resetDateTime) {
    Init(data, std::move(changeList));
    m_ResetCraftDateTime = ParseServerDate(resetDateTime);
}

void CFacilityManager::CCustomCraft::SetCraftData(const std::optional<WSItemCustomData>& data) {
    const WSItemCustomData craft = data.value_or(WSItemCustomData());
    m_CraftData.ItemSubType = craft.ItemSubType;
    m_CraftData.ItemID = craft.ItemID;
    m_CraftData.OptionList = craft.OptionList;
    m_CraftData.SubOptionList = craft.SubOptionList;
    m_CraftData.CreateStatus = craft.CreateStatus;
    m_CraftData.BonusCreateStatus = craft.BonusCreateStatus;
    // Without data the fields above take the values of a blank record, but this count is kept.
    // `GetEnableBonusCraftCount` subtracts it from the limit, so resetting it would hand back
    // bonus crafts already used.
    if (data) m_CraftData.BonusCreateCount = craft.BonusCreateCount;

    const auto item = craft.ItemID == 0 ? nullptr : ItemTables::Instance().GetItemTemplet(craft.ItemID);
    // An item id of 0, or one without a row, leaves no set.
    m_CraftData.m_nCustomCraftSpecialOptionID = item ? item->SetOptionID : 0;
}

int CFacilityManager::CCustomCraft::GetEnableCraftCount() const {
    // The first craft is counted on top of the bonus ones: with a limit of 3, one bonus used and
    // the first not yet made, (3 - 1) + 1 = 3.
    return GetEnableBonusCraftCount() + (m_CraftData.CreateStatus == 0 ? 1 : 0);
}

int CFacilityManager::CCustomCraft::GetEnableBonusCraftCount() const {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::SELECT_OPTION_CRAFT_BUY_COUNT) -
           m_CraftData.BonusCreateCount;
}

// Built on the first request for a type and kept afterwards. An empty result is kept too, so the
// item tables aren't searched again.
const std::vector<CCustomCraftSpecialOptionData>& CFacilityManager::CCustomCraft::GetSpecialOptionList(
    ITEM_SUB_TYPE subType) {
    const auto [entry, isNew] = m_ItemOptionDic.try_emplace(subType);
    if (!isNew) return entry->second;

    for (const auto item : ItemTables::Instance().GetItemTempletListByItemType(ITEM_TYPE::IT_EQUIP, subType)) {
        if (!item->IsCustomCraft) continue;
        // An item whose option id finds no row is left out, so the listed entries have a usable
        // `m_Templet`.
        if (const auto option =
                ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(CraftedSpecialOptionID(*item))) {
            entry->second.push_back({item->ID, option});
        }
    }
    return entry->second;
}

auto CFacilityManager::CCustomCraft::GetMainOptionList(const CItemTemplet& item) -> MainOptions {
    MainOptions options;
    // A list holding just 0 means that the item has no main options.
    if (item.MainOptionGroupIDList == std::vector{0}) return options;

    for (const int groupID : item.MainOptionGroupIDList) {
        const auto rows = ItemTables::Instance().GetItemOptionTempletFromGroup(groupID);
        // Only the last group that leaves a choice is offered.
        if (rows.size() > 1) options.Choosable.clear();
        // A group of one row leaves nothing to choose and goes to `Fixed`. Groups of 1, 3 and 2
        // rows give one fixed option and the two rows of the last group to choose from.
        for (const auto row : rows) (rows.size() == 1 ? options.Fixed : options.Choosable).push_back({item.ID, row});
    }
    return options;
}

// The user's id is part of the key, so accounts that share a device keep separate notes.
std::string CFacilityManager::CCustomCraft::RedDotKey() { return Format("CustomCraftRedDot_{0}", CPlayer::UserUID()); }

bool CFacilityManager::CCustomCraft::IsNotice() const {
    if (!CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::AGIT_CUSTOM_CRAFT)) return false;
    // While the facility is closed, the mark says whether its opening price can be paid; the
    // crafts below don't matter yet.
    if (!IsOpen()) return Instance().IsEnableOpenPrice(FACILITY_CATEGORY_TYPE::FCT_CUSTOM_CRAFT);
    if (GetEnableCraftCount() == 0) return false;

    const std::string seen = Preferences().GetString(RedDotKey());
    // Nothing has been noted on this device for the account, so the mark shows.
    if (seen.empty()) return true;
    // Has to be tested before the text is parsed below, as it isn't a date.
    if (seen == "NotPlay") return false;
    // With the first craft still to be made, the mark shows whatever time was noted. Otherwise it
    // waits until the server clock has passed that time.
    return m_CraftData.CreateStatus == 0 || CPlayer::ServerTime_RealTime() > CExtension::ParseDateTime(seen, true);
}
