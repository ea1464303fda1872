// A run of a dungeon: its start pays the ticket, its completion grants the rewards and records the clear.

#include "base/numeric.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/game_config_enum.h"
#include "data/guild/guild_tables.h"
#include "data/items/reward_tables.h"
#include "data/missions/content_lock_tables.h"
#include "foundation/collections.h"
#include "foundation/common_define.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/user/user_info_messages.h"
#include "server/battle_bounds.h"
#include "server/content_locks.h"
#include "server/handler.h"
#include "server/handlers/battle_pass_tasks.h"
#include "server/handlers/dungeon_start_rules.h"
#include "server/handlers/event_dungeon_rules.h"
#include "server/handlers/raid_missions.h"
#include "server/records.h"
#include "server/states.h"

namespace {

/// The first battle is fought before the account exists and reports nothing, so every account starts with it behind
/// it, which opens its successor, the first stage of the story.
void RecordFirstBattle(Account& account) {
    WSDungeonData& first = EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID,
                                       CCommonDefine::TUTORIAL_DUNGEON_ID);
    first.ClearCount = std::max(first.ClearCount, 1);
}

const NewAccountStep s_FirstBattle(RecordFirstBattle);

/// The star rewards of each area that have been claimed, by step.
struct AreaStarRewardRecord {
    std::vector<WSAreaRewardData> Claimed;
    REFLECT(AreaStarRewardRecord, Claimed)
};

/// The stars of an area: one for each clear mission achieved in any of its dungeons.
int AreaStars(Account& account, int areaID) {
    int stars = 0;
    for (const WSDungeonData& clear : account.Get<DungeonRunRecord>().Clears) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(clear.DungeonID);
        if (!dungeon || dungeon->AreaID != areaID) continue;
        // Flags past the stage's missions, as a record kept before the server held the list to them, are no stars.
        const size_t missions = std::min(clear.MissionClear.size(), dungeon->ClearMissionIDList.size());
        stars += int(std::count_if(clear.MissionClear.begin(), clear.MissionClear.begin() + std::ptrdiff_t(missions),
                                   [](uint8_t m) { return m != 0; }));
    }
    return stars;
}

/// The story's first area, in content/tables/dungeons/AreaTemplet.xml.
constexpr int RoadAreaID = 1001;

/// A stage won for the first time, with its first and usual rewards, and the first `stars` of its star missions
/// achieved with theirs.
void WinStage(Account& account, const CDungeonTemplet& dungeon, size_t stars) {
    WSDungeonData& clear = EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeon.ID);
    if (clear.ClearCount > 0) return;
    clear.ClearCount = 1;
    account.GrantReward(dungeon.FirstRewardID);
    account.GrantReward(dungeon.RewardID);
    stars = std::min(stars, dungeon.ClearMissionIDList.size());
    clear.MissionClear.assign(dungeon.ClearMissionIDList.size(), 0);
    for (size_t i = 0; i < stars; ++i) {
        clear.MissionClear[i] = 1;
        if (const auto mission = StageTables::Instance().GetDungeonMissionTemplet(dungeon.ClearMissionIDList[i]))
            account.GrantReward(mission->RewardID);
    }
}

/// The road's accounts have won every stage of the first area with every star, though they have not claimed the
/// area's star rewards.
const AccountState s_RoadStages("road", "", [](Account& account) {
    for (const auto dungeon : StageTables::Instance().GetDungeonTemplets(RoadAreaID))
        WinStage(account, *dungeon, dungeon->ClearMissionIDList.size());
});

/// Where the road's first day ends: the first three stages won with seven stars, and the area's first star reward
/// taken.
const AccountState s_RoadFirstDay("road-first-day", "", [](Account& account) {
    for (const auto [id, stars] : {std::pair{100101, 3}, {100102, 2}, {100103, 2}})
        WinStage(account, *Require(StageTables::Instance().GetDungeonTemplet(id), "the first area has changed"), stars);
    const auto area = Require(StageTables::Instance().GetAreaTemplet(RoadAreaID), "the first area has changed");
    WSAreaRewardData& claimed =
        EnsureEntry(account.Get<AreaStarRewardRecord>().Claimed, &WSAreaRewardData::AreaID, area->ID);
    claimed.RewardList.resize(std::max(claimed.RewardList.size(), area->NeedStarList.size()));
    if (!claimed.RewardList.empty() && claimed.RewardList[0] == 0) {
        claimed.RewardList[0] = 1;
        account.GrantReward(area->RewardIDList.at(0));
    }
});

