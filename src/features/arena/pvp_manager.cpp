/*
 * Keeps the client's picture of the arena: the player's record, the opponents on offer, the battle
 * logs and the weekly play. Server data is copied into the members of one shared manager, and
 * callers read it back through small queries. Initialize comes first: it lists the computer's
 * arenas, asks for the arena data and settles a defence team before IsInitialized turns true.
 * StartBattle notes who is fought, then a coroutine saves changed teams, sends the start request
 * and loads the battle scene on its answer. Work that crosses a network wait runs in coroutines or
 * answer handlers, so state can change between its steps.
 */
#include "features/arena/pvp_manager.h"

#include "assets/sound_manager.h"
#include "data/config/game_config_tables.h"
#include "data/items/reward_tables.h"
#include "data/missions/mission_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/preferences.h"
#include "engine/scene/random.h"
#include "features/arena/arena_messages.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_main.h"
#include "ui/team/dungeon_team.h"

namespace {

constexpr auto CheckLogTimeKey = "CheckPVPLogTime";
constexpr auto CheckLogTimePattern = "yyyy-MM-dd'T'HH:mm:ss.fff'Z'";
constexpr auto BlindRandomKey = "BlindRandom_{0}";

// A slot without a character arrives either as an empty text or as "0"; both must be caught before
// a lookup in a pool.
bool IsEmptySlot(const std::string& uid) { return uid.empty() || uid == "0"; }

/// One entry for each slot, looked up in the pool of the whole answer.
CMatchData::CharacterDetails AlignedDetails(const std::vector<std::string>& slots,
                                            const std::vector<WSMatchCharacterSimpleData>& pool) {
    // The result keeps the order and length of `slots`, so index i describes slot i. An empty
    // slot, or a character that the pool lacks, leaves a nullopt there instead of shortening the
    // list: slots {"7", "0", "9"} with a pool of just 9 give {nullopt, nullopt, 9}.
    CMatchData::CharacterDetails details;
    for (const std::string& uid : slots) {
        const auto found = std::ranges::find(pool, uid, &WSMatchCharacterSimpleData::CharUID);
        details.push_back(IsEmptySlot(uid) || found == pool.end() ? std::nullopt : std::optional(*found));
    }
    return details;
}

// Text that is no number becomes 0, the same value as an empty slot, so callers can test both with
// one comparison.
int64_t ParseUID(std::string_view text) { return ParseInt64(text).value_or(0); }

// A tier without a record hides nothing.
bool HidesDecks(int tier) {
    const auto row = PvpTables::Instance().GetPvpTemplet(tier);
    return row && row->DeckBlind == 1;
}

Shared<CMissionData> WeeklyPlayMission() {
    return CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_PVP_WEEKLY_PLAY);
}

// Rows in ascending order of their goal, so that back() is the largest. The stable sort leaves
// equal goals in table order.
RowList<CMissionTaskTemplet> WeeklyPlayTasks() {
    auto tasks = MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_PVP_WEEKLY_PLAY);
    std::ranges::stable_sort(tasks, {}, [](const auto& task) { return task->Value; });
    return tasks;
}

}  // namespace

// Lifecycle

void CPVPManager::Initialize(bool manual, Action callback) {
    // Taken once and then kept, also through a manual reload, until Release clears it.
    if (!m_SeasonResetTime) m_SeasonResetTime = CPlayer::m_ResetTimeWeekly;
    // Runs ahead of the early return below, so the computer's arenas are listed whichever way the
    // call goes. A list that is already filled is left alone.
    CreateNpcArenaInfo();
    if (!manual && IsInitialized) {
        if (callback) callback();
        return;
    }
    CNetwork::ReqPvpInfo([self = SharedFromThis(), callback = std::move(callback)](Shared<CWebRES_PVPInfo> answer) {
        // From here SettleDefenceDeck decides when the flag turns true again. If it has to send a
        // first defence team, that happens in a later answer, so `callback` can run while the flag
        // is still false.
        self->IsInitialized = false;
        self->SettleDefenceDeck(*answer);
        if (callback) callback();
    });
}

