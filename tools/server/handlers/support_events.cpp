#include "data/config/game_config_tables.h"
#include "data/events/event_tables.h"
#include "data/missions/mission_tables.h"
#include "features/progression/missions/mission_messages.h"
#include "features/support_events/support_messages.h"
#include "player/user/user_info_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/adventure_license_rules.h"
#include "server/handlers/event_calendar.h"
#include "server/handlers/supporters_rules.h"
#include "server/handlers/zivodo_rules.h"
#include "server/states.h"

#include <algorithm>
#include <set>

// The sample game runs the Zivodo festival; the settlement is not run.

HANDLE(CWebREQ_EventSupportDemiurgeInfo) {}

namespace {

WSEventSupportData ZivodoState(Account& account) {
    const ZivodoRecord& record = account.Get<ZivodoRecord>();
    return WSEventSupportData{.EventType = int(EVENT_TYPE::ET_ZIVODO),
                              .HeritageHaveCount = record.HeritageHave,
                              .HeritageUsedCount = record.HeritageUsed,
                              .HeritageItemList = record.HeritageTaken,
                              .DemiurgeCharID = record.DemiurgeCharID};
}

void RequireFestival(int eventType) {
    Require(eventType == int(EVENT_TYPE::ET_ZIVODO), "that event is not run here");
    Require(ZivodoRules::IsRunning(), "the festival is not running");
}

const std::vector<int>& ConfigList(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigList(key); }

}  // namespace

bool ZivodoRules::IsRunning() { return EventCalendar::IsRunning(EVENT_TYPE::ET_ZIVODO, 0); }

void ZivodoRules::RequireContract(Account& account) {
    Require(IsRunning(), "the festival is not running");
    Require(account.Get<ZivodoRecord>().DemiurgeCharID != 0, "no demiurge has been signed with");
}

HANDLE(CWebREQ_EventSupportInit) {
    if (request.EventType == int(EVENT_TYPE::ET_ZIVODO) && ZivodoRules::IsRunning())
        answer.EventSupportInfo.push_back(ZivodoState(account));
}

HANDLE(CWebREQ_EventSupportDemiurgeSelect) {
    RequireFestival(request.EventType);
    ZivodoRecord& record = account.Get<ZivodoRecord>();
    Require(record.DemiurgeCharID == 0, "a demiurge has been signed with");
    const auto& list = ConfigList(GAME_CONFIG::ZIVODO_DEMI_CHARACTER_ID_LIST);
    Require(request.CharID != 0 && std::ranges::find(list, request.CharID) != list.end(), "that is not a demiurge");
    const auto demiurge =
        Require(EventTables::Instance().GetEventDemiurgeCharacterTemplet(request.CharID, EVENT_TYPE::ET_ZIVODO),
                "that demiurge has no record");
    record.DemiurgeCharID = request.CharID;
    // One already owned comes as pieces.
    account.GrantCharacter(request.CharID);
    answer.RewardList = account.RewardList();
    for (const auto& task : MissionTables::Instance().GetMissionTaskTemplets(MISSION_CATEGORY_TYPE::MCT_ZIVODO_DEMIURGE,
                                                                             demiurge->MissionGroupID))
        if (task->TaskGroupRank <= 1)
            answer.DemiurgeMissionList.push_back(WSMissionTaskData{
                .TaskGroupID = task->TaskGroupID, .TaskRank = 1, .Type = MISSION_CATEGORY_TYPE::MCT_ZIVODO_DEMIURGE});
}

HANDLE(CWebREQ_EventSupportUseHeritage) {
    RequireFestival(request.EventType);
    ZivodoRecord& record = account.Get<ZivodoRecord>();
    Require(!request.RewardIDList.empty(), "no reward was chosen");
    Require(int(request.RewardIDList.size()) <= record.HeritageHave, "not enough heritage is held");
    const std::set<int> distinct(request.RewardIDList.begin(), request.RewardIDList.end());
    Require(distinct.size() == request.RewardIDList.size(), "a reward was chosen twice");
    const auto& rewards = ConfigList(GAME_CONFIG::ZIVODO_HERITAGE_REWARD_ID);
    for (const int reward : request.RewardIDList) {
        Require(std::ranges::find(rewards, reward) != rewards.end(), "that is not a heritage reward");
        Require(std::ranges::find(record.HeritageTaken, reward) == record.HeritageTaken.end(),
                "that reward has been taken");
    }
    for (const int reward : request.RewardIDList) {
        account.GrantReward(reward);
        record.HeritageTaken.push_back(reward);
    }
    record.HeritageHave -= int(request.RewardIDList.size());
    record.HeritageUsed += int(request.RewardIDList.size());
    answer.RewardList = account.RewardList();
    answer.EventSupportInfo.push_back(ZivodoState(account));
}

