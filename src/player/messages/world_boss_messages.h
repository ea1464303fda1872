/*
 * Declares the world boss requests and answers: entering, changing league, battles, rewards,
 * rankings and decks. Most state arrives with the info answer, and later answers adjust it through
 * OnApply. Several answers leave out what the request already said, such as the league or the kind
 * of ranking, so their handlers need the request that was sent. Deck answers have no OnApply,
 * which leaves their fields to other code.
 */
#pragma once

#include "net/message.h"
#include "net/wire/deck_records.h"
#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"
#include "net/wire/world_boss_records.h"
#include "player/rewards.h"

// The world boss. Its state is `CPlayer::WorldBoss()`.

struct CWebRES_WorldBossInfo : CWebResponseBase {
    uint8_t DailyReward = 0;
    // May be absent; OnApply passes the whole answer to CWorldBoss::Init, which is given that case
    // too.
    std::optional<WSWorldBossData> WorldBossInfo;
    std::vector<WSWorldBossRankingRewardData> RankingRewardInfo;
    int Ranking = 0;
    int GlobalRanking = 0;
    int RankingUserCount = 0;
    int GlobalRankingUserCount = 0;
    std::optional<WSDeckData> Deck;
    std::vector<WSWorldBossSaveDeckData> WorldBossSaveDeckList;
    REFLECT(CWebRES_WorldBossInfo, DailyReward, WorldBossInfo, RankingRewardInfo, Ranking, GlobalRanking,
            RankingUserCount, GlobalRankingUserCount, Deck, WorldBossSaveDeckList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossInfo : CWebCommand<"worldBoss/info", CWebRES_WorldBossInfo> {
    REFLECT(CWebREQ_WorldBossInfo)
};

struct CWebRES_WorldBossChangeLeague : CWebResponseBase {
    // Goes to the same Init that a completion uses when its answer names another league.
    std::optional<WSWorldBossData> WorldBossInfo;
    REFLECT(CWebRES_WorldBossChangeLeague, WorldBossInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossChangeLeague : CWebCommand<"worldBoss/changeLeague", CWebRES_WorldBossChangeLeague> {
    // Starts with a small letter, unlike LeagueID in the other requests. REFLECT lists it by this
    // spelling, so both have to change together.
    int leagueID = 0;
    REFLECT(CWebREQ_WorldBossChangeLeague, leagueID)
};

/// The server spends the day's entry when the battle starts, whether or not the run is saved afterwards.
struct CWebRES_WorldBossStart : CWebResponseBase {
    REFLECT(CWebRES_WorldBossStart)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossStart : CWebCommand<"worldBoss/start", CWebRES_WorldBossStart> {
    WSDeckData Deck;
    REFLECT(CWebREQ_WorldBossStart, Deck)
};

struct CWebRES_WorldBossComplete : CWebResponseBase {
    // When absent, the play count, best damage, grade and league all stay as they are, and the run
    // is not a new record.
    std::optional<WSWorldBossData> WorldBossInfo;
    // In this and the next three fields 0 means nothing new, and the held value stays.
    int Ranking = 0;
    int GlobalRanking = 0;
    int RankingUserCount = 0;
    int GlobalRankingUserCount = 0;
    // Received apart from the clear rewards, so that one list can be received and kept although
    // the other was not.
    std::vector<WSRewardData> GradeRewardList;
    std::vector<WSRewardData> ClearRewardList;
    REFLECT(CWebRES_WorldBossComplete, WorldBossInfo, Ranking, GlobalRanking, RankingUserCount, GlobalRankingUserCount,
            GradeRewardList, ClearRewardList)

    RewardInfoList GradeResultInfoList;
    // Filled by OnApply and copied into the world boss state when the rewards were received.
    RewardInfoList ClearResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
    // Overridden because some errors of a completion call for a restart and not for the usual
    // handling.
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossComplete : CWebCommand<"worldBoss/complete", CWebRES_WorldBossComplete> {
    int ClearTurn = 0;
    WSDeckData Deck;
    // The damage of this run. OnApply finds the grade for the task from it, while the best damage
    // is raised from the answer.
    int TotalDamage = 0;
    int TotalStarCount = 0;
    uint8_t FinishType = 0;
    int AutoClear = 0;
    REFLECT(CWebREQ_WorldBossComplete, ClearTurn, Deck, TotalDamage, TotalStarCount, FinishType, AutoClear)
};

struct CWebRES_WorldBossDailyReward : CWebResponseBase {
    // If these are not received, the reward task does not advance.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_WorldBossDailyReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossDailyReward : CWebCommand<"worldBoss/dailyReward", CWebRES_WorldBossDailyReward> {
    REFLECT(CWebREQ_WorldBossDailyReward)
};

// Only hands out its rewards; no world boss state is changed by OnApply.
struct CWebRES_WorldBossLastLeagueReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_WorldBossLastLeagueReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossLastLeagueReward
    : CWebCommand<"worldBoss/lastLeagueReward", CWebRES_WorldBossLastLeagueReward> {
    REFLECT(CWebREQ_WorldBossLastLeagueReward)
};

struct CWebRES_WorldBossRankingReward : CWebResponseBase {
    // The list does not say which ranking it pays for. That is kept in the request, and marked as
    // taken only once the rewards are received.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_WorldBossRankingReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossRankingReward : CWebCommand<"worldBoss/rankingReward", CWebRES_WorldBossRankingReward> {
    // The braces start it at the enum's zero value, so the sender has to set the ranking it wants.
    REWARD_WORLD_TYPE RewardWorldType{};
    REFLECT(CWebREQ_WorldBossRankingReward, RewardWorldType)
};

struct CWebRES_WorldBossMyRankingInfo : CWebResponseBase {
    // These four go to InitRanking as they are: a 0 is not held back here, unlike in the
    // completion answer.
    int Ranking = 0;
    int GlobalRanking = 0;
    int RankingUserCount = 0;
    int GlobalRankingUserCount = 0;
    REFLECT(CWebRES_WorldBossMyRankingInfo, Ranking, GlobalRanking, RankingUserCount, GlobalRankingUserCount)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossMyRankingInfo : CWebCommand<"worldBoss/myRankingInfo", CWebRES_WorldBossMyRankingInfo> {
    REFLECT(CWebREQ_WorldBossMyRankingInfo)
};

struct CWebRES_WorldBossRankingList : CWebResponseBase {
    std::vector<WSWorldBossUserData> RankingList;
    std::vector<WSWorldBossUserData> GlobalRankingList;
    // Becomes the player's current rank if the list is for their own league, or last season's rank
    // if the league belongs to the season before.
    int MyRanking = 0;
    int MyGlobalRanking = 0;
    int RankingUserCount = 0;
    int GlobalRankingUserCount = 0;
    // 0 ends OnApply once the lists are stored, so damage held for the league is not overwritten
    // with 0.
    int MyTotalDamage = 0;
    REFLECT(CWebRES_WorldBossRankingList, RankingList, GlobalRankingList, MyRanking, MyGlobalRanking, RankingUserCount,
            GlobalRankingUserCount, MyTotalDamage)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_WorldBossRankingList : CWebCommand<"worldBoss/rankingList", CWebRES_WorldBossRankingList> {
    // The answer does not repeat the league, and OnApply uses this as the key for the lists and
    // the damage.
    int LeagueID = 0;
    REFLECT(CWebREQ_WorldBossRankingList, LeagueID)
};

struct CWebRES_WorldBossGetUserDeck : CWebResponseBase {
    // Can be absent, so check it before reading the deck.
    std::optional<WSWorldBossRankingSaveDeckData> RankingUserDeckData;
    REFLECT(CWebRES_WorldBossGetUserDeck, RankingUserDeckData)
};

struct CWebREQ_WorldBossGetUserDeck : CWebCommand<"worldBoss/getUserDeck", CWebRES_WorldBossGetUserDeck> {
    std::string SelectUserUID;
    // Sent along with the UID and the league to pick out the user.
    SERVER_GROUP_UID SelectServerGroupUID{};
    int LeagueID = 0;
    REFLECT(CWebREQ_WorldBossGetUserDeck, SelectUserUID, SelectServerGroupUID, LeagueID)
};

struct CWebRES_WorldBossDeckUpdate : CWebResponseBase {
    REFLECT(CWebRES_WorldBossDeckUpdate)
};

struct CWebREQ_WorldBossDeckUpdate : CWebCommand<"worldBoss/deckUpdate", CWebRES_WorldBossDeckUpdate> {
    WSDeckData Deck;
    REFLECT(CWebREQ_WorldBossDeckUpdate, Deck)
};

struct CWebRES_WorldBossSaveDeck : CWebResponseBase {
    REFLECT(CWebRES_WorldBossSaveDeck)
};

/// On success the sender calls `CWorldBoss::SaveDeck`.
struct CWebREQ_WorldBossSaveDeck : CWebCommand<"worldBoss/saveDeck", CWebRES_WorldBossSaveDeck> {
    // The request carries no deck, unlike the singularity's, and names the league where that one
    // names a boss group.
    int LeagueID = 0;
    OrderedMap<int, int> ChainList;
    int Damage = 0;
    REFLECT(CWebREQ_WorldBossSaveDeck, LeagueID, ChainList, Damage)
};

// Has no OnApply, so this type does not itself put the equipment on.
struct CWebRES_WorldBossLoadDeck : CWebResponseBase {
    std::vector<WSItemEquipAllData> ItemEquipAllList;
    std::vector<std::string> CharList;
    REFLECT(CWebRES_WorldBossLoadDeck, ItemEquipAllList, CharList)
};

struct CWebREQ_WorldBossLoadDeck : CWebCommand<"worldBoss/loadDeck", CWebRES_WorldBossLoadDeck> {
    int LeagueID = 0;
    REFLECT(CWebREQ_WorldBossLoadDeck, LeagueID)
};
