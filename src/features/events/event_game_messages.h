#pragma once

#include "net/message.h"
#include "net/wire/dungeon_records.h"
#include "net/wire/event_records.h"
#include "net/wire/mission_records.h"
#include "player/rewards.h"

// The event information and the messages of the small event games. The reward lines are always made before the
// reward is stored, so that event-game points show as gains.

struct CWebRES_EventInfo : CWebResponseBase {
    std::optional<std::vector<WSDungeonEventData>> DungeonEventInfo;
    std::vector<WSEventGame> EventMiniGameList;
    std::vector<int> EventBingoNumberList;
    std::vector<int> EventBingoRewardList;
    std::optional<WSEventGameFireworksData> EventFireWorksInfo;
    std::vector<int> EventGlobalNodeIDList;
    std::optional<WSEventGameDrawLotsData> EventDrawLotsInfo;
    std::vector<WSEventSupportData> EventSupportInfo;
    REFLECT(CWebRES_EventInfo, DungeonEventInfo, EventMiniGameList, EventBingoNumberList, EventBingoRewardList,
            EventFireWorksInfo, EventGlobalNodeIDList, EventDrawLotsInfo, EventSupportInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventInfo : CWebCommand<"event/info", CWebRES_EventInfo> {
    REFLECT(CWebREQ_EventInfo)
};

struct CWebRES_EventDrawLotsReward : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    int EventDrawLotsRewardDataID = 0;
    bool IsReroll = false;  ///< Revealed after the reroll card.
    REFLECT(CWebRES_EventDrawLotsReward, RewardList, EventDrawLotsRewardDataID, IsReroll)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventDrawLotsReward : CWebCommand<"event/drawLots/reward", CWebRES_EventDrawLotsReward> {
    int EventGameID = 0;
    REFLECT(CWebREQ_EventDrawLotsReward, EventGameID)
};

/// What the three arcade games answer: a play costs coins and counts once.
struct CWebRES_EventArcadePlay : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_EventArcadePlay, RewardList)

    RewardInfoList ResultInfoList;

protected:
    void ApplyPlay(EVENT_GAME_TYPE game);
};

struct CWebRES_EventGacha : CWebRES_EventArcadePlay {
    int EventGachaDataID = 0;
    REFLECT(CWebRES_EventGacha, EventGachaDataID)

    void OnApply(const CWebRequestBase&) override { ApplyPlay(EVENT_GAME_TYPE::EGT_GACHA); }
};

struct CWebREQ_EventGacha : CWebCommand<"event/gacha/select", CWebRES_EventGacha> {
    REFLECT(CWebREQ_EventGacha)
};

struct CWebRES_EventRoulette : CWebRES_EventArcadePlay {
    int EventRouletteDataID = 0;  ///< The slot that was hit.
    REFLECT(CWebRES_EventRoulette, EventRouletteDataID)

    void OnApply(const CWebRequestBase&) override { ApplyPlay(EVENT_GAME_TYPE::EGT_ROULETTE); }
};

struct CWebREQ_EventRoulette : CWebCommand<"event/roulette/select", CWebRES_EventRoulette> {
    REFLECT(CWebREQ_EventRoulette)
};

struct CWebRES_EventRps : CWebRES_EventArcadePlay {
    int EventRpsDataID = 0;  ///< The outcome.
    REFLECT(CWebRES_EventRps, EventRpsDataID)

    void OnApply(const CWebRequestBase&) override { ApplyPlay(EVENT_GAME_TYPE::EGT_RPS); }
};

struct CWebREQ_EventRps : CWebCommand<"event/rps/select", CWebRES_EventRps> {
    REFLECT(CWebREQ_EventRps)
};

struct CWebRES_EventLuckyBox : CWebResponseBase {
    WSEventGame EventData;
    std::optional<WSContentTaskData> ContentTaskData;  ///< The stamina counter after the restore.
    REFLECT(CWebRES_EventLuckyBox, EventData, ContentTaskData)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventLuckyBox : CWebCommand<"event/luckyBox/restoreBox", CWebRES_EventLuckyBox> {
    REFLECT(CWebREQ_EventLuckyBox)
};

struct CWebRES_EventLuckyBoxOpen : CWebResponseBase {
    WSEventGame EventData;
    int Grade = 0;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_EventLuckyBoxOpen, EventData, Grade, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventLuckyBoxOpen : CWebCommand<"event/luckyBox/open", CWebRES_EventLuckyBoxOpen> {
    int OpenCount = 0;
    REFLECT(CWebREQ_EventLuckyBoxOpen, OpenCount)
};

struct CWebRES_EventRhythmComplete : CWebResponseBase {
    REFLECT(CWebRES_EventRhythmComplete)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventRhythmComplete : CWebCommand<"event/rhythm/complete", CWebRES_EventRhythmComplete> {
    int Difficulty = 0;
    int Point = 0;  ///< The score.
    int Combo = 0;  ///< The longest.
    REFLECT(CWebREQ_EventRhythmComplete, Difficulty, Point, Combo)
};

// Bingo

struct CWebRES_EventBingoStart : CWebResponseBase {
    std::vector<int> EventBingoNumberList;  ///< Everything drawn on the board so far.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_EventBingoStart, EventBingoNumberList, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventBingoStart : CWebCommand<"event/bingo/start", CWebRES_EventBingoStart> {
    int PageID = 0;
    int Count = 1;
    REFLECT(CWebREQ_EventBingoStart, PageID, Count)
};

struct CWebRES_EventBingoReward : CWebResponseBase {
    std::vector<int> EventBingoRewardList;  ///< Every line reward received so far.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_EventBingoReward, EventBingoRewardList, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventBingoReward : CWebCommand<"event/bingo/reward", CWebRES_EventBingoReward> {
    std::vector<int> LineRewardIDList;
    REFLECT(CWebREQ_EventBingoReward, LineRewardIDList)
};

struct CWebRES_EventBingoComplete : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_EventBingoComplete, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventBingoComplete : CWebCommand<"event/bingo/complete", CWebRES_EventBingoComplete> {
    int PageID = 0;
    REFLECT(CWebREQ_EventBingoComplete, PageID)
};

// Fireworks and the global board

/// The fireworks window applies it itself.
struct CWebRES_EventFireworksStart : CWebResponseBase {
    std::vector<int> BonusFireWorksIndexList;  ///< Positions in the launch list after which a bonus goes off.
    int GetScore = 0;
    WSEventGame EventMiniGameInfo;
    std::optional<WSEventGameFireworksData> EventFireWorksInfo;
    REFLECT(CWebRES_EventFireworksStart, BonusFireWorksIndexList, GetScore, EventMiniGameInfo, EventFireWorksInfo)

    /// Feeds the missions with the fireworks launched and the score, which nothing else moves on before the next
    /// mission information; the window takes the rest.
    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventFireworksStart : CWebCommand<"event/fireworks/start", CWebRES_EventFireworksStart> {
    std::vector<int64_t> ItemUIDList;  ///< One for each firework, in launch order.
    bool IsRandom = false;
    REFLECT(CWebREQ_EventFireworksStart, ItemUIDList, IsRandom)
};

struct CWebRES_EventGlobalGetNode : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    std::vector<WSEventGame> EventMiniGameList;
    REFLECT(CWebRES_EventGlobalGetNode, RewardList, EventMiniGameList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventGlobalGetNode : CWebCommand<"event/global/getNode", CWebRES_EventGlobalGetNode> {
    std::vector<int> NodeIDList;  ///< In the order of the path.
    REFLECT(CWebREQ_EventGlobalGetNode, NodeIDList)
};
