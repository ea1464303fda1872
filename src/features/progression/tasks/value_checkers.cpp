// The checkers that judge a record's custom values: counts, claimed missions, purchases and events.

#include "data/missions/mission_tables.h"
#include "data/shop/product_tables.h"
#include "data/shop/recruit_tables.h"
#include "features/arena/pvp_manager.h"
#include "features/events/event_game_manager.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/progression/missions/mission_owners.h"
#include "features/progression/tasks/content_checker.h"
#include "features/shop/model/product_data.h"
#include "foundation/collections.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/dialogs/data_scheduler.h"

namespace CContentChecker::detail {
namespace {

using Task = const CBaseTaskTemplet&;

// The base rule that many others end in: the record's entry for the task is itself the number to
// count. It goes to Count still as an optional, so a missing entry is not turned into 0 here.
bool CheckCustom(Task task, CTaskContents& contents) { return Count(contents, Entry(contents, task)); }

bool CheckPositiveEntry(Task task, CTaskContents& contents) {
    // An empty optional compares less than any number, so a missing entry fails here just as 0 or
    // a negative one does.
    return Entry(contents, task) > 0 && CheckCustom(task, contents);
}

bool CheckDailyMissionReward(Task task, CTaskContents& contents) {
    // Type is read as a mission category here, so whoever fills in the record has to set it along
    // with the entry.
    return contents.Type == int(MISSION_CATEGORY_TYPE::MCT_DAILY) && CheckCustom(task, contents);
}

bool CheckEventCompleteRewardCount(Task task, CTaskContents& contents) {
    return contents.Type == int(MISSION_CATEGORY_TYPE::MCT_EVENT_DAILY) && CheckCustom(task, contents);
}

bool CheckMissionGroupCompleteRewardCount(Task task, CTaskContents& contents) {
    // The wanted category comes from the task's first condition value instead of being fixed in
    // code, which lets five task types share this checker.
    return Filter(task.ConditionValue(), contents.Type) && CheckCustom(task, contents);
}

bool CheckGuideQuestClear(Task task, CTaskContents& contents) {
    const auto stage = Entry(contents, task);
    // The first test asks only whether an entry is present, so a stage of 0 still reaches the
    // filter, and it has to come before the dereference. The stage selects the task but is not the
    // amount: a match adds one.
    return stage && Filter(task.ConditionValue(), contents.Type) && Filter(task.ConditionValue2(), *stage) &&
           Count(contents, 1);
}

/// Friendly matches do not count.
bool CheckPvpRealtimeStart(Task task, CTaskContents& contents) {
    // Here Type is read as a match type. 0 is also the field's default, so a record that leaves
    // Type alone passes as well.
    return contents.Type == 0 && CheckCustom(task, contents);
}

bool CheckMonadGateReportComplete(Task task, CTaskContents& contents) {
    const auto gate = CDataManager::MonadGateData();
    // While a theme is active, the task has to carry that theme's id: with theme 4 running, a task
    // for theme 3 is refused. With no active theme the condition value is not looked at.
    if (gate->IsThemeActive() && task.ConditionValue() != gate->GetThemeID()) return false;
    return CheckCustom(task, contents);
}

/// The entry names what was acted on: an equipment slot, a facility.
bool CheckEntryIsCondition(Task task, CTaskContents& contents) {
    // A missing entry equals no number, not even a condition of 0. The entry only picks the task,
    // so acting on number 3 adds one and not three.
    return Entry(contents, task) == task.ConditionValue() && Count(contents, 1);
}

bool CheckBuyProductPrice(Task task, CTaskContents& contents) {
    // The price decides whether the purchase counts, not how much: 500 adds one, and a price of 0
    // or a missing entry adds nothing.
    return Entry(contents, task) > 0 && Count(contents, 1);
}

/// The entry is the floor that was cleared, or its group's level.
bool CheckDungeonRemainsClear(Task task, CTaskContents& contents) {
    const auto cleared = Entry(contents, task);
    // Presence is tested before the dereference, and an entry of 0 is still handed to the filter.
    return cleared && Filter(task.ConditionValue(), *cleared) && Count(contents, 1);
}

bool CheckAutoClear(Task task, CTaskContents& contents) {
    // A missing entry reads as 0, which means not automatic; any other value means automatic.
    const bool fullAuto = Entry(contents, task).value_or(0) != 0;
    return fullAuto && contents.CurrentDungeonID == task.ConditionValue() && Count(contents, 1);
}

bool CheckBattleClearTurn(Task task, CTaskContents& contents) {
    const auto turns = Entry(contents, task);
    // The first condition value is the dungeon and the second the highest number of turns, itself
    // included: with a limit of 10, a clear in 10 turns counts and one in 11 does not.
    return turns && contents.CurrentDungeonID == task.ConditionValue() && *turns <= task.ConditionValue2() &&
           Count(contents, 1);
}

bool CheckWorldBossPlay(Task, CTaskContents& contents) {
    // Neither the task nor an entry is read; what decides is whether the player may fight the boss
    // at the moment of the check.
    return CPlayer::IsEnableWorlBossBattle() && Count(contents, 1);
}

bool CheckWorldBossRank(Task task, CTaskContents& contents) {
    // With a condition of 3, entries of 3 and 5 pass and 2 does not; a missing entry is below
    // every number. The rule for playing then applies too, so a rank alone is not enough.
    return Entry(contents, task) >= task.ConditionValue() && CheckWorldBossPlay(task, contents);
}

// Reads neither conditions nor an entry: being called for a record is enough to count one.
bool CheckEventDungeonEnchant(Task, CTaskContents& contents) { return Count(contents, 1); }

/// The better the tier, the lower its number.
bool CheckPvpTier(Task task, CTaskContents& contents) {
    const auto& record = CPVPManager::Instance().RankingData;
    const std::optional<int> maxTier = record ? std::optional(record->MaxTier) : std::nullopt;
    // Without a ranking record there is no tier and nothing counts. With a condition of 3, a best
    // tier of 2 or 3 passes and 4 does not. The tier comes from the arena's manager, so that has
    // to be up to date before the record is checked.
    return maxTier && *maxTier <= task.ConditionValue() && Count(contents, 1);
}

bool CheckRecruit(Task task, CTaskContents& contents) {
    const int group = task.ConditionValue();
    // A positive condition ties the task to one recruit group, which must also exist in the
    // tables. A condition of 0 or less accepts a recruit from any group.
    if (group > 0 && (contents.ID != group || !RecruitTables::Instance().GetRecruitGroupTemplet(group))) return false;
    return CheckPositiveEntry(task, contents);
}

bool CheckRecruitCount(Task task, CTaskContents& contents) {
    const auto* recruit = contents.CustomTaskEx.Find(task.ContentTaskType());
    // The size test comes before the values are read, and makes sure that the front is the id and
    // the back a separate count. An entry of {12, 10} adds 10 to a task whose condition is 12.
    return recruit && recruit->size() == 2 && recruit->front() == task.ConditionValue() &&
           Count(contents, recruit->back());
}

/// A banner's task carries the banner's id as its own.
bool CheckRecruitEquipCount(Task task, CTaskContents& contents) {
    return Filter(task.ID, contents.ID) && CheckPositiveEntry(task, contents);
}

/// Nothing for a product that the general shop does not list.
std::optional<int> GeneralShopBuyCount(int productID) {
    for (const auto& product :
         CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP)) {
        if (product->ProductID == productID) return product->BuyCount;
    }
    return std::nullopt;
}

bool CheckBuyProductPID(Task task, CTaskContents& contents) {
    const int productID = task.ConditionValue();
    // The entry only names the product. The number counted is the shop list's own purchase count,
    // so that list has to reflect the purchase before the record is checked.
    return Entry(contents, task) == productID && Count(contents, GeneralShopBuyCount(productID));
}

bool CheckPackageBuyCount(Task task, CTaskContents& contents) {
    const auto product = ProductTables::Instance().GetProductTemplet(contents.ProductID);
    // The record's ProductID leads to the group, while the entry holds the amount to count. An id
    // that the tables do not know fails before the group is read.
    return product && product->ProductGroupID == task.ConditionValue() && CheckPositiveEntry(task, contents);
}

bool CheckProductCategoryBuyCount(Task task, CTaskContents& contents) {
    const auto product = ProductTables::Instance().GetProductTemplet(contents.ProductID);
    // The same steps as for packages, with the product's category in place of its group.
    return product && int(product->ProductCategory) == task.ConditionValue() && CheckPositiveEntry(task, contents);
}

/// The game's points, if the game that the record belongs to is the one with that id.
std::optional<int64_t> EventGamePoints(const WSEventGamePointData& record, int eventGameID) {
    // The record's Type serves only to find the game. The points returned are the ones the manager
    // holds, so the manager has to take in the new points before the task is checked.
    const auto game = CEventGameManager::Instance().GetEventGameData(record.Type);
    if (!game || game->EventGameID() != eventGameID) return std::nullopt;
    return game->CurrentPoint;
}

bool CheckEventGameCollect(Task task, CTaskContents& contents) {
    for (const WSEventGamePointData& record : contents.EventGamePointList) {
        // Stops at the first record that counts, so two records that lead to the same game do not
        // count twice in one call.
        if (Count(contents, EventGamePoints(record, task.ConditionValue()))) return true;
    }
    return false;
}

bool CountsClaimedRaidTask(Task task, const CMissionTaskTemplet& claimed) {
    using enum MISSION_CATEGORY_TYPE;

    // The sign of this value chooses which claims count. Take a second value of 2: with 0 here,
    // only the COMPLETE categories with sub type 2 count; with -1, only the two plain raid
    // categories with sub type 2; with 3, those plain ones and also COMPLETE tasks whose own first
    // value is 3, if their second value passes the filter.
    const int stage = task.ConditionValue();
    const bool sameElement = task.ConditionValue2() == int(claimed.MissionCategorySubType);
    if (IsAnyOf(claimed.MissionCategoryType, MCT_EVENT_RAID_1, MCT_EVENT_RAID_2)) return stage != 0 && sameElement;
    if (!IsAnyOf(claimed.MissionCategoryType, MCT_EVENT_RAID_1_COMPLETE, MCT_EVENT_RAID_2_COMPLETE)) return false;

    if (stage == 0) return sameElement;
    return stage > 0 && stage == claimed.ConditionValue() && Filter(task.ConditionValue2(), claimed.ConditionValue2());
}

/// The entry is the id of the raid task whose reward was taken.
bool CheckEventRaidMission(Task task, CTaskContents& contents) {
    // Both raid task types use this checker, and either entry can serve either type. The second
    // raid's entry is read only when the first raid's is missing.
    auto claimedID = Entry(contents, CONTENT_TASK_TYPE::CTT_RAID1_EVENT_COMPLETE);
    if (!claimedID) claimedID = Entry(contents, CONTENT_TASK_TYPE::CTT_RAID2_EVENT_COMPLETE);
    // -1 names no task.
    if (!claimedID || *claimedID == -1) return false;

    const auto claimed = MissionTables::Instance().GetMissionTaskTemplet(*claimedID);
    // The lookup yields nothing for an id that the tables do not hold, so it is tested before the
    // claimed task is compared. A match adds one, whatever the id.
    return claimed && CountsClaimedRaidTask(task, *claimed) && Count(contents, 1);
}

bool CheckRureziSupportersComplete(Task task, CTaskContents& contents) {
    // Other kinds of task have ids of their own, so the id alone does not make this a mission.
    const auto mission = MissionTables::Instance().GetMissionTaskTemplet(task.ID);
    // Compares addresses, not contents: the task has to be the very object that the tables hand
    // out, and a copy of it would be refused. A failed lookup also stops here, before GroupID is
    // read.
    if (mission.Get() != &task || mission->GroupID != contents.RureziSupportersGroupID) return false;

    const CHARACTER_ELEMENT_TYPE side = MissionOwners::SupportersSide();
    // Only the entry of the player's own side is considered, so a player on the light side gains
    // nothing from an entry for the dark one. Presence is what matters; an entry of 0 passes too.
    const bool light = side == CHARACTER_ELEMENT_TYPE::CET_LIGHT &&
                       Entry(contents, CONTENT_TASK_TYPE::CTT_RUREZI_SUPPORTERS_LIGHT_COMPLETE);
    const bool dark = side == CHARACTER_ELEMENT_TYPE::CET_DARK &&
                      Entry(contents, CONTENT_TASK_TYPE::CTT_RUREZI_SUPPORTERS_DARK_COMPLETE);
    return (light || dark) && Count(contents, 1);
}

// The names by which each type's rule is known.
constexpr auto CheckShopBuy = CheckCustom;
constexpr auto CheckEventMissionClear = CheckCustom;
// This name and the next point to one function, so a change to it alters both rules.
constexpr auto CheckCharacterEquip = CheckEntryIsCondition;
constexpr auto CheckFacilityEnchant = CheckEntryIsCondition;
constexpr auto CheckDungeonRemainsGroupClear = CheckDungeonRemainsClear;
constexpr auto CheckWorldBossReward = CheckWorldBossPlay;

}  // namespace

