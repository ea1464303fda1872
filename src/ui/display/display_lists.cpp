/*
 * Expands reward ids, reward lines and single typed rewards into lists of display entries, and
 * converts or merges such lists. GetDisplayItemListFromRewardID is the centre: it lists the assets
 * first, then either one box item or the rows of the groups. GetDisplayItemsFromRewardType handles
 * one typed reward and goes back to that expansion for packages that hold further rewards. The
 * lists hold shared records, so an entry placed in two lists is one object. The last functions map
 * currency kinds to assets and search a reward's groups without building entries.
 */
#include "ui/display/display_lists.h"

#include "data/events/event_tables.h"
#include "data/items/item_tables.h"
#include "data/missions/mission_tables.h"
#include "engine/log.h"
#include "foundation/debug.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/reward_assets.h"

#include <algorithm>

namespace CUtilUI {

// Gathers the asset columns of a reward into one list, dropping those that are zero or negative.
// The order of the table below is the order in which the entries reach the lists.
std::vector<RewardAssetAmount> GetRewardAssetAmounts(const CRewardTemplet& reward) {
    using enum UI_ASSET_TYPE;
    // Credit is a range and counts only when its minimum is at least 1, and then with its maximum.
    // A range of 100 to 500 gives 500, while 0 to 500 gives 0 and is dropped by the filter below.
    const RewardAssetAmount columns[] = {
        {CREDIT, reward.CreditMin >= 1 ? reward.CreditMax : 0},
        {CRISTAL_FREE, reward.Crystal},
        {STAMINA, reward.Stamina},
        {FRIENDSHIP, reward.FriendPoint},
        {FACILITY, reward.FacilityPoint},
        {GUILD_COIN, reward.GuildCoin},
        {GUILD_MEDAL, reward.GuildMedal},
        {EVENT_COIN1, reward.EventCoin_1},
        {EVENT_COIN2, reward.EventCoin_2},
        {EVENT_COIN3, reward.EventCoin_3},
        {EVENT_COIN4, reward.EventCoin_4},
        {EVENT_COIN5, reward.EventCoin_5},
        {EVENT_COIN6, reward.EventCoin_6},
        {PVP, reward.PvPPoint},
        {RESEARCH, reward.ResearchCoin},
        {PVP_LEAGUE_POINT, reward.PVPLeaguePoint},
    };
    std::vector<RewardAssetAmount> amounts;
    for (const RewardAssetAmount& column : columns)
        if (column.Amount > 0) amounts.push_back(column);
    return amounts;
}

namespace {

/// A list whose first id is 0 holds nothing.
bool HasGroups(const std::vector<int>& groupIDs) { return !groupIDs.empty() && groupIDs.front() != 0; }

// Keeps both ends of the row's range: a row of 2 to 5 gets a count of 5 and a minimum of 2. The
// count starts hidden, because OfType hides it.
Shared<CUIDisplayItem> DisplayItemOfGroupRow(const CRewardGroupTemplet& row) {
    const auto item =
        CUIDisplayItem::OfType(CExtension::ConverToRewardItemType(row.Type, row.TypeID), row.TypeID, row.MaxCount);
    item->m_nMinCount = row.MinCount;
    return item;
}

// An id of 0 means no reward and gives an empty row without a message. Any other id without a
// record is logged. Callers need only test the row, since both cases look the same to them.
Row<CRewardTemplet> FindReward(int rewardID) {
    if (rewardID == 0) return {};
    const Row<CRewardTemplet> reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward) CDebug::LogErrorFormat("Not found RewardID : {0}", rewardID);
    return reward;
}

// Appends behind what the list already holds. A random group without rows adds nothing and is not
// logged, unlike an empty fixed group.
void AddRandomGroups(const CRewardTemplet& reward, DisplayItemList& items) {
    if (!HasGroups(reward.RandomGroupIDList)) return;
    for (const int groupID : reward.RandomGroupIDList) {
        for (const Row<CRewardGroupTemplet> row : CRewardGroupData::Instance().GetAllRewardItems(groupID)) {
            const auto item = DisplayItemOfGroupRow(*row);
            // Rows of other types keep an expansion id of 0 here, while the fixed groups copy it
            // for every row.
            if (row->Type == REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH)
                item->m_RewardGroupExpansionID = row->RewardGroupExpansionID;
            items.push_back(item);
        }
    }
}

}  // namespace

