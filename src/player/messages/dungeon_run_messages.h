/*
 * Declares the messages of a dungeon run: start, completion, sweep ticket and tower skip. The
 * request stays available while its answer is applied, and OnApply reads from it what the server
 * does not repeat, such as the sweep count or whether the run was cleared. Completion and sweep
 * leave a CUIDungenResultData on the answer for showing the result. That member and the reward
 * lines are filled on the client and are therefore not listed in REFLECT.
 */
#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/character_records.h"
#include "net/wire/deck_records.h"
#include "net/wire/dungeon_records.h"
#include "net/wire/item_records.h"
#include "net/wire/reward_records.h"
#include "player/contents/dungeon_result.h"
#include "player/rewards.h"

// One run of a dungeon: its start, its end and pay-out, and the ways to be paid without fighting.

struct CWebRES_DungeonStart : CWebResponseBase {
    int Seed = 0;
    // Each map goes from a wave to its spawn IDs; OnApply merges them into the player's current
    // spawn list.
    std::vector<OrderedMap<uint8_t, std::vector<int>>> SpawnList;
    // Can be absent or have a CharUID of 0; both mean that no supporter was borrowed.
    std::optional<WSCharacterData> Supporter;
    std::vector<WSItemData> SupporterItemList;
    int SupporterArchiveCompleteCount = 0;
    REFLECT(CWebRES_DungeonStart, Seed, SpawnList, Supporter, SupporterItemList, SupporterArchiveCompleteCount)

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

struct CWebREQ_DungeonStart : CWebCommand<"dungeon/start", CWebRES_DungeonStart> {
    int DungeonID = 0;
    int SideStoryID = 0;
    int DungeonMode = 0;
    int DungeonSubMode = 0;
    int DungeonFarmingMode = 0;
    int DungeonLevel = 0;
    int SupportBattlePower = 0;
    WSDeckData Deck;
    // A UID as text, empty when there is no supporter. OnError parses it to find out whether the
    // supporter belongs to a friend.
    std::string SupporterUserUID;
    std::string SupporterCharUID;
    int FloorID = 0;
    int NodeID = 0;
    std::vector<int> MainPieceRewardSelectList;
    int SubPieceRewardSelectID = 0;
    int AdventureDungeonID = 0;
    int InfiltrateNodeID = 0;
    REFLECT(CWebREQ_DungeonStart, DungeonID, SideStoryID, DungeonMode, DungeonSubMode, DungeonFarmingMode, DungeonLevel,
            SupportBattlePower, Deck, SupporterUserUID, SupporterCharUID, FloorID, NodeID, MainPieceRewardSelectList,
            SubPieceRewardSelectID, AdventureDungeonID, InfiltrateNodeID)
};

struct CWebRES_DungeonComplete : CWebResponseBase {
    static constexpr bool SkipCheckDay = true;
    static constexpr bool ReloadWhenUnreadable = true;

    // Chooses the dungeon record for the pay-out and tasks, while the recorded stage events use
    // the DungeonID of the request.
    int DungeonID = 0;
    std::vector<WSRewardData> RewardList;
    std::optional<WSTicketData> Ticket;
    std::vector<int> SelectArtifactList;
    bool IsRaidClear = false;
    bool IsRaidRecord = false;
    int TotalDamage = 0;
    int FinishPoint = 0;
    int TotalPoints = 0;
    int64_t PlayTime = 0;
    // Exp is the license's new total; only a value above the stored one counts as growth.
    std::optional<WSAdventureData> AdventureInfo;
    REFLECT(CWebRES_DungeonComplete, DungeonID, RewardList, Ticket, SelectArtifactList, IsRaidClear, IsRaidRecord,
            TotalDamage, FinishPoint, TotalPoints, PlayTime, AdventureInfo)

    RewardInfoList RewardInfos;
    // The member has the same name as its type, so within this struct the type must be written
    // with a leading ::.
    Shared<::CUIDungenResultData> CUIDungenResultData;