// Builds the table from task type to checker in two steps: first the types with a rule of their
// own, then the plain ones, which all get CheckCustom. No type stands in both lists. A new type
// whose entry is simply the amount belongs in the second.
CheckerTable ValueCheckers() {
    using enum CONTENT_TASK_TYPE;

    CheckerTable checkers = {
        {CTT_STORE_BUY, CheckShopBuy},
        {CTT_EVENT_CLEAR_CONTENT, CheckEventMissionClear},
        {CTT_DAYLY_MISSION_REWARD, CheckDailyMissionReward},
        {CTT_EVENT_COMPLETE_REWARD_COUNT, CheckEventCompleteRewardCount},
        {CTT_EVENT_DUNGEON_COMPLETE, CheckMissionGroupCompleteRewardCount},
        {CTT_EVENT_BOSS_COMPLETE, CheckMissionGroupCompleteRewardCount},
        {CTT_RETURN_USER_MISSION_DAY_COMPLETE, CheckMissionGroupCompleteRewardCount},
        {CTT_RETURN_USER_MISSION_ALL_COMPLETE, CheckMissionGroupCompleteRewardCount},
        {CTT_RUREZI_SETTLEMENT_ALLCLEAR, CheckMissionGroupCompleteRewardCount},
        {CTT_GUIDE_QUEST, CheckGuideQuestClear},
        {CTT_PVP_REALTIME_START, CheckPvpRealtimeStart},
        {CTT_MONAD_GATE_REPORT, CheckMonadGateReportComplete},
        {CTT_CHARACTER_EQUIP, CheckCharacterEquip},
        {CTT_FACILITY_ENCHANT, CheckFacilityEnchant},
        {CTT_BUY_PRODUCT_CASH, CheckBuyProductPrice},
        {CTT_DMREMAINS_CLEAR, CheckDungeonRemainsClear},
        {CTT_DMREMAINS_GROUP_CLEAR, CheckDungeonRemainsGroupClear},
        {CTT_BATTLE_FULL_AUTO_CLEAR, CheckAutoClear},
        {CTT_BATTLE_CLEAR_TURN, CheckBattleClearTurn},
        {CTT_WORLD_BOSS_PLAY, CheckWorldBossPlay},
        {CTT_WORLD_BOSS_REWARD, CheckWorldBossReward},
        {CTT_WORLD_BOSS_RANK, CheckWorldBossRank},
        {CTT_ITEM_ENCHANT_MAX, CheckEventDungeonEnchant},
        {CTT_PVP_TIER, CheckPvpTier},
        {CTT_RECRUIT, CheckRecruit},
        {CTT_RECRUIT_COUNT, CheckRecruitCount},
        {CTT_RECRUIT_EQUIP_COUNT, CheckRecruitEquipCount},
        {CTT_BUY_PRODUCT_PID, CheckBuyProductPID},
        {CTT_PACKAGE_BUY_COUNT, CheckPackageBuyCount},
        {CTT_PRODUCT_CATEGORY_BUY_COUNT, CheckProductCategoryBuyCount},
        {CTT_EVENT_GAME_COLLECT, CheckEventGameCollect},
        {CTT_RAID1_EVENT_COMPLETE, CheckEventRaidMission},
        {CTT_RAID2_EVENT_COMPLETE, CheckEventRaidMission},
        {CTT_RUREZI_SUPPORTERS_LIGHT_COMPLETE, CheckRureziSupportersComplete},
        {CTT_RUREZI_SUPPORTERS_DARK_COMPLETE, CheckRureziSupportersComplete},
    };

    // clang-format off
    constexpr CONTENT_TASK_TYPE PlainValues[] = {
        CTT_USER_LEVEL, CTT_RECRUIT_SELECTION, CTT_CHARACTER_ENCHANT,
        CTT_SKILL_ENCHANT, CTT_ITEM_ENCHANT, CTT_ITEM_BREAKLIMIT, CTT_ITEM_DISSOLVE, CTT_ITEM_SELL, CTT_FRIEND_REQUEST,
        CTT_FRIENDSHIP_SEND, CTT_SUPPORTER_REGISTER, CTT_PVP_START, CTT_EXPLORATION_LEVEL, CTT_FACILITY_OPEN,
        CTT_DETACHMENT, CTT_AETHER_CONVERT, CTT_PVP_WIN, CTT_GUILD_REQUEST, CTT_LIMITED_SHOP_LEVEL,
        CTT_DEMI_RECRUIT_SELECT, CTT_IRREGULAR_CHASE_BATTLE_PLAY, CTT_PVP_WEEKLY_PLAY, CTT_GIFT_ENCHANT,
        CTT_ITEM_GEM_COMPOSE, CTT_MONAD_GATE_WEEKLY_COMPLETE, CTT_MONAD_GATE_NODE_CLEAR, CTT_SEASONAL_SELECTION_START,
        CTT_SINGULARITY_CLEAR, CTT_SINGULARITY_WEEKLY_COMPLETE, CTT_ANNIVERSARY_COMPLETE,
        CTT_MINIGAME_DAILY_REWARD_OBTAIN, CTT_MINIGAME_PERFECT_EASY, CTT_MINIGAME_PERFECT_NORMAL,
        CTT_MINIGAME_PERFECT_HARD, CTT_MINIGAME_COMPLETE, CTT_MINIGAME_PLAY_COUNT,
        // An evolution counts once for each answer, whatever the number of steps it took.
        CTT_CHARACTER_EVOLUTION, CTT_CHARACTER_EVOLUTION_COUNT};
    // clang-format on
    for (const CONTENT_TASK_TYPE type : PlainValues) checkers.emplace(type, CheckCustom);
    return checkers;
}

}  // namespace CContentChecker::detail