// Sets IsInitialized on each path: at once when a team is stored or none can be sent, otherwise
// when the server has answered the update.
void CPVPManager::SettleDefenceDeck(const CWebRES_PVPInfo& info) {
    CDeck& decks = CPlayer::Deck();
    if (!info.PVPDeckList.empty() && info.PVPDeckList.front().IsValid()) {
        decks.UpdatePVPDefenceDeck(true, false, false, info.PVPDeckList.front());
        IsInitialized = true;
        return;
    }

    // Without a stored defence team, the main team defends.
    const auto main = decks.GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
    if (!main) {
        IsInitialized = true;
        return;
    }
    // Refreshes the copies of the defenders and the deck's battle power before the deck is checked
    // and sent, so the request carries the new sum.
    UpdatePVPDefenceDeckDatas(true, main);
    if (!CDeck::IsValidDeck(main->GetDeckData())) {
        IsInitialized = true;
        return;
    }
    CNetwork::ReqPvpDefenceDeckUpdate(true, true, *main,
                                      [self = SharedFromThis()](const auto&) { self->IsInitialized = true; });
}

void CPVPManager::Release() {
    IsInitialized = IsUseMVP = false;
    RankingData.reset();
    PrevRankingData.reset();
    MatchList.clear();
    // CreateNpcArenaInfo fills this list just when it is empty, so clearing it here is what lets
    // the next Initialize build it anew.
    NcpArenaMatchList.clear();
    m_ArenaDataList.clear();
    PVPLogDataDic.clear();
    m_PvpArenaScenarioIdList.clear();
    m_NoticePopupOpenArenaIdList.clear();
    m_PVPDefenceDeckCharacterList.clear();
    m_PVPDefenceDeckUseItemDataList.clear();
    m_SeasonResetTime.reset();
    m_MatchRefreshTime.reset();
    m_CurrentMatchArchiveCompleteCount = 0;
    // The minimum is the mark for "not loaded": LoadCheckedLogTime reads the stored time again
    // after this.
    m_CheckLogTime = DateTime::Min();
}

bool CPVPManager::IsNoticeLobbyCheck() const {
    // Without this test the counts below would be drawn from data that has not arrived. After it,
    // one waiting item is enough: an opening story, a season reward, an unplayed arena or a weekly
    // reward.
    if (!IsInitialized) return false;
    return !m_PvpArenaScenarioIdList.empty() || Record().PrevReward == PVP_REWARD_TYPE::PVP_REWARD_ABLE ||
           GetEnableNPCBattleCount() > 0 || IsPlayReward();
}

// The player's record

void CPVPManager::SetRankingData(const WSPVPRankingData& data) {
    // The old record must be saved before it is overwritten, so that a before and after can be
    // compared. On the first call there is none, and PrevRankingData stays empty.
    PrevRankingData = RankingData;
    RankingData = data;
}

int CPVPManager::WinStreakPoint() const {
    // The bonus begins with the second win in a row, which is entry 0 of the list. Longer streaks
    // stay on the last entry: with three bonuses, a streak of 3 reads entry 1, and a streak of 7
    // reads min(5, 2) = 2. This return also keeps the subtraction below from going negative.
    if (WinStreak() < 2) return 0;
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::PVP_WINNING_STREAK_BONUS);
    if (!config || config->ValueList.empty()) return 0;
    const auto& bonuses = config->ValueList;
    return bonuses[std::min<size_t>(WinStreak() - 2, bonuses.size() - 1)];
}

// Opponents