/// Ready to sweep: the first hard stages of the Ashen Archive won with every star, and the last with one, so that the
/// research tab shows dungeons to sweep and one still locked; and two of the five piece dungeons cleared.
const AccountState s_SweepReady("dungeons-sweep", "road", [](Account& account) {
    for (const auto [id, stars] : {std::pair{8000011, 3}, {8000012, 3}, {8000013, 1}})
        WinStage(account, *Require(StageTables::Instance().GetDungeonTemplet(id), "the archive has changed"), stars);
    // The earth and fire piece dungeons are behind the player too.
    for (const int id : {8000021, 8000023})
        WinStage(account, *Require(StageTables::Instance().GetDungeonTemplet(id), "the piece dungeons have changed"),
                 0);
    account.Grant(TICKET_TYPE::TICKET_STAMINA, 40);
});

/// Ready to sweep, with the day's piece entries used up, and gold to buy more of them.
const AccountState s_PieceEntriesUsed("dungeons-piece-entries-used", "dungeons-sweep", [](Account& account) {
    account.Get<PieceEntryRecord>().Used =
        GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_PEICE_DUNGEON);
});

/// A first stage won before star lists were held to the stage's missions, with a hundred thousand flags kept.
const AccountState s_LongStarList("dungeons-long-star-list", "", [](Account& account) {
    WSDungeonData& clear = EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, 100101);
    clear.ClearCount = 1;
    clear.MissionClear.assign(100000, 1);
});

/// The most runs that one sweep may clear.
constexpr int MaxSweepCount = 100;

/// The day's entries that every piece dungeon shares, with those bought today.
int PieceEntriesOfDay(Account& account) {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::MAX_PLAY_COUNT_PEICE_DUNGEON) +
           account.Get<PieceEntryRecord>().Bought;
}

bool AllMissionsDone(const WSDungeonData& clear, const CDungeonTemplet& dungeon) {
    const size_t missions = dungeon.ClearMissionIDList.size();
    return clear.MissionClear.size() >= missions &&
           std::all_of(clear.MissionClear.begin(), clear.MissionClear.begin() + std::ptrdiff_t(missions),
                       [](uint8_t done) { return done != 0; });
}

/// Sweeping opens as its content lock says: a row that asks for a dungeon's clear waits for it.
bool SweepIsOpen(Account& account) { return ContentLocks::IsOpen(account, CONTENT_LOCK_TYPE::BATTLE_SWEEP); }

/// The pieces of one hero that a run of a piece dungeon brings: the most that its bonus group gives of them.
int PiecesPerRun(int rewardGroupID, int characterID) {
    int most = 0;
    for (const auto item : CRewardGroupData::Instance().GetAllRewardItems(rewardGroupID))
        if (item->TypeID == characterID) most = std::max(most, item->MaxCount);
    return most;
}

/// The heroes whose pieces a piece dungeon's sweep brings: those asked for that are of the dungeon's element and
/// whose pieces it gives. One that is neither is refused.
std::vector<int> PieceTargets(const CDungeonTemplet& dungeon, const std::vector<int>& rare, int normal) {
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeon.ID);
    std::vector<int> asked = rare;
    if (normal != 0) asked.push_back(normal);
    std::erase(asked, 0);
    std::vector<int> targets;
    for (const int id : asked) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
        Require(character && group && int(character->Element) + 1 == int(group->DungeonSubMode),
                "that hero is not of the dungeon's element", SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_2);
        Require(PiecesPerRun(dungeon.PieceBonusID, id) > 0, "the dungeon gives none of that hero's pieces",
                SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_2);
        if (std::ranges::find(targets, id) == targets.end()) targets.push_back(id);
    }
    return targets;
}

/// The heroes whose pieces the running piece dungeon brings, fixed when it starts.
struct PieceRunRecord {
    std::vector<int> Targets;
    REFLECT(PieceRunRecord, Targets)
};

