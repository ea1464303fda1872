/*
 * Declares the requests of the boss chase and the infiltrate board, each paired with its answer. A
 * request derives from `CWebCommand`, which ties the server path to the answer type, and `REFLECT`
 * names the fields that a message carries. An answer that changes the client's state overrides
 * `OnApply`, which also receives the request; the others leave their fields to the sender.
 * `ResultInfoList` is not named in `REFLECT`: it is handed to the reward functions while the
 * answer is applied.
 */
#pragma once

#include "net/message.h"
#include "net/wire/irregular_records.h"
#include "net/wire/item_records.h"
#include "net/wire/mission_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// Fills both halves of the feature at once: the chase lists go to the irregular data, and the
// whole answer goes to the infiltrate state's `Init`.
struct CWebRES_IrregularInfo : CWebResponseBase {
    std::vector<WSChaseData> ChaseInfo;
    std::vector<WSChaseGradeData> ChaseGradeList;
    std::vector<WSChaseBossData> ChaseProgressBossList;
    std::optional<WSIrregularInfiltrateData> InfiltrateInfo;
    std::vector<WSIrregularInfiltrateEventData> InfiltrateEventList;
    std::vector<WSIrregularInfiltrateNodeData> InfiltrateNodeList;
    std::vector<WSIrregularInfiltrateItemData> InfiltrateItemList;
    // Handed on as an optional, so an absent list can be told from an empty one.
    std::optional<std::vector<int>> ChaseExchangeList;
    REFLECT(CWebRES_IrregularInfo, ChaseInfo, ChaseGradeList, ChaseProgressBossList, InfiltrateInfo,
            InfiltrateEventList, InfiltrateNodeList, InfiltrateItemList, ChaseExchangeList)

    void OnApply(const CWebRequestBase& request) override;
};

// `RequestIrregularInfo` sends this first, because the list of chases to end is worked out from
// the stored chase data.
struct CWebREQ_IrregularInfo : CWebCommand<"irregular/info", CWebRES_IrregularInfo> {
    REFLECT(CWebREQ_IrregularInfo)
};

// Ticket and task record are applied independently, so either may be absent without holding back
// the other.
struct CWebRES_IrregularRestoreTicket : CWebResponseBase {
    std::optional<WSTicketData> TicketData;
    std::optional<WSContentTaskData> ContentTaskData;
    REFLECT(CWebRES_IrregularRestoreTicket, TicketData, ContentTaskData)

    void OnApply(const CWebRequestBase& request) override;
};

// Sent by `RequestIrregularRestoreTicket` once the stamina spent reaches the value in the restore
// rule.
struct CWebREQ_IrregularRestoreTicket : CWebCommand<"irregular/restoreTicket", CWebRES_IrregularRestoreTicket> {
    REFLECT(CWebREQ_IrregularRestoreTicket)
};

// The boss chase