    void OnApply(const CWebRequestBase& request) override;
    bool OnError(const CWebRequestBase& request) override;
};

/// Sent after the clear was recorded in the progress model. Battles that end in other ways make an answer themselves,
/// to carry their result to the result window.
struct CWebREQ_DungeonComplete : CWebCommand<"dungeon/complete", CWebRES_DungeonComplete> {
    int DungeonID = 0;
    // Only the value 1 counts as a clear; it is checked apart from FinishType.
    uint8_t IsClear = 0;
    // A FINISH_TYPE stored as a byte; on an unpaid run, FAIL feeds the tasks a clear count of -1.
    uint8_t FinishType = 0;
    int ClearTurn = 0;
    // An entry of 1 is one earned star, and OnApply counts these for the first-clear event.
    std::vector<uint8_t> CompleteMissionList;
    std::vector<int> SpawnIDList;
    OrderedMap<int, std::vector<uint8_t>> KillList;
    int PlayTime = 0;
    int BattlePower = 0;
    std::vector<int> HPList;
    int TotalDamage = 0;
    int Grade = 0;
    int AutoClear = 0;
    std::vector<int> MainPieceRewardSelectList;
    int SubPieceRewardSelectID = 0;
    int AdventureDungeonID = 0;
    // Stored as the remaining HP of the selected adventure dungeon; other modes do not read it on
    // completion.
    int RemainHP = 0;
    std::vector<WSDungeonUseItemData> UseItemList;
    REFLECT(CWebREQ_DungeonComplete, DungeonID, IsClear, FinishType, ClearTurn, CompleteMissionList, SpawnIDList,
            KillList, PlayTime, BattlePower, HPList, TotalDamage, Grade, AutoClear, MainPieceRewardSelectList,
            SubPieceRewardSelectID, AdventureDungeonID, RemainHP, UseItemList)
};

struct CWebRES_DungeonUseSweepTicket : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    std::optional<WSTicketData> Ticket;
    // The item's state after the sweep, when the server sends one; OnApply updates the inventory
    // with it.
    std::optional<WSItemData> ItemData;
    REFLECT(CWebRES_DungeonUseSweepTicket, RewardList, Ticket, ItemData)

    RewardInfoList ResultInfoList;
    Shared<::CUIDungenResultData> CUIDungenResultData;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_DungeonUseSweepTicket : CWebCommand<"dungeon/useSweepTicket", CWebRES_DungeonUseSweepTicket> {
    int DungeonID = 0;
    // The number of sweeps, used both for the progress and as the clear count of the tasks.
    int Count = 0;
    int IsInven = 0;
    int UsedInven = 0;
    int DungeonMode = 0;
    int DungeonSubMode = 0;
    int DungeonFarmingMode = 0;
    int DungeonLevel = 0;
    WSDeckData Deck;
    std::vector<int> MainPieceRewardSelectList;
    int SubPieceRewardSelectID = 0;
    REFLECT(CWebREQ_DungeonUseSweepTicket, DungeonID, Count, IsInven, UsedInven, DungeonMode, DungeonSubMode,
            DungeonFarmingMode, DungeonLevel, Deck, MainPieceRewardSelectList, SubPieceRewardSelectID)
};

struct CWebRES_DungeonTowerSkip : CWebResponseBase {
    // In the reward found here, UserExp is the player's new total and not the sum gained on the
    // floors.
    std::vector<WSRewardData> RewardList;
    std::vector<WSAssetData> AssetList;
    std::vector<WSTicketData> TicketList;
    REFLECT(CWebRES_DungeonTowerSkip, RewardList, AssetList, TicketList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

/// Clears every floor up to `DungeonLevel`.
struct CWebREQ_DungeonTowerSkip : CWebCommand<"dungeon/tower/skip", CWebRES_DungeonTowerSkip> {
    // A DUNGEON_MODE sent as an int; OnApply casts it back to find the tower's progress and
    // floors.
    int DungeonMode = 0;
    int DungeonLevel = 0;
    int IsInven = 0;
    REFLECT(CWebREQ_DungeonTowerSkip, DungeonMode, DungeonLevel, IsInven)
};
