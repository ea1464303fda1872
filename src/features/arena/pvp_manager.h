#pragma once

#include "data/items/reward_records.h"
#include "data/missions/mission_records.h"
#include "data/pvp/arena_records.h"
#include "data/pvp/realtime_records.h"
#include "features/arena/match_data.h"
#include "foundation/singleton.h"
#include "player/rewards.h"

class CCharacterDeck;
class CHudSkillButton;
class CItem;
struct CMissionTaskTemplet;
struct CPVPRankingListData;
struct CRewardTemplet;
struct CWebRES_PVPInfo;

REFLECT_ENUM(PVP_LEAGUE_STATE, int, PLS_BREAK_TIME, PLS_PLAYING, PLS_WAITING_REWARD, PLS_SHOPING)

/// The arena, where the player fights the stored defence teams of others, and teams of the computer.
class CPVPManager : public Singleton<CPVPManager>, public EnableShared<CPVPManager> {
public:
    using Action = std::function<void()>;
    using RewardCallback = std::function<void(const RewardInfoList&)>;
    using TextCallback = std::function<void(const std::string&)>;
    using Decks = std::vector<Shared<CCharacterDeck>>;

    static constexpr int PVP_ARENA_DUNGEON_ID = 9999990;

    // Two of the main window's tabs. Every tab but the first counts as the arena of players.
    static constexpr int NpcTab = 0;
    static constexpr int PlayerTab = 1;
    static inline int SelectMatchTab = PlayerTab;

    /// Asks the server if `manual` or not yet initialised. The callback is not called when that fails.
    void Initialize(bool manual, Action callback = {});
    /// Keeps the league, and what is known of the present battle.
    void Release();
    bool IsNoticeLobbyCheck() const;

    // The player's record; all 0 until it has arrived

    void SetRankingData(const WSPVPRankingData& data);
    int Win() const { return Record().Win; }
    int Lose() const { return Record().Lose; }
    int Draw() const { return Record().Draw; }
    int WinDefender() const { return Record().DefWin; }
    int LoseDefender() const { return Record().DefLose; }
    int DrawDefender() const { return Record().DefDraw; }
    int TierPoint() const { return Record().TierPoint; }
    int Tier() const { return Record().Tier; }
    int BestTier() const { return Record().MaxTier; }
    int TierRT() const { return Record().TierRT; }
    int BestTierRT() const { return Record().MaxTierRT; }
    int MinTier() const { return Record().MinTier; }
    int MaxTier() const { return Record().MaxTier; }
    int WinStreak() const { return Record().WinStreak; }
    int WinStreakPoint() const;

    // Opponents

    void SetMatchData(const WSPVPMatchData& data);
    void AddMatchData(const WSMatchData& data);
    std::vector<Shared<CMatchData>> GetPlayerMatchList() const;
    /// From the battle logs for a revenge, else from the selected tab's list.
    Shared<CMatchData> GetMatchData(const std::string& uid, bool revenge) const;
    bool IsFreeMatchRefresh() const;
    bool IsBlind(const CMatchData& match, int index) const;
    /// Two of the four slots, drawn once for each opponent and kept on the device.
    static bool GetRandomBlind(const std::string& userUID, int index);

    // Starting a battle

    /// `editedDecks` are the teams as they were before the team window changed them.
    void StartBattle(const std::string& matchUserUID, int64_t arenaID, int revenge, const std::string& matchNum,
                     Decks editedDecks, bool useAuto);
    void OnErrorStartChangeTier();
    void SetPvpStartBattlePowers(const std::string& uid, bool revenge);
    void SetDefenderBattlePower(int power) { DefenderBattlePower = power; }
    int GetArchiveCompleteCount() const { return m_CurrentMatchArchiveCompleteCount; }
    void SetArchiveCompleteCount(int count) { m_CurrentMatchArchiveCompleteCount = count; }

    // Battle logs

