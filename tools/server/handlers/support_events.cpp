/*
 * Answers the requests of two support events, the festival and the settlement, through one set of
 * handlers, and adds the choice of a supporters' side with its buffs and its gates on missions and
 * packages. RunningEvent checks that the named event runs and hands back references into that
 * event's own record, so the handlers change the right record without asking which event it is.
 * Signing with a demiurge sets an ID that the mission rewards, the gifts and the RequireContract
 * checks depend on. Finished heritage steps become picks, and picks are spent on rewards from a
 * configured list. The side has a record of its own, and its buffs reach the player through the
 * step added to CWebREQ_UserEtc.
 */
#include "data/config/game_config_tables.h"
#include "data/events/event_tables.h"
#include "data/missions/mission_tables.h"
#include "data/shop/product_records.h"
#include "features/events/event_game_messages.h"
#include "features/progression/missions/mission_messages.h"
#include "features/support_events/support_messages.h"
#include "player/user/user_info_messages.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/adventure_license_rules.h"
#include "server/handlers/event_calendar.h"
#include "server/handlers/mission_rules.h"
#include "server/handlers/supporters_rules.h"
#include "server/handlers/zivodo_rules.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <set>

// The sample game runs the Zivodo festival for everyone, and the settlement for the players whom a state has made take
// part, in their first days.

HANDLE(CWebREQ_EventSupportDemiurgeInfo) {}

namespace {

const std::vector<int>& ConfigList(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigList(key); }

/// What the festival and the settlement keep alike, and where each keeps it.
struct SupportEvent {
    EVENT_TYPE Type;
    // This and the three fields below refer into the player's record. A handler that holds a const
    // SupportEvent can still write through them, and the write lands in the record itself, so the
    // struct must not outlive that record.
    int& DemiurgeCharID;
    // Picks earned and not yet spent. Spending moves the same count from here to HeritageUsed, so
    // the two together stay equal to the picks earned.
    int& HeritageHave;
    int& HeritageUsed;
    // Reward IDs already picked; an ID found here is refused when it is chosen again.
    std::vector<int>& HeritageTaken;
    GAME_CONFIG Demiurges;
    GAME_CONFIG HeritageRewards;
    MISSION_CATEGORY_TYPE DemiurgeMissions;
    MISSION_CATEGORY_TYPE AllClearMissions;  ///< MCT_NONE for none.
    MISSION_CATEGORY_TYPE HeritageMissions;
};

/// The event that the request names, refused unless it runs for this player.
SupportEvent RunningEvent(Account& account, int eventType) {
    using enum MISSION_CATEGORY_TYPE;
    // The request's number is compared as it came, so one that names neither event falls through
    // to the refusal below instead of being cast to a type.
    if (eventType == int(EVENT_TYPE::ET_ZIVODO)) {
        Require(ZivodoRules::IsRunning(), "the festival is not running");
        ZivodoRecord& record = account.Get<ZivodoRecord>();
        // The values are matched to the fields by position. Several neighbours share a type, so
        // two swapped lines would still compile and quietly mix up the counts, lists or missions.
        return {EVENT_TYPE::ET_ZIVODO,
                record.DemiurgeCharID,
                record.HeritageHave,
                record.HeritageUsed,
                record.HeritageTaken,
                GAME_CONFIG::ZIVODO_DEMI_CHARACTER_ID_LIST,
                GAME_CONFIG::ZIVODO_HERITAGE_REWARD_ID,
                MCT_ZIVODO_DEMIURGE,
                MCT_NONE,
                MCT_ZIVODO_STAMINA_MISSION};
    }
    Require(eventType == int(EVENT_TYPE::ET_RUREZI_SETTLEMENT), "that event is not run here");
    Require(SettlementRules::IsRunning(account), "the settlement is not running");
    SettlementRecord& record = account.Get<SettlementRecord>();
    return {EVENT_TYPE::ET_RUREZI_SETTLEMENT,
            record.DemiurgeCharID,
            record.HeritageHave,
            record.HeritageUsed,
            record.HeritageTaken,
            GAME_CONFIG::RUREZI_SETTLEMENT_DEMI_CHARACTER_ID_LIST,
            GAME_CONFIG::RUREZI_SETTLEMENT_EQUIP_REWARD_ID,
            MCT_RUREZI_SETTLEMENT_DEMIURGE,
            MCT_RUREZI_SETTLEMENT_DEMIURGE_ALL_CLEAR,
            MCT_RUREZI_SETTLEMENT_EQUIP};
}

// Reads the counts at the moment of the call, so a handler that changes them must call this
// afterwards.
WSEventSupportData StateOf(Account& account, const SupportEvent& event) {
    WSEventSupportData data{.EventType = int(event.Type),
                            .HeritageHaveCount = event.HeritageHave,
                            .HeritageUsedCount = event.HeritageUsed,
                            .HeritageItemList = event.HeritageTaken,
                            .DemiurgeCharID = event.DemiurgeCharID};
    // Only the settlement ends at a time of the player's own; for the festival, ExpiryTime stays
    // unset.
    if (event.Type == EVENT_TYPE::ET_RUREZI_SETTLEMENT)
        data.ExpiryTime = SettlementRules::EndOf(account).ToString("yyyy-MM-dd HH:mm:ss") + "Z";
    return data;
}

/// The demiurge's record, refused unless the player has signed with one.
Row<CEventRecruitTemplet> SignedDemiurge(const SupportEvent& event) {
    // An ID of 0 stands for no demiurge, so it is refused before the lookup, with a message of its
    // own.
    Require(event.DemiurgeCharID != 0, "no demiurge has been signed with");
    return Require(EventTables::Instance().GetEventDemiurgeCharacterTemplet(event.DemiurgeCharID, event.Type),
                   "that demiurge has no record");
}

}  // namespace

