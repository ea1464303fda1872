/*
 * Keeps an account's pass for the open season, pays its rewards and turns finished missions into
 * points. Work reported through BattlePassTasks::Count raises counters, IsTaskDone compares them
 * with a task's target, the task reward handler adds the task's points to the pass, and PassLevel
 * turns those points into the level that the reward handlers check. Points and premium also arrive
 * as granted rewards, through the two RewardKind objects. The handlers reach the record through
 * PassOf, which has to come before its fields are read, since a record of an earlier season is
 * replaced there. Daily and weekly progress lives in two records of its own.
 */
#include "data/missions/battle_pass_tables.h"
#include "data/shop/product_tables.h"
#include "features/progression/battle_pass/battle_pass_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "server/handler.h"
#include "server/handlers/battle_pass_tasks.h"
#include "server/handlers/mission_rules.h"
#include "server/states.h"

#include <map>
#include <set>

// The pass of the open season: its points, whether the premium track is bought, and which rewards have been taken.
// Levels are worked out here from the points and the season's grades; the client's numbers are never taken. A new
// season starts the record again.

namespace {

struct BattlePassRecord {
    int BattlePassID = 0;
    // The points held now, not the sum ever earned: repeat rewards are paid out of them.
    int Point = 0;
    // 0 or 1; a premium claim asks for exactly 1.
    uint8_t Premium = 0;
    std::vector<int> NormalTaken;  ///< Grades.
    std::vector<int> PremiumTaken;
    // IDs of rewarded tasks that are neither daily nor weekly.
    std::vector<int> SeasonTasksDone;
    std::map<int, int64_t> Counters;  ///< By content task, for the whole season.
    REFLECT(BattlePassRecord, BattlePassID, Point, Premium, NormalTaken, PremiumTaken, SeasonTasksDone, Counters)
};

/// The daily and weekly missions of the pass start again with their period, as do their counters.
struct DailyBattlePassTasks {
    static constexpr Period Lasts = Period::Day;
    // IDs of the tasks already rewarded in this period, not of those merely finished.
    std::vector<int> Done;
    std::map<int, int64_t> Counters;
    REFLECT(DailyBattlePassTasks, Done, Counters)
};

// Separate from the daily record because the same content task can be counted for both periods,
// and each count has to restart on its own.
struct WeeklyBattlePassTasks {
    static constexpr Period Lasts = Period::Week;
    std::vector<int> Done;
    std::map<int, int64_t> Counters;
    REFLECT(WeeklyBattlePassTasks, Done, Counters)
};

// Null when no season is open; callers that can go on without one test the row themselves.
Row<CBattlePassTemplet> OpenSeason() { return BattlePassTables::Instance().GetOpenBattlePassTemplet(); }

Row<CBattlePassTemplet> RequireOpenSeason() { return Require(OpenSeason(), "no season of the pass is open"); }

/// The pass of the open season, started afresh when the season has changed.
BattlePassRecord& PassOf(Account& account, const CBattlePassTemplet& season) {
    BattlePassRecord& pass = account.Get<BattlePassRecord>();
    // Points, premium, taken grades and season counters all go together here; the daily and weekly
    // records are not touched.
    if (pass.BattlePassID != season.ID) pass = BattlePassRecord{.BattlePassID = season.ID};
    return pass;
}

// Keeps the order in which the tables give the grades. PassLevel and the repeat reward take the
// last row they reach as the highest grade, so the rows have to come in rising order.
std::vector<Row<CBattlePassGradeTemplet>> GradesOf(const CBattlePassTemplet& season, BATTLE_PASS_REWARD_TYPE type) {
    std::vector<Row<CBattlePassGradeTemplet>> grades;
    for (const auto grade : BattlePassTables::Instance().GetBattlePassGradeTemplets(season.GradeGroupID)) {
        if (grade->RewardType == type) grades.push_back(grade);
    }
    return grades;
}

// NeedPoint is the span of one grade, not a running total, so the whole track costs the sum: spans
// of 100, 100 and 150 make 350.
int64_t TrackTotalOf(const CBattlePassTemplet& season) {
    int64_t total = 0;
    for (const auto grade : GradesOf(season, BATTLE_PASS_REWARD_TYPE::Normal)) total += grade->NeedPoint;
    return total;
}

// Spends the points grade by grade until a span cannot be paid. With spans of 100, 100 and 150,
// 230 points leave 130, then 30, which is short of 150, so the level is 2. Below the first span
// the level is 0.
int PassLevel(const CBattlePassTemplet& season, int points) {
    int level = 0;
    int64_t left = points;
    for (const auto grade : GradesOf(season, BATTLE_PASS_REWARD_TYPE::Normal)) {
        if (left < grade->NeedPoint) break;
        left -= grade->NeedPoint;
        level = grade->Grade;
    }
    return level;
}

// Returns the stored list itself, so that what a caller adds is kept. The categories must be split
// exactly as in CountersOfPass, or a task would be counted in one period and marked as rewarded in
// another.
std::vector<int>& DoneListOf(Account& account, BattlePassRecord& pass, MISSION_CATEGORY_TYPE category) {
    if (category == MISSION_CATEGORY_TYPE::MCT_DAILY) return account.Get<DailyBattlePassTasks>().Done;
    if (category == MISSION_CATEGORY_TYPE::MCT_WEEKLY) return account.Get<WeeklyBattlePassTasks>().Done;
    return pass.SeasonTasksDone;
}

// Tasks of one period that share a content task share one counter here, each comparing it with its
// own target.
std::map<int, int64_t>& CountersOfPass(Account& account, BattlePassRecord& pass, MISSION_CATEGORY_TYPE category) {
    if (category == MISSION_CATEGORY_TYPE::MCT_DAILY) return account.Get<DailyBattlePassTasks>().Counters;
    if (category == MISSION_CATEGORY_TYPE::MCT_WEEKLY) return account.Get<WeeklyBattlePassTasks>().Counters;
    return pass.Counters;
}

bool IsTaskDone(Account& account, BattlePassRecord& pass, const CBattlePassTaskTemplet& task) {
    // Levels are read from the account as it stands, so those gained before the season count too.
    if (task.ContentTaskType() == CONTENT_TASK_TYPE::CTT_USER_LEVEL) return account.Level() >= task.Value;
    const auto& counters = CountersOfPass(account, pass, task.MissionCategoryType);
    const auto counter = counters.find(task.ContentTaskID);
    // A task whose counter was never raised is not done, whatever its target.
    return counter != counters.end() && counter->second >= task.Value;
}

WSBattlePassData StateOf(const BattlePassRecord& pass) {
    return {pass.BattlePassID, pass.Point, pass.Premium, ServerClock::NowText(),
            ServerClock::StartOf(Period::Day).ToString()};
}

/// Points go to the open season; premium can be bought once a season.
void GrantPassPoints(Account& account, int, int amount, WSRewardData&) {
    const auto season = RequireOpenSeason();
    BattlePassRecord& pass = PassOf(account, *season);
    // The sum is made in 64 bits because an int could overflow before the comparison: 2147483600
    // plus 100 is above INT32_MAX and is refused.
    Require(amount > 0 && int64_t(pass.Point) + amount <= INT32_MAX, "that is no amount of points");
    pass.Point += amount;
}

void GrantPassPremium(Account& account, int, int, WSRewardData&) {
    const auto season = RequireOpenSeason();
    BattlePassRecord& pass = PassOf(account, *season);
    Require(pass.Premium == 0, "the premium pass is owned already");
    pass.Premium = 1;
}

const RewardKind s_PassPoints(REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS_POINT, GrantPassPoints);
const RewardKind s_PassPremium(REWARD_ITEM_TYPE::RIT_PACKAGE_BATTLE_PASS, GrantPassPremium);

// An unknown product gives false.
bool SellsPassGoods(int productID) {
    const auto product = ProductTables::Instance().GetProductTemplet(productID);
    return product && (product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_BATTLE_PASS_POINT ||
                       product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_BATTLE_PASS_PREMIUM);
}

}  // namespace

