// The adventure licence: the player's adventure and its experience are kept for good, while the week's bosses, their
// hit points and entries, the dungeon level reached and each hero's entries start again every week. A set of bosses
// is handed out by "adventure/dungeon/open"; once all of them are beaten the next open hands out the next dungeon
// level's, until the adventure's top level is beaten and the week is played.

#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/challenge_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/missions/mission_records.h"
#include "data/missions/mission_tables.h"
#include "foundation/dungeon_modes.h"
#include "player/messages/adventure_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/user/user_info_messages.h"
#include "server/handler.h"
#include "server/handlers/adventure_license_rules.h"
#include "server/handlers/battle_pass_tasks.h"
#include "server/handlers/mission_rules.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

/// What the licence keeps for good.
struct LicenseRecord {
    int AdventureID = 1;
    int Exp = 0;
    REFLECT(LicenseRecord, AdventureID, Exp)
};

/// The week's bosses; a new week hands out a new set from the adventure's lowest dungeon level.
struct LicenseWeekRecord {
    static constexpr Period Lasts = Period::Week;
    int DungeonLevel = 0;  ///< 0 until the week's first set is handed out.
    bool WeeklyPlay = false;
    std::vector<WSAdventureDungeonData> Dungeons;
    std::map<int64_t, int> HeroEntries;  ///< Licence battles of each hero this week.
    int RunningDungeonID = 0;            ///< The licence boss of the battle under way, and its team.
    std::vector<int64_t> RunningTeam;
    REFLECT(LicenseWeekRecord, DungeonLevel, WeeklyPlay, Dungeons, HeroEntries, RunningDungeonID, RunningTeam)
};

constexpr int ExpPerBattle = 40;
constexpr int ExpPerBoss = 120;

Row<CAdventureTemplet> AdventureOf(Account& account) {
    return Require(ChallengeTables::Instance().GetAdventureTemplet(account.Get<LicenseRecord>().AdventureID),
                   "the licence names no adventure");
}

int ConfigValue(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

bool IsBeaten(const WSAdventureDungeonData& state) { return state.HP <= 0; }

void HandOutSet(Account& account, const CAdventureTemplet& adventure, int level) {
    LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    week.DungeonLevel = level;
    week.Dungeons.clear();
    for (const auto dungeon : ChallengeTables::Instance().GetAdventureDungeonTempletList()) {
        if (dungeon->GroupID == adventure.DungeonGroupID && dungeon->Level == level)
            week.Dungeons.push_back({dungeon->ID, dungeon->BossHP, 0, 0});
    }
}

WSAdventureDungeonData& StateOf(Account& account, int adventureDungeonID) {
    auto& dungeons = account.Get<LicenseWeekRecord>().Dungeons;
    WSAdventureDungeonData* state =
        FindEntry(dungeons, &WSAdventureDungeonData::AdventureDungeonID, adventureDungeonID);
    return *Require(state, "that boss is not among the week's");
}

WSAdventureData LicenseOf(Account& account) {
    const LicenseRecord& license = account.Get<LicenseRecord>();
    const LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    const auto adventure = ChallengeTables::Instance().GetAdventureTemplet(license.AdventureID);
    const int level = week.DungeonLevel != 0 ? week.DungeonLevel : adventure ? adventure->LevelMin : 1;
    return {uint8_t(license.AdventureID), license.Exp, uint8_t(level), uint8_t(week.WeeklyPlay ? 1 : 0)};
}

template <class Answer>
void Describe(Account& account, Answer& answer) {
    answer.AdventureInfo = LicenseOf(account);
    answer.AdventureDungeonList = account.Get<LicenseWeekRecord>().Dungeons;
}

/// The licence level that the experience reaches within the adventure.
int LicenseLevel(const LicenseRecord& license) {
    int level = 0;
    for (const auto row : ChallengeTables::Instance().GetAdventureLevelTempletList(license.AdventureID))
        if (row->TotalExp <= license.Exp) level = std::max(level, row->AdventureLevel);
    return level;
}

/// On to the next adventure; its bosses are handed out by the next open.
void Promote(Account& account, int adventureID) {
    account.Get<LicenseRecord>().AdventureID = adventureID;
    LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    week.Dungeons.clear();
    week.DungeonLevel = 0;
    week.WeeklyPlay = false;
}

/// A grade whose top level is beaten leads to the next adventure once the licence has the level that it asks.
bool MayBePromoted(Account& account, const CAdventureTemplet& adventure) {
    const auto next = ChallengeTables::Instance().GetAdventureTemplet(adventure.ID + 1);
    return next && LicenseLevel(account.Get<LicenseRecord>()) >= next->RequireAdventureLevel;
}

void Beat(Account& account, WSAdventureDungeonData& state) {
    state.HP = 0;
    state.IsClear = 1;
    account.Get<LicenseRecord>().Exp += ExpPerBoss;
    const auto dungeon = ChallengeTables::Instance().GetAdventureDungeonTemplet(state.AdventureDungeonID);
    if (dungeon && dungeon->BossRewardID != 0) account.GrantReward(dungeon->BossRewardID);
    // Beating a rank-up challenge's boss is the promotion; so is beating the last boss of a grade's top stage once the
    // licence has the level that the challenge asks. The answer then carries the new adventure, whose announcement
    // the map shows before it asks for the new bosses.
    const auto adventure = ChallengeTables::Instance().GetAdventureTemplet(account.Get<LicenseRecord>().AdventureID);
    if (!adventure || !ChallengeTables::Instance().GetAdventureTemplet(adventure->ID + 1)) return;
    if (adventure->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_CHALLENGE) return Promote(account, adventure->ID + 1);
    const LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    if (week.DungeonLevel >= adventure->LevelMax && std::ranges::all_of(week.Dungeons, IsBeaten) &&
        MayBePromoted(account, *adventure))
        Promote(account, adventure->ID + 1);
}

}  // namespace

