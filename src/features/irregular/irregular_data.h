#pragma once

#include "base/color.h"
#include "base/ordered_map.h"
#include "base/ordered_set.h"
#include "features/irregular/chase_board_data.h"
#include "foundation/data_manager.h"

#include <span>
#include <utility>

/// The boss chase: its bosses, the player's part in each, the unlocked grades and the point exchange.
class CIrregularData : public CBaseData {
public:
    REFLECT(CIrregularData)

    using BoardList = std::vector<Shared<CUIChaseBoardData>>;
    /// For normal, hard and very hard.
    using DifficultyColors = std::span<const Color>;

    /// Seconds between two refreshes that the player asks for.
    static constexpr int REFRESH_COOL_TIME = 10;
    static constexpr int64_t m_BossTutorialUID = -999;

    void Initialize() override;
    void Release() override;

    // From the answers, which always take them. A record whose UID is no number is skipped.

    bool SetChaseDatas(const std::vector<WSChaseData>& chases, std::vector<WSChaseGradeData> grades,
                       std::vector<WSChaseBossData> progressBosses);
    /// A group whose highest grade is cleared gets the next one at once.
    void SetChaseGrades(std::vector<WSChaseGradeData> grades);
    bool SetChaseBossDatas(const std::vector<WSChaseBossData>& bosses);
    bool SetChaseBossData(const WSChaseBossData& boss);
    bool SetChaseData(const WSChaseData& chase);
    bool SetChaseLogs(std::vector<WSIrregularChaseLogData> logs) {
        m_ChaseLogList = std::move(logs);
        return true;
    }
    bool SetRewaredExchangedList(const std::optional<std::vector<int>>& ids);
    void AddRewardedPointExchangeIDs(const std::vector<int>& ids);
    void AddEndedBoss(const std::vector<std::string>& uids);
    /// Spares a boss that the player has fought, whose result is still to be collected.
    void AddEndedBossCurrent();
    void SetChaseDeck(int chaseID, WSIrregularChaseSaveDeckData deck) { m_dicChaseDecks[chaseID] = std::move(deck); }

    // Bosses

    /// The player's own come first.
    BoardList GetChaseInProgress(int groupID) const;
    BoardList GetChaseInOpen(int groupID) const;
    int ChaseCountByGroup(int groupID) const { return int(GetChaseInProgress(groupID).size()); }
    bool AvailPostChaseByGroup(int groupID, int chaseMax) const { return ChaseCountByGroup(groupID) < chaseMax; }
    std::optional<WSChaseBossData> GetChaseBossData(int64_t uid) const;
    /// Made anew each time, and never stored.
    std::optional<WSChaseBossData> GetTutorialBossData() const;
    const WSIrregularChaseSaveDeckData* GetCurrentChaseDeck() const;
    WSIrregularChaseSaveDeckData* GetCurrentChaseDeck() {
        return const_cast<WSIrregularChaseSaveDeckData*>(std::as_const(*this).GetCurrentChaseDeck());
    }
    std::vector<std::string> GetMyBossUIDs() const;

    int GetChasePlayCount(std::string_view uid) const;
    int GetPlayCount(int64_t uid) const { return m_dicChaseInfo.ValueOr(uid).PlayCount; }
    /// Gives the new count, or 0 for a boss that the player has no part in.
    int AddChasePlayCount(int64_t uid);

    bool IsAvailGrade(int groupID, int difficulty) const { return GetChaseGradeData(groupID, difficulty) != nullptr; }
    const WSChaseGradeData* GetChaseGradeData(int groupID, int difficulty) const;
    int GetMaxGrade(int groupID) const;

    // Results and the point exchange

    int GetChaseLogByGroupID(int groupID) const;
    /// The chases that are due to be ended. Leaves its reasoning in `m_endBossDebugStr`.
    std::vector<std::string> GetAllRewardableChase();
    bool ExistsAllRewardableChaseRecord() const { return !m_ChaseLogList.empty(); }

    bool IsRewardablePointExchange(int exchangeID) const;
    bool IsRewardablePointExchangeAll() const { return !GetAllRewardablePointExchange().empty(); }
    bool ExistsAllRewardablePointExchange() const { return IsRewardablePointExchangeAll(); }
    std::vector<int> GetAllRewardablePointExchange() const;
    bool IsRewardedPointExchange(int exchangeID) const;
    static bool IsPurchasedIrregularPass();

