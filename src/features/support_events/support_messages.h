/*
 * Declares the requests and replies of the support events, each request tied by CWebCommand to its
 * service path and its reply type. REFLECT names the fields that belong to the message.
 * ResultInfoList is not among them, because it is local: where a reply with rewards declares an
 * OnApply, that method passes the list to the reward functions. OnApply also receives the request,
 * so a reply can use what was asked.
 */
#pragma once

#include "net/message.h"
#include "net/wire/event_records.h"
#include "net/wire/mission_records.h"
#include "player/rewards.h"

// The festival and the settlement share the "support" messages, which name them by `EVENT_TYPE`. No screen sends the
// festival's own. Mission lists that no `OnApply` reads are left to the sender.

struct CWebRES_EventSupportInit : CWebResponseBase {
    std::vector<WSEventSupportData> EventSupportInfo;
    REFLECT(CWebRES_EventSupportInit, EventSupportInfo)

    void OnApply(const CWebRequestBase& request) override;
};

// Due while CRureziSettlement::NeedsInit() holds, that is, while the event runs and its end for
// this player is unknown.
struct CWebREQ_EventSupportInit : CWebCommand<"event/support/init", CWebRES_EventSupportInit> {
    // An EVENT_TYPE as a plain number. It tells the service which of the events sharing this path
    // is meant.
    int EventType = 0;
    REFLECT(CWebREQ_EventSupportInit, EventType)
};