int AdventureLicenseRules::LevelMissionValue(Account& account) {
    const LicenseRecord& license = account.Get<LicenseRecord>();
    return int(std::ranges::count_if(ChallengeTables::Instance().GetAdventureLevelTempletList(), [&](auto level) {
        if (level->AdventureID % 2 == 0) return false;
        return level->AdventureID < license.AdventureID ||
               (level->AdventureID == license.AdventureID && license.Exp >= level->TotalExp);
    }));
}

bool AdventureLicenseRules::MayBeDone(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    if (task.MissionCategoryType == MCT_ADVENTURE_LEVEL) return LevelMissionValue(account) >= task.Value;
    // The rank-up missions belong to the adventure that the licence is in.
    if (task.MissionCategoryType == MCT_ADVENTURE_ADVANCEMENT)
        return task.GroupID == account.Get<LicenseRecord>().AdventureID;
    return true;
}

HANDLE(CWebREQ_AdventureInfo) { Describe(account, answer); }

HANDLE(CWebREQ_AdventureDungeonOpen) {
    const auto adventure = AdventureOf(account);
    LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    if (week.Dungeons.empty()) {
        HandOutSet(account, *adventure, week.DungeonLevel != 0 ? week.DungeonLevel : adventure->LevelMin);
    } else if (std::ranges::all_of(week.Dungeons, IsBeaten)) {
        if (week.DungeonLevel < adventure->LevelMax) {
            HandOutSet(account, *adventure, week.DungeonLevel + 1);
        } else if (MayBePromoted(account, *adventure)) {
            Promote(account, adventure->ID + 1);
            const auto next = AdventureOf(account);
            HandOutSet(account, *next, next->LevelMin);
        } else {
            week.WeeklyPlay = true;
        }
    }
    Describe(account, answer);
}