HANDLE(CWebREQ_BattlePassInfo) {
    const auto season = OpenSeason();
    if (!season) {
        // With no season the request is still answered, with a default pass and empty lists,
        // rather than refused.
        answer.BattlePassInfo.emplace();
        return;
    }
    BattlePassRecord& pass = PassOf(account, *season);
    answer.BattlePassInfo = StateOf(pass);

    // Merges both tracks so that each grade gets one entry: normal 1 and 2 with premium 2 give
    // grade 1 as (1, 0) and grade 2 as (1, 1).
    std::set<int> grades(pass.NormalTaken.begin(), pass.NormalTaken.end());
    grades.insert(pass.PremiumTaken.begin(), pass.PremiumTaken.end());
    for (const int grade : grades) {
        answer.BattlePassRewardInfo.push_back({season->ID, grade, uint8_t(std::ranges::count(pass.NormalTaken, grade)),
                                               uint8_t(std::ranges::count(pass.PremiumTaken, grade))});
    }

    // The client matches the counters to its tasks by the tasks' group, which is the season's.
    std::map<int, WSContentTaskBattlePassData> counters;
    // Fills one field, chosen by the member pointer, in the row of each content task. A task with
    // 12 for the season, 3 today and 5 this week ends as one row with all three values.
    const auto add = [&](const std::map<int, int64_t>& values, int64_t WSContentTaskData::* period) {
        for (const auto& [id, value] : values) {
            WSContentTaskBattlePassData& counter = counters[id];
            counter.ContentTaskID = id;
            counter.BattlePassID = season->TaskGroupID;
            counter.*period = value;
        }
    };
    add(pass.Counters, &WSContentTaskData::Value);
    add(account.Get<DailyBattlePassTasks>().Counters, &WSContentTaskData::DayValue);
    add(account.Get<WeeklyBattlePassTasks>().Counters, &WSContentTaskData::WeekValue);
    for (const auto& [id, counter] : counters) answer.ContentTaskBattlePassInfo.push_back(counter);

    // Only rewarded tasks are listed; one that is finished but unclaimed shows through its counter
    // alone.
    for (const auto task : BattlePassTables::Instance().GetBattlePassTaskTemplets(season->TaskGroupID)) {
        const auto& done = DoneListOf(account, pass, task->MissionCategoryType);
        if (std::ranges::count(done, task->ID) > 0)
            answer.BattlePassTaskInfo.push_back(
                {task->ID, 1, uint8_t(task->MissionCategoryType), ServerClock::NowText()});
    }
}