// An id of 0 or one without a record gives an empty list. The flag isGroupItemCount matters only
// for a reward with a box item, and includeRandom only for one without.
DisplayItemList GetDisplayItemListFromRewardID(int rewardID, bool includeRandom, bool isGroupItemCount) {
    const Row<CRewardTemplet> reward = FindReward(rewardID);
    if (!reward) return {};

    DisplayItemList items;
    for (const RewardAssetAmount& column : GetRewardAssetAmounts(*reward)) {
        const auto item = CUIDisplayItem::OfAsset(column.Asset, column.Amount);
        // Credit is the one asset column with a lower bound, so the other entries keep a minimum
        // of 0.
        if (column.Asset == UI_ASSET_TYPE::CREDIT) item->m_nMinCount = reward->CreditMin;
        items.push_back(item);
    }

    // A box item stands for everything the groups hold.
    if (reward->GroupItemID >= 1) {
        const Row<CItemTemplet> box = ItemTables::Instance().GetItemTemplet(reward->GroupItemID);
        // Without a record for the box the list ends with the assets. The groups are not listed in
        // its place.
        if (!box) return items;
        // With the flag set and three random groups the box gets a count of 3. Without the flag,
        // or without random groups, it gets 1.
        const bool onePerRandomGroup = isGroupItemCount && HasGroups(reward->RandomGroupIDList);
        const int64_t count = onePerRandomGroup ? int64_t(reward->RandomGroupIDList.size()) : 1;
        items.push_back(CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_ITEM, box->ID, count));
        // Leaving here keeps the contents of the groups out of the list, which would otherwise
        // show beside the box that holds them.
        return items;
    }

    if (HasGroups(reward->StaticGroupIDList)) {
        for (const int groupID : reward->StaticGroupIDList) {
            const RowList<CRewardGroupTemplet>& rows = CRewardGroupData::Instance().GetAllRewardItems(groupID);
            if (rows.empty()) {
                CDebug::LogErrorFormat("Not found StaticGroupID : {0}", groupID);
                // An empty group costs only its own entries, and the remaining groups are still
                // listed.
                continue;
            }
            for (const Row<CRewardGroupTemplet> row : rows) {
                const auto item = DisplayItemOfGroupRow(*row);
                // Keeps the way back from the entry to its reward. Asset, box and random entries
                // leave this field at 0.
                item->m_nRewardID = rewardID;
                item->m_RewardGroupExpansionID = row->RewardGroupExpansionID;
                items.push_back(item);
            }
        }
    }

    if (includeRandom) AddRandomGroups(*reward, items);
    return items;
}

// Gives the random groups alone, without assets, box item or fixed groups. It reads the groups
// even when the reward has a box item, where the full expansion would stop before them.
DisplayItemList GetRandomDisplayItemListFromRewardID(int rewardID) {
    const Row<CRewardTemplet> reward = FindReward(rewardID);
    DisplayItemList items;
    if (reward) AddRandomGroups(*reward, items);
    return items;
}

// Follows the order of the ids and merges nothing, so two rewards with the same item give two
// entries. CombineDisplayItems does the merging where one entry per thing is wanted. An id that
// yields no reward adds nothing.
DisplayItemList GetDisplayItemListFromRewardIDs(const std::vector<int>& rewardIDs) {
    DisplayItemList items;
    for (const int rewardID : rewardIDs)
        std::ranges::copy(GetDisplayItemListFromRewardID(rewardID), back_inserter(items));
    return items;
}

// Carries over kind, id and value only. The other fields keep what OfType gives them, which
// includes a hidden count.
DisplayItemList GetDisplayItemListFromRewardInfos(const RewardInfoList& lines) {
    DisplayItemList items;
    for (const Shared<CUIRewardInfo>& line : lines)
        items.push_back(CUIDisplayItem::OfType(line->m_eType, line->m_nItemID, line->m_nValue));
    return items;
}