/// The targets of a piece dungeon's run or sweep: at most two rare heroes and one other, all of the dungeon's pieces
/// and none at its most. Each run takes an entry for each rare target, and one when there is none.
std::vector<int> PieceRunTargets(Account& account, const CDungeonTemplet& dungeon, std::vector<int> rare, int normal,
                                 int& entries, SYSTEM_LOG code = LocalCode::Invalid) {
    std::erase(rare, 0);
    const auto isRare = [](int id) {
        const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
        return character && character->BasicStar >= 3;
    };
    Require(rare.size() <= 2 && std::ranges::all_of(rare, isRare) && (normal == 0 || !isRare(normal)),
            "those are not two rare heroes and one other", code);
    std::vector<int> targets = PieceTargets(dungeon, rare, normal);
    Require(std::ranges::none_of(targets, [&](int id) { return account.HoldsMostPieces(id); }),
            "that hero holds as many pieces as they can", code);
    entries = std::max<int>(1, int(std::ranges::count_if(targets, isRare)));
    return targets;
}

/// A stage that only plays its scenes: it has no battle to win or to fight in.
bool IsStoryOnly(const CDungeonTemplet& dungeon) { return dungeon.DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_SCENARIO; }

/// The turns after which the stage's battle ends, from its tables; 0 for none.
int TurnLimitOf(const CDungeonTemplet& dungeon) {
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_EVENT_CHALLENGE) {
        const auto event = EventDungeonRules::EventOfChallenge(dungeon.ID);
        return event ? event->ChallengeDungeonLimitTurn : 0;
    }
    // A guild expedition's boss leaves after the expedition's turns, as its battle counts them.
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_GUILD_DUNGEON) {
        const auto expedition = GuildTables::Instance().GetGuildDungeonTempletByDungeonID(dungeon.ID);
        return expedition ? expedition->TurnLimit : 0;
    }
    return BattleBounds::StageTurnLimit(dungeon.ID);
}

/// What a finish may claim of the run that the server started: one flag for each of the stage's missions, a win no
/// quicker than its waves fall, and no more damage than the team that went in could deal in the turns that it played.
void CheckReport(Account& account, const CWebREQ_DungeonComplete& request, const CDungeonTemplet& dungeon,
                 const DungeonRunRecord& run) {
    using enum SYSTEM_LOG;
    BattleBounds::RequireMissionFlags(request.CompleteMissionList, dungeon.ClearMissionIDList.size(),
                                      SL_DUNGEON_COMPLETE_1);
    if (IsStoryOnly(dungeon)) return;
    if (request.IsClear == 1)
        BattleBounds::RequireWinTime(request.PlayTime, BattleBounds::WavesOf(dungeon), SL_DUNGEON_COMPLETE_1);
    const int64_t turns = BattleBounds::TurnsWithin(request.PlayTime, TurnLimitOf(dungeon));
    int64_t most = BattleBounds::MostDamage(account, run.RunningTeam, turns);
    if (run.RunningSupporter) most += BattleBounds::StrongestBlow(*run.RunningSupporter, {}) * turns;
    // A stage's own cast is the game's, not the player's: what it deals pays nothing beyond the stage's win.
    if (run.RunningTeam.empty() && !run.RunningSupporter) return;
    BattleBounds::RequireDamageWithin(request.TotalDamage, most, SL_DUNGEON_COMPLETE_1);
}

/// What a squad rule counts, keyed as the team window keys it: the rule's type and the element, class or basic star
/// that it names. Nullopt for a rule of no kind that the game knows.
using SquadKind = std::pair<DUNGEON_CONDITION_TYPE, int>;
std::optional<SquadKind> KindOf(const CDungeonTeamConditionTemplet& rule) {
    switch (rule.ConditionType) {
        case DUNGEON_CONDITION_TYPE::ELEMENT:
            if (const auto key = ParseEnum<CHARACTER_ELEMENT_TYPE>(rule.ConditionSubType))
                return SquadKind{rule.ConditionType, int(*key)};
            break;
        case DUNGEON_CONDITION_TYPE::CLASS:
            if (const auto key = ParseEnum<CHARACTER_CLASS_TYPE>(rule.ConditionSubType))
                return SquadKind{rule.ConditionType, int(*key)};
            break;
        case DUNGEON_CONDITION_TYPE::BASIC_STAR:
            if (const std::optional<int> key = ::ParseInt(rule.ConditionSubType))
                return SquadKind{rule.ConditionType, *key};
            break;
        default: break;
    }
    return std::nullopt;
}

