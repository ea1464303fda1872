/*
 * Declares the arena's requests and answers in pairs. A CWebREQ type gives CWebCommand its path
 * and its answer type, and REFLECT names the fields that belong to the message. Answers that
 * change the game's state override OnApply, and the two starts and the finish also override
 * OnError for codes of their own. Answers with a reward for the sender to show derive from
 * ArenaRewardAnswer, which receives it and keeps the lines. The others leave their lists in the
 * answer for the sender to read.
 */
#pragma once

#include "features/realtime/messages/standing_records.h"
#include "net/message.h"
#include "net/wire/arena_records.h"
#include "net/wire/deck_records.h"
#include "player/rewards.h"

// A forward declaration is enough, since the deck is only passed by reference here.
class CCharacterDeck;

/// An answer whose reward the sender shows.
struct ArenaRewardAnswer : CWebResponseBase {
    // Absent means that there is no reward to apply; OnApply then does nothing.
    std::optional<std::vector<WSRewardData>> RewardList;
    REFLECT(ArenaRewardAnswer, RewardList)

    /// Applies the total reward, and notes its lines.
    void OnApply(const CWebRequestBase& request) override;

    // Not named in REFLECT, so it is no part of the message. OnApply fills it, and the sender
    // reads it once the answer is there, as CPVPManager::SetLeagueReward does.
    RewardInfoList ResultInfoList;
};

// The arena's full state, spread by OnApply over the arena manager, the player's assets and the
// realtime manager.
struct CWebRES_PVPInfo : CWebResponseBase {
    std::optional<WSPVPRankingData> PVPRanking;
    std::vector<WSPVPDeckData> PVPDeckList;
    std::optional<WSPVPMatchData> PVPMatchInfo;
    // Optional around a list tells two cases apart: an empty list replaces the stored arenas, an
    // absent one leaves them alone.
    std::optional<std::vector<WSPVPArenaData>> PVPArenaInfo;
    std::vector<WSAssetData> AssetList;
    // Empty is a valid state: the league is then taken from the schedule, with no points and no
    // rank.
    std::vector<WSPVPLeagueData> LeagueInfo;
    std::vector<WSMatchRewardData> MatchRewardInfo;
    std::vector<WSMatchFirstRewardData> MatchFirstRewardInfo;
    std::vector<WSMatchFirstRewardData> MatchSeasonFirstRewardInfo;
    std::optional<WSMatchRankingInfo> MatchRankingInfo;
    // Added to the player's pending conversions rather than replacing them.
    std::vector<WSAssetConvertData> PVPLeagueAssetConvert;
    REFLECT(CWebRES_PVPInfo, PVPRanking, PVPDeckList, PVPMatchInfo, PVPArenaInfo, AssetList, LeagueInfo,
            MatchRewardInfo, MatchFirstRewardInfo, MatchSeasonFirstRewardInfo, MatchRankingInfo, PVPLeagueAssetConvert)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPInfo : CWebCommand<"pvp/info", CWebRES_PVPInfo> {
    REFLECT(CWebREQ_PVPInfo)
};

// The smaller sibling of the info answer, for when only the match list and the assets have to be
// renewed.
struct CWebRES_PVPRefreshMatchInfo : CWebResponseBase {
    std::optional<WSPVPMatchData> PVPMatchInfo;
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_PVPRefreshMatchInfo, PVPMatchInfo, AssetList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPRefreshMatchInfo : CWebCommand<"pvp/refreshMatchInfo", CWebRES_PVPRefreshMatchInfo> {
    // Sent as 1 unless the sender changes it.
    uint8_t Force = 1;
    REFLECT(CWebREQ_PVPRefreshMatchInfo, Force)
};

// Holds what is needed to build a human opponent's team. For a computer opponent only the items
// and the archive count are used from it, besides the ticket.
struct CWebRES_PVPStart : CWebResponseBase {
    std::optional<WSTicketData> TicketData;
    // One record for each slot in order; a CharUID of 0 marks an empty slot and must not be
    // dropped, or later members would move up.
    std::vector<WSCharacterData> CharList;
    // The items of the whole team, matched to their wearers by CharUID.
    std::vector<WSItemData> ItemList;
    // One count for the opponent as a whole, given to the arena manager and to each enemy
    // character.
    int MatchUserArchiveCompleteCount = 0;
    std::vector<WSGiftData> GiftList;
    REFLECT(CWebRES_PVPStart, TicketData, CharList, ItemList, MatchUserArchiveCompleteCount, GiftList)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPStart : CWebCommand<"pvp/start", CWebRES_PVPStart> {
    std::string DefenderUserUID;
    // OnApply reads this back and compares it with 1; other values count as a normal match.
    int Revenge = 0;
    std::string MatchNum;
    int AttackerBattlePower = 0;
    int DefenderBattlePower = 0;
    WSDeckData Deck;
    REFLECT(CWebREQ_PVPStart, DefenderUserUID, Revenge, MatchNum, AttackerBattlePower, DefenderBattlePower, Deck)
};

// Carries no opponent data, unlike CWebRES_PVPStart: the enemy is looked up among the client's NPC
// decks.
struct CWebRES_PVPStartArena : CWebResponseBase {
    std::optional<WSTicketData> TicketData;
    REFLECT(CWebRES_PVPStartArena, TicketData)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPStartArena : CWebCommand<"pvp/startArena", CWebRES_PVPStartArena> {
    int64_t ArenaID = 0;
    WSDeckData Deck;
    REFLECT(CWebREQ_PVPStartArena, ArenaID, Deck)
};

// OnApply handles ranking and matches first and then calls the base class for the reward, which
// RewardList in the base holds.
struct CWebRES_PVPFinish : ArenaRewardAnswer {
    // When absent, the stored ranking stays and the tier task is fed 0.
    std::optional<WSPVPRankingData> PVPRanking;
    std::optional<WSPVPMatchData> PVPMatchInfo;
    int MyGetPoint = 0;
    REFLECT(CWebRES_PVPFinish, PVPRanking, PVPMatchInfo, MyGetPoint)