bool ZivodoRules::IsRunning() { return EventCalendar::IsRunning(EVENT_TYPE::ET_ZIVODO, 0); }

// A signed ID in the record does not tell whether the festival still runs, so both are checked.
void ZivodoRules::RequireContract(Account& account) {
    Require(IsRunning(), "the festival is not running");
    Require(account.Get<ZivodoRecord>().DemiurgeCharID != 0, "no demiurge has been signed with");
}

// Counted from the start of the day on which the account was made, not from the hour. With a
// setting of 14, an account made at 18:30 on day 1 ends as day 15 begins.
DateTime SettlementRules::EndOf(Account& account) {
    const int days = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::RUREZI_SETTLEMENT_EXPIRY_TIME);
    return account.Get<ProfileRecord>().CreateTime.Date().AddDays(days);
}

// The player must have joined, the calendar must run the event and the player's own end must lie
// ahead. The end itself is already outside: at exactly EndOf the settlement is over.
bool SettlementRules::IsRunning(Account& account) {
    return account.Get<SettlementRecord>().Joined && EventCalendar::IsRunning(EVENT_TYPE::ET_RUREZI_SETTLEMENT, 0) &&
           ServerClock::Now() < EndOf(account);
}

// A player who never joined is refused here too, since IsRunning asks for that first.
void SettlementRules::RequireContract(Account& account) {
    Require(IsRunning(account), "the settlement is not running");
    Require(account.Get<SettlementRecord>().DemiurgeCharID != 0, "no demiurge has been signed with");
}

// Holds back only character pieces sold in the two demiurge categories; every other product passes
// untouched.
void DemiurgeGifts::RequireSignedDemiurge(Account& account, const CProductTemplet& product) {
    if (product.ProductGoodsType != PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE) return;
    int signedWith = 0;
    if (product.ProductCategory == PRODUCT_CATEGORY::PC_EVENT_DEMIURGE) {
        ZivodoRules::RequireContract(account);
        signedWith = account.Get<ZivodoRecord>().DemiurgeCharID;
    } else if (product.ProductCategory == PRODUCT_CATEGORY::PC_RUREZI_SETTLEMENT_DEMIURGE) {
        SettlementRules::RequireContract(account);
        signedWith = account.Get<SettlementRecord>().DemiurgeCharID;
    } else {
        return;
    }
    // RequireContract has refused an ID of 0 by now, so this compares with a real signing. A
    // player signed with 2400015 can buy the product whose goods ID is 2400015 and no other
    // demiurge's.
    Require(product.ProductGoodsID == signedWith, "that is another demiurge's gift");
}

