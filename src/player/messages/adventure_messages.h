/*
 * Pairs each adventure request with the answer it expects: the command template takes the server
 * path and the answer type, and REFLECT names the fields that make up the message. Answers that
 * override OnApply store their content in the player's state when they are applied.
 */
#pragma once

#include "net/message.h"
#include "net/wire/account_records.h"
#include "net/wire/dungeon_records.h"
#include "net/wire/mission_records.h"
#include "net/wire/reward_records.h"
#include "player/rewards.h"

// The adventure licence. Its state is `CPlayer::AdventureLicense()`.

struct CWebRES_AdventureInfo : CWebResponseBase {
    // Optional, so an answer without the licence record can be told from one whose values are 0.
    std::optional<WSAdventureData> AdventureInfo;
    std::vector<WSAdventureDungeonData> AdventureDungeonList;
    REFLECT(CWebRES_AdventureInfo, AdventureInfo, AdventureDungeonList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AdventureInfo : CWebCommand<"adventure/info", CWebRES_AdventureInfo> {
    REFLECT(CWebREQ_AdventureInfo)
};

// Has no OnApply of its own, so its records are there for whoever sent the request to read.
struct CWebRES_AdventureDungeonOpen : CWebResponseBase {
    std::optional<WSAdventureData> AdventureInfo;
    std::vector<WSAdventureDungeonData> AdventureDungeonList;
    REFLECT(CWebRES_AdventureDungeonOpen, AdventureInfo, AdventureDungeonList)
};

struct CWebREQ_AdventureDungeonOpen : CWebCommand<"adventure/dungeon/open", CWebRES_AdventureDungeonOpen> {
    REFLECT(CWebREQ_AdventureDungeonOpen)
};

// Carries the licence and the dungeons too, but its OnApply stores only the assets; the other two
// are left to the sender.
struct CWebRES_AdventureDungeonRefresh : CWebResponseBase {
    std::optional<WSAdventureData> AdventureInfo;
    std::vector<WSAdventureDungeonData> AdventureDungeonList;
    std::vector<WSAssetData> AssetList;
    REFLECT(CWebRES_AdventureDungeonRefresh, AdventureInfo, AdventureDungeonList, AssetList)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AdventureDungeonRefresh : CWebCommand<"adventure/dungeon/refresh", CWebRES_AdventureDungeonRefresh> {
    int AdventureDungeonID = 0;
    REFLECT(CWebREQ_AdventureDungeonRefresh, AdventureDungeonID)
};

struct CWebRES_AdventureDungeonSubjugation : CWebResponseBase {
    std::optional<WSAdventureData> AdventureInfo;
    std::vector<WSAdventureDungeonData> AdventureDungeonList;
    std::vector<WSAssetData> AssetList;
    std::vector<WSRewardData> RewardList;
    // ResultInfoList below is not named here because it is no part of the message. OnApply has it
    // filled from RewardList, for showing what was gained.
    REFLECT(CWebRES_AdventureDungeonSubjugation, AdventureInfo, AdventureDungeonList, AssetList, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_AdventureDungeonSubjugation
    : CWebCommand<"adventure/dungeon/subjugation", CWebRES_AdventureDungeonSubjugation> {
    int AdventureDungeonID = 0;
    REFLECT(CWebREQ_AdventureDungeonSubjugation, AdventureDungeonID)
};

// Brings the licence's mission tasks and content tasks along, and these are what its OnApply hands
// to the mission manager.
struct CWebRES_AdventureDungeonChallengeFail : CWebResponseBase {
    std::optional<WSAdventureData> AdventureInfo;
    std::vector<WSAdventureDungeonData> AdventureDungeonList;
    std::vector<WSMissionTaskData> MissionTaskAdventureInfo;
    std::vector<WSContentTaskDetailData> ContentTaskAdventureInfo;
    REFLECT(CWebRES_AdventureDungeonChallengeFail, AdventureInfo, AdventureDungeonList, MissionTaskAdventureInfo,
            ContentTaskAdventureInfo)

    void OnApply(const CWebRequestBase& request) override;
};

// Sends no fields: which challenge failed is not named in the request.
struct CWebREQ_AdventureDungeonChallengeFail
    : CWebCommand<"adventure/dungeon/challenge/fail", CWebRES_AdventureDungeonChallengeFail> {
    REFLECT(CWebREQ_AdventureDungeonChallengeFail)
};