void CPVPManager::SetMatchData(const WSPVPMatchData& data) {
    m_MatchRefreshTime = CExtension::ParseDateTime(data.RefreshTime, true);
    MatchRefreshCount = data.RefreshCount;
    MatchList.clear();

    // Counts positions in the server's list, including the entries that are skipped. If the middle
    // one of three has no user, the two matches kept get DataIndex 0 and 2, so DataIndex must not
    // be used as an index into MatchList.
    for (int position = 0; position < std::ssize(data.MatchList); ++position) {
        const WSMatchData& entry = data.MatchList[position];
        if (entry.UserUID == "0") continue;

        auto match = MakeShared<CMatchData>(entry);
        // Attackers' details come in one pool shared by the whole answer, hence the lookup by UID
        // for each entry.
        match->ExCharInfo = AlignedDetails(entry.CharList, data.ExCharInfo);
        // The defenders are told by the entry itself.
        match->ExDefenderCharInfo = AlignedDetails(entry.DefenderCharList, entry.ExDefenderCharInfo);
        if (match->type == PVP_MATCH_TYPE::PMT_NPC) {
            // For an opponent of the computer, the user UID is the id of an arena member. If its
            // record is missing, the match still joins the list with what the server sent.
            const auto member = PvpTables::Instance().GetPVPArenaMemberTemplet(ParseInt(match->UserUID).value_or(0));
            if (member) {
                MakeNpcOpponent(*match, *member);
                CPlayer::Deck().AddPVPNPCEnemyDeck(match->UserUID, member->NPCCharacterIDList);
            } else {
                Log::Warning("the arena member {} of an opponent has no record", match->UserUID);
            }
        }
        match->DataIndex = position;
        MatchList.push_back(match);
    }
}

// Overwrites the server's values with those of the member table, so power, name, tier and portrait
// agree with the deck that is registered beside it.
void CPVPManager::MakeNpcOpponent(CMatchData& match, const CPVPArenaMemberTemplet& member) {
    match.DefenderBattlePower = member.BattlePower;
    match.HeroName = member.NameIDSymbol.GetText();
    match.Tier = member.RankID;
    match.FavoriteCharID = member.FavoriteCharID;
}

void CPVPManager::AddMatchData(const WSMatchData& data) {
    // A user who is already listed keeps the existing entry; the new data is dropped, not merged.
    if (std::ranges::any_of(MatchList, [&](const auto& match) { return match->UserUID == data.UserUID; })) return;
    MatchList.push_back(MakeShared<CMatchData>(data));
}

std::vector<Shared<CMatchData>> CPVPManager::GetPlayerMatchList() const {
    std::vector<Shared<CMatchData>> players;
    for (const auto& match : MatchList)
        if (!match->UserUID.empty()) players.push_back(match);
    return players;
}

Shared<CMatchData> CPVPManager::GetMatchData(const std::string& uid, bool revenge) const {
    // For a revenge, `uid` names a battle log, otherwise an opponent. The match is built afresh
    // from the log on each call, so changes to it do not reach the log. An unknown log falls
    // through to the list of the selected tab.
    if (revenge) {
        if (const WSPVPLogData* log = GetPvpLogData(uid))
            return MakeShared<CMatchData>(log->MatchTarget.value_or(WSMatchData()));
    }
    const auto& list = SelectMatchTab != NpcTab ? MatchList : NcpArenaMatchList;
    const auto found = std::ranges::find_if(list, [&](const auto& match) { return match->UserUID == uid; });
    return found == list.end() ? nullptr : *found;
}

bool CPVPManager::IsFreeMatchRefresh() const {
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::PVP_REFRESH_FREE_COUNT);
    // Without a config row the allowance is 0 and no refresh is free. With an allowance of 3,
    // counts 0 to 2 are free.
    return MatchRefreshCount < (config ? config->Value : 0);
}

bool CPVPManager::IsBlind(const CMatchData& match, int index) const {
    const bool normal = match.type == PVP_MATCH_TYPE::PMT_NORMAL;
    const bool opponentHides = HidesDecks(match.Tier);
    // The opponent's own choice counts just while the opponent's tier hides decks.
    const bool chosen = normal && opponentHides && match.BlindCheck(index);
    // When the opponent's tier hides decks, `chosen` is the whole answer. When it does not,
    // `chosen` is false, so other tabs and computer opponents show every slot here.
    if (opponentHides || SelectMatchTab != PlayerTab || !normal) return chosen;
    // The player's own tier can still hide slots of an opponent whose tier does not. Those slots
    // are drawn at random, since this opponent has no choice in force.
    return HidesDecks(Tier()) && GetRandomBlind(match.UserUID, index);
}

