// The old chronicle's areas and the challenges of the hub: what a start needs, the day's clears of each dungeon and
// each challenge's levels.

#include "data/characters/growth_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/enums/schedule_enums.h"
#include "data/items/reward_tables.h"
#include "foundation/conversions.h"
#include "foundation/dungeon_modes.h"
#include "net/account/login_messages.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/dungeon_start_rules.h"
#include "server/handlers/event_dungeon_rules.h"
#include "server/states.h"

#include <algorithm>
#include <array>

namespace {

/// The clears of each dungeon today; a new day starts from none.
struct WorldDailyClearRecord {
    static constexpr Period Lasts = Period::Day;
    std::vector<WSDungeonData> Clears;
    REFLECT(WorldDailyClearRecord, Clears)
};

bool IsChallengeMode(DUNGEON_MODE mode) {
    using enum DUNGEON_MODE;
    return mode == DM_GOLD || mode == DM_EXP || mode == DM_DAYOFWEEK || mode == DM_FARMING;
}

/// The modes whose dungeons open one after another, as their tables chain them.
bool OpensInOrder(DUNGEON_MODE mode) {
    return mode == DUNGEON_MODE::DM_NORMAL || mode == DUNGEON_MODE::DM_TUTORIAL || mode == DUNGEON_MODE::DM_SIDESTORY ||
           mode == DUNGEON_MODE::DM_EVENT || IsChallengeMode(mode);
}

/// The side stories whose all-clear reward has been taken.
struct SideStoryRewardRecord {
    std::vector<int> Claimed;
    REFLECT(SideStoryRewardRecord, Claimed)
};

bool WorldCleared(Account& account, int dungeonID) {
    const WSDungeonData* clear =
        FindEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeonID);
    return clear && clear->ClearCount > 0;
}

bool IsSideStoryOpenOnServer(Account& account, const CSideStoryTemplet& story);

}  // namespace

int DungeonStartRules::TodaysClears(Account& account, int dungeonID) {
    const WSDungeonData* today =
        FindEntry(account.Get<WorldDailyClearRecord>().Clears, &WSDungeonData::DungeonID, dungeonID);
    return today ? today->ClearCount : 0;
}

void DungeonStartRules::CountClears(Account& account, int dungeonID, int count) {
    EnsureEntry(account.Get<WorldDailyClearRecord>().Clears, &WSDungeonData::DungeonID, dungeonID).ClearCount += count;
}

namespace {

using DungeonStartRules::TodaysClears;

/// A dungeon is open once the one that it names is cleared, or one that names it as the next; one that names none
/// and that none names is open from the start.
bool IsOpenOnServer(Account& account, const CDungeonTemplet& dungeon) {
    const auto& stages = StageTables::Instance();
    if (dungeon.ClearDungeonID != 0 && WorldCleared(account, dungeon.ClearDungeonID)) return true;
    const auto before = stages.GetPrevDungeonTemplet(dungeon.ID);
    if (before && WorldCleared(account, before->ID)) return true;
    return dungeon.ClearDungeonID == 0 && !before;
}

/// The level of a challenge line that a player has cleared at most; farming shares one level among its lines.
int ClearedLevel(Account& account, DUNGEON_MODE mode, int subType) {
    int level = 0;
    for (const auto group : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode)) {
        if (mode != DUNGEON_MODE::DM_FARMING && CExtension::GetPveInfoSubType(group) != subType) continue;
        if (WorldCleared(account, group->DungeonID)) level = std::max(level, group->Level);
    }
    return level;
}

}  // namespace

