/*
 * Turns reward table rows and server bundles into slots for a preview of what may be won; apart
 * from setting `CPlayer::PveGroupId`, it gives the player nothing. Slots are built through
 * `CUIRewardItemSlotData::Of`, and the functions in `CUtilUI` choose the type, ID and count, then
 * fill in what `Of` leaves at its default. A reward row is read in four passes: plain number
 * columns, random groups, fixed groups and event groups. Callers pass in the list, which is added
 * to and not cleared, so the order of calls decides the order on screen. The challenge and bonus
 * functions end in the same row reader unless a single box stands for the reward.
 */
#include "ui/display/reward_slots.h"

#include "base/reflect.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/items/item_tables.h"
#include "data/items/reward_tables.h"
#include "data/loader/record_type.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/debug.h"
#include "foundation/type_mappings.h"
#include "net/wire/reward_records.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"

// Looks up ownership when the slot is made, so a slot built before a hero is obtained stays a
// character slot. `MaxCount`, `FaceId`, `IsMergeMenu` and `RewardGroupExpansionID` keep their
// defaults here, and callers set them on the returned slot.
Shared<CUIRewardItemSlotData> CUIRewardItemSlotData::Of(UI_REWARD_ITEM_TYPE type, int itemID, int64_t itemUID,
                                                        int64_t count, RewardSlotMarks marks,
                                                        bool convertCharacterPiece) {
    const auto slot = MakeShared<CUIRewardItemSlotData>();
    slot->ItemType = type;
    slot->ItemId = itemID;
    slot->ItemUID = itemUID;
    slot->Count = count;
    slot->IsFirst = marks.First;
    slot->IsRewarded = marks.Rewarded;
    slot->IsDailyBouns = marks.DailyBonus;
    slot->IsRandom = marks.Random;
    slot->IsMaxPiece = marks.MaxPiece;
    slot->IsBuffIcon = marks.BuffIcon;
    // A hero who is already in the company would come as pieces.
    if (convertCharacterPiece && type == UI_REWARD_ITEM_TYPE::UIT_CHARACTER) {
        // `ItemId` and `Count` stay as passed, and only the type and UID change. For instance, ID
        // 1001 with count 1, owned under UID 77, becomes a piece slot with `ItemId` 1001,
        // `ItemUID` 77 and `Count` 1.
        if (const Shared<CCharacterData> owned = CPlayer::CharacterInventory().GetCharacterByID(itemID)) {
            slot->ItemType = UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
            slot->ItemUID = owned->UID;
        }
    }
    return slot;
}

// The lower end goes into `Count` through `Of`, and the upper end is added after. Item ID and UID
// are 0, so this suits only types that need neither.
Shared<CUIRewardItemSlotData> CUIRewardItemSlotData::OfRange(UI_REWARD_ITEM_TYPE type, int64_t minCount,
                                                             int64_t maxCount, RewardSlotMarks marks) {
    const auto slot = Of(type, 0, 0, minCount, marks);
    slot->MaxCount = maxCount;
    return slot;
}