HANDLE(CWebREQ_EventSupportInit) {
    // The same conditions that RunningEvent requires are tested first, so an event that is not
    // running gives an empty list here rather than a refusal.
    const bool festival = request.EventType == int(EVENT_TYPE::ET_ZIVODO) && ZivodoRules::IsRunning();
    const bool settlement =
        request.EventType == int(EVENT_TYPE::ET_RUREZI_SETTLEMENT) && SettlementRules::IsRunning(account);
    if (festival || settlement)
        answer.EventSupportInfo.push_back(StateOf(account, RunningEvent(account, request.EventType)));
}

// The event's information carries the player's part in the festival; the settlement's comes with its own init, which
// also tells the player's own end.
AFTER(CWebREQ_EventInfo) {
    // Without this test RunningEvent would refuse, and the whole event information would fail
    // whenever the festival is not running.
    if (ZivodoRules::IsRunning())
        answer.EventSupportInfo.push_back(StateOf(account, RunningEvent(account, int(EVENT_TYPE::ET_ZIVODO))));
}

HANDLE(CWebREQ_EventSupportDemiurgeSelect) {
    const SupportEvent event = RunningEvent(account, request.EventType);
    // The ID is written once: signing again would change whose missions and gifts the player may
    // take.
    Require(event.DemiurgeCharID == 0, "a demiurge has been signed with");
    const auto& list = ConfigList(event.Demiurges);
    // 0 is refused by itself because it means unsigned; if the configured list held a 0, the
    // player would be signed and still count as unsigned.
    Require(request.CharID != 0 && std::ranges::find(list, request.CharID) != list.end(), "that is not a demiurge");
    // Looked up before the record is written, so a demiurge without a record is refused while the
    // player is still unsigned.
    const auto demiurge = Require(EventTables::Instance().GetEventDemiurgeCharacterTemplet(request.CharID, event.Type),
                                  "that demiurge has no record");
    event.DemiurgeCharID = request.CharID;
    // One already owned comes as pieces.
    account.GrantCharacter(request.CharID);
    answer.RewardList = account.RewardList();
    for (const auto category : {event.DemiurgeMissions, event.AllClearMissions}) {
        // The festival has no all-clear missions.
        if (category == MISSION_CATEGORY_TYPE::MCT_NONE) continue;
        // Rows of rank 0 or 1 open a chain, so a chain with ranks 1, 2 and 3 is listed once, at
        // rank 1.
        for (const auto& task : MissionTables::Instance().GetMissionTaskTemplets(category, demiurge->MissionGroupID))
            if (task->TaskGroupRank <= 1)
                answer.DemiurgeMissionList.push_back(
                    WSMissionTaskData{.TaskGroupID = task->TaskGroupID, .TaskRank = 1, .Type = category});
    }
}

HANDLE(CWebREQ_EventSupportUseHeritage) {
    const SupportEvent event = RunningEvent(account, request.EventType);
    Require(!request.RewardIDList.empty(), "no reward was chosen");
    // One pick buys one reward.
    Require(int(request.RewardIDList.size()) <= event.HeritageHave, "not enough heritage is held");
    // The check against HeritageTaken below cannot see a repeat inside one request, because
    // nothing has been added yet. Choosing 9600034 twice gives a set of 1 against a list of 2 and
    // is refused.
    const std::set<int> distinct(request.RewardIDList.begin(), request.RewardIDList.end());
    Require(distinct.size() == request.RewardIDList.size(), "a reward was chosen twice");
    const auto& rewards = ConfigList(event.HeritageRewards);
    // All the choices are checked before the first is granted, so a bad ID at the end of the list
    // does not leave the earlier ones paid out.
    for (const int reward : request.RewardIDList) {
        Require(std::ranges::find(rewards, reward) != rewards.end(), "that is not a heritage reward");
        Require(std::ranges::find(event.HeritageTaken, reward) == event.HeritageTaken.end(),
                "that reward has been taken");
    }
    for (const int reward : request.RewardIDList) {
        account.GrantReward(reward);
        event.HeritageTaken.push_back(reward);
    }
    // With 2 held and 1 used, choosing two rewards leaves 0 held and 3 used.
    event.HeritageHave -= int(request.RewardIDList.size());
    event.HeritageUsed += int(request.RewardIDList.size());
    answer.RewardList = account.RewardList();
    answer.EventSupportInfo.push_back(StateOf(account, event));
}