// Goes the other way, from entries to reward lines, with one line for each entry in the same
// order. Fields without a place in a line, such as the minimum count or the expansion id, are
// lost.
RewardInfoList GetRewardInfosFromDisplayItems(const DisplayItemList& items) {
    RewardInfoList lines;
    for (const Shared<CUIDisplayItem>& item : items) {
        // For this kind the templet id holds the ticket type, as the RIT_TICKET case of
        // GetDisplayItemsFromRewardType stores it. m_eTicketType is not read.
        if (item->m_eRewardItemType == UI_REWARD_ITEM_TYPE::UIT_TICKET)
            lines.push_back(CUIRewardInfo::OfTicket(TICKET_TYPE(item->m_nTempletID), item->m_nCount));
        else
            lines.push_back(CUIRewardInfo::OfType(item->m_eRewardItemType, item->m_nTempletID, item->m_nCount,
                                                  item->m_bChangeReward));
    }
    return lines;
}

// Adds counts where kind and id agree: 3 of an item merged into a list that holds 2 of it gives 5.
// Duplicates within the added list merge too, because the search also covers entries pushed a
// moment before. An entry without a match is shared, not copied, so a later change to its count
// shows in both lists.
void CombineDisplayItems(const DisplayItemList& added, DisplayItemList& items) {
    for (const Shared<CUIDisplayItem>& item : added) {
        const auto same = std::ranges::find_if(items, [&](const Shared<CUIDisplayItem>& held) {
            // The id alone would not do, since different kinds take their ids from different
            // tables. Entries made by OfAsset have an id of 0 unless one is set later, and are
            // told apart by kind.
            return held->m_eRewardItemType == item->m_eRewardItemType && held->m_nTempletID == item->m_nTempletID;
        });
        if (same != items.end())
            (*same)->m_nCount += item->m_nCount;
        else
            items.push_back(item);
    }
}

// An id of 0 or one without a record leaves the list as it was.
void AppendRewardItems(int rewardID, DisplayItemList& items) {
    std::ranges::copy(GetDisplayItemListFromRewardID(rewardID), back_inserter(items));
}

// Takes the visibility from the caller, where OfType would leave the count hidden.
Shared<CUIDisplayItem> DisplayItemOfKind(UI_REWARD_ITEM_TYPE type, int templetID, int64_t count, bool visibleCount) {
    const auto item = CUIDisplayItem::OfMaterial(templetID, count, false);
    item->m_eRewardItemType = type;
    item->m_bVisibleCount = visibleCount;
    return item;
}

// With an owned character the entry carries its UID and so refers to that very character.
// Otherwise it has only the character id, and the UID stays 0.
Shared<CUIDisplayItem> CharacterPieceItem(int characterID, int64_t count) {
    const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(characterID);
    const auto item = owned ? CUIDisplayItem::OfOwnedPiece(owned->UID, owned->ID(), count)
                            : CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, characterID, count);
    // Both fields are set here for the sake of both branches: OfOwnedPiece leaves the kind unset,
    // and OfType leaves the piece mark unset.
    item->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
    item->m_bCharacterPiece = true;
    return item;
}

Shared<CUIDisplayItem> CharacterBreakPieceItem(int characterID, int64_t count) {
    const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(characterID);
    if (!owned) {
        const auto item = CUIDisplayItem::OfType(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_BREAK_PIECE, characterID, count);
        item->m_bCharacterBreakPiece = true;
        return item;
    }
    const auto item = CUIDisplayItem::OfOwnedPiece(owned->UID, owned->ID(), count);
    // OfOwnedPiece marks its entry as an ordinary piece, so the mark has to be taken off again for
    // a break piece.
    item->m_bCharacterPiece = false;
    item->m_eRewardItemType = UI_REWARD_ITEM_TYPE::UIT_CHARACTER_BREAK_PIECE;
    return item;
}