bool CPVPManager::GetRandomBlind(const std::string& userUID, int index) {
    const std::string key = Format(BlindRandomKey, userUID);
    // The drawn pattern is stored for each opponent, so asking again, even after a restart, hides
    // the same slots. A fresh draw on each call would reveal the whole team bit by bit.
    const std::string stored = Preferences().GetString(key);
    std::vector<int> pattern;
    if (stored.empty()) {
        pattern = {0, 0, 1, 1};
        // Shuffles by swapping each place with itself or a later one, which moves the two ones
        // without changing how many there are.
        for (int i = 0; i < std::ssize(pattern); ++i)
            std::swap(pattern[i], pattern[Random::Rules().Range(i, int(pattern.size()))]);
        std::string text;
        for (const int value : pattern) text += (text.empty() ? "" : ",") + std::to_string(value);
        Preferences().SetString(key, text);
    } else {
        for (const auto part : std::views::split(std::string_view(stored), ','))
            pattern.push_back(ParseInt(std::string_view(part.begin(), part.end())).value_or(0));
    }
    // With "0,1,1,0" stored, index 1 is hidden and index 3 is shown. An index outside the pattern
    // counts as shown.
    return index >= 0 && index < std::ssize(pattern) && pattern[index] == 1;
}

// Starting a battle

void CPVPManager::SetPvpStartBattlePowers(const std::string& uid, bool revenge) {
    const auto deck = CPlayer::Deck().GetDeck();
    // Both powers are noted as they stand before the battle; a deck, log or match that cannot be
    // found gives 0.
    AttackerBattlePower = deck ? deck->GetDeckData().BattlePower : 0;
    if (revenge) {
        const WSPVPLogData* log = GetPvpLogData(uid);
        DefenderBattlePower = log ? log->DefenderBattlePower : 0;
    } else {
        const auto match = GetMatchData(uid, false);
        DefenderBattlePower = match ? match->DefenderBattlePower : 0;
    }
}

void CPVPManager::StartBattle(const std::string& matchUserUID, int64_t arenaID, int revenge,
                              const std::string& matchNum, Decks editedDecks, bool useAuto) {
    // The team window takes touches again before its start is asked, and stays while the battle loads: a second press
    // then would pay a second ticket for a battle that has no result, and leave the loading screen up for good.
    if (CSceneManager::Instance().LoadingTargetScene != SCENE_TYPE::NONE) return;
    // Set before the coroutine starts, because CoStartBattle reads CurrentMatchUID from the
    // manager and does not get it as an argument.
    CurrentMatchUID = matchUserUID;
    IsRevengeMatch = revenge == 1;
    UseAuto = useAuto;
    CNetwork::Instance()->Run(CoStartBattle(arenaID, revenge, matchNum, std::move(editedDecks)));
}

Routine CPVPManager::CoStartBattle(int64_t arenaID, int revenge, std::string matchNum, Decks editedDecks) {
    // Holds the manager alive across the waits below.
    auto self = SharedFromThis();
    // Touches are blocked for the second in which the sound plays, and for as long as another
    // request holds the lock.
    CUIManager::Instance().Interactable(false);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Button_DungeonEnter");
    co_await WaitSeconds(1);
    while (CNetwork::Instance()->HttpGame().IsLock()) co_await NextFrame();
    CUIManager::Instance().Interactable(true);
    // Makes the next IsRefreshLogData report true, whatever the age of the last check.
    m_RefreshLog = true;

    // Only the teams that changed are saved; with none, the battle starts at once.
    const bool changed = !CPlayer::Deck().GetModifiedDeckData(editedDecks).empty();
    if (changed && !co_await CNetwork::ReqCharacterDeckSave(editedDecks)) co_return;
    // Read after the save, so the start request is built from the deck as it stands then.
    const auto deck = CPlayer::Deck().GetDeck();
    editedDecks.clear();
    if (!deck) co_return;

    const auto loadBattle = [](const auto&) {
        CSceneManager::Instance().LoadScene(SCENE_TYPE::DUNGEON, "5050010", false);
    };
    // An opponent is named by CurrentMatchUID, a computer's arena by its id. Both requests load
    // the battle scene from their answer.
    if (SelectMatchTab != NpcTab) {
        CNetwork::ReqPvpStart(CurrentMatchUID, revenge, matchNum, deck->GetDeckData(), loadBattle);
    } else {
        CNetwork::ReqPvpStartArena(arenaID, deck->GetDeckData(), loadBattle);
    }
}