    static constexpr bool SkipCheckDay = true;

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPFinish : CWebCommand<"pvp/finish", CWebRES_PVPFinish> {
    // Read again when the answer arrives, to decide whether the win is counted.
    PVP_BATTLE_RESULT_TYPE BattleResultType{};
    int AttackerBattlePower = 0;
    int DefenderBattlePower = 0;
    REFLECT(CWebREQ_PVPFinish, BattleResultType, AttackerBattlePower, DefenderBattlePower)
};

// Has only the reward of the base class; its own OnApply adds the play count.
struct CWebRES_PVPFinishArena : ArenaRewardAnswer {
    REFLECT(CWebRES_PVPFinishArena)

    static constexpr bool SkipCheckDay = true;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPFinishArena : CWebCommand<"pvp/finishArena", CWebRES_PVPFinishArena> {
    PVP_BATTLE_RESULT_TYPE BattleResultType{};
    REFLECT(CWebREQ_PVPFinishArena, BattleResultType)
};

// Not an ArenaRewardAnswer: the total is received directly and no result lines are noted, so
// RewardList here is a plain list.
struct CWebRES_PVPSkipArena : CWebResponseBase {
    std::optional<WSTicketData> TicketData;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_PVPSkipArena, TicketData, RewardList)

    static constexpr bool SkipCheckDay = true;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPSkipArena : CWebCommand<"pvp/skipArena", CWebRES_PVPSkipArena> {
    // Its length is also the number of starts and plays fed to the tasks.
    std::vector<int> ArenaIDList;
    REFLECT(CWebREQ_PVPSkipArena, ArenaIDList)
};

struct CWebRES_PVPDeckUpdate : CWebResponseBase {
    REFLECT(CWebRES_PVPDeckUpdate)

    void OnApply(const CWebRequestBase& request) override;

    // Set by OnApply from the request and not part of the message.
    bool IsAllUpdate = false;
};

struct CWebREQ_PVPDeckUpdate : CWebCommand<"pvp/deckUpdate", CWebRES_PVPDeckUpdate> {
    // Says whether the whole deck or just its battle power is being updated; From chooses between
    // them by its first argument.
    REFLECT_NESTED_ENUM(PVP_DECK_UPDATE_TYPE, int, ALL, BATTLE_POWER)