/// The festival with two heritage picks held and one reward already taken.
const AccountState s_ZivodoHeritage("zivodo-heritage", "road", [](Account& account) {
    ZivodoRecord& record = account.Get<ZivodoRecord>();
    record.HeritageHave = 2;
    record.HeritageUsed = 1;
    record.HeritageTaken = {9600034};
});

/// The festival with a demiurge signed with, for its attendance.
const AccountState s_ZivodoSigned("zivodo-signed", "road",
                                  [](Account& account) { account.Get<ZivodoRecord>().DemiurgeCharID = 2400015; });

namespace {

int SupportConfig(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigValue(key); }

/// The side's buffs run for the event's days from the choice.
std::vector<WSBuffInfo> SideBuffs(const SupportersRecord& side) {
    std::vector<WSBuffInfo> buffs;
    if (side.Type == 0) return buffs;
    const DateTime end = side.ChosenTime.AddDays(SupportersRules::BuffDays);
    if (end <= ServerClock::Now()) return buffs;
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::RUREZI_SUPPORTERS_USER_BUFF_GROUP);
    if (config)
        for (const int group : config->ValueList)
            if (group > 0) buffs.push_back(WSBuffInfo{group, end.ToString()});
    return buffs;
}

/// A new player old enough to choose.
const AccountState s_Supporters("events-supporters", "road", [](Account& account) {
    account.Info().ActivityState = uint8_t(ACTIVITY_STATE_TYPE::AST_NEW);
    account.Get<ProfileRecord>().CreateTime =
        ServerClock::StartOf(Period::Day)
            .AddDays(-SupportConfig(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS));
});

/// A new player a day too young to choose.
const AccountState s_SupportersYoung("events-supporters-young", "road", [](Account& account) {
    account.Info().ActivityState = uint8_t(ACTIVITY_STATE_TYPE::AST_NEW);
    account.Get<ProfileRecord>().CreateTime =
        ServerClock::StartOf(Period::Day)
            .AddDays(2 - SupportConfig(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS));
});

}  // namespace

int SupportersRules::SideOf(Account& account) { return account.Get<SupportersRecord>().Type; }

bool SupportersRules::MayChoose(Account& account) {
    if (ACTIVITY_STATE_TYPE(account.Info().ActivityState) != ACTIVITY_STATE_TYPE::AST_NEW) return false;
    const DateTime created = account.Get<ProfileRecord>().CreateTime;
    const int day = (ServerClock::Now() - created.Date()).Days() + 1;
    return day >= SupportConfig(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS);
}

HANDLE(CWebREQ_RureziSupportFactionSelect) {
    using enum CHARACTER_ELEMENT_TYPE;
    Require(request.Type == int(CET_LIGHT) || request.Type == int(CET_DARK), "there is no such side");
    SupportersRecord& side = account.Get<SupportersRecord>();
    Require(side.Type == 0, "a side has been chosen");
    Require(SupportersRules::MayChoose(account), "the choice is not open to this account");
    side.Type = request.Type;
    side.ChosenTime = ServerClock::Now();
    answer.PersonalBuffInfo = SideBuffs(side);
}

AFTER(CWebREQ_UserEtc) {
    const SupportersRecord& side = account.Get<SupportersRecord>();
    if (side.Type == 0) return;
    answer.RureziSupportersInfo = WSRureziSupportersInfo{.Type = side.Type};
    for (const WSBuffInfo& buff : SideBuffs(side)) answer.PersonalBuffInfo.push_back(buff);
}

void SupportersRules::RequireSupportersClaim(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    const auto category = task.MissionCategoryType;
    const bool light = category == MCT_RUREZI_SUPPORTERS_LIGHT || category == MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE;
    const bool dark = category == MCT_RUREZI_SUPPORTERS_DARK || category == MCT_RUREZI_SUPPORTERS_DARK_COMPLETE;
    if (!light && !dark) return;
    Require(SideOf(account) == int(light ? CHARACTER_ELEMENT_TYPE::CET_LIGHT : CHARACTER_ELEMENT_TYPE::CET_DARK),
            "that side has not been chosen");

    // A step opens once the steps before it are complete, and completes once its missions are taken.
    const auto completeCategory = light ? MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE : MCT_RUREZI_SUPPORTERS_DARK_COMPLETE;
    for (const auto earlier : MissionTables::Instance().GetMissionTaskTemplets(completeCategory))
        if (earlier->GroupID < task.GroupID)
            Require(AdventureLicenseRules::IsTaskClaimed(account, *earlier), "that step is locked");
    if (category != completeCategory) return;
    const auto stepCategory = light ? MCT_RUREZI_SUPPORTERS_LIGHT : MCT_RUREZI_SUPPORTERS_DARK;
    for (const auto mission : MissionTables::Instance().GetMissionTaskTemplets(stepCategory, task.GroupID))
        Require(AdventureLicenseRules::IsTaskClaimed(account, *mission), "the step's missions are not all taken");
}