// A boss whose entries are used up can be beaten for crystals: one for each share of its hit points, and one more.
HANDLE(CWebREQ_AdventureDungeonSubjugation) {
    WSAdventureDungeonData& state = StateOf(account, request.AdventureDungeonID);
    const auto dungeon = Require(ChallengeTables::Instance().GetAdventureDungeonTemplet(state.AdventureDungeonID),
                                 "there is no such boss");
    Require(!IsBeaten(state), "that boss is beaten");
    Require(state.PlayCount >= dungeon->BossLimitCount, "that boss still has entries left");
    const int ratio = std::max(1, ConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_CLEAR_COST_RATIO));
    const auto price = int64_t(std::floor(double(state.HP) / double(ratio))) + 1;
    answer.AssetList = account.Pay(ASSET_TYPE::AT_CRYSTAL, price);
    Beat(account, state);
    answer.RewardList = account.RewardList();
    Describe(account, answer);
}

namespace {

/// The rank-up missions of the challenge that the licence is in that are neither done nor paid.
int OpenChallengeMissions(Account& account, const CAdventureTemplet& adventure) {
    using enum MISSION_CATEGORY_TYPE;
    if (adventure.DungeonMode != DUNGEON_MODE::DM_ADVENTURE_CHALLENGE) return 0;
    int open = 0;
    for (const auto task : MissionTables::Instance().GetMissionTaskTemplets(MCT_ADVENTURE_ADVANCEMENT)) {
        if (task->GroupID != adventure.ID || AdventureLicenseRules::IsTaskClaimed(account, *task)) continue;
        open += MissionRules::DoneTaskAtRank(account, MCT_ADVENTURE_ADVANCEMENT, task->TaskGroupID) != task;
    }
    return open;
}

}  // namespace

// A paid reset hands out the unbeaten bosses afresh; its price counts them and, in a rank-up challenge, the missions
// still in progress, as the reset box shows it. It is refused once nothing is left to renew.
HANDLE(CWebREQ_AdventureDungeonRefresh) {
    LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    const auto unbeaten = std::ranges::count_if(week.Dungeons, [](const auto& state) { return !IsBeaten(state); });
    const auto renewed = unbeaten + OpenChallengeMissions(account, *AdventureOf(account));
    Require(renewed > 0, "every spot is finished");
    answer.AssetList =
        account.Pay(ASSET_TYPE::AT_CRYSTAL, renewed * ConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_RESET_COST));
    for (WSAdventureDungeonData& state : week.Dungeons) {
        if (IsBeaten(state)) continue;
        const auto dungeon = ChallengeTables::Instance().GetAdventureDungeonTemplet(state.AdventureDungeonID);
        state.HP = dungeon ? dungeon->BossHP : state.HP;
        state.PlayCount = 0;
    }
    Describe(account, answer);
}

// A failed rank-up challenge starts over: its boss and its missions.
HANDLE(CWebREQ_AdventureDungeonChallengeFail) {
    const auto adventure = AdventureOf(account);
    Require(adventure->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_CHALLENGE, "the licence is in no challenge");
    LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    Require(!week.Dungeons.empty(), "the challenge has no boss yet");
    const WSAdventureDungeonData& boss = week.Dungeons.front();
    const auto dungeon = ChallengeTables::Instance().GetAdventureDungeonTemplet(boss.AdventureDungeonID);
    Require(dungeon && boss.PlayCount >= dungeon->BossLimitCount && !IsBeaten(boss), "the challenge has not failed");
    HandOutSet(account, *adventure, week.DungeonLevel);
    // Its missions are to be done again, as the client counts them from nothing.
    for (const auto task :
         MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT)) {
        if (task->GroupID != adventure->ID) continue;
        AdventureLicenseRules::ReopenTask(account, *task);
        answer.MissionTaskAdventureInfo.push_back(
            {task->TaskGroupID, int16_t(task->TaskGroupRank), MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT});
    }
    Describe(account, answer);
}