bool IsOfKind(const CCharacterTemplet& member, const SquadKind& kind) {
    switch (kind.first) {
        case DUNGEON_CONDITION_TYPE::ELEMENT: return int(member.Element) == kind.second;
        case DUNGEON_CONDITION_TYPE::CLASS: return int(member.Class) == kind.second;
        default: return int(member.BasicStar) == kind.second;
    }
}

/// Whether the team window holds a dungeon of this mode to its group's squad rules. The modes listed set up their
/// teams without them (or, for the guild raid, with the geis' own), so the server may not refuse what the player was
/// never shown.
bool KeepsGroupSquadRules(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    switch (mode) {
        case DM_REMAINS:
        case DM_GUILD_DUNGEON:
        case DM_GUILD_RAID_SUB_BOSS:
        case DM_GUILD_RAID_MAIN_BOSS:
        case DM_ADVENTURE_MISSION:
        case DM_ADVENTURE_CHALLENGE:
        case DM_IRREGULAR_CHASE:
        case DM_IRREGULAR_INFILTRATE:
        case DM_MONAD_BATTLE_1:
        case DM_MONAD_BATTLE_2: return false;
        default: return true;
    }
}

}  // namespace

void DungeonStartRules::RequireSquad(Account& account, const CDungeonTemplet& dungeon, const std::vector<int64_t>& team,
                                     const WSCharacterData* supporter, SYSTEM_LOG code) {
    if (!KeepsGroupSquadRules(dungeon.DungeonMode)) return;
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeon.ID);
    if (!group || group->TeamConditionGroupIDList.empty()) return;
    // Each member counts with the record that the game's team window reads for it.
    std::vector<Row<CCharacterTemplet>> members;
    for (const int64_t uid : team)
        if (const WSCharacterData* owned = account.FindCharacter(uid))
            members.push_back(CCharacterData(*owned).Templet);
    if (supporter) members.push_back(CCharacterData(*supporter).Templet);
    std::erase(members, nullptr);
    // As in the team window, a later rule of a kind takes the place of an earlier one of the same kind.
    std::vector<std::pair<SquadKind, int>> rules;
    for (const int id : group->TeamConditionGroupIDList) {
        const auto rule = id != 0 ? DungeonGroupTables::Instance().GetDungeonTeamConditionTemplet(id) : nullptr;
        const std::optional<SquadKind> kind = rule ? KindOf(*rule) : std::nullopt;
        if (!kind) continue;
        if (const auto same = std::ranges::find(rules, *kind, &std::pair<SquadKind, int>::first); same != rules.end())
            same->second = rule->Count;
        else
            rules.emplace_back(*kind, rule->Count);
    }
    for (const auto& [kind, needed] : rules) {
        const auto count = std::ranges::count_if(members, [&](const auto& member) { return IsOfKind(*member, kind); });
        if (needed == -1)
            Require(count == 0, "the team brings a kind that the stage bars", code);
        else
            Require(count >= needed, "the team brings too few of a kind that the stage asks for", code);
    }
}

void DungeonStartRules::RequireSquad(Account& account, const CDungeonTemplet& dungeon) {
    const DungeonRunRecord& run = account.Get<DungeonRunRecord>();
    RequireSquad(account, dungeon, run.RunningTeam, run.RunningSupporter ? &*run.RunningSupporter : nullptr,
                 SYSTEM_LOG::SL_DUNGEON_START_1);
}