    void SetPvpLogData(const std::vector<WSPVPLogData>& logs);
    const WSPVPLogData* GetPvpLogData(const std::string& matchUID) const;
    /// Reports the attacks on the player since the last check; ends without a report when the request fails.
    Routine SetCheckNewLogData(std::function<void(const std::vector<WSPVPLogData>&)> callback);
    /// The defences of the player since the last check (`LoadCheckedLogTime`).
    std::vector<WSPVPLogData> NewDefenceLogs(const std::vector<WSPVPLogData>& logs) const;
    static bool IsVaildLogData(const WSPVPLogData& log);
    static bool IsCheckLogDate(std::string_view date, DateTime since);
    void LoadCheckedLogTime();
    void SaveCheckedLogTime();
    /// True once after each battle, and whenever the last check is five minutes old.
    bool IsRefreshLogData();

    // Weekly play and the season's reward

    static int GetPVPWeeklyPlay();
    static int GetPVPWeeklyMaxPlay();
    static std::vector<std::pair<Row<CMissionTaskTemplet>, Row<CRewardTemplet>>> GetPVPWeeklyPlayReward();
    static bool IsPlayReward();
    /// Claims the reward of the season that ended; on the answer the ranking holds it taken and the callback gets the
    /// reward's lines. A failed request calls nothing back.
    Routine SetCheckSeasonReward(RewardCallback callback);

    // The defence team as the server has it. A null deck stands for the stored defence team.

    /// With the equipment that the server stored.
    void InitPVPDefenceDeckDatas(Shared<CCharacterDeck> deck);
    /// `allUpdate` takes what the members wear now; otherwise only their growth is new.
    Shared<CCharacterDeck> UpdatePVPDefenceDeckDatas(bool allUpdate, Shared<CCharacterDeck> deck = nullptr,
                                                     const WSPVPDeckData* data = nullptr);
    void CheckChangePVPDeffenceDeck(int64_t characterUID);
    /// Sends a changed team and waits for the outcome. After a failure it still counts as changed.
    Routine UpdateDeffenceDeck(bool allUpdate);
    bool IsPVPDefenceDeckEquiped(int64_t itemUID) const;
    /// If so, the team also counts as changed.
    bool IsPVPDefenceDeckIncludeCharacter(int64_t characterUID);

    // Leagues

    void SetLeagueData(std::vector<WSPVPLeagueData> leagues);
    /// Works the phase out afresh. `end` is when it ends.
    PVP_LEAGUE_STATE GetLeagueState(DateTime& end);
    bool IsEnableLeagueBattle() const { return LeagueID != 0 && CurrentLeagueState == PVP_LEAGUE_STATE::PLS_PLAYING; }
    Row<CPVPLeagueScheduleTemplet> GetCurrentPVPLeageScheduleTemplet() const;
    /// Adds them, and gives them back.
    int SetLeaguePoint(int points);
    /// Claims the reward of that league; on the answer no league's reward is owed any more and the callback gets the
    /// reward's lines (none when the league pays nothing). A failed request calls nothing back.
    Routine SetLeagueReward(int leagueID, RewardCallback callback);
    static Row<CPVPLeagueRankTemplet> GetLeagueTierFromRank(int leagueID, int rank);
    std::string GetLeagueMyRankText() const;
    std::string GetLeagueMyTierText() const;

    void ResetBuff() { LeagueBuffList.clear(); }
    void CreateLeagueBuff(const CPVPLeagueScheduleTemplet& league);
    const std::vector<std::string>& GetPvpLeagueBattleBuffData() const { return LeagueBuffList; }
    bool IsEnableLeagueBuff() const { return !LeagueBuffList.empty(); }
    PvpBuffInfo GetPvpLeagueBuffInfo() const;
    void SetLeagueBuffIcon(CHudSkillButton& button) const;

    // Countdowns. A text is empty while what it counts from is unknown.

    /// While the week's season is being calculated, no battle may be finished.
    static bool IsSeasonCalcTime(bool showPopup);
    std::string GetSeasonResetTime(TimeSpan& span) const;
    std::string GetMatchResetTime(TimeSpan& span) const;
    std::string GetLeagueResetTime(TimeSpan& span);
    static std::string GetTextLeagueExchangeDate(int leagueID);

