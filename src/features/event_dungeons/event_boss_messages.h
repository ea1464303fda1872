/*
 * Defines the requests and answers for the event boss: one pair for its state, one for claiming
 * rewards. The lobby's answer is the base of the full one, so both share the same OnApply and
 * refresh the reward mark alike.
 */
#pragma once

#include "net/message.h"
#include "net/wire/deck_records.h"
#include "net/wire/event_records.h"
#include "player/rewards.h"

struct CWebRES_EventBossInfoForLobby : CWebResponseBase {
    // May be absent even in a received answer, so it is tested before its play count is read.
    std::optional<WSEventBossData> EventBossInfo;
    std::vector<int> EventBossRewardList;  ///< The rewards already received.
    int MyRanking = 0;                     ///< 0 for none.
    int64_t TotalPoint = 0;                ///< Of all players together.
    REFLECT(CWebRES_EventBossInfoForLobby, EventBossInfo, EventBossRewardList, MyRanking, TotalPoint)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebRES_EventBossInfo : CWebRES_EventBossInfoForLobby {
    CWebRES_EventBossInfo() = default;
    // Turns a lobby answer into the full type; the ranking and deck lists stay empty and
    // CharPlayMyDeck stays unset.
    explicit CWebRES_EventBossInfo(const CWebRES_EventBossInfoForLobby& lobby) : CWebRES_EventBossInfoForLobby(lobby) {}

    std::vector<WSEventBossRankingData> RankingList;
    std::vector<WSCharPlayDeckData> CharPlayDeckList;
    std::optional<WSCharPlayDeckData> CharPlayMyDeck;
    // Names only the fields added here; the inherited ones are listed by the base.
    REFLECT(CWebRES_EventBossInfo, RankingList, CharPlayDeckList, CharPlayMyDeck)
};

/// The lobby leaves `IsGetRanking` off, and its answer then has only the lobby's part.
struct CWebREQ_EventBossInfo : CWebCommand<"event/boss/info", CWebRES_EventBossInfo> {
    CWebREQ_EventBossInfo() { UseRequestLock = false; }

    bool IsGetRanking = false;
    REFLECT(CWebREQ_EventBossInfo, IsGetRanking)
};

struct CWebRES_EventBossReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    int64_t TotalPoint = 0;
    // ResultInfoList is left out because OnApply fills it from RewardList.
    REFLECT(CWebRES_EventBossReward, RewardList, TotalPoint)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventBossReward : CWebCommand<"event/boss/reward", CWebRES_EventBossReward> {
    CWebREQ_EventBossReward() { UseRequestLock = false; }

    // The request has no fields of its own, so it does not say which reward is meant; what was
    // granted is read from the answer.
    REFLECT(CWebREQ_EventBossReward)
};