void DungeonStartRules::Check(Account& account, const CDungeonTemplet& dungeon) {
    using enum SYSTEM_LOG;
    if (OpensInOrder(dungeon.DungeonMode))
        Require(IsOpenOnServer(account, dungeon), "the dungeon before it has not been cleared", SL_DUNGEON_START_2);
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_SIDESTORY) {
        const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(dungeon.SideStoryID);
        Require(story && IsSideStoryOpenOnServer(account, *story), "the side story is still closed",
                SL_DUNGEON_START_2);
    }
    Require(dungeon.LimitCount <= 0 || TodaysClears(account, dungeon.ID) < dungeon.LimitCount,
            "no entries are left today", SL_DUNGEON_START_3);
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_EVENT || dungeon.DungeonMode == DUNGEON_MODE::DM_EVENT_CHALLENGE)
        EventDungeonRules::CheckStart(account, dungeon);

    const auto group = DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeon.ID);
    if (!group) return;
    const DateTime now = ServerClock::Now();
    if (dungeon.DungeonMode == DUNGEON_MODE::DM_DAYOFWEEK) {
        // A trial keeps the days of its first level.
        const auto first = DungeonGroupTables::Instance().GetPVEGroupTemplet(dungeon.DungeonMode,
                                                                             CExtension::GetPveInfoSubType(group), 1);
        const auto& days = (first ? first : group)->DayList;
        Require(IsOpenOn(days, now.DayOfWeek()), "the trial is closed today", SL_DUNGEON_START_4);
    }
    if (CExtension::IsTowerModes(dungeon.DungeonMode)) CheckTower(account, dungeon, *group);
}

AFTER(CWebREQ_DungeonComplete) {
    if (request.IsClear != 1 || answer.DungeonID == 0) return;
    DungeonStartRules::CountClears(account, answer.DungeonID, 1);
}

// The day's clears that the player sees are those of today, however many there were before.
AFTER(CWebREQ_DungeonInfo) {
    for (WSDungeonData& clear : answer.DungeonList) clear.ClearCountDaily = TodaysClears(account, clear.DungeonID);
}

// One line for each challenge line: its cleared level, its levels and today's clears and bonuses.
HANDLE(CWebREQ_PveInfo) {
    const auto& groups = DungeonGroupTables::Instance();
    for (const DUNGEON_MODE mode :
         {DUNGEON_MODE::DM_GOLD, DUNGEON_MODE::DM_EXP, DUNGEON_MODE::DM_DAYOFWEEK, DUNGEON_MODE::DM_FARMING}) {
        std::vector<int> lines;
        for (const auto group : groups.GetDungeonPVETemplets(mode))
            if (const int sub = CExtension::GetPveInfoSubType(group); std::ranges::find(lines, sub) == lines.end())
                lines.push_back(sub);
        for (const int sub : lines) {
            WSPveInfo info;
            info.DungeonMode = int(mode);
            if (mode == DUNGEON_MODE::DM_FARMING)
                info.FarmingMode = sub;
            else
                info.DungeonSubMode = sub;
            int clears = 0;
            int levels = 0;
            for (const auto group : groups.GetDungeonPVETemplets(mode, sub)) {
                clears += TodaysClears(account, group->DungeonID);
                levels = std::max(levels, group->Level);
            }
            info.DungeonLevel = ClearedLevel(account, mode, sub);
            info.MaxLevel = levels;
            info.DailyClearCount = clears;
            info.DailyBonusCount = clears;
            answer.List.push_back(info);
        }
    }
}

namespace {

void WorldWin(Account& account, int dungeonID, size_t stars) {
    const auto dungeon = Require(StageTables::Instance().GetDungeonTemplet(dungeonID), "the chronicle has changed");
    WSDungeonData& clear = EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeon->ID);
    clear.ClearCount = std::max(clear.ClearCount, 1);
    stars = std::min(stars, dungeon->ClearMissionIDList.size());
    clear.MissionClear.assign(dungeon->ClearMissionIDList.size(), 0);
    for (size_t i = 0; i < stars; ++i) clear.MissionClear[i] = 1;
}

/// The second episode of the story behind it too, which opens the old chronicle; its first area won with every star,
/// its second begun with two stages and some stars, and so the first hard area open.
const AccountState s_Chronicle("worldmap", "road", [](Account& account) {
    for (const int id : {100201, 100202, 100203}) WorldWin(account, id, 3);
    for (const int id : {7900101, 7900102, 7900103, 7900104}) WorldWin(account, id, 3);
    WorldWin(account, 7900201, 3);
    WorldWin(account, 7900202, 1);
    WorldWin(account, 7999901, 2);
});