void CPVPManager::OnErrorStartChangeTier() {
    if (const auto team = CUIManager::Instance().FindOpen<CUIDungeonTeam>()) team->Close();
    CNetwork::Instance()->Run(CoReloadAfterTierChange());
}

Routine CPVPManager::CoReloadAfterTierChange() {
    auto self = SharedFromThis();
    while (CNetwork::Instance()->HttpGame().IsLock()) co_await NextFrame();
    // The reload has to be manual: an initialised manager would otherwise return at once and keep
    // the old tier. The arena window may have been closed by the time the answer comes, hence the
    // test before its refresh.
    Initialize(true, [] {
        if (!CUIManager::Instance().IsOpen("CUIPvpMain")) return;
        if (const auto arena = CUIManager::Instance().GetUI<CUIPvpMain>()) arena->Refresh();
    });
}

// Battle logs

void CPVPManager::SetPvpLogData(const std::vector<WSPVPLogData>& logs) {
    PVPLogDataDic.clear();
    for (const WSPVPLogData& log : logs) {
        // The first log of a UID wins. UIDs that are no number share key 0, so one such log at
        // most is kept.
        const int64_t key = ParseUID(log.MatchUID);
        if (!PVPLogDataDic.contains(key)) PVPLogDataDic[key] = log;
    }
}

const WSPVPLogData* CPVPManager::GetPvpLogData(const std::string& matchUID) const {
    // Parsed without a fallback, so a malformed UID finds nothing instead of the entry at key 0.
    // The pointer returned leads into the dictionary and must not be held across SetPvpLogData or
    // Release, which clear it.
    const auto key = ParseInt64(matchUID);
    if (!key || !PVPLogDataDic.contains(*key)) return nullptr;
    return &PVPLogDataDic.at(*key);
}

Routine CPVPManager::SetCheckNewLogData(std::function<void(const std::vector<WSPVPLogData>&)> callback) {
    auto self = SharedFromThis();
    LoadCheckedLogTime();
    CWebREQ_PVPLogInfo request;
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    // The filter compares with the time of the last check, so it has to run before
    // SaveCheckedLogTime moves that time on. A failed request leaves the time alone, and the same
    // logs are still new at the next check.
    const std::vector<WSPVPLogData> fresh = NewDefenceLogs(answer->PVPLogList);
    if (callback) callback(fresh);
    SaveCheckedLogTime();
}

std::vector<WSPVPLogData> CPVPManager::NewDefenceLogs(const std::vector<WSPVPLogData>& logs) const {
    std::vector<WSPVPLogData> fresh;
    for (const WSPVPLogData& log : logs) {
        // The validity test stands last, so its warning is written just for new attacks on this
        // player.
        if (ParseUID(log.DefenderUID) == CPlayer::UserUID() && IsCheckLogDate(log.Date, m_CheckLogTime) &&
            IsVaildLogData(log))
            fresh.push_back(log);
    }
    return fresh;
}

