/*
 * Pairs each guild raid request with its answer: the command names the path and the answer type,
 * and `REFLECT` lists the fields exchanged. Answers that override `OnApply` change the player's
 * guild or season; the rest only carry data for whoever sent the request. Members left out of
 * `REFLECT`, such as the reward lines, are filled on this side while the answer is applied. A
 * battle is a start and a complete request, in a main and a sub boss form whose answers share
 * their handling.
 */
#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/deck_records.h"
#include "net/wire/guild_records.h"
#include "net/wire/item_records.h"
#include "player/rewards.h"

// The raid's answers leave their codes to the general handling, which asks the guild first.

/// The guild, its raid season and the geis chosen read again as the server has them: after an answer to a reward, a
/// blessing or a choice of geis that cannot be read.
void ReloadGuildRaid();

// Carries the buffs but no time, so the handler stamps the guild record with the server time at
// which the answer is applied.
struct CWebRES_GuildRaidBuff : CWebResponseBase {
    static constexpr auto ReloadAlso = &ReloadGuildRaid;
    std::vector<WSBuffInfo> AddBuffList;
    REFLECT(CWebRES_GuildRaidBuff, AddBuffList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidBuff : CWebCommand<"guild/raid/buff", CWebRES_GuildRaidBuff> {
    REFLECT(CWebREQ_GuildRaidBuff)
};

struct CWebRES_GuildRaidCheck : CWebResponseBase {
    int PlayCount = 0;  ///< Members fighting the boss now.
    REFLECT(CWebRES_GuildRaidCheck, PlayCount)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidCheck : CWebCommand<"guild/raidCheck", CWebRES_GuildRaidCheck> {
    // Also the key under which the handler stores the count, since the answer names no boss.
    int BossGradeID = 0;
    REFLECT(CWebREQ_GuildRaidCheck, BossGradeID)
};

struct CWebRES_GuildRaidGeis : CWebResponseBase {
    // The guild's part is plain ids and the player's part full records; either may be missing,
    // which reaches the season as none and not as an empty list.
    std::optional<std::vector<int>> GuildGeisList;
    std::optional<std::vector<WSGeisData>> MyGeisList;
    REFLECT(CWebRES_GuildRaidGeis, GuildGeisList, MyGeisList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidGeis : CWebCommand<"guild/raid/geis", CWebRES_GuildRaidGeis> {
    REFLECT(CWebREQ_GuildRaidGeis)
};

// Has no fields of its own: success confirms the choice, and the handler stores the deck and the
// geis that the request sent.
struct CWebRES_GuildRaidGeisUpdate : CWebResponseBase {
    static constexpr auto ReloadAlso = &ReloadGuildRaid;
    REFLECT(CWebRES_GuildRaidGeisUpdate)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidGeisUpdate : CWebCommand<"guild/raid/geis/update", CWebRES_GuildRaidGeisUpdate> {
    uint8_t DeckNum = 0;
    // The deck's whole choice, not a change to it: with 4 and 7 stored, sending only 7 leaves 7,
    // and an empty list clears the deck.
    std::vector<int> SelectGeis;
    REFLECT(CWebREQ_GuildRaidGeisUpdate, DeckNum, SelectGeis)
};

// The rows come without the teams that fought; a team is asked for separately, by the UID of its
// attack.
struct CWebRES_GuildRaidHistory : CWebResponseBase {
    std::optional<std::vector<WSGuildRaidHistoryData>> RaidHistory;
    REFLECT(CWebRES_GuildRaidHistory, RaidHistory)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidHistory : CWebCommand<"guild/raid/history", CWebRES_GuildRaidHistory> {
    REFLECT(CWebREQ_GuildRaidHistory)
};

struct CWebRES_GuildRaidHistoryDeckInfo : CWebResponseBase {
    std::optional<WSGuildRaidHistoryDeckData> GuildRaidHistoryDeckInfo;
    REFLECT(CWebRES_GuildRaidHistoryDeckInfo, GuildRaidHistoryDeckInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidHistoryDeckInfo : CWebCommand<"guild/raid/historyDeckInfo", CWebRES_GuildRaidHistoryDeckInfo> {
    // The UID of an attack from the history, under which the season also looks it up.
    int64_t HistoryUID = 0;
    REFLECT(CWebREQ_GuildRaidHistoryDeckInfo, HistoryUID)
};

/// Builds the season anew. The season error forgets it.
struct CWebRES_GuildRaidInfo : CWebResponseBase {
    int SeasonID = 0;
    std::string JoinDate;
    // Characters by UID, in 64 bits, unlike the reward lists below, which hold plain int ids.
    std::vector<int64_t> PlayedCharList;
    std::vector<WSGuildRaidInfo> RaidInfo;
    int PlayCount = 0;
    std::vector<int> DailyRewardList;
    std::vector<int> PointRewardList;
    std::vector<int> KillRewardList;
    int64_t MyPoint = 0;
    int64_t GuildPoint = 0;
    int GuildRanking = 0;
    int IsRankingReward = 0;
    bool IsMainBossKillReward = false;
    // Sent again with each battle start, which updates the season without building it anew.
    std::optional<WSGuildRaidFreePlayData> GuildRaidFreePlayInfo;
    WSGuildRaidMainBossData GuildRaidMainBossInfo;
    REFLECT(CWebRES_GuildRaidInfo, SeasonID, JoinDate, PlayedCharList, RaidInfo, PlayCount, DailyRewardList,
            PointRewardList, KillRewardList, MyPoint, GuildPoint, GuildRanking, IsRankingReward, IsMainBossKillReward,
            GuildRaidFreePlayInfo, GuildRaidMainBossInfo)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidInfo : CWebCommand<"guild/raidInfo", CWebRES_GuildRaidInfo> {
    REFLECT(CWebREQ_GuildRaidInfo)
};

/// The deck record popup moves the equipment itself.
struct CWebRES_GuildRaidLoadDeck : CWebResponseBase {
    std::vector<WSItemEquipAllData> ItemEquipAllList;
    REFLECT(CWebRES_GuildRaidLoadDeck, ItemEquipAllList)
};

struct CWebREQ_GuildRaidLoadDeck : CWebCommand<"guild/raid/loadDeck", CWebRES_GuildRaidLoadDeck> {
    // Text here, while the save request names the record it replaces by number, so the UID has to
    // be converted between the two.
    std::string GuildRaidSaveDeckUID;
    uint8_t DeckNum = 0;
    std::vector<int> GeisList;
    REFLECT(CWebREQ_GuildRaidLoadDeck, GuildRaidSaveDeckUID, DeckNum, GeisList)
};

/// The result window reads the rest.
struct CWebRES_GuildRaidMainComplete : CWebResponseBase {
    int TotalDamage = 0;
    int FinishPoint = 0;
    int TotalPoints = 0;
    int PlayTime = 0;
    // The one value the handler keeps, as the season's `m_nRaidHistoryUID`, where it can still be
    // read once this answer is gone.
    int64_t RaidHistoryUID = 0;
    REFLECT(CWebRES_GuildRaidMainComplete, TotalDamage, FinishPoint, TotalPoints, PlayTime, RaidHistoryUID)

    void OnApply(const CWebRequestBase& request) override;
};

// Names the boss by dungeon and grade; the sub boss form sends an id in place of the grade.
struct CWebREQ_GuildRaidMainComplete : CWebCommand<"guild/raid/main/complete", CWebRES_GuildRaidMainComplete> {
    int DungeonID = 0;
    int Grade = 0;
    int IsClear = 0;
    uint8_t FinishType = 0;
    int AutoClear = 0;
    int ClearTurn = 0;
    int TotalDamage = 0;
    int BattlePower = 0;
    REFLECT(CWebREQ_GuildRaidMainComplete, DungeonID, Grade, IsClear, FinishType, AutoClear, ClearTurn, TotalDamage,
            BattlePower)
};

// What both kinds of start have in common, so ticket and free play are handled in one place. A
// change to its handler affects main and sub boss battles alike.
struct CWebRES_GuildRaidStart : CWebResponseBase {
    std::optional<WSTicketData> Ticket;
    // Handed to the season even when missing, so a start without it still reaches `SetFreePlay`.
    std::optional<WSGuildRaidFreePlayData> GuildRaidFreePlayInfo;
    REFLECT(CWebRES_GuildRaidStart, Ticket, GuildRaidFreePlayInfo)

    void OnApply(const CWebRequestBase& request) override;
};

// Adds nothing to the shared start; it gives the main boss command an answer type of its own.
struct CWebRES_GuildRaidMainStart : CWebRES_GuildRaidStart {
    REFLECT(CWebRES_GuildRaidMainStart)
};

struct CWebREQ_GuildRaidMainStart : CWebCommand<"guild/raid/main/start", CWebRES_GuildRaidMainStart> {
    WSDeckData Deck;
    int Grade = 0;
    REFLECT(CWebREQ_GuildRaidMainStart, Deck, Grade)
};

// The season takes all four parts in one call. The player's own guild comes apart from the list
// and may be missing.
struct CWebRES_GuildRaidRanking : CWebResponseBase {
    std::vector<WSGuildRaidGuildRankingData> GuildRanking;
    std::vector<WSGuildRaidMemberRankingData> MemberRanking;
    std::optional<WSGuildRaidGuildRankingData> MyGuildRanking;
    std::vector<WSGuildRaidHonorData> GuildRaidHonorList;
    REFLECT(CWebRES_GuildRaidRanking, GuildRanking, MemberRanking, MyGuildRanking, GuildRaidHonorList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidRanking : CWebCommand<"guild/raid/ranking", CWebRES_GuildRaidRanking> {
    REFLECT(CWebREQ_GuildRaidRanking)
};

/// The season's end: the guild hall shows the lines of the guild's and of the best member's parts.
struct CWebRES_GuildRaidRankingReward : CWebResponseBase {
    // Set here again because this answer does not derive from `CWebRES_GuildRaidReward`: it splits
    // its lines into two lists and marks no claim.
    static constexpr auto ReloadAlso = &ReloadGuildRaid;
    int Ranking = 0;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_GuildRaidRankingReward, Ranking, RewardList)

    RewardInfoList ResultInfoList;
    // Not part of the exchange. Stays empty when the answer has no total or no part for the best
    // member, so check it before showing it.
    RewardInfoList MvpResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidRankingReward : CWebCommand<"guild/raid/ranking/reward", CWebRES_GuildRaidRankingReward> {
    // Sent as text, though the ranking records hold the guild's UID as a 64-bit number.
    std::string GuildUID;
    REFLECT(CWebREQ_GuildRaidRankingReward, GuildUID)
};

/// The buff room and the lobby read it.
struct CWebRES_GuildRaidRankingTop : CWebResponseBase {
    // Not stored in the season: there is no handler, so the rows last only as long as the answer
    // does.
    std::vector<WSGuildRaidMemberRankingData> MemberRankingList;
    int MyRank = 0;
    REFLECT(CWebRES_GuildRaidRankingTop, MemberRankingList, MyRank)
};

struct CWebREQ_GuildRaidRankingTop : CWebCommand<"guild/raid/ranking/top", CWebRES_GuildRaidRankingTop> {
    REFLECT(CWebREQ_GuildRaidRankingTop)
};

/// Without a total nothing is taken, and nothing is marked as taken.
struct CWebRES_GuildRaidReward : CWebResponseBase {
    // The daily, kill and point answers inherit this, so an unreadable one makes the client read
    // the raid again instead of guessing whether the claim went through.
    static constexpr auto ReloadAlso = &ReloadGuildRaid;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_GuildRaidReward, RewardList)

    RewardInfoList ResultInfoList;

protected:
    // Fills `ResultInfoList` and tells whether a total was received. A derived `OnApply` calls it
    // first and marks its claim only on true; marking earlier would show a reward as taken that
    // never came.
    bool ReceiveTotal();
};

struct CWebRES_GuildRaidRewardDaily : CWebRES_GuildRaidReward {
    REFLECT(CWebRES_GuildRaidRewardDaily)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidRewardDaily : CWebCommand<"guild/raid/reward/daily", CWebRES_GuildRaidRewardDaily> {
    int RequestID = 0;  ///< From 1.
    REFLECT(CWebREQ_GuildRaidRewardDaily, RequestID)
};

// Neither it nor its request carries an id, so the guild marks the sub boss kill reward without
// one.
struct CWebRES_GuildRaidRewardKill : CWebRES_GuildRaidReward {
    REFLECT(CWebRES_GuildRaidRewardKill)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidRewardKill : CWebCommand<"guild/raid/reward/kill", CWebRES_GuildRaidRewardKill> {
    REFLECT(CWebREQ_GuildRaidRewardKill)
};

// Its claim is recorded twice, in the season's list and in the guild record's, each only if that
// object exists. Keep the two in step when changing either.
struct CWebRES_GuildRaidRewardPoint : CWebRES_GuildRaidReward {
    REFLECT(CWebRES_GuildRaidRewardPoint)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidRewardPoint : CWebCommand<"guild/raid/reward/point", CWebRES_GuildRaidRewardPoint> {
    int RequestID = 0;  ///< The point reward row.
    REFLECT(CWebREQ_GuildRaidRewardPoint, RequestID)
};

/// The popup asks for the saved decks next.
struct CWebRES_GuildRaidSaveDeck : CWebResponseBase {
    REFLECT(CWebRES_GuildRaidSaveDeck)
};

struct CWebREQ_GuildRaidSaveDeck : CWebCommand<"guild/raid/saveDeck", CWebRES_GuildRaidSaveDeck> {
    int DeckNum = 0;
    int64_t RaidHistoryUID = 0;
    // A slot keeps its position: characters 12 and 7 with a gap between them are sent as "12", ""
    // and "7".
    std::vector<std::string> DeckCharList;  ///< In decimal; empty for an empty slot.
    int64_t ChangeRaidSaveDeckUID = 0;      ///< The record replaced, or 0.
    std::string ChainList;
    // None and empty differ: none belongs to a sub boss record, while an empty list is a main boss
    // team without geis.
    std::optional<std::vector<int>> GeisList;  ///< Only against the main boss.
    REFLECT(CWebREQ_GuildRaidSaveDeck, DeckNum, RaidHistoryUID, DeckCharList, ChangeRaidSaveDeckUID, ChainList,
            GeisList)
};

struct CWebRES_GuildRaidSaveDeckInfo : CWebResponseBase {
    // Replaces the season's saved teams as a whole, so a record missing here is gone from the
    // season too.
    std::vector<WSGuildRaidSaveDeckData> GuildRaidSaveDeck;
    REFLECT(CWebRES_GuildRaidSaveDeckInfo, GuildRaidSaveDeck)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_GuildRaidSaveDeckInfo : CWebCommand<"guild/raid/saveDeckInfo", CWebRES_GuildRaidSaveDeckInfo> {
    REFLECT(CWebREQ_GuildRaidSaveDeckInfo)
};

// Derives from the main boss answer to share its result fields and its handler. That handler does
// not touch `GeisList`, which is left to the reader of the answer.
struct CWebRES_GuildRaidSubComplete : CWebRES_GuildRaidMainComplete {
    std::vector<int> GeisList;
    REFLECT(CWebRES_GuildRaidSubComplete, GeisList)
};

struct CWebREQ_GuildRaidSubComplete : CWebCommand<"guild/raid/sub/complete", CWebRES_GuildRaidSubComplete> {
    int ID = 0;
    int DungeonID = 0;
    int IsClear = 0;
    uint8_t FinishType = 0;
    int AutoClear = 0;
    int ClearTurn = 0;
    int TotalDamage = 0;
    int BattlePower = 0;
    REFLECT(CWebREQ_GuildRaidSubComplete, ID, DungeonID, IsClear, FinishType, AutoClear, ClearTurn, TotalDamage,
            BattlePower)
};

struct CWebRES_GuildRaidSubStart : CWebRES_GuildRaidStart {
    REFLECT(CWebRES_GuildRaidSubStart)
};

struct CWebREQ_GuildRaidSubStart : CWebCommand<"guild/raid/sub/start", CWebRES_GuildRaidSubStart> {
    WSDeckData Deck;
    int Grade = 0;
    // Sent beside the grade, which is all that the main boss start needs.
    int ID = 0;
    REFLECT(CWebREQ_GuildRaidSubStart, Deck, Grade, ID)
};