/// A hot time on the story battles, which the game's operators run for every player; the local server runs one only
/// for an account put in the state below. Empty for every other account.
struct StoryHotTimeRecord {
    DateTime StartTime;
    DateTime EndTime;
    REFLECT(StoryHotTimeRecord, StartTime, EndTime)
};

/// The chronicle as above, with half again the account experience from story battles for two days.
const AccountState s_StoryHotTime("worldmap-hot-time", "worldmap", [](Account& account) {
    StoryHotTimeRecord& hot = account.Get<StoryHotTimeRecord>();
    hot.StartTime = ServerClock::Now().AddHours(-1);
    hot.EndTime = ServerClock::Now().AddDays(2);
});

/// The server's texts go by language number: 0 Korean, 1 English, 2 and 3 Simplified and Traditional Chinese,
/// 4 Japanese, 5 Spanish, 6 French.
OrderedMap<int, std::string> HotTimeTexts(const std::array<const char*, 7>& byLanguage) {
    OrderedMap<int, std::string> map;
    for (size_t language = 0; language < byLanguage.size(); ++language)
        map[int(language)] = CExtension::EncodeBase64(byLanguage[language]);
    return map;
}

/// The first level of every challenge line cleared, with the levels above it open.
const AccountState s_Challenges("worldmap-challenges", "road", [](Account& account) {
    for (const auto group : DungeonGroupTables::Instance().GetDungeonPVETemplets()) {
        if (IsChallengeMode(group->DungeonMode) && group->Level == 1) WorldWin(account, group->DungeonID, 0);
    }
});

}  // namespace

namespace {

/// A side story opens to the owner of its hero (at the hero level it asks, past 1), once its dungeon is cleared and the
/// player's level reaches its own.
bool IsSideStoryOpenOnServer(Account& account, const CSideStoryTemplet& story) {
    if (story.CharID >= 1) {
        const WSCharacterData* hero = account.FindCharacterByID(story.CharID);
        if (!hero) return false;
        if (story.CharLevel > 1 && GrowthTables::Instance().GetCharacterLevel(hero->Exp) < story.CharLevel)
            return false;
    }
    if (story.ClearDungeonID > 0 && !WorldCleared(account, story.ClearDungeonID)) return false;
    return story.UserLevel <= 0 || account.Level() >= story.UserLevel;
}

}  // namespace

bool IsSideStoryWon(const DungeonRunRecord& runs, int sideStoryID) {
    const auto won = [&](const auto& dungeon) {
        const auto clear = std::ranges::find(runs.Clears, dungeon->ID, &WSDungeonData::DungeonID);
        return clear != runs.Clears.end() && clear->ClearCount > 0;
    };
    const auto dungeons = StageTables::Instance().GetSideStoryDungeonTemplets(sideStoryID);
    return !dungeons.empty() && std::ranges::all_of(dungeons, won);
}

// The side stories that are open, each with whether its all-clear reward was taken.
HANDLE(CWebREQ_SideStoryInfo) {
    const auto& claimed = account.Get<SideStoryRewardRecord>().Claimed;
    for (const int id : DungeonGroupTables::Instance().GetAllSideStoryTempletIds()) {
        const auto story = DungeonGroupTables::Instance().GetSideStoryTemplet(id);
        if (!story || !IsSideStoryOpenOnServer(account, *story)) continue;
        answer.List.push_back(
            {.SideStoryID = id, .ClearReward = std::ranges::find(claimed, id) != claimed.end() ? 1 : 0});
    }
}