bool CPVPManager::IsVaildLogData(const WSPVPLogData& log) {
    const WSMatchData target = log.MatchTarget.value_or(WSMatchData());
    if (log.MatchType == PVP_MATCH_TYPE::PMT_NPC)
        return bool(PvpTables::Instance().GetPVPArenaMemberTemplet(ParseInt(target.UserUID).value_or(0)));

    // A UID that is empty, "0" or no number counts as an empty slot; a team of four such slots has
    // nobody to show and is refused.
    const auto empty = std::ranges::count_if(target.CharList, [](const auto& uid) { return ParseUID(uid) == 0; });
    if (empty == 4) return false;
    if (!target.ExCharInfo.empty()) return true;
    CDebug::LogWarning("MatchData.ExCharInfo is null or empty! matchUID : " + log.MatchUID);
    return false;
}

bool CPVPManager::IsCheckLogDate(std::string_view date, DateTime since) {
    // Strictly later: a log dated exactly at the last check is not new.
    return CExtension::ParseDateTime(date, true) > since;
}

void CPVPManager::LoadCheckedLogTime() {
    // The stored time is read just while the one in memory is unset. With nothing stored, it stays
    // at the minimum and any later date counts as new.
    if (m_CheckLogTime != DateTime::Min() || !Preferences().HasKey(CheckLogTimeKey)) return;
    m_CheckLogTime = CExtension::ParseDateTime(Preferences().GetString(CheckLogTimeKey), true);
}

void CPVPManager::SaveCheckedLogTime() {
    // Server time is used because the log dates it is compared with come from the server as well;
    // the device's clock could skip logs or repeat them.
    m_CheckLogTime = CPlayer::ServerTime_RealTime();
    Preferences().SetString(CheckLogTimeKey, m_CheckLogTime.ToString(CheckLogTimePattern));
}

bool CPVPManager::IsRefreshLogData() {
    // Asking uses the mark up: a second call in a row depends on the clock alone. A check at
    // 12:00:00 is due again just after 12:05:00.
    if (std::exchange(m_RefreshLog, false)) return true;
    return m_CheckLogTime.AddMinutes(5) < CPlayer::ServerTime_RealTime();
}

// Weekly play and the season's reward

int CPVPManager::GetPVPWeeklyPlay() {
    const auto mission = WeeklyPlayMission();
    if (!mission || mission->MissionTaskList.empty()) return 0;
    // The task of the largest goal; among equal goals the last one, as the goals' ascending order leaves it.
    auto tasks = mission->MissionTaskList;
    // Sorts a copy of the list, so the mission's own order is untouched. With goals 10, 5 and 20,
    // the progress of the task for 20 is returned.
    std::ranges::stable_sort(tasks, {}, [](const auto& task) { return task->Templet->Value; });
    return int(tasks.back()->CurrentValue);
}

int CPVPManager::GetPVPWeeklyMaxPlay() {
    // The goal comes from the tables, not from the player's mission, so it is known even before
    // that mission has data.
    const auto tasks = WeeklyPlayTasks();
    return tasks.empty() ? 0 : tasks.back()->Value;
}

std::vector<std::pair<Row<CMissionTaskTemplet>, Row<CRewardTemplet>>> CPVPManager::GetPVPWeeklyPlayReward() {
    std::vector<std::pair<Row<CMissionTaskTemplet>, Row<CRewardTemplet>>> rewards;
    for (const auto& task : WeeklyPlayTasks())
        rewards.emplace_back(task, RewardTables::Instance().GetRewardTemplet(task->RewardID));
    return rewards;
}

bool CPVPManager::IsPlayReward() {
    const auto mission = WeeklyPlayMission();
    return mission && !mission->CanGetRewardlMissionTaskList().empty();
}

Routine CPVPManager::SetCheckSeasonReward(RewardCallback callback) {
    CWebREQ_PVPSeasonReward request;
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;
    // Noted before the callback runs, so a window redrawn from it sees the reward as taken, and
    // IsNoticeLobbyCheck loses this reason to report.
    if (RankingData) RankingData->PrevReward = PVP_REWARD_TYPE::PVP_REWARD_RECEIVE;
    if (callback) callback(answer.Result()->ResultInfoList);
}
