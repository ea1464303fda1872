// Dispatch: the account's heroes away on timed missions. The server checks the party against the mission's
// requirements, a free worker and the tickets, sets the return time itself, and pays the rewards only once it has
// passed.

#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/modes/home_base_tables.h"
#include "player/messages/facility_messages.h"
#include "server/handler.h"
#include "server/handlers/facility_values.h"
#include "server/records.h"
#include "server/states.h"

#include <algorithm>
#include <set>

namespace {

using enum FACILITY_ENCHANT_TYPE;
using enum SYSTEM_LOG;

struct DispatchParty {
    int DetachmentID = 0;
    std::vector<int64_t> Members;
    DateTime EndTime;
    REFLECT(DispatchParty, DetachmentID, Members, EndTime)
};

/// The parties away, in the order they left.
struct DispatchRecord {
    std::vector<DispatchParty> Parties;
    REFLECT(DispatchRecord, Parties)
};

/// Heroes a level takes: one, two, then four.
int PartySize(int level) {
    switch (level) {
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        default: return 0;
    }
}

WSDetachmentData Describe(const DispatchParty& party) {
    WSDetachmentData data;
    data.DetachmentID = party.DetachmentID;
    for (const int64_t uid : party.Members) data.CharList.push_back(std::to_string(uid));
    data.EndTime = party.EndTime.ToString();
    return data;
}

Row<CDetachmentTemplet> Mission(int id) {
    return Require(HomeBaseTables::Instance().GetDetachmentTemplet(id), "there is no such mission",
                   SL_DETACHMENT_START_1);
}

DETACHMENT_CATEGORY_TYPE CategoryOf(const DispatchParty& party) { return Mission(party.DetachmentID)->CategoryType; }

/// The key of the first requirement that the hero misses, or null.
const char* Missed(const WSCharacterData& hero, const CDetachmentTemplet& mission) {
    const auto record = CharacterTables::Instance().GetCharacterTemplet(hero.CharID);
    if (!record) return "there is no such hero";
    if (GrowthTables::Instance().GetCharacterLevel(hero.Exp) < mission.NeedLevel) return "the hero's level is too low";
    if (std::max<int>(hero.TransStar, 1) < mission.NeedStar) return "the hero has too few stars";
    if (mission.NeedClass != CHARACTER_CLASS_TYPE::CCT_NONE && record->Class != mission.NeedClass)
        return "the hero is of another class";
    if (mission.NeedElement != CHARACTER_ELEMENT_TYPE::CET_NONE && record->Element != mission.NeedElement)
        return "the hero is of another element";
    return nullptr;
}

int Workers(Account& account) {
    return GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::DETACHMENT_BASIC_WORKER) +
           FacilityValues::ValueOr(account, FET_DETACH_ADD_WORKER);
}

std::set<DETACHMENT_CATEGORY_TYPE> RunningCategories(const DispatchRecord& record) {
    std::set<DETACHMENT_CATEGORY_TYPE> categories;
    for (const DispatchParty& party : record.Parties) categories.insert(CategoryOf(party));
    return categories;
}

void RequireDispatchOpen(Account& account) {
    Require(FacilityValues::Of(account, FET_DETACH_OPEN).has_value(), "dispatch is not built", SL_DETACHMENT_START_1);
}

}  // namespace

HANDLE(CWebREQ_DetachmentInfo) {
    for (const DispatchParty& party : account.Get<DispatchRecord>().Parties)
        answer.DetachmentList.push_back(Describe(party));
}