// A grade pays each of its rewards once, from the level that the server's points reach; the premium one only with
// the premium pass. A claim that would pay nothing new is refused.
HANDLE(CWebREQ_BattlePassReward) {
    const auto season = RequireOpenSeason();
    Require(request.BattlePassID == season->ID, "that season is not open");
    // Each flag may be 0 or 1 and at least one must be 1, so both tracks can be claimed in one
    // request.
    Require(request.Normal <= 1 && request.Premium <= 1 && (request.Normal | request.Premium) == 1,
            "no kind of reward is asked for");
    Require(!request.GradeList.empty(), "no grade is named");
    BattlePassRecord& pass = PassOf(account, *season);
    Require(request.Premium == 0 || pass.Premium == 1, "the premium pass is not owned");
    const int level = PassLevel(*season, pass.Point);

    // A normal row carries the rewards of both tracks, so premium claims are looked up here too.
    const auto normals = GradesOf(*season, BATTLE_PASS_REWARD_TYPE::Normal);
    // The set drops repeated grades, which would otherwise fail as already taken on their second
    // turn.
    for (const int wanted : std::set<int>(request.GradeList.begin(), request.GradeList.end())) {
        const auto grade = std::ranges::find(normals, wanted, [](const auto& row) { return row->Grade; });
        Require(grade != normals.end(), "there is no such grade");
        Require(wanted <= level, "that grade has not been reached");
        bool paid = false;
        // AddOnce both marks the grade and tells whether it is new, so a reward is granted only
        // with its mark.
        if (request.Normal == 1 && AddOnce(pass.NormalTaken, wanted)) {
            account.GrantReward((*grade)->RewardID);
            paid = true;
        }
        if (request.Premium == 1 && AddOnce(pass.PremiumTaken, wanted)) {
            account.GrantReward((*grade)->PremiumRewardID);
            paid = true;
        }
        // One new reward is enough: if both tracks are asked for and the normal one was taken
        // before, the premium one is still paid.
        Require(paid, "that grade's rewards have been taken");
    }
    answer.RewardList = account.RewardList();
}

// Past the last level, with the premium pass and every reward of the track taken, each further span of the repeat
// grade's points pays its premium reward once; the points are spent on it.
HANDLE(CWebREQ_BattlePassRepeatReward) {
    const auto season = RequireOpenSeason();
    BattlePassRecord& pass = PassOf(account, *season);
    Require(pass.Premium == 1, "the premium pass is not owned");
    const auto normals = GradesOf(*season, BATTLE_PASS_REWARD_TYPE::Normal);
    // The empty check has to come first, as back() on an empty list is undefined.
    Require(!normals.empty() && PassLevel(*season, pass.Point) == normals.back()->Grade,
            "the last level has not been reached");
    for (const auto& grade : normals) {
        Require(std::ranges::count(pass.NormalTaken, grade->Grade) > 0 &&
                    std::ranges::count(pass.PremiumTaken, grade->Grade) > 0,
                "a reward of the track is still to be taken");
    }
    const auto repeats = GradesOf(*season, BATTLE_PASS_REWARD_TYPE::Repeat);
    // A span of zero would divide by zero below.
    Require(!repeats.empty() && repeats.front()->NeedPoint > 0, "the season has no repeat reward");
    const auto& repeat = repeats.front();
    // With a track of 350, a repeat span of 100 and 575 points, the surplus is 225, which pays 2
    // rewards.
    const int64_t surplus = pass.Point - TrackTotalOf(*season);
    const int count = surplus > 0 ? int(surplus / repeat->NeedPoint) : 0;
    Require(count > 0, "the points fall short of a repeat reward");
    // Only surplus is spent, here 200 of 575, so the 375 left still cover the track and the pass
    // stays at its last level.
    pass.Point -= count * repeat->NeedPoint;
    account.GrantReward(repeat->PremiumRewardID, count);
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_BattlePassTaskReward) {
    const auto season = RequireOpenSeason();
    Require(!request.TaskIDList.empty(), "no task is named");
    BattlePassRecord& pass = PassOf(account, *season);
    int64_t gained = 0;
    for (const int id : std::set<int>(request.TaskIDList.begin(), request.TaskIDList.end())) {
        const auto task = Require(BattlePassTables::Instance().GetBattlePassTaskTemplet(id), "there is no such task");
        Require(task->TaskGroupID == season->TaskGroupID, "that task is of another season");
        Require(IsTaskDone(account, pass, *task), "that task is not done");
        // The list belongs to the task's period, so a daily task can be rewarded again once its
        // record has restarted.
        Require(AddOnce(DoneListOf(account, pass, task->MissionCategoryType), id), "that task has been rewarded");
        gained += task->RewardPoint;
    }
    // Tested on the total of all named tasks, in 64 bits, before the points are narrowed to int.
    Require(pass.Point + gained <= INT32_MAX, "that is more points than a pass holds");
    pass.Point += int(gained);
    answer.BattlePassInfo = StateOf(pass);
}