// Appends to the list and leaves earlier entries in place. One call can add no entry, one, or many
// for a package. What typeID means depends on the type: an asset or ticket type, an item or
// character id, or the key of a package. The cases can return the result of push_back because both
// it and this function are void.
void GetDisplayItemsFromRewardType(REWARD_ITEM_TYPE type, int typeID, int64_t count, DisplayItemList& items,
                                   int expansionID) {
    using enum UI_REWARD_ITEM_TYPE;
    switch (type) {
        // The id goes in twice, once as the asset type and once as the value that some kinds keep
        // as their templet id.
        case REWARD_ITEM_TYPE::RIT_ASSET: return AddDisplayItemFromAssetType(ASSET_TYPE(typeID), typeID, count, items);
        case REWARD_ITEM_TYPE::RIT_TICKET: return items.push_back(DisplayItemOfKind(UIT_TICKET, typeID, count));
        case REWARD_ITEM_TYPE::RIT_ITEM: return items.push_back(DisplayItemOfKind(UIT_ITEM, typeID, count));
        case REWARD_ITEM_TYPE::RIT_CHARACTER:
            return items.push_back(CUIDisplayItem::OfType(UIT_CHARACTER, typeID, count));
        case REWARD_ITEM_TYPE::RIT_PIECE: return items.push_back(CharacterPieceItem(typeID, count));
        case REWARD_ITEM_TYPE::RIT_GUILD_MEDAL: {
            const auto medal = CUIDisplayItem::OfAsset(UI_ASSET_TYPE::GUILD_MEDAL, count);
            // Replaces the kind that OfAsset derived from the asset. The typeID is not used for
            // this type.
            medal->m_eRewardItemType = UIT_GUILD_MEDAL;
            return items.push_back(medal);
        }
        // The false hides the count, as it does for costumes and buffs below.
        case REWARD_ITEM_TYPE::RIT_FRAME: return items.push_back(DisplayItemOfKind(UIT_FRAME, typeID, count, false));
        case REWARD_ITEM_TYPE::RIT_GEIS: return items.push_back(DisplayItemOfKind(UIT_GEIS, typeID, count, false));
        case REWARD_ITEM_TYPE::RIT_COSTUME:
        case REWARD_ITEM_TYPE::RIT_PACKAGE_COSTUME:
            return items.push_back(DisplayItemOfKind(UIT_COSTUME, typeID, count, false));
        case REWARD_ITEM_TYPE::RIT_EVENT_GAME_POINT:
            return items.push_back(DisplayItemOfKind(UIT_EVENT_GAME_POINT, typeID, count));
        case REWARD_ITEM_TYPE::RIT_USER_TITLE: return items.push_back(DisplayItemOfKind(UIT_USER_TITLE, typeID, count));
        case REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE:
            return items.push_back(CharacterBreakPieceItem(typeID, count));
        case REWARD_ITEM_TYPE::RIT_IRREGULAR_ITEM:
            return items.push_back(DisplayItemOfKind(UIT_AT_IRREGULAR_ITEM, typeID, count));
        case REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH: {
            const auto character = CUIDisplayItem::OfType(UIT_CHARACTER, typeID, count);
            // This is the one case that uses expansionID, and it sets this type apart from a plain
            // RIT_CHARACTER.
            character->m_RewardGroupExpansionID = expansionID;
            return items.push_back(character);
        }
        case REWARD_ITEM_TYPE::RIT_PACKAGE_ATTENDANCE: {
            const Row<CAttendanceScheduleTemplet> schedule =
                RewardTables::Instance().GetAttendanceScheduleTemplet(ATTENDANCE_TYPE(typeID));
            // The typeID names an attendance type, and its schedule supplies the id under which
            // the daily rewards are found. Without a schedule nothing is added.
            if (!schedule) return;
            // Every day is expanded in full and nothing is merged, so the same item on three days
            // gives three entries.
            for (const Row<CAttendanceRewardTemplet> day :
                 RewardTables::Instance().GetAttendanceRewardTemplets(schedule->ID))
                AppendRewardItems(day->RewardID, items);
            return;
        }
        case REWARD_ITEM_TYPE::RIT_PACKAGE_BUFF:
            // The buff appears only when its id has at least one record. Otherwise the list stays
            // as it is, without a message.
            if (!EventTables::Instance().GetBuffSystemTemplets(typeID).empty())
                items.push_back(DisplayItemOfKind(UIT_BUFF, typeID, count, false));
            return;
        case REWARD_ITEM_TYPE::RIT_PACKAGE_MISSION:
            // Each task of the package contributes its whole reward, again without merging.
            for (const Row<CMissionTaskTemplet> task : MissionTables::Instance().GetPackageMissionTaskTemplets(typeID))
                AppendRewardItems(task->RewardID, items);
            return;
        case REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS_POINT:
            return items.push_back(DisplayItemOfKind(UIT_BATTLEPASS_COIN, typeID, count));
        // Known types that show no entry. They are listed so that they do not fall through to the
        // error below.
        case REWARD_ITEM_TYPE::RIT_PACKAGE:
        case REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS: return;
        // In every build, not only in development ones.
        default: Log::Error("Not Found Type : {}", EnumName(type));
    }
}