// A heritage step that is done turns into a pick; the chain moves on to its next step.
HANDLE(CWebREQ_EventSupportGetHeritage) {
    const SupportEvent event = RunningEvent(account, request.EventType);
    const auto category = event.HeritageMissions;
    int gained = 0;
    // RankUp moves the chain on, so the next turn looks at the following step, and the loop ends
    // at the first one not done. Without RankUp the same step would be found again and again. One
    // request can therefore gain several picks: with two steps done and 2 picks held, the player
    // ends with 4.
    while (const auto task = MissionRules::DoneTaskAtRank(account, category, request.TaskGroupID)) {
        MissionRules::RankUp(account, category, *task);
        ++gained;
    }
    Require(gained > 0, "no heritage step is done");
    event.HeritageHave += gained;
    // Both the state and the rank below are read after the loop, so they show the new picks and
    // the step the chain now stands on.
    answer.EventSupportInfo.push_back(StateOf(account, event));
    answer.HeritageMissionTaskInfo =
        WSMissionTaskData{.TaskGroupID = request.TaskGroupID,
                          .TaskRank = MissionRules::RankOf(account, category, request.TaskGroupID),
                          .Type = category};
}

// The signed demiurge's missions, and their all-clear, pay once each.
HANDLE(CWebREQ_EventSupportDemiurgeReward) {
    const SupportEvent event = RunningEvent(account, request.EventType);
    const auto demiurge = SignedDemiurge(event);
    Require(!request.TaskGroupIDList.empty(), "no chain is named");
    // The set drops repeats, so a chain named twice is handled once instead of failing the second
    // time as not done.
    for (const int chain : std::set<int>(request.TaskGroupIDList.begin(), request.TaskGroupIDList.end())) {
        Row<CMissionTaskTemplet> found;
        for (const auto category : {event.DemiurgeMissions, event.AllClearMissions}) {
            // Once the chain is found, the second category is skipped, so the category used below
            // is the one that matched first.
            if (category == MISSION_CATEGORY_TYPE::MCT_NONE || found) continue;
            for (const auto& task :
                 MissionTables::Instance().GetMissionTaskTemplets(category, demiurge->MissionGroupID))
                if (task->TaskGroupID == chain) found = task;
        }
        Require(found, "that chain is not the demiurge's");
        // The row found above only proves that the chain belongs to this demiurge and gives its
        // category; it may be of any rank. The row that is paid is the one at the player's current
        // rank, and only if it is done.
        const auto task =
            Require(MissionRules::DoneTaskAtRank(account, found->MissionCategoryType, chain), "that task is not done");
        MissionRules::RankUp(account, found->MissionCategoryType, *task);
        account.GrantReward(task->RewardID);
    }
    answer.RewardList = account.Granted();
}

/// A new player on the third day of their account, who takes part in the settlement.
const AccountState s_Settlement("settlement", "road", [](Account& account) {
    account.Info().ActivityState = uint8_t(ACTIVITY_STATE_TYPE::AST_NEW);
    // Today is the third day when the day of creation counts as the first. The settlement then
    // still runs as long as its configured length is above 2 days.
    account.Get<ProfileRecord>().CreateTime = ServerClock::StartOf(Period::Day).AddDays(-2);
    account.Get<SettlementRecord>().Joined = true;
});

/// The same player with a demiurge signed with, two heritage picks held and one spent, and two more to earn.
const AccountState s_SettlementSigned("settlement-signed", "road", [](Account& account) {
    account.Info().ActivityState = uint8_t(ACTIVITY_STATE_TYPE::AST_NEW);
    account.Get<ProfileRecord>().CreateTime = ServerClock::StartOf(Period::Day).AddDays(-2);
    SettlementRecord& record = account.Get<SettlementRecord>();
    record.Joined = true;
    record.DemiurgeCharID = 2400015;
    record.HeritageHave = 2;
    record.HeritageUsed = 1;
    // One entry, to agree with the one pick used, as spending adds an entry for each pick.
    record.HeritageTaken = {9700031};
    // Enough stamina spent for the first two heritage steps.
    account.Get<LuckyBoxStaminaRecord>().Spent = 70;
});