// The all-clear reward of a side story: once, after every one of its dungeons has been won.
HANDLE(CWebREQ_SideStoryReward) {
    using enum SYSTEM_LOG;
    const auto story = Require(DungeonGroupTables::Instance().GetSideStoryTemplet(request.SideStoryID),
                               "there is no such side story", SL_SIDESTORY_REWARD_1);
    Require(IsSideStoryWon(account.Get<DungeonRunRecord>(), story->ID), "the side story is not cleared",
            SL_SIDESTORY_REWARD_2);
    auto& claimed = account.Get<SideStoryRewardRecord>().Claimed;
    Require(std::ranges::find(claimed, story->ID) == claimed.end(), "the reward was taken before",
            SL_SIDESTORY_REWARD_3);
    // A reward that offers heroes' pieces brings those of the hero the player picked, and only one of them.
    const auto choices = RewardTables::Instance().GetPieceChoices(story->ClearRewardID);
    Row<CRewardGroupTemplet> picked;
    if (!choices.empty()) {
        Require(request.RewardNumList.size() == 1, "pick one hero's pieces", SL_SIDESTORY_REWARD_1);
        const auto found = std::ranges::find(choices, request.RewardNumList.front(), &CRewardGroupTemplet::TypeID);
        Require(found != choices.end(), "those pieces are not offered", SL_SIDESTORY_REWARD_1);
        picked = *found;
    }
    claimed.push_back(story->ID);
    if (picked) {
        CRewardTemplet rest = *RewardTables::Instance().GetRewardTemplet(story->ClearRewardID);
        rest.RandomGroupIDList.clear();
        account.GrantReward(rest);
        account.Grant(picked->Type, picked->TypeID, picked->MaxCount);
    } else if (story->ClearRewardID != 0) {
        account.GrantReward(story->ClearRewardID);
    }
    answer.SideStoryID = story->ID;
    WSRewardData granted = account.Granted();
    granted.RewardType = REWARD_TYPE::RT_TOTAL;
    answer.RewardList = {granted};
}

/// A side story played to its end: every dungeon of the first won with every star, its reward not yet taken.
const AccountState s_SideStoryCleared("adventure-side-story-cleared", "road", [](Account& account) {
    for (const auto dungeon : StageTables::Instance().GetSideStoryDungeonTemplets(7990001)) {
        WSDungeonData& clear =
            EnsureEntry(account.Get<DungeonRunRecord>().Clears, &WSDungeonData::DungeonID, dungeon->ID);
        clear.ClearCount = std::max(clear.ClearCount, 1);
        clear.MissionClear.assign(dungeon->ClearMissionIDList.size(), 1);
    }
});

// The lobby asks for the running hot times when it opens, and again every few minutes.
AFTER(CWebREQ_NotifyInfo) {
    const StoryHotTimeRecord& hot = account.Get<StoryHotTimeRecord>();
    const DateTime now = ServerClock::Now();
    if (now < hot.StartTime || hot.EndTime <= now) return;
    WSEventBuffData buff;
    buff.EventBuffUID = 7001;
    buff.Title =
        HotTimeTexts({"스토리 핫타임", "Story hot time", "剧情加成时间", "劇情加成時間", "ストーリーホットタイム",
                      "Hora dorada de la historia", "Heure de pointe des histoires"});
    buff.Explain =
        HotTimeTexts({"스토리 전투에서 계정 경험치를 50% 더 얻습니다.",
                      "Story battles give 50% more account experience.", "剧情战斗获得的账号经验增加50%。",
                      "劇情戰鬥獲得的帳號經驗增加50%。", "ストーリー戦闘で獲得するアカウント経験値が50%増えます。",
                      "Los combates de la historia dan un 50 % más de experiencia de cuenta.",
                      "Les combats d'histoire rapportent 50 % d'expérience de compte en plus."});
    buff.DungeonMode = uint8_t(DUNGEON_MODE::DM_NORMAL);
    buff.BuffType = int(EVENT_BUFF_TYPE::EBT_USER_EXP);
    buff.BuffValue = 50;
    buff.StartTime = hot.StartTime.ToString();
    buff.EndTime = hot.EndTime.ToString();
    answer.EventBuffInfo.push_back(std::move(buff));
}