// The attached value is used for two kinds only. For the others it is ignored, and the templet id
// stays 0.
void AddDisplayItemFromAssetType(ASSET_TYPE asset, int attachValue, int64_t quantity, DisplayItemList& items) {
    const auto item = CUIDisplayItem::OfAsset(CExtension::ConvertToUIAssetType(asset), quantity);
    // Replaces the kind that OfAsset derived from the converted UI type with one taken from the
    // asset type itself. This has to come before the test below, which reads it.
    item->m_eRewardItemType = CExtension::ConvertToRewardItemType(asset);
    // Kinds that the slot draws from a record of their own.
    if (IsAnyOf(item->m_eRewardItemType, UI_REWARD_ITEM_TYPE::UIT_FACILITY, UI_REWARD_ITEM_TYPE::UIT_NONE))
        item->m_nTempletID = attachValue;
    items.push_back(item);
}

namespace {

// Ties a reward kind to the asset that stands for it in a tooltip.
struct CurrencyTooltip {
    UI_REWARD_ITEM_TYPE Type;
    UI_ASSET_TYPE Asset;
    // Becomes m_bRewardAsset of the entry, by way of OfAsset.
    bool RewardAsset;
};

// Searched from the top, and the first row with a matching kind wins, so a second row for the same
// kind would have no effect. A kind without a row here gets no entry from
// DisplayItemFromAssetRewardItemTypeWithCount.
constexpr CurrencyTooltip CurrencyTooltips[] = {
    {UI_REWARD_ITEM_TYPE::UIT_CREDIT, UI_ASSET_TYPE::CREDIT, true},
    {UI_REWARD_ITEM_TYPE::UIT_CRISTAL, UI_ASSET_TYPE::CRISTAL, true},
    {UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP, UI_ASSET_TYPE::CHAR_EXP, true},
    {UI_REWARD_ITEM_TYPE::UIT_ACC_EXP, UI_ASSET_TYPE::ACC_EXP, true},
    {UI_REWARD_ITEM_TYPE::UIT_PVP, UI_ASSET_TYPE::PVP, false},
    {UI_REWARD_ITEM_TYPE::UIT_EARLY_CLAER_CREDIT, UI_ASSET_TYPE::EARLY_CLAER_CREDIT, true},
    {UI_REWARD_ITEM_TYPE::UIT_KILL_GOLD_MASK, UI_ASSET_TYPE::KILL_GOLD_BOX_CREDIT, true},
    {UI_REWARD_ITEM_TYPE::UIT_KILL_EXP, UI_ASSET_TYPE::KILL_EXP_ITEM, true},
    {UI_REWARD_ITEM_TYPE::UIT_KILL_BOSSEXP, UI_ASSET_TYPE::KILL_EXP_BOSSITEM, true},
    {UI_REWARD_ITEM_TYPE::UIT_DIALY_BONUS, UI_ASSET_TYPE::DIALY_BONUS, true},
    {UI_REWARD_ITEM_TYPE::UIT_FRIENDSHIP, UI_ASSET_TYPE::FRIENDSHIP, true},
    {UI_REWARD_ITEM_TYPE::UIT_FACILITY, UI_ASSET_TYPE::FACILITY, false},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN1, UI_ASSET_TYPE::EVENT_COIN1, true},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN2, UI_ASSET_TYPE::EVENT_COIN2, true},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN3, UI_ASSET_TYPE::EVENT_COIN3, true},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN4, UI_ASSET_TYPE::EVENT_COIN4, true},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN5, UI_ASSET_TYPE::EVENT_COIN5, true},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN6, UI_ASSET_TYPE::EVENT_COIN6, true},
    {UI_REWARD_ITEM_TYPE::UIT_ALWAYSEVENT_COIN1, UI_ASSET_TYPE::ALWAYSEVENT_COIN1, true},
    {UI_REWARD_ITEM_TYPE::UIT_MILEAGE, UI_ASSET_TYPE::MILEAGE, false},
    {UI_REWARD_ITEM_TYPE::UIT_MEMORY_STAR, UI_ASSET_TYPE::MEMORY_STAR, false},
    {UI_REWARD_ITEM_TYPE::UIT_DEMIURGE, UI_ASSET_TYPE::DEMIURGE, false},
    {UI_REWARD_ITEM_TYPE::UIT_SEASONAL_MILEAGE, UI_ASSET_TYPE::SEASONAL_MILEAGE, false},
    {UI_REWARD_ITEM_TYPE::UIT_RESEARCH, UI_ASSET_TYPE::RESEARCH, false},
    {UI_REWARD_ITEM_TYPE::UIT_PVP_LEAGUE_POINT, UI_ASSET_TYPE::PVP_LEAGUE_POINT, false},
    {UI_REWARD_ITEM_TYPE::UIT_PVP_LEAGUE_MEDAL, UI_ASSET_TYPE::PVP_LEAGUE_MEDAL, false},
    {UI_REWARD_ITEM_TYPE::UIT_EFFECTION, UI_ASSET_TYPE::EFFECTION, false},
    {UI_REWARD_ITEM_TYPE::UIT_DEMIURGE_FREE, UI_ASSET_TYPE::DEMIURGE_FREE, false},
    {UI_REWARD_ITEM_TYPE::UIT_WORLD_BOSS_COIN, UI_ASSET_TYPE::WORLD_BOSS_COIN, false},
    {UI_REWARD_ITEM_TYPE::UIT_TOWER_COIN, UI_ASSET_TYPE::TOWER_COIN, false},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_GAME1, UI_ASSET_TYPE::EVENT_GAME1, false},
    {UI_REWARD_ITEM_TYPE::UIT_TELVA_FES_MILEAGE, UI_ASSET_TYPE::TELVA_FES_MILEAGE, false},
    {UI_REWARD_ITEM_TYPE::UIT_ADVENTRUE_LICENSE, UI_ASSET_TYPE::ADVENTURE_LICENSE, false},
    {UI_REWARD_ITEM_TYPE::UIT_CUSTOM_MILEAGE, UI_ASSET_TYPE::CUSTOM_PICKUP_MILEAGE, false},
    {UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE, UI_ASSET_TYPE::CRISTAL_FREE, true},
    {UI_REWARD_ITEM_TYPE::UIT_ALWAYSEVENT_COIN2, UI_ASSET_TYPE::ALWAYSEVENT_COIN2, true},
    {UI_REWARD_ITEM_TYPE::UIT_ALWAYSEVENT_COIN3, UI_ASSET_TYPE::ALWAYSEVENT_COIN3, true},
    {UI_REWARD_ITEM_TYPE::UIT_ALWAYSEVENT_COIN4, UI_ASSET_TYPE::ALWAYSEVENT_COIN4, true},
    {UI_REWARD_ITEM_TYPE::UIT_EQUIP_MILEAGE, UI_ASSET_TYPE::EQUIP_MILEAGE, false},
    {UI_REWARD_ITEM_TYPE::UIT_PVP_REAL, UI_ASSET_TYPE::PVP_REAL, false},
    {UI_REWARD_ITEM_TYPE::UIT_REMAINS, UI_ASSET_TYPE::REMAINS, false},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN_NORMAL, UI_ASSET_TYPE::EVENT_COIN_NORMAL, false},
    {UI_REWARD_ITEM_TYPE::UIT_EVENT_BOSS_COIN, UI_ASSET_TYPE::EVENT_BOSS_COIN, false},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_1, UI_ASSET_TYPE::IRREGULAR_CHASE_1, false},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_2, UI_ASSET_TYPE::IRREGULAR_CHASE_2, false},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_3, UI_ASSET_TYPE::IRREGULAR_CHASE_3, false},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_CHASE_4, UI_ASSET_TYPE::IRREGULAR_CHASE_4, false},
    {UI_REWARD_ITEM_TYPE::UIT_AT_IRREGULAR_INFILTRATE, UI_ASSET_TYPE::IRREGULAR_INFILTRATE, false},
    {UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ARTIFACT_ASSET_1, UI_ASSET_TYPE::MONAD_GATE_ARTIFACT_ASSET_1, false},
    {UI_REWARD_ITEM_TYPE::UIT_AT_MONAD_GATE_ENHANCE_ASSET_1, UI_ASSET_TYPE::MONAD_GATE_ENHANCE_ASSET_1, false},
    {UI_REWARD_ITEM_TYPE::UIT_ARCADE_ASSET, UI_ASSET_TYPE::ARCADE_ASSET, true},
    {UI_REWARD_ITEM_TYPE::UIT_GUILD_COIN, UI_ASSET_TYPE::GUILD_COIN, true},
    {UI_REWARD_ITEM_TYPE::UIT_GUILD_MEDAL, UI_ASSET_TYPE::GUILD_MEDAL, true},
};

}  // namespace