/// A player whose settlement has ended.
const AccountState s_SettlementOver("settlement-over", "road", [](Account& account) {
    // Over for any configured length of up to 40 days. Joined stays set, so it is the date and not
    // the flag that ends it.
    account.Get<ProfileRecord>().CreateTime = ServerClock::StartOf(Period::Day).AddDays(-40);
    account.Get<SettlementRecord>().Joined = true;
});

/// The festival with two heritage picks held and one reward already taken.
const AccountState s_ZivodoHeritage("zivodo-heritage", "road", [](Account& account) {
    ZivodoRecord& record = account.Get<ZivodoRecord>();
    // No demiurge is signed with in this state; spending heritage does not ask for one, though the
    // demiurge's mission rewards do.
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
    // Type 0 means that no side has been chosen, and ChosenTime then has no meaning.
    if (side.Type == 0) return buffs;
    const DateTime end = side.ChosenTime.AddDays(SupportersRules::BuffDays);
    // Buffs that have run out are left out of the list altogether, and at the very end they
    // already count as run out.
    if (end <= ServerClock::Now()) return buffs;
    // With no such setting, the side simply brings no buffs.
    const auto config = GameConfigTables::Instance().GetGameConfig(GAME_CONFIG::RUREZI_SUPPORTERS_USER_BUFF_GROUP);
    if (config)
        for (const int group : config->ValueList)
            if (group > 0) buffs.push_back(WSBuffInfo{group, end.ToString()});
    return buffs;
}

/// A new player old enough to choose.
const AccountState s_Supporters("events-supporters", "road", [](Account& account) {
    account.Info().ActivityState = uint8_t(ACTIVITY_STATE_TYPE::AST_NEW);
    // MayChoose counts the day of creation as day 1, so going back the full setting leaves a day
    // to spare: with 7, today is day 8.
    account.Get<ProfileRecord>().CreateTime =
        ServerClock::StartOf(Period::Day)
            .AddDays(-SupportConfig(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS));
});

/// A new player a day too young to choose.
const AccountState s_SupportersYoung("events-supporters-young", "road", [](Account& account) {
    account.Info().ActivityState = uint8_t(ACTIVITY_STATE_TYPE::AST_NEW);
    // Lands on the last day before the choice opens: with a setting of 7, the account was made 5
    // days ago, today is day 6, and 6 is below 7.
    account.Get<ProfileRecord>().CreateTime =
        ServerClock::StartOf(Period::Day)
            .AddDays(2 - SupportConfig(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS));
});

/// Every buff that the account holds, the new side's among them, as its information lists them: the client puts the
/// choice's list in place of all its buffs, so a list of the side's alone would take the others away.
std::vector<WSBuffInfo> PersonalBuffs(Account& account) {
    // Runs every step of the CWebREQ_UserEtc route on a blank request and keeps only the buffs.
    // The side's own are added by the step further down, which reads the record, so the choice
    // must be stored before this is called. Whatever else those steps change in the account is
    // changed here too.
    const CWebREQ_UserEtc request;
    CWebRES_UserEtc information;
    for (const Route::Step step : Route::All().at(std::string(CWebREQ_UserEtc::Path)).Steps)
        step(account.All, &account, request, information);
    return information.PersonalBuffInfo;
}

}  // namespace

// Gives 0 while no side is chosen, otherwise the number of the light or the dark element.
int SupportersRules::SideOf(Account& account) { return account.Get<SupportersRecord>().Type; }

bool SupportersRules::MayChoose(Account& account) {
    // An account in any other activity state is refused, however old it is.
    if (ACTIVITY_STATE_TYPE(account.Info().ActivityState) != ACTIVITY_STATE_TYPE::AST_NEW) return false;
    const DateTime created = account.Get<ProfileRecord>().CreateTime;
    // Days are counted by the calendar and not in spans of 24 hours from creation. An account made
    // at 23:00 is on day 2 at 01:00 the next night, as 25 hours have passed since its first day
    // began.
    const int day = (ServerClock::Now() - created.Date()).Days() + 1;
    return day >= SupportConfig(GAME_CONFIG::RUREZI_SUPPORTERS_OPENCONDITION_LOGIN_DAYS);
}

