#pragma once

#include "base/date_time.h"
#include "data/characters/character_records.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/menu_enums.h"
#include "data/enums/monad_gate_enums.h"
#include "data/enums/schedule_enums.h"
#include "net/wire/singularity_records.h"
#include "player/contents/saved_deck.h"
#include "player/rewards.h"

class CUIMonsterSlotData;
struct CCharacterTemplet;
struct CSingularityDungeonGroupTemplet;
struct CSingularityGradeTemplet;
struct CSingularityTemplet;
struct CWebRES_SingularityInfo;

/// Which of its two faces the monad gate's lobby shows.
REFLECT_ENUM(MONAD_GATE_MODE, int, NORMAL, SINGULARITY)

/// One row of the ranking.
struct CSingularityRankingData {
    CSingularityRankingData() = default;
    explicit CSingularityRankingData(const WSSingularityRankingUserData& user);

    int m_nRanking = 0;
    float m_nRate = 0;
    int m_nFavoriteCharacterID = 0;
    int m_nFrameID = 0;
    int m_nFusionCharID = 0;
    int m_nUserLevel = 0;
    std::string m_strUserName;
    int m_nScore = 0;
    int m_nCostumeID = 0;
    int64_t m_UserUID = 0;
};

struct CSingularitySaveDeckData : SavedBossDeck {
    CSingularitySaveDeckData() = default;
    explicit CSingularitySaveDeckData(const WSSingularitySaveDeckData& data);

    int BossGroupID = 0;
};

/// A practice battle against a chosen boss.
struct CSingularityMockBattleData {
    Row<CSingularityDungeonGroupTemplet> DungeonGroupTemplet;
    Row<CDungeonTemplet> DungeonTemplet;
    Shared<CUIMonsterSlotData> BossData;
    Row<CCharacterTemplet> BossTemplet;
};

/// The player's side of the weekly season with a different boss each day: `CPlayer::Singularity()`.
class CSingularity {
public:
    void Init(const CWebRES_SingularityInfo& info);
    void InitSeasonData(const std::optional<WSSingularitySeasonData>& season);
    void InitUserData(const std::optional<WSSingularityUserData>& user);
    void InitDeckData(const std::vector<WSSingularitySaveDeckData>& decks);
    void InitRankingRewardData(const std::optional<WSSingularityRankingRewardData>& reward);
    void InitRanking(int rank, int count);

    /// The total score, the daily counts, the saved decks and the records stay until the next information.
    void Clear();

    // The season: days of battle, then days of reward.

    bool IsOpen() const;
    bool IsEnableBattleTime() const;
    bool IsCalcTime() const;
    bool IsOpenAndBattle() const { return IsOpen() && IsEnableBattleTime(); }
    bool IsOpenAndPlay() const { return IsOpen() && m_CurrentSingularityDungeonGroupTemplet && !IsCalcTime(); }
    bool IsAdjustEndTime() const { return false; }

    DateTime SeasonStartTime() const { return m_SeasonStartTime; }
    DateTime BattleEndTime() const { return m_BattleEndTime; }
    DateTime RewardEndTime() const { return m_RewardEndTime; }
    void RefreshSeasonTime();
    /// The season began on the latest day, today included, that is its weekday.
    bool TryGetCurrentSeasonTime(DateTime& start, DateTime& battleEnd, DateTime& rewardEnd) const;
    /// From 1; it stays at the last day of battle.
    int GetCurrentDayIndex() const;
    static DayOfWeek ConvertDayOfWeek(DAY_OF_WEEK day);
    Row<CSingularityTemplet> GetPreSingularity() const;

    bool IsNeedRefresh() const;
    void SetRefreshTime(DateTime time) { m_RefreshTime = time; }

    // Today's boss and tomorrow's

    int DungeonID() const;
    int NextDungeonID() const;
    Row<CDungeonTemplet> DungeonTemplet() const { return m_DungeonTemplet; }
    Row<CDungeonTemplet> NextDungeonTemplet() const { return m_NextDungeonTemplet; }
    std::string GetNowBossName();

    // Plays and rewards. Every play earns the next daily reward.

