#pragma once

#include "base/date_time.h"
#include "base/handle.h"
#include "data/battle/world_boss_records.h"
#include "net/wire/world_boss_records.h"
#include "player/contents/saved_deck.h"
#include "player/rewards.h"

class CUICharacterThumbnail;
class Text;
struct CWebRES_WorldBossInfo;

/// One of the two decks that take turns in a battle.
struct CWorldBossDeckData {
    Shared<CCharacterDeck> m_Deck;
    std::vector<float> m_RemainHPRates = {1, 1, 1, 1};
};

struct CWorldBossSaveDeckData : SavedBossDeck {
    CWorldBossSaveDeckData() = default;
    explicit CWorldBossSaveDeckData(const WSWorldBossSaveDeckData& data);

    int DungeonID = 0;  ///< The league's.
};

struct CWorldBossPreviousMyRankingData {
    int LeagueID = 0;
    int Ranking = 0;
    int GlobalRanking = 0;
};

/// One row of a ranking.
struct CWorldBossRankingData {
    CWorldBossRankingData() = default;
    CWorldBossRankingData(int leagueID, const WSWorldBossUserData& user, REWARD_WORLD_TYPE world);

    int m_nLeageID = 0;
    int m_nRanking = 0;
    float m_nRate = 0;
    int m_nFavoriteCharacterID = 0;
    int m_nFrameID = 0;
    int m_nUserLevel = 0;
    std::string m_strUserName;
    int m_nDamage = 0;
    int m_nCostumeID = 0;
    int m_nFusionCharID = 0;
    std::string m_strServerName;  ///< Empty unless the row is of the global ranking.
    REWARD_WORLD_TYPE m_eWorldType{};
    int64_t m_UserUID = 0;
    SERVER_GROUP_UID m_ServerGroupUID{};
};

/// The player's side of the world boss: `CPlayer::WorldBoss()`.
class CWorldBoss {
public:
    using Team = std::vector<Shared<CCharacterData>>;
    using Rankings = OrderedMap<int, std::vector<Shared<CWorldBossRankingData>>>;

    static constexpr int SPECIAL_ATTACK_DEFAULT_DAMAGE = 500;

    void Init(const CWebRES_WorldBossInfo& info);
    /// Without a record the player starts the running season in its lowest league.
    void Init(const std::optional<WSWorldBossData>& data);
    void InitRanking(int serverRank, int globalRank, int serverCount, int globalCount);
    void Clear();

    // The season: battles, then the count, then the rewards.

    /// After the battles it stays open only to those who fought. Adopts the running season if none is held.
    bool IsOpen();
    bool GetIsEnableBattleTime() const;
    bool GetIsCalcTime() const;
    bool GetIsAdjustEndTime() const;
    Row<CWorldBossTemplet> GetPreWorldBoss() const;
    bool GetIsMyLeague(int leagueID) const { return m_CurrentLeagueTemplet && m_CurrentLeagueTemplet->ID == leagueID; }

    bool IsNeedRefresh() const;
    void SetRefreshTime(DateTime time) { m_RefreshTime = time; }

    // Rewards

    bool IsEnableGetDailyReward() const;
    bool IsEnableRankingReward(REWARD_WORLD_TYPE world) const;
    void SetGetServerRankingReward(REWARD_WORLD_TYPE world);
    bool IsNotice() const;

    /// Finds the grade whose reward is announced and gives its rank, or 0. Clearing a league rewards the grade before.
    int CheckGradeRewardTemplet(bool clearLeague);

    // Ranks

    float ServerRankingRate() const { return RankingRate(m_nServerRanking, m_nServerTotalCount); }
    float GlobalRankingRate() const { return RankingRate(m_nGlobalRanking, m_nGlobalTotalCount); }
    float ServerPreviousRankingRate() const {
        return RankingRate(m_nServerPreviousRanking, m_nServerPreviousTotalCount);
    }
    float GlobalPreviousRankingRate() const {
        return RankingRate(m_nGlobalPreviousRanking, m_nGlobalPreviousTotalCount);
    }

    std::string GetMyServerRankingText() const;
    std::string GetGlobalServerRankingText() const;
    /// "-" for a rank that no band of the player's league holds.
    static std::string GetMyServerRankingText(REWARD_WORLD_TYPE world, int rank, float rate);