HANDLE(CWebREQ_RureziSupportFactionSelect) {
    using enum CHARACTER_ELEMENT_TYPE;
    Require(request.Type == int(CET_LIGHT) || request.Type == int(CET_DARK), "there is no such side");
    SupportersRecord& side = account.Get<SupportersRecord>();
    // The choice is final: nothing here sets the type back to 0.
    Require(side.Type == 0, "a side has been chosen");
    Require(SupportersRules::MayChoose(account), "the choice is not open to this account");
    // Both fields must be set before the buffs are gathered, since SideBuffs works out whether
    // they run, and until when, from these two.
    side.Type = request.Type;
    side.ChosenTime = ServerClock::Now();
    answer.PersonalBuffInfo = PersonalBuffs(account);
}

AFTER(CWebREQ_UserEtc) {
    const SupportersRecord& side = account.Get<SupportersRecord>();
    if (side.Type == 0) return;
    // Depends on the type alone, so the side is still reported after its buffs have run out.
    answer.RureziSupportersInfo = WSRureziSupportersInfo{.Type = side.Type};
    // Appended, so that buffs put in by earlier steps stay in the answer.
    for (const WSBuffInfo& buff : SideBuffs(side)) answer.PersonalBuffInfo.push_back(buff);
}

void SupportersRules::RequireSupportersClaim(Account& account, const CMissionTaskTemplet& task) {
    using enum MISSION_CATEGORY_TYPE;
    const auto category = task.MissionCategoryType;
    const bool light = category == MCT_RUREZI_SUPPORTERS_LIGHT || category == MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE;
    const bool dark = category == MCT_RUREZI_SUPPORTERS_DARK || category == MCT_RUREZI_SUPPORTERS_DARK_COMPLETE;
    // Tasks of every other category pass without a check.
    if (!light && !dark) return;
    // Exactly one of the two flags is set from here on, so testing light is enough to choose
    // between the sides.
    Require(SideOf(account) == int(light ? CHARACTER_ELEMENT_TYPE::CET_LIGHT : CHARACTER_ELEMENT_TYPE::CET_DARK),
            "that side has not been chosen");

    // A step opens once the steps before it are complete, and completes once its missions are taken.
    const auto completeCategory = light ? MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE : MCT_RUREZI_SUPPORTERS_DARK_COMPLETE;
    // To claim anything in group 3, the completion tasks of groups 1 and 2 must be claimed. The
    // comparison is strict, so a step's own completion task is not asked for, and the lowest group
    // is open from the start.
    for (const auto earlier : MissionTables::Instance().GetMissionTaskTemplets(completeCategory))
        if (earlier->GroupID < task.GroupID)
            Require(AdventureLicenseRules::IsTaskClaimed(account, *earlier), "that step is locked");
    // An ordinary mission needs only its step to be open; the rest applies to the completion task.
    if (category != completeCategory) return;
    const auto stepCategory = light ? MCT_RUREZI_SUPPORTERS_LIGHT : MCT_RUREZI_SUPPORTERS_DARK;
    // Only missions of the same group count, so those of later steps do not hold this one back.
    for (const auto mission : MissionTables::Instance().GetMissionTaskTemplets(stepCategory, task.GroupID))
        Require(AdventureLicenseRules::IsTaskClaimed(account, *mission), "the step's missions are not all taken");
}

void SupportersRules::RequireSupportersPackage(Account& account, const CProductTemplet& product) {
    using enum PRODUCT_CATEGORY;
    const bool light = product.ProductCategory == PC_RUREZI_SUPPORTERS_PACKAGE_LIGHT;
    const bool dark = product.ProductCategory == PC_RUREZI_SUPPORTERS_PACKAGE_DARK;
    if (!light && !dark) return;
    Require(SideOf(account) == int(light ? CHARACTER_ELEMENT_TYPE::CET_LIGHT : CHARACTER_ELEMENT_TYPE::CET_DARK),
            "that side has not been chosen");
    const auto completeCategory = light ? MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_LIGHT_COMPLETE
                                        : MISSION_CATEGORY_TYPE::MCT_RUREZI_SUPPORTERS_DARK_COMPLETE;
    // The product's sub-category serves as the step number. A package of sub-category 2 needs the
    // completion task of group 1 claimed, but not that of group 2, so it can be bought while its
    // own step is still in progress.
    for (const auto earlier : MissionTables::Instance().GetMissionTaskTemplets(completeCategory))
        if (earlier->GroupID < int(product.ProductSubCategory))
            Require(AdventureLicenseRules::IsTaskClaimed(account, *earlier), "that step is locked");
}