HANDLE(CWebREQ_DungeonStart) {
    // The skill practice is fought on the device alone, against foes who never fall: a run of it that the server
    // started would be a clear to report, which pays the dungeon's tasks and the pass for a battle never won.
    Require(request.DungeonID != CCommonDefine::TEMP_DUNGEON_ID, "the skill practice is not started here");
    const auto dungeon =
        Require(StageTables::Instance().GetDungeonTemplet(request.DungeonID), "there is no such dungeon");
    DungeonStartRules::Check(account, *dungeon);
    int times = 1;
    std::vector<int> pieceTargets;
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE) {
        int entries = 1;
        pieceTargets = PieceRunTargets(account, *dungeon, request.MainPieceRewardSelectList,
                                       request.SubPieceRewardSelectID, entries);
        PieceEntryRecord& used = account.Get<PieceEntryRecord>();
        Require(used.Used + entries <= PieceEntriesOfDay(account), "the day's piece entries are used up");
        used.Used += entries;
        times = entries;  // each rare target costs a run's stamina too
    }
    account.Get<PieceRunRecord>().Targets = pieceTargets;
    const int cost = dungeon->GetRequireValue();
    if (cost > 0) account.Pay(dungeon->RequireTicket, cost * times);
    DungeonRunRecord& runs = account.Get<DungeonRunRecord>();
    runs.RunningDungeonID = dungeon->ID;
    // A stage with a cast of its own or only scenes goes in without the player's team. The stage says so, not the
    // start: a side story's battles without a cast are fought by the player's team like any other, and a cast fights
    // only until its stage is won, unless the stage is a lesson.
    const WSDungeonData* won = FindEntry(runs.Clears, &WSDungeonData::DungeonID, dungeon->ID);
    const bool castFights =
        !dungeon->StoryTeamSpawnList.empty() &&
        (dungeon->DungeonPlayMode == DUNGEON_PLAY_MODE::DPM_TUTORIAL || !won || won->ClearCount <= 0);
    const bool ownCast = castFights || IsStoryOnly(*dungeon);
    runs.RunningTeam = BattleBounds::FixTeam(account, request.Deck.CharList, size_t(CCharacterDeck::SlotCount),
                                             SYSTEM_LOG::SL_DUNGEON_START_1, ownCast);
    runs.RunningSupporter.reset();  // the friends' handler names the one lent, after this
    // A supporter counts for the squad rules too: with one named, the friends' handler holds the team to them.
    const bool supporterNamed = !request.SupporterUserUID.empty() && request.SupporterUserUID != "0";
    if (!ownCast && !supporterNamed) DungeonStartRules::RequireSquad(account, *dungeon);
    answer.Seed = static_cast<int>(Random::Rules().Range(1, 1 << 30));
}