    PVP_DECK_UPDATE_TYPE UpDateType{};
    WSPVPDeckData Deck;
    // Passed on to SetPVPDefenceDeckData together with the deck when the answer arrives.
    bool IsNeedUpdateDeck = false;
    REFLECT(CWebREQ_PVPDeckUpdate, UpDateType, Deck, IsNeedUpdateDeck)

    /// It goes without the request lock.
    static CWebREQ_PVPDeckUpdate From(bool all, bool deckChanged, CCharacterDeck& deck);
};

struct CWebRES_PVPLogInfo : CWebResponseBase {
    std::vector<WSPVPLogData> PVPLogList;
    REFLECT(CWebRES_PVPLogInfo, PVPLogList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPLogInfo : CWebCommand<"pvp/logInfo", CWebRES_PVPLogInfo> {
    REFLECT(CWebREQ_PVPLogInfo)
};

// Needs no OnApply of its own, since receiving the reward in the base class is all there is to do.
struct CWebRES_PVPSeasonReward : ArenaRewardAnswer {
    REFLECT(CWebRES_PVPSeasonReward)
};

struct CWebREQ_PVPSeasonReward : CWebCommand<"pvp/seasonReward", CWebRES_PVPSeasonReward> {
    REFLECT(CWebREQ_PVPSeasonReward)
};

// CPVPManager::SetLeagueReward sends the request, clears the pending league on success and passes
// the result lines to its callback.
struct CWebRES_PVPLeagueReward : ArenaRewardAnswer {
    REFLECT(CWebRES_PVPLeagueReward)
};

struct CWebREQ_PVPLeagueReward : CWebCommand<"pvp/leagueReward", CWebRES_PVPLeagueReward> {
    int LeagueID = 0;
    REFLECT(CWebREQ_PVPLeagueReward, LeagueID)
};

struct CWebRES_PVPAchieve : CWebResponseBase {
    // Holds the total that is received, while FirstRewardList holds the rewards of the single
    // tiers for the result window.
    std::vector<WSRewardData> RewardList;
    std::vector<WSTierReward> FirstRewardList;
    REFLECT(CWebRES_PVPAchieve, RewardList, FirstRewardList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPAchieve : CWebCommand<"pvp/achieve", CWebRES_PVPAchieve> {
    REFLECT(CWebREQ_PVPAchieve)
};

// Stores nothing in the arena manager; the list is there for the sender to read.
struct CWebRES_PVPRankingList : CWebResponseBase {
    std::vector<WSPVPRankingListData> RankingList;
    REFLECT(CWebRES_PVPRankingList, RankingList)
};

struct CWebREQ_PVPRankingList : CWebCommand<"pvp/rankingList", CWebRES_PVPRankingList> {
    int RankingType = 0;
    REFLECT(CWebREQ_PVPRankingList, RankingType)
};

struct CWebRES_PVPLeagueHonor : CWebResponseBase {
    std::vector<WSPVPHonorData> HonorList;
    REFLECT(CWebRES_PVPLeagueHonor, HonorList)
};

struct CWebREQ_PVPLeagueHonor : CWebCommand<"pvp/leagueHonor", CWebRES_PVPLeagueHonor> {
    REFLECT(CWebREQ_PVPLeagueHonor)
};

// After the reward is received, OnApply also updates the matching rows in the realtime manager, so
// the reward does not stay open there.
struct CWebRES_PVPMatchReward : ArenaRewardAnswer {
    REFLECT(CWebRES_PVPMatchReward)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_PVPMatchReward : CWebCommand<"pvp/matchReward", CWebRES_PVPMatchReward> {
    // 1 asks for the weekly reward. OnApply compares it the same way when it updates the row.
    int WeekReward = 0;
    // Picks the rows of MatchRewardDataList that the answer updates.
    int LeagueType = 0;
    REFLECT(CWebREQ_PVPMatchReward, WeekReward, LeagueType)
};

struct CWebRES_PVPMatchFirstReward : ArenaRewardAnswer {
    REFLECT(CWebRES_PVPMatchFirstReward)
};

struct CWebREQ_PVPMatchFirstReward : CWebCommand<"pvp/matchFirstReward", CWebRES_PVPMatchFirstReward> {
    int LeagueType = 0;
    int Tier = 0;
    int Season = 0;
    REFLECT(CWebREQ_PVPMatchFirstReward, LeagueType, Tier, Season)
};