// A licence battle: the boss must be of the week's, with entries left, fought in its own dungeon by heroes with
// entries left.
AFTER(CWebREQ_DungeonStart) {
    LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    week.RunningDungeonID = 0;
    const auto battle = StageTables::Instance().GetDungeonTemplet(request.DungeonID);
    if (!battle || !CExtension::IsAdventureLicenseMode(battle->DungeonMode)) return;
    using enum SYSTEM_LOG;
    WSAdventureDungeonData& state = StateOf(account, request.AdventureDungeonID);
    const auto dungeon = Require(ChallengeTables::Instance().GetAdventureDungeonTemplet(state.AdventureDungeonID),
                                 "there is no such boss", SL_DUNGEON_START_1);
    Require(dungeon->DungeonID == battle->ID, "that boss is fought elsewhere", SL_DUNGEON_START_1);
    Require(!IsBeaten(state), "that boss is beaten", SL_DUNGEON_START_3);
    Require(state.PlayCount < dungeon->BossLimitCount, "that boss has no entries left", SL_DUNGEON_START_3);
    // A rank-up challenge's boss waits for every mission of the challenge to be claimed.
    if (battle->DungeonMode == DUNGEON_MODE::DM_ADVENTURE_CHALLENGE) {
        for (const auto task :
             MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT)) {
            if (task->GroupID == account.Get<LicenseRecord>().AdventureID)
                Require(AdventureLicenseRules::IsTaskClaimed(account, *task), "a mission of the challenge is open",
                        SL_DUNGEON_START_3);
        }
    }
    const int limit = ConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_ENTER_COUNT);
    for (const int64_t uid : account.Get<DungeonRunRecord>().RunningTeam)
        Require(week.HeroEntries[uid] < limit, "a hero has no licence entries left", SL_DUNGEON_START_3);
    week.RunningDungeonID = state.AdventureDungeonID;
    week.RunningTeam = account.Get<DungeonRunRecord>().RunningTeam;
}

// The battle's damage stays on the boss; each battle and each beaten boss bring licence experience.
AFTER(CWebREQ_DungeonComplete) {
    LicenseWeekRecord& week = account.Get<LicenseWeekRecord>();
    const int running = std::exchange(week.RunningDungeonID, 0);
    if (running == 0) return;
    WSAdventureDungeonData* state = FindEntry(week.Dungeons, &WSAdventureDungeonData::AdventureDungeonID, running);
    if (!state) return;
    ++state->PlayCount;
    const int limit = ConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_ENTER_COUNT);
    for (const int64_t uid : std::exchange(week.RunningTeam, {})) {
        const int entries = ++week.HeroEntries[uid];
        if (WSCharacterData* hero = account.FindCharacter(uid))
            hero->AdventurePlayCount = uint8_t(std::min(entries, limit));
    }
    account.Get<LicenseRecord>().Exp += ExpPerBattle;
    // Every battle of the licence pays its experience, and the game counts a battle that pays as won however it
    // ended: the server counts it too, so that the player's tasks show no win that it has not.
    if (request.IsClear != 1) BattlePassTasks::Count(account, CONTENT_TASK_TYPE::CTT_DUNGEON_CLEAR, 1);
    const int left = std::clamp(request.RemainHP, 0, state->HP);
    // The boss loses no more than the battle dealt, which the finish holds to what the team could deal.
    Require(int64_t(state->HP) - left <= std::max(request.TotalDamage, 0), "the boss lost more than the battle dealt");
    state->HP = left;
    if (left == 0) {
        // The boss's reward joins the battle's totals.
        Beat(account, *state);
        WSRewardData total = account.Granted();
        total.RewardType = REWARD_TYPE::RT_TOTAL;
        if (!answer.RewardList.empty()) {
            total.CharExpList = answer.RewardList.front().CharExpList;
            answer.RewardList.front() = total;
        } else {
            answer.RewardList.push_back(total);
        }
    }
    answer.AdventureInfo = LicenseOf(account);
}

// Each hero's licence entries are the week's: a new week shows every hero fresh, not as it left the last battle.
AFTER(CWebREQ_UserCharacter) {
    const auto& entries = account.Get<LicenseWeekRecord>().HeroEntries;
    const int limit = ConfigValue(GAME_CONFIG::ADVENTURE_DUNGEON_ENTER_COUNT);
    for (WSCharacterData& hero : answer.CharList) {
        const auto used = entries.find(hero.CharUID);
        hero.AdventurePlayCount = uint8_t(used == entries.end() ? 0 : std::clamp(used->second, 0, limit));
        if (WSCharacterData* kept = account.FindCharacter(hero.CharUID))
            kept->AdventurePlayCount = hero.AdventurePlayCount;
    }
}