HANDLE(CWebREQ_DungeonComplete) {
    DungeonRunRecord& runs = account.Get<DungeonRunRecord>();
    Require(request.DungeonID != 0 && runs.RunningDungeonID == request.DungeonID, "the dungeon was not started");
    const auto dungeon =
        Require(StageTables::Instance().GetDungeonTemplet(request.DungeonID), "there is no such dungeon");
    CheckReport(account, request, *dungeon, runs);
    runs.RunningDungeonID = 0;
    runs.RunningSupporter.reset();
    const std::vector<int64_t> team = std::exchange(runs.RunningTeam, {});
    const std::vector<int> pieceTargets = std::exchange(account.Get<PieceRunRecord>().Targets, {});
    answer.DungeonID = dungeon->ID;
    answer.PlayTime = request.PlayTime;
    answer.TotalDamage = request.TotalDamage;
    if (dungeon->GetRequireValue() > 0) answer.Ticket = account.Ticket(dungeon->RequireTicket);
    if (request.IsClear != 1) return;

    WSDungeonData& clear = EnsureEntry(runs.Clears, &WSDungeonData::DungeonID, dungeon->ID);
    const bool first = clear.ClearCount == 0;
    ++clear.ClearCount;
    ++clear.ClearCountDaily;
    BattlePassTasks::Count(account, CONTENT_TASK_TYPE::CTT_DUNGEON_CLEAR, 1);
    if (request.AutoClear != 0) RaidMissions::CountAutoClear(account, *dungeon);
    // A star mission pays its reward once, on the run that first achieves it.
    // One flag for each of the stage's missions is kept, whatever length an older record had.
    std::vector<int> newMissionRewards;
    const size_t missions = dungeon->ClearMissionIDList.size();
    clear.MissionClear.resize(missions);
    for (size_t i = 0; i < missions && i < request.CompleteMissionList.size(); ++i) {
        if (request.CompleteMissionList[i] != 1 || clear.MissionClear[i] == 1) continue;
        clear.MissionClear[i] = 1;
        if (const auto mission = StageTables::Instance().GetDungeonMissionTemplet(dungeon->ClearMissionIDList[i]))
            if (mission->RewardID != 0) newMissionRewards.push_back(mission->RewardID);
    }

    // Beside the new totals, the answer says what each reward gave, for the result's list of rewards.
    std::vector<WSRewardData> lines;
    if (first && dungeon->FirstRewardID != 0) {
        account.GrantReward(dungeon->FirstRewardID);
        lines.push_back(account.TakeGains(REWARD_TYPE::RT_FIRST));
    }
    if (dungeon->RewardID != 0) {
        account.GrantReward(dungeon->RewardID);
        lines.push_back(account.TakeGains(REWARD_TYPE::RT_NORMAL));
    }
    if (!newMissionRewards.empty()) {
        for (const int reward : newMissionRewards) account.GrantReward(reward);
        lines.push_back(account.TakeGains(REWARD_TYPE::RT_MISSION));
    }
    // The pieces of the targets fixed at the start, whatever the result names.
    if (!pieceTargets.empty()) {
        for (const int character : pieceTargets)
            account.Grant(REWARD_ITEM_TYPE::RIT_PIECE, character, PiecesPerRun(dungeon->PieceBonusID, character));
        lines.push_back(account.TakeGains(REWARD_TYPE::RT_CHAR_PIECE_BONUS));
    }
    WSRewardData reward = account.Granted();
    reward.RewardType = REWARD_TYPE::RT_TOTAL;
    // Each member of the team gains the character experience; the client takes the new totals.
    if (reward.CharExp > 0) {
        for (const int64_t uid : team) {
            if (WSCharacterData* member = account.FindCharacter(uid)) {
                member->Exp += reward.CharExp;
                reward.CharExpList.emplace(std::to_string(uid), member->Exp);
            }
        }
    }
    answer.RewardList = {reward};
    answer.RewardList.insert(answer.RewardList.end(), lines.begin(), lines.end());
}

// A sweep clears a dungeon that the player has cleared with every mission several times at once: each run pays its
// ticket and rolls the dungeon's rewards. A piece dungeon's runs also use up the day's piece entries that all piece
// dungeons share.
HANDLE(CWebREQ_DungeonUseSweepTicket) {
    const auto dungeon = Require(StageTables::Instance().GetDungeonTemplet(request.DungeonID),
                                 "there is no such dungeon", SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_1);
    Require(request.Count >= 1 && request.Count <= MaxSweepCount, "that is no number of runs",
            SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_2);
    Require(SweepIsOpen(account), "sweeping is still locked", SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_3);
    WSDungeonData* clear = FindEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeon->ID);
    Require(clear && clear->ClearCount > 0, "the dungeon was never cleared", SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_3);
    Require(AllMissionsDone(*clear, *dungeon), "not every mission of the dungeon is done",
            SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_3);
    Require(dungeon->LimitCount <= 0 ||
                DungeonStartRules::TodaysClears(account, dungeon->ID) + request.Count <= dungeon->LimitCount,
            "no entries are left today", SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_4);

    std::vector<int> targets;
    if (dungeon->DungeonMode == DUNGEON_MODE::DM_CHAR_PIECE) {
        // The same heroes as a run may bring, each run taking the same entries.
        int perRun = 1;
        targets = PieceRunTargets(account, *dungeon, request.MainPieceRewardSelectList, request.SubPieceRewardSelectID,
                                  perRun, SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_2);
        PieceEntryRecord& entries = account.Get<PieceEntryRecord>();
        const int64_t used = int64_t(request.Count) * perRun;
        Require(entries.Used + used <= PieceEntriesOfDay(account), "the day's piece entries are used up",
                SYSTEM_LOG::SL_DUNGEON_USE_SWEEP_TICKET_4);
        entries.Used += int(used);
    }

    if (const int cost = dungeon->GetRequireValue(); cost > 0)
        account.Pay(dungeon->RequireTicket, cost * request.Count);
    clear->ClearCount += request.Count;
    clear->ClearCountDaily += request.Count;
    DungeonStartRules::CountClears(account, dungeon->ID, request.Count);
    BattlePassTasks::Count(account, CONTENT_TASK_TYPE::CTT_DUNGEON_CLEAR, request.Count);
    std::vector<WSRewardData> lines;
    if (const int reward = dungeon->SweepRewardID != 0 ? dungeon->SweepRewardID : dungeon->RewardID; reward != 0)
        account.GrantReward(reward, request.Count);
    lines.push_back(account.TakeGains(REWARD_TYPE::RT_NORMAL));
    if (!targets.empty()) {
        for (const int character : targets)
            account.Grant(REWARD_ITEM_TYPE::RIT_PIECE, character,
                          PiecesPerRun(dungeon->PieceBonusID, character) * request.Count);
        lines.push_back(account.TakeGains(REWARD_TYPE::RT_CHAR_PIECE_BONUS));
    }
    WSRewardData granted = account.Granted();
    granted.RewardType = REWARD_TYPE::RT_TOTAL;
    answer.RewardList = {granted};
    answer.RewardList.insert(answer.RewardList.end(), lines.begin(), lines.end());
    answer.Ticket = account.Ticket(dungeon->RequireTicket);
}