    // When one of these runs out, the arena is loaded again and `onReloaded` is called.
    Routine UpdateSeasonResetTime(TextCallback show, Action onReloaded);
    Routine UpdateMatchResetTime(TextCallback show, Action onReloaded);
    Routine UpdateLeagueEndTime(TextCallback show, Action onReloaded);

    // The computer's arenas

    static std::vector<std::string> GetNpcMatchList();
    void CreateNpcArenaInfo();
    static Shared<CCharacterDeck> GetNpcSimpleList(const std::string& memberID);
    void SetArenaInfoData(std::vector<WSPVPArenaData> arenas) { m_ArenaDataList = std::move(arenas); }
    bool GetFirstCompleteNpcPvp(int arenaID) const;
    /// Played in the present period.
    bool GetCompleteNpcPvp(int arenaID) const;
    void ResetCompleteNpcPvp(int arenaID);
    int GetEnableNPCBattleCount() const;
    static int GetMaxNPCBattleCount();
    /// Notes the arenas that this dungeon's clear opens.
    void SetCheckNewNpcMatch(int dungeonID);
    void ResultCheckNewArenaOpen();
    /// Takes the next opening story and its arena member; (0, 0) for none.
    std::pair<int, int> GetNewOpenPvpArenaScenarioData();

    bool IsInitialized = false;
    bool IsUseMVP = false;
    std::vector<Shared<CMatchData>> MatchList;
    std::vector<Shared<CMatchData>> NcpArenaMatchList;
    OrderedMap<int64_t, WSPVPLogData> PVPLogDataDic;
    std::optional<WSPVPRankingData> RankingData;
    std::optional<WSPVPRankingData> PrevRankingData;
    int MatchRefreshCount = 0;

    // The battle being fought
    int AttackerBattlePower = 0;
    int DefenderBattlePower = 0;
    std::string CurrentMatchUID;  ///< A user, a computer's arena, or for a revenge the log.
    bool IsRevengeMatch = false;
    bool UseAuto = false;
    std::vector<std::string> LeagueBuffList;

    bool IsChangeDeffenceDeck = false;
    int m_nPVPDefenceDeckBattlePower = 0;  ///< Kept for the defence team's battle power; nothing sets it yet.
    std::vector<Shared<CCharacterData>> m_PVPDefenceDeckCharacterList;  ///< Copies; null for an empty slot.
    std::vector<Shared<CItem>> m_PVPDefenceDeckUseItemDataList;

    int PrevLeagueID = 0;
    int LeagueID = 0;
    int LeaguePoint = 0;
    int LeagueRank = 0;
    int LeagueTier = 0;
    PVP_LEAGUE_STATE CurrentLeagueState{};
    int EnableRewardLeagueID = 0;
    std::vector<Shared<CPVPRankingListData>> RankList;

private:
    WSPVPRankingData Record() const { return RankingData.value_or(WSPVPRankingData()); }
    void SettleDefenceDeck(const CWebRES_PVPInfo& info);
    Routine CoSendFirstDefenceDeck(Shared<CCharacterDeck> deck);
    Routine CoStartBattle(int64_t arenaID, int revenge, std::string matchNum, Decks editedDecks);
    Routine CoReloadAfterTierChange();
    void CopyDefenders(CCharacterDeck& deck, const std::function<void(CCharacterData&)>& dress);
    void ApplyLeague(const WSPVPLeagueData& league, PVP_LEAGUE_STATE phase);
    static void MakeNpcOpponent(CMatchData& match, const CPVPArenaMemberTemplet& member);

    std::vector<WSPVPArenaData> m_ArenaDataList;
    std::vector<std::pair<int, int>> m_PvpArenaScenarioIdList;
    std::vector<int> m_NoticePopupOpenArenaIdList;
    int m_CurrentMatchArchiveCompleteCount = 0;
    std::optional<DateTime> m_SeasonResetTime;
    std::optional<DateTime> m_MatchRefreshTime;
    /// The list whose countdown's end has had the arena read again: a server that keeps that list is asked once.
    std::optional<DateTime> m_ReloadedMatchRefreshTime;
    DateTime m_CheckLogTime;
    bool m_RefreshLog = true;
};