// Beside the road's end, a licence in its first week: of the three bosses the first has used its entries with 1,200
// hit points left, the second is beaten and the third untouched; two titles are owned and two level rewards wait.
const AccountState s_LicenseWeek("adventure-license", "road", [](Account& account) {
    LicenseRecord& license = account.Get<LicenseRecord>();
    license.AdventureID = 1;
    license.Exp = 260;
    HandOutSet(account, *AdventureOf(account), 1);
    auto& dungeons = account.Get<LicenseWeekRecord>().Dungeons;
    if (dungeons.size() >= 2) {
        dungeons[0].PlayCount = 3;
        dungeons[0].HP = 1200;
        dungeons[1].HP = 0;
        dungeons[1].IsClear = 1;
    }
    account.Grant(REWARD_ITEM_TYPE::RIT_USER_TITLE, 7987301, 1);
    account.Grant(REWARD_ITEM_TYPE::RIT_USER_TITLE, 7987302, 1);
    account.Grant(ASSET_TYPE::AT_CRYSTAL_FREE, 500);
});

// The first grade's top stage beaten at licence level 5: the next open leads to the rank-up challenge.
const AccountState s_LicenseChallengeDue("adventure-license-promotion", "road", [](Account& account) {
    LicenseRecord& license = account.Get<LicenseRecord>();
    license.AdventureID = 1;
    license.Exp = 700;
    const auto adventure = AdventureOf(account);
    HandOutSet(account, *adventure, adventure->LevelMax);
    for (WSAdventureDungeonData& state : account.Get<LicenseWeekRecord>().Dungeons) {
        state.HP = 0;
        state.IsClear = 1;
    }
});

// The first grade's top stage with its one boss worn out of entries at 400 hit points, at licence level 5: subduing
// it leads to the rank-up challenge.
const AccountState s_LicenseTopStage("adventure-license-top-stage", "road", [](Account& account) {
    LicenseRecord& license = account.Get<LicenseRecord>();
    license.AdventureID = 1;
    license.Exp = 700;
    const auto adventure = AdventureOf(account);
    HandOutSet(account, *adventure, adventure->LevelMax);
    for (WSAdventureDungeonData& state : account.Get<LicenseWeekRecord>().Dungeons) {
        state.PlayCount = 3;
        state.HP = 400;
    }
    account.Grant(ASSET_TYPE::AT_CRYSTAL_FREE, 500);
});

// The rank-up challenge with both its missions claimed and its boss down to 300 hit points with one entry left: beating
// it leads to the next grade.
const AccountState s_LicenseChallengeBoss("adventure-license-challenge-boss", "road", [](Account& account) {
    LicenseRecord& license = account.Get<LicenseRecord>();
    license.AdventureID = 2;
    license.Exp = 700;
    HandOutSet(account, *AdventureOf(account), AdventureOf(account)->LevelMin);
    for (WSAdventureDungeonData& state : account.Get<LicenseWeekRecord>().Dungeons) {
        state.PlayCount = 1;
        state.HP = 300;
    }
    for (const auto task :
         MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_ADVENTURE_ADVANCEMENT)) {
        if (task->GroupID == license.AdventureID) AdventureLicenseRules::MarkTaskClaimed(account, *task);
    }
});

// The rank-up challenge with its missions claimed and its boss's two entries used at 5,000 hit points: the challenge
// has failed and starts over once the player has been told.
const AccountState s_LicenseChallengeFailed("adventure-license-challenge-failed", "adventure-license-challenge-boss",
                                            [](Account& account) {
                                                for (WSAdventureDungeonData& state :
                                                     account.Get<LicenseWeekRecord>().Dungeons) {
                                                    state.PlayCount = 2;
                                                    state.HP = 5000;
                                                }
                                            });