    int MaxPlayCount() const;
    int RemainPlayCount() const;
    int MaxDailyRewardCount() const;
    int RemainDailyRewardCount() const;
    /// The last one once all are taken; 0 if the season has none.
    int DailyRewardID() const;
    bool IsEnableGetDailyReward() const;

    /// From the day after a play that has not been rewarded.
    bool IsEnableRankingReward() const;
    void SetGetRankingReward() { m_AlreadyGetServerRankingReward = true; }
    void SetRankingRewardTime(DateTime time) { m_RankingRewardTime = time; }
    void SetRankingRewardTime(std::string_view text);

    const RewardInfoList& GetRankReward() const { return m_RankRewardList; }
    void ClearRankReward() { m_RankRewardList.clear(); }

    /// Whether the player has an item that is ready for its first singularity step, and can pay for it.
    bool IsEnableEnchantSingularity() const;
    bool IsBossGateNotice() const { return IsEnableGetDailyReward() || IsEnableRankingReward(); }
    bool IsNotice() const { return IsOpen() && (IsBossGateNotice() || IsEnableEnchantSingularity()); }

    // Rank and grade

    float ServerRankingRate() const { return RankingRate(m_nServerRanking, m_nServerTotalCount); }
    std::string GetMyServerRankingText() const { return GetMyServerRankingText(m_nServerRanking, ServerRankingRate()); }
    std::string GetMyServerRankingText(int rank, float rate) const;
    Row<CSingularityGradeTemplet> GetNowGradeTemplet() const;
    /// Stores the grade of the best score, or the one before it, and gives its rank or 0.
    int CheckGradeRewardTemplet(bool prevGrade);

    // Decks

    DeckChains GetChainList() const;
    int GetSaveDeckBossGroupID() const;
    Shared<CSingularitySaveDeckData> GetSaveDeckData() const;
    Shared<CSingularitySaveDeckData> GetSaveDeckData(int bossGroupID) const;
    void SaveDeck();

    bool m_bInit = false;
    int m_nCheckDay = 0;  ///< The day of the month on which the information came.
    DateTime m_RefreshTime;

    int m_nSingularityID = 0;
    bool m_ResetComplete = true;
    Row<CSingularityTemplet> m_CurrentSingularityTemplet;
    Row<CSingularityDungeonGroupTemplet> m_CurrentSingularityDungeonGroupTemplet;  ///< Today's boss.
    MONAD_GATE_MODE m_eMonadGateMode = MONAD_GATE_MODE::NORMAL;

    int m_nHighScore = 0;
    int m_nTotalScore = 0;  ///< The one that is ranked.
    int m_Rank = 0;         ///< Of the best score's grade.
    Row<CSingularityGradeTemplet> m_GradeRewardedTemplet;
    int m_nDailyPlayCount = 0;
    int m_nDailyRewardCount = 0;
    std::vector<WSSingularityRecordData> m_RecordList;
    RewardInfoList m_RankRewardList;  ///< Of the last battle, until the screen has shown it.

    int m_nServerRanking = 0;  ///< 0 is unranked.
    int m_nServerTotalCount = 0;
    std::vector<Shared<CSingularityRankingData>> m_ServerRankingList;
    DateTime m_LastPlayTime;
    DateTime m_RankingRewardTime;
    bool m_AlreadyGetServerRankingReward = false;

    std::vector<Shared<CSingularitySaveDeckData>> m_SingularitySaveDeckList;
    std::vector<int64_t> m_CharacterUIDList;

    // The running or last battle, which the deck window and the battle scene write.
    bool m_bExerciseDungeon = false;
    bool m_bMockBattle = false;
    int m_nMockBattleEXBuffGroupID = 0;
    MENU_STATE m_eMockBattleReturnMenu = MENU_STATE::MONADGATE_SINGULARITY;
    bool m_bIsNewRecord = false;
    int m_nBossTempTotalDamage = 0;
    int m_nClearTurn = 0;

private:
    void ForgetSeasonTime();

    bool m_HasValidSeasonTime = false;
    DateTime m_SeasonStartTime;
    DateTime m_BattleEndTime;
    DateTime m_RewardEndTime;
    std::string m_NowBossName;
    Row<CDungeonTemplet> m_DungeonTemplet;
    Row<CDungeonTemplet> m_NextDungeonTemplet;
};