// The piece entries that the day's piece dungeons have used, which all of them share.
AFTER(CWebREQ_UserInfo) {
    const PieceEntryRecord& entries = account.Get<PieceEntryRecord>();
    if (answer.UserInfo) answer.UserInfo->CharPiecePlayCount = entries.Used;
    answer.AdditionalEntriresList = entries.BoughtList();
}

HANDLE(CWebREQ_DungeonInfo) {
    // A record kept before the server held star lists to the stage's missions may carry any number of flags: they are
    // cut back to the missions, the three that the client sends for a stage of fewer left alone.
    for (WSDungeonData& clear : account.Get<DungeonRunRecord>().Clears) {
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(clear.DungeonID);
        const size_t missions = dungeon ? dungeon->ClearMissionIDList.size() : 0;
        if (clear.MissionClear.size() > std::max<size_t>(missions, 3)) clear.MissionClear.resize(missions);
    }
    answer.DungeonList = account.Get<DungeonRunRecord>().Clears;
    answer.AreaList = account.Get<AreaStarRewardRecord>().Claimed;
    // The squad rules of each stage that has any; this server keeps every rule of a stage every day.
    for (const auto group : DungeonGroupTables::Instance().GetDungeonPVETemplets()) {
        if (group->TeamConditionGroupIDList.empty()) continue;
        answer.TempletDungeonTeamConditionList.push_back({.DungeonID = group->DungeonID,
                                                          .ConditionID = group->TeamConditionGroupIDList,
                                                          .DungeonMode = uint8_t(group->DungeonMode)});
    }
}

// Claims the steps of an area's star rewards that its stars have reached, each once.
HANDLE(CWebREQ_AreaReward) {
    const auto area = Require(StageTables::Instance().GetAreaTemplet(request.AreaID), "there is no such area");
    Require(!request.RewardNumList.empty(), "no step was asked for");
    const int stars = AreaStars(account, area->ID);
    WSAreaRewardData& claimed =
        EnsureEntry(account.Get<AreaStarRewardRecord>().Claimed, &WSAreaRewardData::AreaID, area->ID);
    // One flag a step, as the client reads the list: above 0 once taken.
    claimed.RewardList.resize(std::max(claimed.RewardList.size(), area->NeedStarList.size()));
    for (const int step : request.RewardNumList) {
        Require(step >= 0 && step < int(area->NeedStarList.size()), "there is no such step");
        Require(claimed.RewardList[size_t(step)] == 0, "that step was claimed before");
        Require(stars >= area->NeedStarList[size_t(step)], "the area has too few stars for that step");
        claimed.RewardList[size_t(step)] = 1;
        if (const int reward = area->RewardIDList[size_t(step)]; reward != 0) account.GrantReward(reward);
    }
    answer.AreaID = area->ID;
    answer.RewardNumList = request.RewardNumList;
    WSRewardData granted = account.Granted();
    granted.RewardType = REWARD_TYPE::RT_TOTAL;
    answer.RewardList = {granted};
}

// The daily story skip is the player's own setting; the server only hears of it.
HANDLE(CWebREQ_StorySkipDayCheck) {}