HANDLE(CWebREQ_DetachmentStart) {
    RequireDispatchOpen(account);
    // Sending a finished category out again when none of its parties was full names no party: nothing leaves and
    // nothing is paid, and the game goes on as after any start.
    if (request.DetachmentList.empty()) return;
    DispatchRecord& record = account.Get<DispatchRecord>();
    std::set<DETACHMENT_CATEGORY_TYPE> running = RunningCategories(record);
    std::set<int64_t> away;
    for (const DispatchParty& party : record.Parties) away.insert(party.Members.begin(), party.Members.end());

    const int unlocked = FacilityValues::ValueOr(account, FET_DETACH_EXPAND, 1);
    const int rate = std::clamp(FacilityValues::ValueOr(account, FET_DETACH_TIME), 0, 100);
    std::set<int> missions;
    std::set<DETACHMENT_CATEGORY_TYPE> starting;
    std::vector<DispatchParty> parties;
    int tickets = 0;
    for (const WSDetachmentData& sent : request.DetachmentList) {
        const auto mission = Mission(sent.DetachmentID);
        Require(missions.insert(mission->ID).second, "that mission is sent twice", SL_DETACHMENT_START_2);
        Require(!running.contains(mission->CategoryType), "that category is away already", SL_DETACHMENT_START_3);
        Require(mission->Level <= unlocked, "that level is not unlocked yet", SL_DETACHMENT_START_4);
        Require(int(sent.CharList.size()) == PartySize(mission->Level), "the party does not fill the mission",
                SL_DETACHMENT_START_5);
        DispatchParty party{.DetachmentID = mission->ID};
        for (const std::string& text : sent.CharList) {
            const int64_t uid = ReadUID(text);
            const WSCharacterData* hero = account.FindCharacter(uid);
            Require(hero, "that hero is not owned", SL_DETACHMENT_START_6);
            Require(away.insert(uid).second, "that hero is away already", SL_DETACHMENT_START_7);
            if (const char* why = Missed(*hero, *mission)) Refuse(why, SL_DETACHMENT_START_8);
            party.Members.push_back(uid);
        }
        starting.insert(mission->CategoryType);
        tickets += mission->RequireValue;
        parties.push_back(std::move(party));
    }
    Require(int(running.size() + starting.size()) <= Workers(account), "no worker is free", SL_DETACHMENT_START_9);

    // A category's levels leave together and come back together, after all their times.
    const DateTime now = ServerClock::Now();
    for (const DETACHMENT_CATEGORY_TYPE category : starting) {
        int64_t seconds = 0;
        for (const DispatchParty& party : parties)
            if (CategoryOf(party) == category) seconds += int64_t(Mission(party.DetachmentID)->RewardTime) * 60;
        const DateTime end = now.AddSeconds(double((100 - rate) * seconds / 100));
        for (DispatchParty& party : parties)
            if (CategoryOf(party) == category) party.EndTime = end;
    }
    if (tickets > 0) answer.Ticket = account.Pay(TICKET_TYPE::TICKET_STAMINA, tickets);
    for (DispatchParty& party : parties) {
        answer.DetachmentList.push_back(Describe(party));
        record.Parties.push_back(std::move(party));
    }
}

HANDLE(CWebREQ_DetachmentFinish) {
    Require(request.Finish == 0 || request.Finish == 1, "finish is 0 or 1", SL_DETACHMENT_FINISH_2);
    Require(!request.DetachmentIDList.empty(), "no party is named", SL_DETACHMENT_FINISH_2);
    DispatchRecord& record = account.Get<DispatchRecord>();
    const DateTime now = ServerClock::Now();
    std::set<int> named;
    for (const int id : request.DetachmentIDList) {
        const auto party = std::ranges::find(record.Parties, id, &DispatchParty::DetachmentID);
        Require(party != record.Parties.end(), "that party is not away", SL_DETACHMENT_FINISH_3);
        Require(named.insert(id).second, "that party is named twice", SL_DETACHMENT_FINISH_2);
        // Calling a party back is always allowed; its rewards come only once it is back.
        if (request.Finish == 1) Require(party->EndTime <= now, "that party is not back yet", SL_DETACHMENT_FINISH_1);
    }
    if (request.Finish == 1) {
        for (const int id : request.DetachmentIDList) account.GrantReward(Mission(id)->RewardID);
        answer.RewardList = account.RewardList();
    }
    std::erase_if(record.Parties, [&](const DispatchParty& party) { return named.contains(party.DetachmentID); });
    answer.Ticket = account.Ticket(TICKET_TYPE::TICKET_STAMINA);
}

namespace {

/// The level the dispatch state's heroes are raised to: past every mission's level, so that a hero is held back only
/// by the stars, class or element a mission asks for.
constexpr int DispatchReadyLevel = 30;

/// Heroes fresh from the road are level 1, too low for the missions that ask for a level.
void RaiseForDispatch(Account& account) {
    const auto level = GrowthTables::Instance().GetExpCharacterTemplet(DispatchReadyLevel);
    if (!level) return;
    for (WSCharacterData& hero : account.Get<RosterRecord>().Characters) hero.Exp = std::max(hero.Exp, level->TotalExp);
}

/// The dispatch building stands, with full stamina for the missions and heroes that can go. Stamina stops at the
/// account level's cap, as it does in play.
const AccountState s_Dispatch("home-base-dispatch", "home-base", [](Account& account) {
    account.Get<BuiltFacilityRecord>().Facilities.push_back(200);
    account.FillTicket(TICKET_TYPE::TICKET_STAMINA);
    RaiseForDispatch(account);
});

void SendAway(Account& account, int mission, int hero, int minutesLeft) {
    const WSCharacterData* member = account.FindCharacterByID(hero);
    if (!member) return;
    account.Get<DispatchRecord>().Parties.push_back(
        {.DetachmentID = mission, .Members = {member->CharUID}, .EndTime = ServerClock::Now().AddMinutes(minutesLeft)});
}

/// Both workers busy: the festival errand has half an hour to go, and the border patrol came back an hour ago.
const AccountState s_DispatchAway("home-base-dispatch-away", "home-base-dispatch", [](Account& account) {
    SendAway(account, 8210001, 2000009, 30);
    SendAway(account, 8210201, 2000001, -60);
});

}  // namespace
