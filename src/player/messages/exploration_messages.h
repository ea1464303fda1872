/*
 * Declares the island's web requests and the answers to them. A CWebREQ type gives CWebCommand its
 * path and the CWebRES type that comes back, and REFLECT names the members that belong to the
 * message. Answers that touch the account override OnApply; the others only carry records for
 * their reader. Result lists stay out of REFLECT, because they are filled on this side while the
 * answer is applied.
 */
#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/deck_records.h"
#include "net/wire/exploration_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// The ruin island. The answers settle only what belongs to the account; the island's state sends the requests and
// takes the rest.

struct CWebRES_ExplorationInfo : CWebResponseBase {
    // Being optional, it tells an answer without this record from one whose record holds only
    // default values. The lists show the same absence simply as empty.
    std::optional<WSExplorationData> ExplorationInfo;
    std::vector<WSExplorationSpotData> ExplorationSpotList;
    std::vector<WSExplorationBossData> ExplorationBossList;
    std::optional<WSExplorationProgressData> ExplorationProgressInfo;
    std::vector<WSExplorationOrderData> ExplorationOrderList;
    REFLECT(CWebRES_ExplorationInfo, ExplorationInfo, ExplorationSpotList, ExplorationBossList, ExplorationProgressInfo,
            ExplorationOrderList)
};

struct CWebREQ_ExplorationInfo : CWebCommand<"exploration/info", CWebRES_ExplorationInfo> {
    REFLECT(CWebREQ_ExplorationInfo)
};

// Carries the records of the info answer except the orders, so a reader that keeps orders gets no
// new list of them from a level change.
struct CWebRES_ExplorationChangeLevel : CWebResponseBase {
    std::optional<WSExplorationData> ExplorationInfo;
    std::vector<WSExplorationSpotData> ExplorationSpotList;
    std::vector<WSExplorationBossData> ExplorationBossList;
    std::optional<WSExplorationProgressData> ExplorationProgressInfo;
    REFLECT(CWebRES_ExplorationChangeLevel, ExplorationInfo, ExplorationSpotList, ExplorationBossList,
            ExplorationProgressInfo)
};

struct CWebREQ_ExplorationChangeLevel : CWebCommand<"exploration/changeLevel", CWebRES_ExplorationChangeLevel> {
    // One byte on this side, so a level must fit in 0 to 255; a larger int assigned here would
    // wrap, 256 becoming 0.
    uint8_t Level = 0;
    REFLECT(CWebREQ_ExplorationChangeLevel, Level)
};