void BattlePassTasks::Count(Account& account, CONTENT_TASK_TYPE type, int64_t added) {
    // Ordinary missions are counted first, whether or not a season is open.
    MissionRules::Count(account, type, added);
    const auto season = OpenSeason();
    if (!season || added <= 0) return;
    BattlePassRecord& pass = PassOf(account, *season);
    // Pairs the address of a period's counter map with a content task, to mark what this call has
    // already raised.
    std::set<std::pair<const void*, int>> counted;
    for (const auto task : BattlePassTables::Instance().GetBattlePassTaskTemplets(season->TaskGroupID)) {
        if (task->ContentTaskType() != type) continue;
        auto& counters = CountersOfPass(account, pass, task->MissionCategoryType);
        // Two daily tasks with targets 5 and 10 on one content task share a counter; adding 3 must
        // raise it by 3, not 6. A weekly task on the same content task has another map and is
        // raised as well.
        if (counted.insert({&counters, task->ContentTaskID}).second) counters[task->ContentTaskID] += added;
    }
}

// A purchase of points or of the premium pass tells the client where its pass now stands.
AFTER(CWebREQ_ShopBuy) {
    if (!SellsPassGoods(request.ProductID)) return;
    if (const auto season = OpenSeason()) answer.BattlePassInfo = StateOf(PassOf(account, *season));
}

namespace {

/// The pass some way along: points for eleven levels, and the season's missions done but not yet claimed, all but the
/// recruits, which stay short.
void MakePassReady(Account& account) {
    const auto season = OpenSeason();
    if (!season) return;
    BattlePassRecord& pass = PassOf(account, *season);
    pass.Point = 1150;
    for (const auto task : BattlePassTables::Instance().GetBattlePassTaskTemplets(season->TaskGroupID)) {
        if (task->ContentTaskType() == CONTENT_TASK_TYPE::CTT_RECRUIT) continue;
        int64_t& counter = CountersOfPass(account, pass, task->MissionCategoryType)[task->ContentTaskID];
        // Taking the larger value lets a shared counter satisfy its highest target and never
        // lowers progress already made.
        counter = std::max<int64_t>(counter, task->Value);
    }
}

const AccountState s_PassReady("pass-ready", "road", MakePassReady);
const AccountState s_WholeRoadPass("whole-road", "recruit-tickets", MakePassReady);

/// The pass at its last level with premium and every reward of the track taken, and points for two repeat rewards.
const AccountState s_PassMaxed("pass-maxed", "road", [](Account& account) {
    const auto season = OpenSeason();
    if (!season) return;
    BattlePassRecord& pass = PassOf(account, *season);
    pass.Premium = 1;
    const auto repeats = GradesOf(*season, BATTLE_PASS_REWARD_TYPE::Repeat);
    // With a track of 350 and a repeat span of 100 this gives 600 points: two rewards, and 50 left
    // over that buy nothing. Without a repeat grade the points just complete the track.
    pass.Point = int(TrackTotalOf(*season)) + (repeats.empty() ? 0 : 2 * repeats.front()->NeedPoint + 50);
    // Both lists need every normal grade, since the repeat reward is refused while one is missing.
    for (const auto grade : GradesOf(*season, BATTLE_PASS_REWARD_TYPE::Normal)) {
        pass.NormalTaken.push_back(grade->Grade);
        pass.PremiumTaken.push_back(grade->Grade);
    }
});

}  // namespace