// Null is an ordinary result, for a kind that is not in the table or an event game point without a
// game. Callers have to test for it.
Shared<CUIDisplayItem> DisplayItemFromAssetRewardItemTypeWithCount(UI_REWARD_ITEM_TYPE type, int64_t count,
                                                                   EVENT_GAME_TYPE eventGame) {
    // The points have no asset of their own in the table, so the game takes the place of the
    // templet id. They are handled before the search, which would find nothing for them.
    if (type == UI_REWARD_ITEM_TYPE::UIT_EVENT_GAME_POINT) {
        // A value-initialised enum is 0, which here stands for no game given.
        if (eventGame == EVENT_GAME_TYPE{}) return nullptr;
        return CUIDisplayItem::OfType(type, int(eventGame), count);
    }
    // The final true sets m_bRewardCount for every currency, whatever the row says about the
    // reward asset.
    for (const CurrencyTooltip& entry : CurrencyTooltips)
        if (entry.Type == type) return CUIDisplayItem::OfAsset(entry.Asset, count, entry.RewardAsset, true);
    return nullptr;
}

// Resolves the two general kinds to the specific one that the value names, reading it as a ticket
// type or an asset type. Any other kind comes back unchanged, and its value is ignored.
UI_REWARD_ITEM_TYPE ReplaceAssetOrTicket(UI_REWARD_ITEM_TYPE type, int value) {
    if (type == UI_REWARD_ITEM_TYPE::UIT_TICKET) return CExtension::ConverToRewardItemType(TICKET_TYPE(value));
    if (type == UI_REWARD_ITEM_TYPE::UIT_ASSET) return CExtension::ConvertToRewardItemType(ASSET_TYPE(value));
    return type;
}