struct CWebRES_ExplorationOrderBuy : CWebResponseBase {
    // Settled and fed to the tasks before AddBuffList is handed to the buff manager.
    std::vector<WSAssetData> AssetList;
    std::vector<WSBuffInfo> AddBuffList;
    REFLECT(CWebRES_ExplorationOrderBuy, AssetList, AddBuffList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ExplorationOrderBuy : CWebCommand<"exploration/orderBuy", CWebRES_ExplorationOrderBuy> {
    // One request can buy several orders, and their price comes back as a single AssetList for all
    // of them.
    std::vector<int> OrderIDList;
    int WeatherType = 0;
    REFLECT(CWebREQ_ExplorationOrderBuy, OrderIDList, WeatherType)
};

struct CWebRES_ExplorationSpotStart : CWebResponseBase {
    // May be missing: OnApply then leaves the player's tickets alone and still feeds the tasks
    // with empty contents.
    std::optional<WSTicketData> TicketData;
    std::optional<WSExplorationData> ExplorationInfo;
    std::vector<WSExplorationSpotData> ExplorationSpotList;
    REFLECT(CWebRES_ExplorationSpotStart, TicketData, ExplorationInfo, ExplorationSpotList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ExplorationSpotStart : CWebCommand<"exploration/spot/start", CWebRES_ExplorationSpotStart> {
    // Characters are named by 64-bit unique ids, so these must not be narrowed to int on the way
    // in.
    std::vector<int64_t> CharUIDList;
    REFLECT(CWebREQ_ExplorationSpotStart, CharUIDList)
};

struct CWebRES_ExplorationSpotComplete : CWebResponseBase {
    std::vector<WSExplorationSpotData> ExplorationSpotList;
    std::vector<WSExplorationBossData> ExplorationBossList;
    std::optional<WSExplorationProgressData> ExplorationProgressInfo;
    // Kept apart from RewardList: the assets are settled and fed to the tasks first, and the
    // reward is received after that.
    std::vector<WSAssetData> AssetList;
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ExplorationSpotComplete, ExplorationSpotList, ExplorationBossList, ExplorationProgressInfo,
            AssetList, RewardList)

    RewardInfoList ResultInfoList;

    // Hands ResultInfoList to ReceiveTotalReward together with the rewards, so the list is ready
    // to read only after this has run.
    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ExplorationSpotComplete : CWebCommand<"exploration/spot/complete", CWebRES_ExplorationSpotComplete> {
    uint8_t SpotID = 0;
    int EventID = 0;
    bool IsSweep = false;
    uint8_t FinishType = 0;
    int AutoClear = 0;
    REFLECT(CWebREQ_ExplorationSpotComplete, SpotID, EventID, IsSweep, FinishType, AutoClear)
};

struct CWebRES_ExplorationSweep : CWebResponseBase {
    std::optional<WSExplorationData> ExplorationInfo;
    std::vector<WSExplorationSpotData> ExplorationSpotList;
    std::vector<WSExplorationBossData> ExplorationBossList;
    std::optional<WSExplorationProgressData> ExplorationProgressInfo;
    std::vector<WSAssetData> AssetList;
    // Unlike the spot's completion, the sweep does not go through ReceiveTotalReward: the one
    // reward that FindReward picks gives the lines and is then set as the player's reward list.
    std::vector<WSRewardData> RewardList;
    REFLECT(CWebRES_ExplorationSweep, ExplorationInfo, ExplorationSpotList, ExplorationBossList,
            ExplorationProgressInfo, AssetList, RewardList)

    RewardInfoList ResultInfoList;

    // The result lines are made before the assets are settled, and the reward list is set after
    // the tasks are fed. Keep that order when adding steps.
    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ExplorationSweep : CWebCommand<"exploration/spot/sweep", CWebRES_ExplorationSweep> {
    // Has no fields, so the request names no spot; the answer brings back the lists of spots and
    // bosses.
    REFLECT(CWebREQ_ExplorationSweep)
};

// Has no fields and no OnApply of its own, so starting a boss fight settles nothing on the account
// here.
struct CWebRES_ExplorationSpotBossStart : CWebResponseBase {
    REFLECT(CWebRES_ExplorationSpotBossStart)
};

struct CWebREQ_ExplorationSpotBossStart : CWebCommand<"exploration/spot/boss/start", CWebRES_ExplorationSpotBossStart> {
    // The deck travels whole inside the request, not as a reference to a stored one.
    WSDeckData Deck;
    int DungeonID = 0;
    uint8_t SpotID = 0;
    REFLECT(CWebREQ_ExplorationSpotBossStart, Deck, DungeonID, SpotID)
};

struct CWebRES_ExplorationSpotBossComplete : CWebResponseBase {
    // The fight's end brings boss records and a time but no reward; that is collected with the
    // separate boss reward request.
    std::vector<WSExplorationBossData> ExplorationBossList;
    int64_t PlayTime = 0;
    REFLECT(CWebRES_ExplorationSpotBossComplete, ExplorationBossList, PlayTime)
};

struct CWebREQ_ExplorationSpotBossComplete
    : CWebCommand<"exploration/spot/boss/complete", CWebRES_ExplorationSpotBossComplete> {
    int DungeonID = 0;
    uint8_t SpotID = 0;
    // A number and not a bool, unlike IsSweep in the spot's completion.
    uint8_t IsReset = 0;
    // 64 bits wide, so health above 2147483647 still fits.
    int64_t BossHP = 0;
    uint8_t FinishType = 0;
    int AutoClear = 0;
    REFLECT(CWebREQ_ExplorationSpotBossComplete, DungeonID, SpotID, IsReset, BossHP, FinishType, AutoClear)
};

struct CWebRES_ExplorationSpotBossReward : CWebResponseBase {
    // The one member that OnApply uses. There is no asset list here, so this answer feeds no tasks
    // itself.
    std::vector<WSRewardData> RewardList;
    std::vector<WSExplorationSpotData> ExplorationSpotList;
    std::vector<WSExplorationBossData> ExplorationBossList;
    REFLECT(CWebRES_ExplorationSpotBossReward, RewardList, ExplorationSpotList, ExplorationBossList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ExplorationSpotBossReward
    : CWebCommand<"exploration/spot/boss/reward", CWebRES_ExplorationSpotBossReward> {
    uint8_t SpotID = 0;
    REFLECT(CWebREQ_ExplorationSpotBossReward, SpotID)
};

struct CWebRES_ExplorationProgressComplete : CWebResponseBase {
    // Searched three times by OnApply: for the first reward, for the normal one and, with no type
    // given, for the total that is set on the player.
    std::vector<WSRewardData> RewardList;
    std::optional<WSExplorationProgressData> ExplorationProgressInfo;
    REFLECT(CWebRES_ExplorationProgressComplete, RewardList, ExplorationProgressInfo)

    RewardInfoList ResultInfoList;
    // Lines of the RT_FIRST reward alone; it stays empty when the answer holds no such reward,
    // while ResultInfoList takes those of RT_NORMAL.
    RewardInfoList FirstClearResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ExplorationProgressComplete
    : CWebCommand<"exploration/progress/complete", CWebRES_ExplorationProgressComplete> {
    REFLECT(CWebREQ_ExplorationProgressComplete)
};

// Brings the island, spot and boss records but neither progress nor rewards; the progress reward
// has its own request.
struct CWebRES_ExplorationComplete : CWebResponseBase {
    std::optional<WSExplorationData> ExplorationInfo;
    std::vector<WSExplorationSpotData> ExplorationSpotList;
    std::vector<WSExplorationBossData> ExplorationBossList;
    REFLECT(CWebRES_ExplorationComplete, ExplorationInfo, ExplorationSpotList, ExplorationBossList)
};

struct CWebREQ_ExplorationComplete : CWebCommand<"exploration/complete", CWebRES_ExplorationComplete> {
    REFLECT(CWebREQ_ExplorationComplete)
};