struct CWebRES_IrregularChaseBossList : CWebResponseBase {
    // Goes to `SetChaseBossDatas` as one list; a single record from another answer goes through
    // `SetChaseBossData`.
    std::vector<WSChaseBossData> ChaseBossList;
    REFLECT(CWebRES_IrregularChaseBossList, ChaseBossList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularChaseBossList : CWebCommand<"irregular/chase/boss/list", CWebRES_IrregularChaseBossList> {
    // One byte wide, while the irregular data takes group IDs as `int`, so an ID must lie between
    // 0 and 255.
    uint8_t GroupID = 0;
    REFLECT(CWebREQ_IrregularChaseBossList, GroupID)
};

// Has no `OnApply` of its own: the rankings, the decks and the boss record stay in the answer for
// the sender to read, and are not put into `m_dicChaseBoss` here.
struct CWebRES_IrregularChaseBossInfo : CWebResponseBase {
    std::vector<WSIrregularUserRankingData> RankingList;
    std::vector<std::string> ChaseBossPlayList;
    int PlayingUserCount = 0;
    std::optional<WSChaseBossData> ChaseBossInfo;
    std::vector<WSCharPlayDeckData> ChaseBossRankingDeckList;
    REFLECT(CWebRES_IrregularChaseBossInfo, RankingList, ChaseBossPlayList, PlayingUserCount, ChaseBossInfo,
            ChaseBossRankingDeckList)
};

struct CWebREQ_IrregularChaseBossInfo : CWebCommand<"irregular/chase/boss/info", CWebRES_IrregularChaseBossInfo> {
    // The UID travels as text here, but as a number in the start and sweep requests, so a caller
    // has to convert it to fit the message.
    std::string BossUID;
    REFLECT(CWebREQ_IrregularChaseBossInfo, BossUID)
};

// Brings back the ticket but no boss record, so a newly posted boss does not reach the board
// through this answer.
struct CWebRES_IrregularChasePost : CWebResponseBase {
    std::optional<WSTicketData> TicketData;
    REFLECT(CWebRES_IrregularChasePost, TicketData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularChasePost : CWebCommand<"irregular/chase/post", CWebRES_IrregularChasePost> {
    int ChaseID = 0;
    REFLECT(CWebREQ_IrregularChasePost, ChaseID)
};

// Returns the boss record to be stored again, so that the texts that depend on `Visible` follow
// the new state.
struct CWebRES_IrregularChaseVisible : CWebResponseBase {
    std::optional<WSChaseBossData> ChaseBossData;
    REFLECT(CWebRES_IrregularChaseVisible, ChaseBossData)

    void OnApply(const CWebRequestBase& request) override;
};

/// Shares a boss more widely.
struct CWebREQ_IrregularChaseVisible : CWebCommand<"irregular/chase/visible", CWebRES_IrregularChaseVisible> {
    std::string BossUID;
    REFLECT(CWebREQ_IrregularChaseVisible, BossUID)
};

// Carries no data: that the request succeeded is all the sender learns.
struct CWebRES_IrregularChaseStart : CWebResponseBase {
    REFLECT(CWebRES_IrregularChaseStart)
};

// Names the boss and the deck before the battle; the complete request repeats neither.
struct CWebREQ_IrregularChaseStart : CWebCommand<"irregular/chase/start", CWebRES_IrregularChaseStart> {
    int64_t BossUID = 0;
    WSDeckData Deck;
    REFLECT(CWebREQ_IrregularChaseStart, BossUID, Deck)
};

/// What a battle and a sweep both answer.
struct ChaseBattleAnswer : CWebResponseBase {
    std::optional<WSTicketData> TicketData;
    std::optional<WSChaseBossData> ChaseBossInfo;
    std::optional<WSChaseData> ChaseInfo;
    // Absent and empty differ: without the list `ApplyBattles` stops before the tasks, while an
    // empty list still counts the battles.
    std::optional<std::vector<WSRewardData>> RewardList;
    REFLECT(ChaseBattleAnswer, TicketData, ChaseBossInfo, ChaseInfo, RewardList)

    RewardInfoList ResultInfoList;

protected:
    // `count` is the number of battles to add to the chase play task: 1 for a fought battle, the
    // request's `Count` for a sweep.
    void ApplyBattles(int count);
};

// Adds no fields to the shared answer and counts as one battle.
struct CWebRES_IrregularChaseComplete : ChaseBattleAnswer {
    REFLECT(CWebRES_IrregularChaseComplete)

    void OnApply(const CWebRequestBase& request) override;
};

// Reports the outcome only. It holds no boss UID, so the boss is known from the start request
// alone.
struct CWebREQ_IrregularChaseComplete : CWebCommand<"irregular/chase/complete", CWebRES_IrregularChaseComplete> {
    int TotalDamage = 0;
    int ClearTurn = 0;
    int BattlePower = 0;
    uint8_t FinishType = 0;
    int AutoClear = 0;
    REFLECT(CWebREQ_IrregularChaseComplete, TotalDamage, ClearTurn, BattlePower, FinishType, AutoClear)
};

// Has the same fields as a fought battle and does not tell the number of sweeps, which `OnApply`
// reads from the request.
struct CWebRES_IrregularChaseSweep : ChaseBattleAnswer {
    REFLECT(CWebRES_IrregularChaseSweep)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularChaseSweep : CWebCommand<"irregular/chase/sweep", CWebRES_IrregularChaseSweep> {
    int64_t BossUID = 0;
    // Cast to `int` when the answer is applied, so it must stay within that range.
    int64_t Count = 0;
    REFLECT(CWebREQ_IrregularChaseSweep, BossUID, Count)
};

// Updates the player's part in the chase, not the boss record on the board.
struct CWebRES_IrregularChaseBossGiveUp : CWebResponseBase {
    std::optional<WSChaseData> ChaseData;
    REFLECT(CWebRES_IrregularChaseBossGiveUp, ChaseData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularChaseBossGiveUp : CWebCommand<"irregular/chase/boss/giveUp", CWebRES_IrregularChaseBossGiveUp> {
    std::string BossUID;
    REFLECT(CWebREQ_IrregularChaseBossGiveUp, BossUID)
};

// The log list replaces the results waiting to be collected, and the grade list goes to
// `SetChaseGrades`, which may open the next grade.
struct CWebRES_IrregularChaseBossEnd : CWebResponseBase {
    std::vector<WSIrregularChaseLogData> ChaseLogList;
    std::vector<WSChaseGradeData> ChaseGradeList;
    REFLECT(CWebRES_IrregularChaseBossEnd, ChaseLogList, ChaseGradeList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularChaseBossEnd : CWebCommand<"irregular/chase/boss/end", CWebRES_IrregularChaseBossEnd> {
    // Must still hold the UIDs when the answer arrives, since `OnApply` marks these bosses as
    // ended. `RequestIrregularInfo` does not send an empty list.
    std::vector<std::string> BossUIDList;
    std::string ClientVar;  ///< How the client came to this list.
    REFLECT(CWebREQ_IrregularChaseBossEnd, BossUIDList, ClientVar)
};

// Replaces the stored results as a whole, so an empty list leaves none to collect.
struct CWebRES_IrregularChaseLog : CWebResponseBase {
    std::vector<WSIrregularChaseLogData> ChaseLogList;
    REFLECT(CWebRES_IrregularChaseLog, ChaseLogList)

    void OnApply(const CWebRequestBase& request) override;
};

// `RequestIrregularInfo` sends this before it ends chases; the log list from the ending then takes
// the place of this one.
struct CWebREQ_IrregularChaseLog : CWebCommand<"irregular/chase/log", CWebRES_IrregularChaseLog> {
    REFLECT(CWebREQ_IrregularChaseLog)
};

// The rewards are optional: without the list nothing is granted, and a list without a total is
// only logged.
struct CWebRES_IrregularChaseReward : CWebResponseBase {
    std::optional<std::vector<WSRewardData>> RewardList;
    std::vector<WSChaseData> ChaseList;
    REFLECT(CWebRES_IrregularChaseReward, RewardList, ChaseList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularChaseReward : CWebCommand<"irregular/chase/reward", CWebRES_IrregularChaseReward> {
    // Several results can be collected in one request.
    std::vector<std::string> BossUIDList;
    REFLECT(CWebREQ_IrregularChaseReward, BossUIDList)
};

struct CWebRES_IrregularChaseExchange : CWebResponseBase {
    std::optional<std::vector<WSRewardData>> RewardList;
    REFLECT(CWebRES_IrregularChaseExchange, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularChaseExchange : CWebCommand<"irregular/chase/exchange", CWebRES_IrregularChaseExchange> {
    // The answer does not repeat these IDs, so `OnApply` reads them here to mark the exchanges as
    // collected.
    std::vector<int> ExchangeIDList;
    REFLECT(CWebREQ_IrregularChaseExchange, ExchangeIDList)
};

struct CWebRES_IrregularChaseSaveDeck : CWebResponseBase {
    REFLECT(CWebRES_IrregularChaseSaveDeck)
};

// The answer is empty and leaves `m_dicChaseDecks` alone; the answer to the save deck info request
// is what fills it from the server.
struct CWebREQ_IrregularChaseSaveDeck : CWebCommand<"irregular/chase/saveDeck", CWebRES_IrregularChaseSaveDeck> {
    std::vector<std::string> DeckCharList;
    std::string ChainList;
    int ChaseID = 0;
    int Damage = 0;
    REFLECT(CWebREQ_IrregularChaseSaveDeck, DeckCharList, ChainList, ChaseID, Damage)
};

// Each deck carries its own `ChaseID`, which becomes its key in the irregular data.
struct CWebRES_IrregularChaseSaveDeckInfo : CWebResponseBase {
    std::vector<WSIrregularChaseSaveDeckData> IrregularChaseSaveDeckList;
    REFLECT(CWebRES_IrregularChaseSaveDeckInfo, IrregularChaseSaveDeckList)

    void OnApply(const CWebRequestBase& request) override;
};

// Names no chase, since the decks that come back say which chase they belong to.
struct CWebREQ_IrregularChaseSaveDeckInfo
    : CWebCommand<"irregular/chase/saveDeckInfo", CWebRES_IrregularChaseSaveDeckInfo> {
    REFLECT(CWebREQ_IrregularChaseSaveDeckInfo)
};

// Returned for the sender to use; applying it stores no equipment here.
struct CWebRES_IrregularChaseLoadDeck : CWebResponseBase {
    std::vector<WSItemEquipAllData> ItemEquipAllList;
    REFLECT(CWebRES_IrregularChaseLoadDeck, ItemEquipAllList)
};

struct CWebREQ_IrregularChaseLoadDeck : CWebCommand<"irregular/chase/loadDeck", CWebRES_IrregularChaseLoadDeck> {
    int ChaseID = 0;
    REFLECT(CWebREQ_IrregularChaseLoadDeck, ChaseID)
};

// The infiltrate board

struct CWebRES_IrregularInfiltrateGetNode : CWebResponseBase {
    // When absent, neither the reward nor the placed item's count is touched.
    std::optional<std::vector<WSRewardData>> RewardList;
    std::optional<WSIrregularInfiltrateNodeData> NodeData;
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_IrregularInfiltrateGetNode, RewardList, NodeData, AssetList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularInfiltrateGetNode
    : CWebCommand<"irregular/infiltrate/getNode", CWebRES_IrregularInfiltrateGetNode> {
    int NodeID = 0;
    int EventID = 0;
    std::vector<std::string> CharUIDList;  ///< Those who recover here.
    // 0 when nothing is placed. Otherwise the item's count goes down by one once the answer is
    // applied.
    int InfiltrateItemID = 0;              ///< The sanctum placed here.
    REFLECT(CWebREQ_IrregularInfiltrateGetNode, NodeID, EventID, CharUIDList, InfiltrateItemID)
};

struct CWebRES_IrregularInfiltrateRecovery : CWebResponseBase {
    std::optional<WSIrregularInfiltrateItemData> InfiltrateItemData;
    REFLECT(CWebRES_IrregularInfiltrateRecovery, InfiltrateItemData)

    void OnApply(const CWebRequestBase& request) override;
};

// Uses up one item for the whole group: three characters in the list still cost one.
struct CWebREQ_IrregularInfiltrateRecovery
    : CWebCommand<"irregular/infiltrate/recovery", CWebRES_IrregularInfiltrateRecovery> {
    std::vector<std::string> CharUIDList;
    int InfiltrateItemID = 0;
    REFLECT(CWebREQ_IrregularInfiltrateRecovery, CharUIDList, InfiltrateItemID)
};

// `OnApply` only sets the infiltrate asset to 0; the events and the floor record are for the
// sender to pass on.
struct CWebRES_IrregularInfiltrateReset : CWebResponseBase {
    std::vector<WSIrregularInfiltrateEventData> InfiltRateEventNodeList;
    std::optional<WSIrregularInfiltrateData> InfiltRateInfo;
    REFLECT(CWebRES_IrregularInfiltrateReset, InfiltRateEventNodeList, InfiltRateInfo)

    void OnApply(const CWebRequestBase& request) override;
};

/// Moves on to the next floor. The sender gives the answer to `CInfiltrate::Init`.
struct CWebREQ_IrregularInfiltrateReset : CWebCommand<"irregular/infiltrate/reset", CWebRES_IrregularInfiltrateReset> {
    REFLECT(CWebREQ_IrregularInfiltrateReset)
};

// The event list goes to the infiltrate state's `SetTalkEvents`.
struct CWebRES_IrregularInfiltrateSetNodeEvent : CWebResponseBase {
    std::vector<WSIrregularInfiltrateEventData> InfiltrateEventList;
    REFLECT(CWebRES_IrregularInfiltrateSetNodeEvent, InfiltrateEventList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_IrregularInfiltrateSetNodeEvent
    : CWebCommand<"irregular/infiltrate/setNodeEvent", CWebRES_IrregularInfiltrateSetNodeEvent> {
    REFLECT(CWebREQ_IrregularInfiltrateSetNodeEvent)
};