struct CWebRES_EventSupportDemiurgeSelect : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    // OnApply handles only the rewards, so the sender has to take these tasks from the reply.
    std::vector<WSMissionTaskData> DemiurgeMissionList;
    REFLECT(CWebRES_EventSupportDemiurgeSelect, RewardList, DemiurgeMissionList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventSupportDemiurgeSelect
    : CWebCommand<"event/support/demiurgeSelect", CWebRES_EventSupportDemiurgeSelect> {
    int EventType = 0;
    // The chosen demiurge's character ID. The reply brings no support record, so
    // m_nSelectDemiCharacterID is not refreshed from it.
    int CharID = 0;
    REFLECT(CWebREQ_EventSupportDemiurgeSelect, EventType, CharID)
};

struct CWebRES_EventSupportUseHeritage : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    // The support state that comes back with the rewards. The heritage counts are renewed from
    // here, not by subtracting the spent picks on the client.
    std::vector<WSEventSupportData> EventSupportInfo;
    REFLECT(CWebRES_EventSupportUseHeritage, RewardList, EventSupportInfo)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventSupportUseHeritage : CWebCommand<"event/support/useHeritage", CWebRES_EventSupportUseHeritage> {
    int EventType = 0;
    // Several rewards can be bought with one request.
    std::vector<int> RewardIDList;
    REFLECT(CWebREQ_EventSupportUseHeritage, EventType, RewardIDList)
};

struct CWebRES_EventSupportGetHeritage : CWebResponseBase {
    std::vector<WSEventSupportData> EventSupportInfo;
    // May be missing, and OnApply does not read it: only the support records are applied.
    std::optional<WSMissionTaskData> HeritageMissionTaskInfo;
    REFLECT(CWebRES_EventSupportGetHeritage, EventSupportInfo, HeritageMissionTaskInfo)

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventSupportGetHeritage : CWebCommand<"mission/support/getHeritage", CWebRES_EventSupportGetHeritage> {
    int EventType = 0;
    int TaskGroupID = 0;
    REFLECT(CWebREQ_EventSupportGetHeritage, EventType, TaskGroupID)
};

struct CWebRES_EventSupportDemiurgeReward : CWebResponseBase {
    // One reward or none in spite of the name, so it has to be tested before use.
    std::optional<WSRewardData> RewardList;
    REFLECT(CWebRES_EventSupportDemiurgeReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_EventSupportDemiurgeReward
    : CWebCommand<"mission/support/demiurgeReward", CWebRES_EventSupportDemiurgeReward> {
    int EventType = 0;
    // Several task groups can be claimed at once; the reply still holds at most one reward for
    // them all.
    std::vector<int> TaskGroupIDList;
    REFLECT(CWebREQ_EventSupportDemiurgeReward, EventType, TaskGroupIDList)
};

struct CWebRES_EventSupportDemiurgeInfo : CWebResponseBase {
    std::vector<WSMissionTaskData> MissionTaskList;
    REFLECT(CWebRES_EventSupportDemiurgeInfo, MissionTaskList)
};

// The one request here without a field, so it does not say which event is meant.
struct CWebREQ_EventSupportDemiurgeInfo
    : CWebCommand<"mission/support/demiurgeInfo", CWebRES_EventSupportDemiurgeInfo> {
    REFLECT(CWebREQ_EventSupportDemiurgeInfo)
};

struct CWebRES_ZivodoDemiurgeSelect : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    std::vector<WSMissionTaskData> DemiurgeMissionList;
    REFLECT(CWebRES_ZivodoDemiurgeSelect, RewardList, DemiurgeMissionList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

// There is no EventType here, because the path itself names the event.
struct CWebREQ_ZivodoDemiurgeSelect : CWebCommand<"event/zivodo/demiurgeSelect", CWebRES_ZivodoDemiurgeSelect> {
    int CharID = 0;
    REFLECT(CWebREQ_ZivodoDemiurgeSelect, CharID)
};

struct CWebRES_ZivodoUseHeritage : CWebResponseBase {
    std::vector<WSRewardData> RewardList;
    // A single record of the festival's own type, which ApplyEventSupportInfo does not take; that
    // one works on lists of WSEventSupportData.
    std::optional<WSEventZivodoData> EventZivodoInfo;
    REFLECT(CWebRES_ZivodoUseHeritage, RewardList, EventZivodoInfo)

    RewardInfoList ResultInfoList;
};

struct CWebREQ_ZivodoUseHeritage : CWebCommand<"event/zivodo/useHeritage", CWebRES_ZivodoUseHeritage> {
    std::vector<int> ItemIDList;
    REFLECT(CWebREQ_ZivodoUseHeritage, ItemIDList)
};

struct CWebRES_ZivodoGetHeritage : CWebResponseBase {
    std::optional<WSEventZivodoData> EventZivodoInfo;
    std::optional<WSMissionTaskData> HeritageMissionTaskInfo;
    REFLECT(CWebRES_ZivodoGetHeritage, EventZivodoInfo, HeritageMissionTaskInfo)
};

struct CWebREQ_ZivodoGetHeritage : CWebCommand<"mission/zivodo/getHeritage", CWebRES_ZivodoGetHeritage> {
    int TaskGroupID = 0;
    REFLECT(CWebREQ_ZivodoGetHeritage, TaskGroupID)
};

struct CWebRES_ZivodoDemiurgeReward : CWebResponseBase {
    std::optional<WSRewardData> RewardList;
    REFLECT(CWebRES_ZivodoDemiurgeReward, RewardList)

    RewardInfoList ResultInfoList;

    void OnApply(const CWebRequestBase& request) override;
};

struct CWebREQ_ZivodoDemiurgeReward : CWebCommand<"mission/zivodo/demiurgeReward", CWebRES_ZivodoDemiurgeReward> {
    std::vector<int> TaskGroupIDList;
    REFLECT(CWebREQ_ZivodoDemiurgeReward, TaskGroupIDList)
};

struct CWebRES_RureziSupportFactionSelect : CWebResponseBase {
    // Handed to CBuffSystemManager by OnApply. The chosen side is not in the reply and comes from
    // the request's Type.
    std::vector<WSBuffInfo> PersonalBuffInfo;
    // Not read by OnApply.
    std::vector<WSContentTaskDetailData> ContentTaskDetailInfo;
    REFLECT(CWebRES_RureziSupportFactionSelect, PersonalBuffInfo, ContentTaskDetailInfo)

    void OnApply(const CWebRequestBase& request) override;
};

/// `Type` is CET_LIGHT or CET_DARK. The service's path does have two slashes.
struct CWebREQ_RureziSupportFactionSelect
    : CWebCommand<"event//rureziSupport/factionSelect", CWebRES_RureziSupportFactionSelect> {
    // A CHARACTER_ELEMENT_TYPE as a number. OnApply casts it back and stores it, so the choice is
    // recorded when the reply is applied, not when the request is sent.
    int Type = 0;
    REFLECT(CWebREQ_RureziSupportFactionSelect, Type)
};