namespace CUtilUI {

namespace {

// Ties an `int` column of the reward row to the slot type that shows it, by pointer to member, so
// one loop can read them all.
struct FixedSlotColumn {
    int CRewardTemplet::* Column;
    UI_REWARD_ITEM_TYPE Type;
};

// The order here is the order in which the slots are added. Credit is shown by its minimum alone.
constexpr FixedSlotColumn FixedSlotColumns[] = {
    {&CRewardTemplet::CreditMin, UI_REWARD_ITEM_TYPE::UIT_CREDIT},
    {&CRewardTemplet::Crystal, UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE},
    {&CRewardTemplet::AccountEXP, UI_REWARD_ITEM_TYPE::UIT_ACC_EXP},
    {&CRewardTemplet::CharacterEXP, UI_REWARD_ITEM_TYPE::UIT_CHAR_EXP},
    {&CRewardTemplet::FriendPoint, UI_REWARD_ITEM_TYPE::UIT_FRIENDSHIP},
    {&CRewardTemplet::FacilityPoint, UI_REWARD_ITEM_TYPE::UIT_FACILITY},
    {&CRewardTemplet::EventCoin_1, UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN1},
    {&CRewardTemplet::EventCoin_2, UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN2},
    {&CRewardTemplet::EventCoin_3, UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN3},
    {&CRewardTemplet::EventCoin_4, UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN4},
    {&CRewardTemplet::EventCoin_5, UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN5},
    {&CRewardTemplet::EventCoin_6, UI_REWARD_ITEM_TYPE::UIT_EVENT_COIN6},
    {&CRewardTemplet::GuildCoin, UI_REWARD_ITEM_TYPE::UIT_GUILD_COIN},
    {&CRewardTemplet::GuildMedal, UI_REWARD_ITEM_TYPE::UIT_GUILD_MEDAL},
    {&CRewardTemplet::ResearchCoin, UI_REWARD_ITEM_TYPE::UIT_RESEARCH},
    {&CRewardTemplet::WorldBossCoin, UI_REWARD_ITEM_TYPE::UIT_WORLD_BOSS_COIN},
};

/// The slot of an entry of a random or event group, or null for a kind that such groups don't show.
Shared<CUIRewardItemSlotData> GroupEntrySlot(Row<CRewardGroupTemplet> entry, RewardSlotMarks marks) {
    using enum UI_REWARD_ITEM_TYPE;
    // The count shown is the most that the entry can give, and the UID is 0 unless `Of` finds an
    // owned character.
    const auto slotOf = [&](UI_REWARD_ITEM_TYPE type) {
        return CUIRewardItemSlotData::Of(type, entry->TypeID, 0, entry->MaxCount, marks);
    };
    switch (entry->Type) {
        case REWARD_ITEM_TYPE::RIT_ITEM: {
            const auto slot = slotOf(UIT_ITEM);
            slot->IsMergeMenu = false;
            slot->RewardGroupExpansionID = entry->RewardGroupExpansionID;
            return slot;
        }
        // May still come back as a piece slot, since `Of` converts a hero who is owned.
        case REWARD_ITEM_TYPE::RIT_CHARACTER: return slotOf(UIT_CHARACTER);
        case REWARD_ITEM_TYPE::RIT_PIECE: return slotOf(UIT_CHARACTER_PIECE);
        case REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE: return slotOf(UIT_CHARACTER_BREAK_PIECE);
        // Takes the marks one by one, so `MaxPiece` and `BuffIcon` are not carried over to a
        // growth slot.
        case REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH:
            return CreateGrowthCharacterRewardSlotData(entry, marks.First, marks.Rewarded, marks.DailyBonus,
                                                       marks.Random);
        default: return nullptr;
    }
}

/// The slot of an entry of a fixed group, or null, logged, for a kind that they don't show.
Shared<CUIRewardItemSlotData> FixedEntrySlot(Row<CRewardGroupTemplet> entry, RewardSlotMarks marks, int faceID) {
    using enum UI_REWARD_ITEM_TYPE;
    // `withFace` is off for frames, costumes, titles and event game points, whose `FaceId`
    // therefore stays 0.
    const auto slotOf = [&](UI_REWARD_ITEM_TYPE type, int itemID, bool withFace) {
        const auto slot = CUIRewardItemSlotData::Of(type, itemID, 0, entry->MaxCount, marks);
        if (withFace) slot->FaceId = faceID;
        return slot;
    };
    switch (entry->Type) {
        // For an asset, `TypeID` helps to pick the slot type instead of naming an item, so the
        // slot's item ID is 0.
        case REWARD_ITEM_TYPE::RIT_ASSET:
            return slotOf(CExtension::ConverToRewardItemType(entry->Type, entry->TypeID), 0, true);
        case REWARD_ITEM_TYPE::RIT_ITEM: {
            const auto slot = slotOf(UIT_ITEM, entry->TypeID, true);
            slot->IsMergeMenu = false;
            slot->RewardGroupExpansionID = entry->RewardGroupExpansionID;
            return slot;
        }
        case REWARD_ITEM_TYPE::RIT_CHARACTER: return slotOf(UIT_CHARACTER, entry->TypeID, true);
        case REWARD_ITEM_TYPE::RIT_PIECE: return slotOf(UIT_CHARACTER_PIECE, entry->TypeID, true);
        case REWARD_ITEM_TYPE::RIT_FRAME: return slotOf(UIT_FRAME, entry->TypeID, false);
        case REWARD_ITEM_TYPE::RIT_COSTUME: return slotOf(UIT_COSTUME, entry->TypeID, false);
        case REWARD_ITEM_TYPE::RIT_USER_TITLE: return slotOf(UIT_USER_TITLE, entry->TypeID, false);
        case REWARD_ITEM_TYPE::RIT_EVENT_GAME_POINT: return slotOf(UIT_EVENT_GAME_POINT, entry->TypeID, false);
        case REWARD_ITEM_TYPE::RIT_CHARACTER_BREAK_PIECE: return slotOf(UIT_CHARACTER_BREAK_PIECE, entry->TypeID, true);
        case REWARD_ITEM_TYPE::RIT_CHARACTER_GROWTH: {
            const auto slot =
                CreateGrowthCharacterRewardSlotData(entry, marks.First, marks.Rewarded, marks.DailyBonus, false);
            slot->FaceId = faceID;
            return slot;
        }
        // Null makes the caller skip this entry alone; the rest of the group is still shown.
        default:
            CDebug::LogErrorFormat("Not implemented type. RewardGroupTempletID : {0}, Type : {1}", entry->ID,
                                   EnumName(entry->Type));
            return nullptr;
    }
}

}  // namespace

// A null row leaves `slots` untouched. The fixed groups are put ahead of everything in the list,
// including slots from earlier calls, while a bonus is only ever appended; so list the ordinary
// reward before its bonus.
void GetRewardItemSlotDatas(Row<CRewardTemplet> reward, RewardSlotList& slots, bool firstReward, bool isRewarded,
                            bool isBonus, int faceID) {
    if (!reward) return;
    RewardSlotMarks marks{.First = firstReward, .Rewarded = isRewarded, .DailyBonus = isBonus};

    for (const FixedSlotColumn& column : FixedSlotColumns) {
        // A column at zero or below gives no slot.
        const int value = (*reward).*column.Column;
        if (value > 0) slots.push_back(CUIRewardItemSlotData::Of(column.Type, 0, 0, value, marks));
    }

    const CRewardGroupData& groups = CRewardGroupData::Instance();
    // A copy, because the fixed and event groups below still need the marks without `Random`.
    RewardSlotMarks random = marks;
    random.Random = true;
    for (const int groupID : reward->RandomGroupIDList)
        for (const Row<CRewardGroupTemplet> entry : groups.GetAllRewardItems(groupID))
            if (const auto slot = GroupEntrySlot(entry, random)) slots.push_back(slot);

    // What is sure to come leads, unless it is the daily bonus, which follows what it adds to.
    for (const int groupID : reward->StaticGroupIDList) {
        for (const Row<CRewardGroupTemplet> entry : groups.GetAllRewardItems(groupID)) {
            const auto slot = FixedEntrySlot(entry, marks, faceID);
            if (!slot) continue;
            // Inserting at the front reverses the entries: with a credit slot already listed,
            // fixed entries A then B end up as B, A, credit. As a bonus they would be credit, A,
            // B.
            if (isBonus)
                slots.push_back(slot);
            else
                slots.insert(slots.begin(), slot);
        }
    }

    for (const int groupID : reward->EventGroupIDList) {
        for (const Row<CRewardGroupTemplet> entry : groups.GetAllRewardItems(groupID)) {
            const auto slot = GroupEntrySlot(entry, marks);
            if (!slot) continue;
            // Event slots get the face whatever their kind, whereas slots from the random groups
            // keep `FaceId` 0.
            slot->FaceId = faceID;
            slots.push_back(slot);
        }
    }
}

Shared<CUIRewardItemSlotData> CreateGrowthCharacterRewardSlotData(Row<CRewardGroupTemplet> entry, bool firstReward,
                                                                  bool isRewarded, bool isBonus, bool isRandom) {
    const RewardSlotMarks marks{
        .First = firstReward, .Rewarded = isRewarded, .DailyBonus = isBonus, .Random = isRandom};
    // Growth raises the hero that is owned, so it never turns into pieces.
    const auto slot =
        CUIRewardItemSlotData::Of(UI_REWARD_ITEM_TYPE::UIT_CHARACTER, entry->TypeID, 0, entry->MaxCount, marks, false);
    // `Of` has no parameter for this, so it is copied here for both the group readers and any
    // direct caller.
    slot->RewardGroupExpansionID = entry->RewardGroupExpansionID;
    return slot;
}

// Reads only the assets and items of the bundle; its other contents give no slot. The slots carry
// no marks. An asset of quantity 0 is skipped, but items are not filtered by quantity.
void GetRewardItemSlotDatasInPending(const WSRewardData& reward, RewardSlotList& slots) {
    for (const WSAssetData& asset : reward.AssetList)
        if (asset.Quantity != 0)
            slots.push_back(
                CUIRewardItemSlotData::Of(CExtension::ConvertToRewardItemType(asset.AssetType), 0, 0, asset.Quantity));
    for (const WSItemData& item : reward.ItemList) {
        const auto slot = CUIRewardItemSlotData::Of(UI_REWARD_ITEM_TYPE::UIT_ITEM, item.ItemID, 0, item.Quantity);
        slot->IsMergeMenu = false;
        slots.push_back(slot);
    }
}

void GetChallengeRewardItemSlotDatas(DUNGEON_MODE mode, Row<CRewardTemplet> reward, RewardSlotList& slots,
                                     bool isBonus) {
    // The box needs all of these: farming mode, a reward row, a positive `GroupItemID` and an item
    // row for it. If one is lacking, the contents are listed instead. The null test has to come
    // before `GroupItemID` is read.
    if (mode == DUNGEON_MODE::DM_FARMING && reward && reward->GroupItemID > 0 &&
        ItemTables::Instance().GetItemTemplet(reward->GroupItemID)) {
        // The count is 0 because the slot stands for the box itself and not for an amount.
        slots.push_back(CUIRewardItemSlotData::Of(UI_REWARD_ITEM_TYPE::UIT_ITEM, reward->GroupItemID, 0, 0,
                                                  {.DailyBonus = isBonus}));
        // Without this return, the contents would be listed next to the box that stands for them.
        return;
    }
    GetRewardItemSlotDatas(reward, slots, false, false, isBonus, 0);
}

void GetBonusRewardItemSlotDatas(Row<CDungeonTemplet> dungeon, RewardSlotList& slots, bool challengeBoxes) {
    if (!dungeon) return;
    const Row<CDungeonPVEGroupTemplet> group =
        DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(dungeon->ID);
    if (!group) return;
    // Set once the group is found, even if no bonus slot follows. With a null dungeon or no group,
    // the earlier value stays.
    CPlayer::PveGroupId = group->ID;

    if (group->EarlyClearBonusRewardGroupID > 0) {
        // The credit range over the bonus steps: the least count and the most credit that a step can give.
        // 0 stands for "none yet" in both, so a step of no count is not the least.
        int64_t maxCredit = 0;
        int64_t minCount = 0;
        for (const Row<CEarlyClearBonusTemplet> bonus :
             DungeonGroupTables::Instance().GetEarlyClearBonusTemplets(group->EarlyClearBonusRewardGroupID)) {
            const Row<CRewardTemplet> reward = RewardTables::Instance().GetRewardTemplet(bonus->RewardID);
            // A step whose reward row is missing affects neither end of the range.
            if (!reward) continue;
            // The two ends may come from different steps: counts 3 and 1 with `CreditMax` 100 and
            // 500 give a slot with `Count` 1 and `MaxCount` 500.
            if (maxCredit == 0 || maxCredit < reward->CreditMax) maxCredit = reward->CreditMax;
            if (minCount == 0 || minCount > bonus->RewardCount) minCount = bonus->RewardCount;
        }
        slots.push_back(
            CUIRewardItemSlotData::OfRange(UI_REWARD_ITEM_TYPE::UIT_EARLY_CLAER_CREDIT, minCount, maxCredit));
    }

    // Farming groups are told apart by their farming mode and all others by their sub mode, so the
    // daily count must be asked for with the matching one.
    const int subType =
        group->DungeonMode == DUNGEON_MODE::DM_FARMING ? int(group->DungeonFarmingMode) : int(group->DungeonSubMode);
    // Leaves only the daily bonus out; the quick clear slot has already been added.
    if (CDungeonDataManager::Instance().UpdateTopMenuDailyBonusCount(group->DungeonMode, subType) <= 0) return;
    const Row<CRewardTemplet> bonus = RewardTables::Instance().GetRewardTemplet(group->DayBonusRewardID);
    // Both branches accept a null bonus row and then add nothing. The box is decided by the mode
    // of the dungeon, while the daily count above goes by the mode of its group.
    if (challengeBoxes)
        GetChallengeRewardItemSlotDatas(dungeon->DungeonMode, bonus, slots, true);
    else
        GetRewardItemSlotDatas(bonus, slots, false, false, true, 0);
}

}  // namespace CUtilUI
