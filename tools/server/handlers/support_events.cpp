#include "data/config/game_config_tables.h"
#include "data/missions/mission_tables.h"
#include "features/progression/missions/mission_messages.h"
#include "features/support_events/support_messages.h"
#include "player/user/user_info_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/adventure_license_rules.h"
#include "server/handlers/supporters_rules.h"
#include "server/states.h"

// The sample game runs neither the festival nor the settlement.

HANDLE(CWebREQ_EventSupportInit) {}
HANDLE(CWebREQ_EventSupportDemiurgeInfo) {}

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