    bool IsAvailableWorldBossPrevious() const { return m_WorldBossPrevious && m_WorldBossPrevious->LeagueID != 0; }
    const std::optional<CWorldBossPreviousMyRankingData>& WorldBossPrevious() const { return m_WorldBossPrevious; }
    void SetWorldBossPrevious(const std::optional<WSWorldBossPreviousMyRankingData>& data);

    // Decks

    /// The deck in action, or else the other one, which `save` puts in action.
    Shared<CWorldBossDeckData> GetDeck(bool current, bool save = false);
    /// Of the two decks of the running battle.
    DeckChains GetChainList() const;
    /// Of the league's saved deck.
    std::vector<int> GetChainList(int deckNumber) const;
    Shared<CWorldBossSaveDeckData> GetSaveDeckData() const;
    void SaveDeck();

    // The support deck. A null league is the player's, and any label may be null.

    int CalcSupportTeamBattlePower(const Team& characters, Row<CWorldBossLeagueTemplet> league = nullptr) const;

    /// Gives the deck's battle power and the damage of its attack. A `starCount` of -1 counts the player's own stars.
    std::pair<int, int> InitSupportTeam(const Team& characters, Handle<Text> starText, Handle<Text> bonusText,
                                        Handle<Text> powerText, int starCount = -1,
                                        Row<CWorldBossLeagueTemplet> league = nullptr) const;
    void InitSpecialAttacker(Handle<CUICharacterThumbnail> thumbnail, Handle<Text> descText, Handle<Text> damageText,
                             Row<CWorldBossLeagueTemplet> league = nullptr) const;

    bool m_bInit = false;
    int m_nCheckDay = 0;  ///< The day of the month on which the information came.
    DateTime m_RefreshTime;

    Row<CWorldBossTemplet> m_CurrentWorldBossTemplet;
    Row<CWorldBossLeagueTemplet> m_CurrentLeagueTemplet;
    int ChallengeMaxDamage = 0;
    int MyChallengeGrade = 0;
    int m_nDailyPlayCount = 0;
    bool m_bWorldBossPlayedNowSeason = false;
    bool m_bShowFirstEnterUI = false;  ///< The boss has been placed in the lobby: its window presents it on entry.

    int m_GetDailyRewardCurrentCount = 0;
    int m_GetDailyRewardMaxCount = 1;
    bool m_bLastLeagueRewardEnable = false;
    bool m_AlreadyGetServerRankingReward = false;
    bool m_AlreadyGetGlobalRankingReward = false;

    // What waits to be announced. The screen empties each once it has shown it.
    RewardInfoList m_RankRewardDataList;
    RewardInfoList m_ClearRewardDataList;
    std::vector<int> m_CompletedMissionQ;
    Row<CWorldBossGradeTemplet> m_nGradeRewardedTemplet;

    // A rank of 0 is unranked. "Previous" is the last other league whose list was fetched.
    int m_nServerRanking = 0;
    int m_nGlobalRanking = 0;
    int m_nServerTotalCount = 0;
    int m_nGlobalTotalCount = 0;
    int m_nServerPreviousRanking = 0;
    int m_nGlobalPreviousRanking = 0;
    int m_nServerPreviousTotalCount = 0;
    int m_nGlobalPreviousTotalCount = 0;
    std::optional<CWorldBossPreviousMyRankingData> m_WorldBossPrevious;
    Rankings m_ServerRankingDic;  ///< By league, as are the next two.
    Rankings m_GlobalRankingDic;
    OrderedMap<int, int> m_MyTotalDamage;

    std::vector<int64_t> m_CharacterUIDList;
    std::vector<Shared<CWorldBossSaveDeckData>> m_WorldBossSaveDeckList;

    // The running or last battle, which the deck window and the battle scene write.
    int m_CurrentSelectDeckIndex = 0;
    Shared<CWorldBossDeckData> m_DeckData1;
    Shared<CWorldBossDeckData> m_DeckData2;
    int m_nAllTeamBattlePower = 0;
    int m_nSpecialAttackDamage = 0;
    bool m_bExerciseDungeon = false;
    bool m_bIsNewRecord = false;
    int m_nBossTempTotalDamage = 0;
    int m_nClearTurn = 0;

private:
    void UpdateEventDates();
};