    // The battle. The previous hit points and the context can each be read once.

    void StartChaseBattle();
    bool ValidateChaseBattleTime() const;
    void SaveChaseBossPrevHP() { m_PrevBossHP = m_CurrentBossHP; }
    int GetChaseBossPrevHP() { return std::exchange(m_PrevBossHP, 0); }
    void SaveChaseBossContext() { m_ContextBossUID = m_CurrentBossUID; }
    int64_t GetChaseBossContext() { return std::exchange(m_ContextBossUID, 0); }
    bool HasChaseBossContext() const { return m_ContextBossUID != 0; }
    void SaveLastSendBossDamage(int damage) { m_BossTotalDamage = damage; }
    int GetLastSendBossDamage() const { return m_BossTotalDamage; }

    // Red dots

    bool IsNotice() const;
    /// Once when a season begins, and again for its last two days.
    bool HasViewReddot() const;
    static bool InTimeLimit();
    /// The hub has been opened.
    void SetShowDatemTime(DateTime time);
    void WatchChaseIntroAnimation() { WatchedChaseIntro = true; }
    void EnableCompleteMessage() { CompleteMessage = true; }
    void ClearCompleteMessage() { CompleteMessage = false; }

    // Texts

    static std::string GetBossName(const CUIChaseBoardData& boss);
    static std::string GetDifficultyString(Row<CIrregularChaseTemplet> chase, DifficultyColors colors = {});
    static std::string GetDifficultyStringByChaseID(int chaseID, DifficultyColors colors);
    std::string GetDifficultyStringByBossUID(int64_t uid, DifficultyColors colors = {}) const;
    std::string GetOpenLevelString(int64_t uid) const;
    /// What it takes to share the boss more widely.
    std::string GetOpenConditionString(int64_t uid) const;

    // Requests

    /// Also ends the chases that are over.
    Routine RequestIrregularInfo(std::function<void()> onDone = {});
    /// Trades the stamina spent on the chase for tickets, if it is enough for one.
    Routine RequestIrregularRestoreTicket();
    Routine RequestIrregularRestoreTicketAndRefresh();
    void NotifyTicketRefresh() { Run(RequestIrregularRestoreTicketAndRefresh()); }
    static bool OnError(int errorCode);

    OrderedMap<int64_t, WSChaseData> m_dicChaseInfo;
    std::vector<WSChaseBossData> m_ChaseProgressBossList;
    OrderedMap<int64_t, WSChaseBossData> m_dicChaseBoss;  ///< Those on the board, and those that an answer returned.
    std::vector<WSIrregularChaseLogData> m_ChaseLogList;  ///< Results that wait to be collected.
    std::vector<int> m_ExchangedList;
    OrderedSet<int64_t> m_HashSetEndedBoss;
    std::vector<WSChaseGradeData> m_GradeList;
    int m_nCurrentGroupID = 0;
    int64_t m_CurrentBossUID = 0;
    int m_CurrentBossHP = 0;
    DateTime m_ResetDateTime;  ///< The end of the season, as the hub last set it.
    /// The end of the season, also when the hub has not been opened: the chase windows are reached without it.
    DateTime ResetDateTime() const;
    int m_BossTotalDamage = 0;
    int m_BossTutorialChaseID = 1;  ///< The chase row the tutorial's boss is made from.
    bool WatchedChaseIntro = false;
    bool CompleteMessage = false;
    std::string m_endBossDebugStr;

private:
    /// The bosses that were given up, killed or ended.
    OrderedSet<std::string> ExcludedBosses() const;
    Row<CIrregularChaseTemplet> ChaseOf(int64_t bossUID) const;

    OrderedMap<int64_t, WSIrregularChaseSaveDeckData> m_dicChaseDecks;  ///< By chase id.
    int64_t m_ContextBossUID = 0;
    int m_PrevBossHP = 0;
    DateTime m_dtChaseBattleExpireTime;
    TimeSpan m_ChaseBattleTimeLimit = TimeSpan::FromMinutes(10);
    DateTime m_CheckDateTime;
};