namespace {

/// Every entry of the fixed groups, then of the random ones, until `matches` holds for one.
template <class Predicate>
bool AnyRewardRow(int rewardID, Predicate matches) {
    // Unlike FindReward, this logs nothing: a reward that is absent simply holds no match.
    if (rewardID == 0) return false;
    const Row<CRewardTemplet> reward = RewardTables::Instance().GetRewardTemplet(rewardID);
    if (!reward) return false;
    // The braces hold pointers because a braced list of the vectors themselves would copy both.
    for (const std::vector<int>* groups : {&reward->StaticGroupIDList, &reward->RandomGroupIDList})
        for (const int groupID : *groups)
            for (const Row<CRewardGroupTemplet> row : CRewardGroupData::Instance().GetAllRewardItems(groupID))
                if (matches(*row)) return true;
    return false;
}

}  // namespace

// Searches the groups only, so neither the asset columns nor the box item of the reward can match.
bool IsExistItemTypeFromReward(int rewardID, ITEM_TYPE type) {
    return AnyRewardRow(rewardID, [&](const CRewardGroupTemplet& row) {
        // The type has to be checked first, because TypeID is an item id only in rows of this
        // type.
        if (row.Type != REWARD_ITEM_TYPE::RIT_ITEM) return false;
        // The row holds only the id, so the item type has to come from the record. An item without
        // a record counts as no match.
        const Row<CItemTemplet> item = ItemTables::Instance().GetItemTemplet(row.TypeID);
        return item && item->ItemType == type;
    });
}

// Compares the type along with the id, since the same number can mean an item in one row and a
// character in another.
bool IsExistItemIDFromReward(int rewardID, int itemID, REWARD_ITEM_TYPE type) {
    return AnyRewardRow(rewardID,
                        [&](const CRewardGroupTemplet& row) { return row.Type == type && row.TypeID == itemID; });
}

}  // namespace CUtilUI
