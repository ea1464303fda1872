/*
 * Runs one real-time match, between a player and a house opponent that the server plays or between
 * two players. Receive takes a command from one side, and Answer moves the match through entry,
 * free bans, picks, last bans, team order, readiness and battle; a tactics match goes from entry
 * straight to readiness. Notify numbers each notice, keeps it for replay and queues it for
 * sending. In battle the games report the turns and m_Health judges the reports. Expire acts for
 * players who let a deadline pass, and a match ends through Finish, which has Settle pay and
 * record the players unless it is friendly.
 */
#include "server/realtime_match.h"
#include "server/realtime_league.h"

#include "base/json.h"
#include "data/battle/battle_tables.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/io/crypto.h"
#include "engine/scene/random.h"
#include "features/realtime/messages/match_messages.h"
#include "features/realtime/messages/room_messages.h"
#include "features/realtime/model/tactics.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "server/account.h"
#include "server/accounts.h"
#include "server/clock.h"
#include "server/population.h"
#include "server/records.h"
#include "server/refusal.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace {

/// The house's characters have UIDs of their own, far from any account's.
constexpr int64_t HouseCharacterUIDBase = 8'200'000'000'000;
/// What a ranked game pays in the real-time currency, won or lost.
constexpr int64_t WinCurrency = 10;
constexpr int64_t LossCurrency = 3;
/// The tier points of a game when the season's rewards name none.
constexpr int DefaultVictoryPoint = 20;
// Kept as a positive number: Settle subtracts it from the loser's points.
constexpr int DefaultDefeatPoint = 10;

// Throws, so nothing after a call to it runs. Receive turns the refusal into an answer to the
// sender, and Expire takes one as a sign that the player has no legal step left.
[[noreturn]] void Illegal(const std::string& why) { throw Refusal(SYSTEM_LOG(IllegalMoveCode), why); }

void Check(bool allowed, const char* why) {
    if (!allowed) Illegal(why);
}

bool Contains(const std::vector<int>& list, int id) { return std::ranges::count(list, id) > 0; }

// Works on its own copy, so the caller's list stays whole: LastBan cuts the deck out of a side's
// picks this way, while the picks themselves are still needed for the match record. An id that is
// not in the list changes nothing.
std::vector<int> Without(std::vector<int> list, int id) {
    std::erase(list, id);
    return list;
}

// The first of the simulated players plays the house, so the population must hold at least one.
const SimulatedPlayer& House() { return Population::All().front(); }

// Builds the house's user with a roster made up on the spot: each playable hero that may be
// drafted, at its basic star and with its skills at level 1. Nothing of it is stored, and each
// call builds it anew.
WSPvpMatchUserData HouseUser() {
    const SimulatedPlayer& house = House();
    WSPvpMatchUserData user;
    user.UserData.MatchUserUID = house.UID;
    user.UserData.UserUID = house.UID;
    user.UserData.HeroName = Crypto::ToBase64(house.Name);
    user.UserData.FrameID = house.FrameID;
    user.UserData.FavoriteCharID = house.FavoriteCharID;
    user.UserData.ServerGroupUID = LocalServerGroup;
    user.UserData.BattlePower = house.BattlePower;
    // Past its placement games.
    user.UserData.RankDataMaster = {.Rank = 2, .Tier = 4, .TierPoint = 150, .Win = 12, .Lose = 9};
    int64_t next = HouseCharacterUIDBase;
    for (const auto hero : CharacterTables::Instance().GetAllPlayerableCharacters()) {
        // The UID advances for every playable hero, also for one that is then left out, so a
        // hero's UID follows from its place in the table alone. If the third hero may not be
        // drafted, 8'200'000'000'003 stays unused and the fourth still gets 8'200'000'000'004.
        WSCharacterData character{.CharUID = ++next,
                                  .CharID = hero->ID,
                                  .TransStar = hero->BasicStar,
                                  .Quantity = 1,
                                  .First = 1,
                                  .Second = 1,
                                  .Ultimate = 1,
                                  .ChainPassive = 1,
                                  .CreateTime = ServerClock::NowText(),
                                  .UserUID = house.UID};
        if (ScriptedMatch::IsDraftable(character)) user.CharList.push_back(character);
    }
    return user;
}

// Gives 0 when no tier row fits the points; Settle and RealtimeMatchUser read a tier of 0 as one
// not yet set.
int TierOf(int points) {
    const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(points, 0);
    return tier ? tier->ID : 0;
}

/// A tactics team's places, and the UIDs of its units: the side's tens and the place's ones above the base.
constexpr size_t TacticsPlaces = 4;
// Side 1, third place gives 91'000 + 10 + 3 = 91'013. With four places the ones run from 1 to 4,
// so the two sides' UIDs cannot meet.
constexpr int TacticsCharacterUIDBase = 91'000;

bool IsTacticsPreset(int characterID) {
    return bool(
        PvpTables::Instance().GetPVPPresetCharacterTemplets().First(&CPVPPresetCharacterTemplet::Char_ID, characterID));
}

/// The house's own free bans of its last matches: the two last heroes of the roster that a draft may bring.
std::vector<int> HouseEarlierBans() {
    std::vector<int> bans;
    for (const auto hero : CharacterTables::Instance().GetAllPlayerableCharacters())
        if (hero->BasicStar >= 2) bans.push_back(hero->ID);
    // Keeps the end of the list: from 3, 5, 8, 9 it leaves 8, 9. A list of two or fewer stays as
    // it is.
    if (bans.size() > 2) bans.erase(bans.begin(), bans.end() - 2);
    return bans;
}

/// Whether the unit cannot act this turn by what the game reported of it: it holds a freeze, a petrification, a stun or
/// a golden curse that binds it, as the game's own battle decides at the unit's command.
bool IsHeldFromActing(const WSBattleLog& log, int64_t unitUID) {
    // The log keeps the buffs in one list per team, and the unit may stand in either, so both are
    // searched. A unit that neither list names holds nothing and may act.
    for (const auto* list : {&log.BuffListAtkTeam, &log.BuffListDefTeam}) {
        const std::vector<int>* buffs = list->Find(unitUID);
        if (!buffs) continue;
        for (const int id : *buffs) {
            const Row<CBuffTemplet> buff = BattleTables::Instance().GetBuffTempletDic().Find(id);
            // An id without a row in the buff table is passed over. The type alone is not enough:
            // a buff of one of the four types below counts only when its row also says that it
            // takes control of the unit.
            if (!buff || !buff->IsCC()) continue;
            using enum BUFF_TYPE;
            if (buff->Type == BT_FREEZE || buff->Type == BT_STONE || buff->Type == BT_STUN ||
                buff->Type == BT_GOLDEN_CURSE)
                return true;
        }
    }
    return false;
}

}  // namespace

// Walks the JSON alongside the type it is to be read as, and turns texts into numbers just where
// the type has a 64-bit integer. A text in any other field keeps its form even if it looks like a
// number. Whatever does not fit its type comes back unchanged, so a mismatch is left for the
// reader of the result to deal with.
Json NumberUIDs(const TypeInfo& type, const Json& value) {
    switch (type.Kind) {
        case TypeKind::Int64:
        case TypeKind::UInt64: {
            if (!value.IsString()) return value;
            int64_t number = 0;
            const std::string& text = value.AsString();
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            // The whole text must be one number that fits a signed 64-bit integer. "123" becomes
            // 123, while an empty text, "12a", " 12" and "9223372036854775808" stay texts, the
            // last also for an unsigned field.
            return error == std::errc() && end == text.data() + text.size() ? Json(number) : value;
        }
        // A null has no value to convert; anything else is treated as the type inside.
        case TypeKind::Nullable: return value.IsNull() ? value : NumberUIDs(type.Element(), value);
        case TypeKind::List: {
            if (!value.IsArray()) return value;
            Json::Array items;
            for (const Json& item : value.AsArray()) items.push_back(NumberUIDs(type.Element(), item));
            return Json(std::move(items));
        }
        case TypeKind::Record: {
            if (!value.IsObject()) return value;
            Json::Object members;
            for (const auto& [key, member] : value.AsObject()) {
                // A member that the type does not know, or whose field has no type of its own, is
                // copied as it came, so no key is lost and their order is kept.
                const Member* field = type.Find(key);
                members.emplace_back(key, field && field->Type ? NumberUIDs(*field->Type, member) : member);
            }
            return Json(std::move(members));
        }
        default: return value;
    }
}

// Takes a snapshot of the account for a match: profile, power and both standings. The character
// list stays empty, since what a player brings depends on the kind of match; the constructors fill
// it. Finish and History call this again after Settle to get the new standing.
WSPvpMatchUserData RealtimeMatchUser(Account& account) {
    const WSUserProfileData profile = account.Profile();
    WSPvpMatchUserData user;
    user.UserData.MatchUserUID = account.UID;
    user.UserData.UserUID = account.UID;
    user.UserData.ServerGroupUID = LocalServerGroup;
    user.UserData.HeroName = profile.HeroName;
    user.UserData.FrameID = profile.FrameID;
    user.UserData.FavoriteCharID = profile.FavoriteCharID;
    user.UserData.CostumeID = profile.CostumeID;
    user.UserData.FusionCharID = profile.FusionCharID;
    // The player's power is that of their four strongest heroes, as a squad of the draft would field them.
    std::vector<int> powers;
    for (const WSCharacterData& character : account.Get<RosterRecord>().Characters)
        powers.push_back(Population::HeroBattlePower(character));
    std::ranges::sort(powers, std::greater<>());
    // Adds up the four highest, or all when there are fewer: powers of 900, 1200, 700, 1100 and
    // 300 give 1200 + 1100 + 900 + 700 = 3900. The sort above must put the highest first for this.
    for (size_t i = 0; i < powers.size() && i < 4; ++i) user.UserData.BattlePower += powers[i];
    // Both standings are copied, so the tier filled in below shows in the match data but does not
    // change the account's record.
    user.UserData.RankDataMaster = account.Get<RealtimeStandingRecord>().Master;
    user.UserData.RankDataTactics = account.Get<RealtimeStandingRecord>().Tactics;
    // A league not played yet stands the player in the tier of no points, never in none.
    for (WSPvpUserPlayHistoryData* standing : {&user.UserData.RankDataMaster, &user.UserData.RankDataTactics})
        if (standing->Tier == 0)
            if (const auto tier = PvpTables::Instance().GetPvpRealtimeRankTemplet(standing->TierPoint, 0))
                standing->Tier = tier->ID;
    return user;
}

// Counts the stars that the character has now, not those it began with: a hero of one basic star
// raised to two passes here, though Bannable and Ban still go by the basic star.
bool ScriptedMatch::IsDraftable(const WSCharacterData& character) { return character.TransStar >= 2; }

bool ScriptedMatch::IsLeagueBanned(int characterID, PVP_REALTIME_LEAGUE_TYPE league) {
    // The league's week that runs now, by the battle server's own clock.
    const DateTime now = ServerClock::Now();
    // Both ends of the week belong to it. The schedule's row for friendly matches is passed over,
    // or its bans could be taken for those of a league.
    const auto week = PvpTables::Instance().GetPvpRealtimeScheduleTemplets().First([&](const auto& row) {
        return row.ID != CPVPRealTimeScheduleTemplet::FriendlyMatchID && row.LeagueType == league &&
               row.WeekStartDateTime <= now && now <= row.WeekEndDateTime;
    });
    // Outside every scheduled week nothing is banned.
    if (!week) return false;
    if (Contains(week->GlobalBanCharacterList, characterID)) return true;
    // A week can ban a hero by name, by element or by class. An id without a hero row can be
    // banned by name only, which the line above has settled.
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(characterID);
    return hero && (std::ranges::count(week->GlobalBanElementList, hero->Element) > 0 ||
                    std::ranges::count(week->GlobalBanClassList, hero->Class) > 0);
}

// Gives the first rule that the team breaks, or an empty text when it may play. The constructors
// of tactics matches rely on it: a team that passes has four different preset heroes, so
// BringTacticsTeam may take the first one without looking.
std::string ScriptedMatch::TacticsTeamFault(const WSPVPReaTimeTacticsDeckData& team) {
    if (team.CharIDList.size() != TacticsPlaces) return "a team has four places";
    std::vector<int> members;
    for (const int id : team.CharIDList) {
        if (id == 0) return "every place of the team is taken";
        if (!IsTacticsPreset(id)) return "that is no preset hero";
        if (IsLeagueBanned(id, PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE)) return "that hero is banned this season";
        // Compares with the places already passed, so of two equal heroes the second is the one
        // refused.
        if (Contains(members, id)) return "a hero stands in one place";
        members.push_back(id);
    }
    // An ace of 0 means that none was chosen, which is allowed: BringTacticsTeam then makes the
    // first hero the ace.
    if (team.AceCharID != 0 && !Contains(members, team.AceCharID)) return "the ace is in the team";
    return {};
}

// Copies only the base part of the house's user; the fields that the room's type adds keep their
// defaults.
WSPvpRealtimeUserData HouseRoomUser() {
    WSPvpRealtimeUserData user;
    static_cast<WSPvpUserBaseData&>(user) = HouseUser().UserData;
    return user;
}

// A drafted match against the house. No deadline is set here: the clock starts with the first step
// of the draft, so a player may take any time to enter.
ScriptedMatch::ScriptedMatch(Account& account, int64_t matchUID, bool friendly)
    : m_MatchUID(matchUID), m_Friendly(friendly) {
    m_Sides[PlayerSide].Data = RealtimeMatchUser(account);
    for (const WSCharacterData& character : account.Get<RosterRecord>().Characters)
        if (IsDraftable(character)) m_Sides[PlayerSide].Data.CharList.push_back(character);
    m_Sides[PlayerSide].Data.BanPickCharList = account.Get<RealtimeStandingRecord>().FreeBans;
    m_Sides[HouseSide].Data = HouseUser();
    m_Sides[HouseSide].Data.BanPickCharList = HouseEarlierBans();
    // The house has no game that could enter or order its team. Marking both steps as done lets
    // the player's own step complete them at once; without it the match would wait at entry for
    // good.
    m_Sides[HouseSide].Entered = m_Sides[HouseSide].Positioned = true;
    // m_Users keeps both users as they stood when the match began. Later code finds the sides by
    // it, and History shows the opponent's standing from it.
    for (int side : {PlayerSide, HouseSide}) m_Users[size_t(side)] = m_Sides[size_t(side)].Data.UserData;
}

// A drafted match between two players, where the second one takes the side that the house has
// otherwise. Neither side is marked as entered, so the game begins only when both have come.
ScriptedMatch::ScriptedMatch(Account& first, Account& second, int64_t matchUID, bool friendly)
    : m_MatchUID(matchUID), m_Friendly(friendly), m_BetweenPlayers(true) {
    for (const int side : {PlayerSide, HouseSide}) {
        Account& account = side == PlayerSide ? first : second;
        Side& own = m_Sides[size_t(side)];
        own.Data = RealtimeMatchUser(account);
        for (const WSCharacterData& character : account.Get<RosterRecord>().Characters)
            if (IsDraftable(character)) own.Data.CharList.push_back(character);
        own.Data.BanPickCharList = account.Get<RealtimeStandingRecord>().FreeBans;
        m_Users[size_t(side)] = own.Data.UserData;
    }
    // Bounds the wait for entry. If it passes, Expire gives the match to the other side of a
    // player who has not entered.
    m_Deadline = ServerClock::Now().AddSeconds(EntrySeconds);
}

// Gives 0 for a match against the house and for a user who does not play in this one, so 0 means
// that there is no other player.
int64_t ScriptedMatch::OpponentOf(int64_t userUID) const {
    if (!m_BetweenPlayers) return 0;
    if (userUID == m_Users[PlayerSide].UserUID) return m_Users[HouseSide].UserUID;
    if (userUID == m_Users[HouseSide].UserUID) return m_Users[PlayerSide].UserUID;
    return 0;
}

// Every command gets its side from the account here and not from what the message says, so a
// player cannot move for the other one.
int ScriptedMatch::SideOf(const Account& account) const {
    if (account.UID == m_Users[PlayerSide].UserUID) return PlayerSide;
    if (m_BetweenPlayers && account.UID == m_Users[HouseSide].UserUID) return HouseSide;
    Illegal("that user does not play this match");
}

// Tells whether the match is waiting for this side's step. Expire uses it to find whom to act for.
// The house owes nothing, since its steps are taken along with the player's. Readiness and battle
// give false, so a deadline still set then, such as the entry deadline of a tactics match, runs
// out without effect.
bool ScriptedMatch::Owes(int side) const {
    if (IsHouse(side)) return false;
    const Side& own = m_Sides.at(size_t(side));
    switch (m_Phase) {
        case Phase::Caught: return m_BetweenPlayers && !own.Entered;
        case Phase::Ban: return own.FreeBan == 0;
        // The index is checked first, because after the last pick it equals the size of the order
        // and would point past its end.
        case Phase::Pick: return m_PickIndex < int(PickOrder.size()) && PickOrder.at(size_t(m_PickIndex)) == side;
        case Phase::LastBan: return own.LastBan == 0;
        case Phase::Position: return !own.Positioned;
        default: return false;
    }
}

ScriptedMatch::ScriptedMatch(Account& account, int64_t matchUID, const WSPVPReaTimeTacticsDeckData& team,
                             const std::vector<WSPVPRealTimeEquipPresetData>& presets)
    : m_MatchUID(matchUID), m_Tactics(true) {
    Check(TacticsTeamFault(team).empty(), "that team cannot play");
    m_Sides[PlayerSide].Data = RealtimeMatchUser(account);
    m_Sides[HouseSide].Data = HouseUser();
    // The house brings the first preset heroes that the week allows, with the first as its ace.
    WSPVPReaTimeTacticsDeckData house;
    for (const auto& preset : PvpTables::Instance().GetPVPPresetCharacterTemplets())
        if (house.CharIDList.size() < TacticsPlaces &&
            !IsLeagueBanned(preset->Char_ID, PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE) &&
            !Contains(house.CharIDList, preset->Char_ID))
            house.CharIDList.push_back(preset->Char_ID);
    // Too many banned presets can leave the house short of four heroes. The match is then refused
    // before it exists, so no battle starts with a gap in a team.
    Check(house.CharIDList.size() == TacticsPlaces, "the house has no team for this week");
    // The player's team must be brought first: BringTacticsTeam appends to m_TacticsTeams, and
    // BattleUnit later looks a team up there by its side's number.
    BringTacticsTeam(PlayerSide, team, presets);
    BringTacticsTeam(HouseSide, house, {});
    m_Sides[HouseSide].Entered = m_Sides[HouseSide].Positioned = true;
    for (int side : {PlayerSide, HouseSide}) m_Users[size_t(side)] = m_Sides[size_t(side)].Data.UserData;
}

// Both teams are checked again here, whatever was checked when they were saved: the week's bans
// may have changed since. A refusal leaves no match behind.
ScriptedMatch::ScriptedMatch(const TacticsEntry& first, const TacticsEntry& second, int64_t matchUID)
    : m_MatchUID(matchUID), m_Tactics(true), m_BetweenPlayers(true) {
    for (const int side : {PlayerSide, HouseSide}) {
        const TacticsEntry& entry = side == PlayerSide ? first : second;
        Check(TacticsTeamFault(entry.Team).empty(), "that team cannot play");
        m_Sides[size_t(side)].Data = RealtimeMatchUser(entry.Player);
        BringTacticsTeam(side, entry.Team, entry.Presets);
        m_Users[size_t(side)] = m_Sides[size_t(side)].Data.UserData;
    }
    m_Deadline = ServerClock::Now().AddSeconds(EntrySeconds);
}

// Puts a saved team where a draft would have left it, in Picks, Deck and Ace, so that the battle
// code need not know which kind of match it is. It needs the side's user data to be set already,
// for the UID, and has to be called once for each side, in the order of the sides.
void ScriptedMatch::BringTacticsTeam(int side, const WSPVPReaTimeTacticsDeckData& deck,
                                     const std::vector<WSPVPRealTimeEquipPresetData>& presets) {
    Side& own = m_Sides[size_t(side)];
    // Drops the roster that HouseUser filled in. Character finds a unit by its hero's id, so an
    // old entry for the same hero would be found in place of the new one and give the wrong UID.
    own.Data.CharList.clear();
    const int64_t userUID = own.Data.UserData.MatchUserUID;
    WSPVPRealTimeTacticsMatchUserData& shown = m_TacticsTeams.emplace_back();
    shown.MatchUserUID = std::to_string(userUID);
    for (size_t place = 0; place < deck.CharIDList.size(); ++place) {
        const int id = deck.CharIDList[place];
        const int uid = TacticsCharacterUIDBase + side * 10 + int(place) + 1;
        const auto hero = CharacterTables::Instance().GetCharacterTemplet(id);
        own.Data.CharList.push_back({.CharUID = uid,
                                     .CharID = id,
                                     .TransStar = uint8_t(hero ? hero->BasicStar : 0),
                                     .Quantity = 1,
                                     .First = 1,
                                     .Second = 1,
                                     .Ultimate = 1,
                                     .ChainPassive = 1,
                                     .CreateTime = ServerClock::NowText(),
                                     .UserUID = userUID});
        // Picks and Deck keep the order of the places. Since Picks is filled from the start,
        // Answer must not take a hero in it for a pick sent twice.
        own.Picks.push_back(id);
        WSPVPRealTimeTacticsMatchCharacterData& unit = shown.CharList.emplace_back();
        unit.CharID = id;
        unit.CharUID = uid;
        // A hero without a chosen preset keeps its preset unset, and BattleUnit then uses the
        // default sets. The house brings no presets, so all its units fight that way.
        if (const auto worn = std::ranges::find(presets, id, &WSPVPRealTimeEquipPresetData::CharID);
            worn != presets.end())
            unit.Preset = *worn;
    }
    own.Deck = own.Picks;
    own.Ace = deck.AceCharID != 0 ? deck.AceCharID : own.Deck.front();
    shown.AceCharID = own.Ace;
}

// Unlike the notices of Notify, this one is handed back to the caller and not queued in m_Out. It
// still takes a number and a place in m_Told, because NoticesFrom counts on notice n standing at
// index n - 1.
std::string ScriptedMatch::CatchNotice() {
    CPvpWebResponse_NotiMatchCatch notice;
    notice.MatchUID = m_MatchUID;
    notice.UserList = {m_Users.begin(), m_Users.end()};
    notice.Command = PVP_COMMAND::PVP_NOTI_MATCH_CATCH;
    notice.Num = ++m_Num;
    return m_Told.emplace_back(ToJson(notice));
}

// Gives the notices again from number num on. With five told, num 3 starts at index 2 and returns
// notices 3, 4 and 5; 0 returns all of them, and 9 is held to 5 and returns none.
std::vector<std::string> ScriptedMatch::NoticesFrom(int num) const {
    const size_t first = size_t(std::clamp(num - 1, 0, int(m_Told.size())));
    return {m_Told.begin() + std::ptrdiff_t(first), m_Told.end()};
}

// The number grows and the text is stored in the same step, which keeps m_Told in line with the
// numbers. A notice told any other way would shift what NoticesFrom finds.
template <class Notice>
void ScriptedMatch::Notify(Notice notice, PVP_COMMAND command) {
    notice.Command = command;
    notice.Num = ++m_Num;
    m_Told.push_back(ToJson(notice));
    m_Out.push_back(m_Told.back());
}

std::vector<std::string> ScriptedMatch::Receive(Accounts& accounts, Account& account, PVP_COMMAND command,
                                                std::string_view text) {
    // What an earlier command queued has been returned already; left here, it would be sent a
    // second time.
    m_Out.clear();
    try {
        // SideOf is called inside the try, so an account that is not in the match also gets a
        // refusal as its answer. Any other exception goes on to the caller.
        return Answer(accounts, SideOf(account), command, text);
    } catch (const Refusal& refusal) {
        CPvpWebResponseBase refused;
        refused.Command = command;
        refused.code = int(refusal.Code);
        refused.message = refusal.what();
        return {ToJson(refused)};
    }
}

std::vector<std::string> ScriptedMatch::Answer(Accounts& accounts, int side, PVP_COMMAND command,
                                               std::string_view text) {
    using enum PVP_COMMAND;
    const auto acknowledge = [&](auto answer) {
        answer.Command = command;
        // The answer goes in front of the notices that the command has queued by now, so the
        // sender sees its command taken before what came of it. For the same reason it is called
        // last, once the moves are done.
        m_Out.insert(m_Out.begin(), ToJson(answer));
        return m_Out;
    };
    Side& own = m_Sides[size_t(side)];
    if (m_Phase == Phase::Over && m_BetweenPlayers) {
        // The other player's result or exit that crossed the end of the match on its way changes nothing.
        if (command == PVP_RESULT && ReadFrame<CPvpWebRequest_Result>(text).WinnerUID == m_WinnerUID)
            return acknowledge(CPvpWebResponse_Result());
        // Both games play the battle, so one of them may still report a turn after the other's
        // result has closed the match.
        if (command == PVP_SKILL_TURN) return acknowledge(CPvpWebResponse_SkillTurn());
        if (command == PVP_SKILL_RESULT) return acknowledge(CPvpWebResponse_SkillResult());
    }
    // After the end a player may still leave or poll; leaving then does not finish the match a
    // second time.
    Check(m_Phase != Phase::Over || command == PVP_ROOM_EXIT || command == PVP_ROOM_POLLING, "the match is over");
    // A move that the side has made already is one sent again after its answer was lost: it is answered as taken and
    // changes nothing. Any other move that breaks the rules is refused.
    switch (command) {
        case PVP_GAME_ENTER: {
            Check(m_Phase == Phase::Caught && !own.Entered, "the game has been entered");
            // Set before the other side is looked at, so the second of two players to enter is the
            // one whose command starts the game for both.
            own.Entered = true;
            // The game begins once both have entered it.
            if (!m_Sides[size_t(1 - side)].Entered) return acknowledge(CPvpWebResponse_GameEnter());
            CPvpWebResponse_NotiGameEnter notice;
            notice.Seed = Random::Rules().Range(1, INT_MAX);
            notice.MatchUserList = {m_Sides[0].Data, m_Sides[1].Data};
            if (m_Tactics) {
                // The teams were saved before the match: both are shown, and the battle is next.
                notice.TacticsMatchUserList = m_TacticsTeams;
                Notify(notice, PVP_NOTI_GAME_ENTER);
                m_Phase = Phase::Ready;
                return acknowledge(CPvpWebResponse_GameEnter());
            }
            Notify(notice, PVP_NOTI_GAME_ENTER);
            m_Phase = Phase::Ban;
            Arm(GAME_CONFIG::REALTIME_ARENA_FREE_BAN_COOL);
            // The house bans one of the player's characters now, and nobody learns which until both have banned.
            if (!m_BetweenPlayers) {
                const std::vector<int> bannable = Bannable(PlayerSide);
                // Set directly and without a notice. When the player bans, Ban finds this one made
                // and shows the two together.
                m_Sides[HouseSide].FreeBan = bannable.at(size_t(Random::Rules().Range(0, int(bannable.size()))));
            }
            return acknowledge(CPvpWebResponse_GameEnter());
        }
        case PVP_BAN_CHARACTER: {
            const auto ban = ReadFrame<CPvpWebRequest_BanCharacter>(text);
            Check(ban.CharList.size() == 1, "one character is banned");
            // The check for 0 tells a ban sent again from a side that has not banned yet. It holds
            // in later phases too, so a late repeat gets its answer after the draft has moved on.
            if (own.FreeBan != 0 && own.FreeBan == ban.CharList.front())
                return acknowledge(CPvpWebResponse_BanCharacter());
            Ban(side, ban.CharList.front());
            return acknowledge(CPvpWebResponse_BanCharacter());
        }
        case PVP_PICK_CHARACTER: {
            const auto pick = ReadFrame<CPvpWebRequest_PickCharacter>(text);
            Check(pick.CharList.size() == 1, "one character is picked at a time");
            // In a tactics match the picks are there from the start, and each of them would look
            // like a repeat. Such a command goes on to Pick instead, which refuses it by the
            // phase.
            if (!m_Tactics && Contains(own.Picks, pick.CharList.front()))
                return acknowledge(CPvpWebResponse_PickCharacter());
            Pick(side, pick.CharList.front());
            // The house answers a player's pick within the same command, so its picks go out
            // behind the player's in one batch. It moves only after a pick, so against the house
            // the order must open with the player.
            HouseMoves();
            return acknowledge(CPvpWebResponse_PickCharacter());
        }
        case PVP_LAST_BAN_CHARACTER: {
            const auto ban = ReadFrame<CPvpWebRequest_LastBanCharacter>(text);
            Check(ban.CharList.size() == 1, "one pick is banned");
            if (own.LastBan != 0 && own.LastBan == ban.CharList.front())
                return acknowledge(CPvpWebResponse_LastBanCharacter());
            LastBan(side, ban.CharList.front());
            return acknowledge(CPvpWebResponse_LastBanCharacter());
        }
        case PVP_DECK_POSITION: {
            const auto position = ReadFrame<CPvpWebRequest_DeckPosition>(text);
            if (own.Positioned && position.CharList == own.Deck && position.AceCharID == own.Ace)
                return acknowledge(CPvpWebResponse_DeckPosition());
            Position(side, position.CharList, position.AceCharID);
            return acknowledge(CPvpWebResponse_DeckPosition());
        }
        case PVP_GAME_READY: {
            Check(m_Phase == Phase::Ready, "the draft is not over");
            // A side that reports ready twice while the other is not yet ready is simply answered
            // again.
            own.Ready = true;
            if (IsHouse(HouseSide)) m_Sides[HouseSide].Ready = true;
            // The battle begins once both are ready.
            if (!m_Sides[size_t(1 - side)].Ready) return acknowledge(CPvpWebResponse_GameReady());
            for (const int each : {PlayerSide, HouseSide})
                for (const int id : m_Sides[size_t(each)].Deck)
                    if (const auto* character = Character(each, id)) m_Health.Field(each, BattleUnit(each, *character));
            m_Phase = Phase::Battle;
            Notify(CPvpWebResponse_NotiGameReady(), PVP_NOTI_GAME_READY);
            return acknowledge(CPvpWebResponse_GameReady());
        }
        case PVP_SKILL_TURN: {
            Check(m_Phase == Phase::Battle, "the battle has not begun");
            const auto turn = ReadFrame<CPvpWebRequest_SkillTurn>(text);
            // Looks among the decks, so a hero that the last ban took out cannot have a turn.
            const int acting = SideOfCharacter(turn.BattleLog.AttackerUID);
            Check(acting >= 0, "that unit is not in this battle");
            Check(m_Health.IsStanding(turn.BattleLog.AttackerUID), "that unit has fallen");
            // Both players' games play the same battle and report each turn; the first report gives it.
            if (m_BetweenPlayers && turn.BattleLog.TurnIndex <= m_TurnIndex && m_TurnIndex > 0)
                return acknowledge(CPvpWebResponse_SkillTurn());
            // The turn begins with this report: what its start deals, such as a burn, counts.
            RecordHealth(turn.BattleLog, turn.BattleLog.AttackerUID, true);
            // Kept until the next turn begins, whereas m_Acting is cleared as soon as the skill is
            // chosen. The turn's result comes after that and still has to be judged by the unit
            // that struck.
            m_TurnOwner = turn.BattleLog.AttackerUID;
            // Must come before TakeTurn, where the house chooses its skill by what has charged: a
            // revival that becomes ready with this turn would otherwise be missed.
            m_Health.BeginTurn(m_TurnOwner);
            // Forgets a blow whose result was not taken, or the result of this turn would be held
            // to the blow of an earlier one.
            m_HouseSkill.reset();
            TakeTurn(turn.BattleLog, m_Users[size_t(acting)].MatchUserUID);
            return acknowledge(CPvpWebResponse_SkillTurn());
        }
        case PVP_USE_SKILL: {
            Check(m_Phase == Phase::Battle, "the battle has not begun");
            const auto use = ReadFrame<CPvpWebRequest_UseSkill>(text);
            // Only the unit whose turn it is acts, and each player commands only their own.
            Check(use.SrcCharUID == m_Acting, "it is not that unit's turn");
            Check(SideOfCharacter(use.SrcCharUID) == side, "that unit is the other player's");
            Check(use.TgtCharUID == 0 || SideOfCharacter(use.TgtCharUID) >= 0, "that target is not in this battle");
            if (const std::string fault = m_Health.UseFault(use.SrcCharUID, use.SkillType); !fault.empty())
                Illegal(fault);
            // Notes the use only after all checks have passed: it starts the skill's charge anew,
            // which a refused command must not do.
            m_Health.Use(use.SrcCharUID, use.SkillType, use.TgtCharUID);
            CPvpWebResponse_NotiUseSkill notice;
            notice.SrcCharUID = use.SrcCharUID;
            notice.SkillType = use.SkillType;
            notice.TgtCharUID = use.TgtCharUID;
            Notify(notice, PVP_NOTI_USE_SKILL);
            m_Acting = 0;
            return acknowledge(CPvpWebResponse_UseSkill());
        }
        case PVP_SKILL_RESULT: {
            Check(m_Phase == Phase::Battle, "the battle has not begun");
            const auto result = ReadFrame<CPvpWebRequest_SkillResult>(text);
            // Told once a turn, whichever game reports it first. The other game's report of the same turn may come
            // after the first game has begun the next: it is judged by its own turn, or it would tell the next
            // turn's result before that turn's skill, and both games would wait for a skill that never comes.
            if (m_BetweenPlayers && result.BattleLog.TurnIndex <= m_ResultTurn)
                return acknowledge(CPvpWebResponse_SkillResult());
            // The house's blow is the server's own: the result must show at least what it deals.
            if (m_HouseSkill) {
                // Compared with the health from before the blow, so it has to run ahead of
                // RecordHealth, which takes the report over. A refused report leaves m_HouseSkill
                // set, and the next report of the result is held to the same blow.
                const std::string fault = m_Health.ShortfallFault(result.BattleLog, m_TurnOwner, *m_HouseSkill);
                if (!fault.empty()) Illegal(fault);
                m_HouseSkill.reset();
            }
            RecordHealth(result.BattleLog, m_TurnOwner, false);
            // Uses the turn that the match is in. Once the result of turn 7 is told, the other
            // game's result for 7 is answered without effect, even if turn 8 has begun in the
            // meantime.
            m_ResultTurn = m_TurnIndex;
            Notify(CPvpWebResponse_NotiSkillResult(), PVP_NOTI_SKILL_RESULT);
            return acknowledge(CPvpWebResponse_SkillResult());
        }
        case PVP_RESULT: {
            Check(m_Phase == Phase::Battle, "the battle has not begun");
            // The verdict is the match's own: a side is beaten when all its units have fallen.
            const bool firstDown = m_Health.Standing(PlayerSide) == 0;
            const bool secondDown = m_Health.Standing(HouseSide) == 0;
            Check(firstDown || secondDown, "the battle is not over");
            // The first side wins only if it still has a unit standing while the other has none.
            // If both have fallen, the second side wins.
            const int winner = secondDown && !firstDown ? PlayerSide : HouseSide;
            const auto claim = ReadFrame<CPvpWebRequest_Result>(text);
            // The claim decides nothing; it has to agree with the winner found above. A game that
            // disagrees gets a refusal and the match stays open.
            Check(claim.WinnerUID == m_Users[size_t(winner)].MatchUserUID, "that is not who won");
            Finish(accounts, winner);
            return acknowledge(CPvpWebResponse_Result());
        }
        case PVP_GAME_GIVEUP: {
            const auto giveUp = ReadFrame<CPvpWebRequest_GiveUp>(text);
            CPvpWebResponse_NotiGiveUp notice;
            notice.MatchUserUID = m_Users[size_t(side)].MatchUserUID;
            notice.IsPenalty = giveUp.IsPenalty;
            // Told before Finish, so that the games learn of the surrender ahead of the result
            // that follows from it.
            Notify(notice, PVP_NOTI_GAME_GIVEUP);
            Finish(accounts, 1 - side);
            return acknowledge(CPvpWebResponse_GiveUp());
        }
        case PVP_ROOM_EXIT:
            // Leaving a match that is still being played gives it up.
            if (m_Phase != Phase::Over) Finish(accounts, 1 - side);
            return acknowledge(CPvpWebResponse_RoomExit());
        case PVP_ROOM_POLLING: return acknowledge(CPvpWebResponse_RoomPolling());
        default: Illegal("the match does not take that command");
    }
}

// The pointer leads into the side's character list and holds as long as that list is not changed.
// It is null when the side does not bring the hero.
const WSCharacterData* ScriptedMatch::Character(int side, int characterID) const {
    const auto& list = m_Sides.at(size_t(side)).Data.CharList;
    const auto found = std::ranges::find(list, characterID, &WSCharacterData::CharID);
    return found == list.end() ? nullptr : &*found;
}

// The heroes of this side that the other side may be given to ban, so callers pass the side that
// suffers the ban. Being built on Free, it leaves out heroes that a ban already covers.
std::vector<int> ScriptedMatch::Bannable(int side) const {
    std::vector<int> ids;
    for (const int id : Free(side))
        if (const auto hero = CharacterTables::Instance().GetCharacterTemplet(id); hero && hero->BasicStar != 1)
            ids.push_back(id);
    return ids;
}

// Only the side's own picks count: the two heroes may meet as opponents but not stand in one team.
// The hero itself is skipped among the picks, so it does not clash with itself.
bool ScriptedMatch::IsIncompatible(int side, int characterID) const {
    const auto& pair = CCharacterInventory::IncompatibleCharacters;
    if (std::ranges::count(pair, characterID) == 0) return false;
    for (const int picked : m_Sides.at(size_t(side)).Picks)
        if (picked != characterID && std::ranges::count(pair, picked) > 0) return true;
    return false;
}

// A hero banned or picked by either side is gone for both, so the two teams share no hero. The
// last ban needs no check, since the hero that it takes is still among the picks.
bool ScriptedMatch::IsTaken(int characterID) const {
    for (const Side& side : m_Sides)
        if (side.FreeBan == characterID || Contains(side.Picks, characterID)) return true;
    return false;
}

// What the side may pick at this moment. It applies the same rules as Pick, so a choice made from
// this list is accepted; a rule added to one has to be added to the other, or the house and Expire
// would pick heroes that are refused.
std::vector<int> ScriptedMatch::Free(int side) const {
    std::vector<int> ids;
    for (const WSCharacterData& character : m_Sides.at(size_t(side)).Data.CharList)
        if (!IsTaken(character.CharID) && !IsLeagueBanned(character.CharID) && !IsIncompatible(side, character.CharID))
            ids.push_back(character.CharID);
    return ids;
}

// A hero that the other side has already banned is accepted. Refusing it would give away a ban
// that is still hidden, so both bans may fall on the same hero. The hero need not be one that the
// other player owns.
void ScriptedMatch::Ban(int side, int characterID) {
    Check(m_Phase == Phase::Ban, "it is not the time to ban");
    Side& own = m_Sides.at(size_t(side));
    Check(own.FreeBan == 0, "a ban has been made");
    const auto hero = CharacterTables::Instance().GetCharacterTemplet(characterID);
    Check(hero && hero->Type == CHARACTER_TYPE::CT_PC, "there is no such hero");
    Check(hero->BasicStar != 1, "a hero of one star is never drafted");
    Check(!IsLeagueBanned(characterID), "the league bans that hero already");
    own.FreeBan = characterID;

    // Both bans are shown together, once both are made: nobody learns the other's before.
    if (m_Sides[size_t(1 - side)].FreeBan == 0) return;
    CPvpWebResponse_NotiBanCharacter notice;
    notice.BanCharList = {{m_Sides[0].FreeBan}, {m_Sides[1].FreeBan}};
    Notify(notice, PVP_COMMAND::PVP_NOTI_BAN_CHARACTER);
    m_Phase = Phase::Pick;
    Arm(GAME_CONFIG::REALTIME_ARENA_SELECT_COOL);
}

void ScriptedMatch::Pick(int side, int characterID) {
    Check(m_Phase == Phase::Pick, "it is not the time to pick");
    // The index is in range here, because the last pick moves the match out of this phase.
    Check(PickOrder.at(size_t(m_PickIndex)) == side, "it is not that user's pick");
    Check(Character(side, characterID), "that user does not bring that character");
    Check(!IsTaken(characterID), "that character is banned or picked");
    Check(!IsLeagueBanned(characterID), "the league bans that hero");
    Check(!IsIncompatible(side, characterID), "that hero may not stand with one already picked");
    m_Sides.at(size_t(side)).Picks.push_back(characterID);
    ++m_PickIndex;

    CPvpWebResponse_NotiPickCharacter notice;
    notice.CharList = {characterID};
    // Counts from 1: after the first pick the index is 1 and the next step is 2. After the last
    // pick the UID of the next user is 0.
    notice.NextStep = m_PickIndex + 1;
    notice.NextOrderUID =
        m_PickIndex < int(PickOrder.size()) ? m_Users[size_t(PickOrder[size_t(m_PickIndex)])].MatchUserUID : 0;
    Notify(notice, PVP_COMMAND::PVP_NOTI_PICK_CHARACTER);
    if (m_PickIndex < int(PickOrder.size())) {
        // Each of a player's turns has its own time; the house's take none.
        if (!IsHouse(PickOrder[size_t(m_PickIndex)])) Arm(GAME_CONFIG::REALTIME_ARENA_SELECT_COOL);
        return;
    }

    CPvpWebResponse_NotiPickCharacterComplete complete;
    complete.PickCharList = {m_Sides[0].Picks, m_Sides[1].Picks};
    Notify(complete, PVP_COMMAND::PVP_NOTI_PICK_CHARACTER_COMPLETE);
    m_Phase = Phase::LastBan;
    Arm(GAME_CONFIG::REALTIME_ARENA_CHARACTER_BAN_COOL);
    // The house's last ban is chosen now but not told. The player's own ban finds it made, and
    // LastBan then shows both.
    if (IsHouse(HouseSide)) m_Sides[HouseSide].LastBan = Any(LastBanTargets(PlayerSide));
}

// The picks of this side that the other may ban. The guarded slot counts from 1: with slot 2,
// picks 10, 20, 30, 40 leave 10, 30, 40. A slot of 0 or beyond the picks guards nobody. LastBan
// checks the same rule by position.
std::vector<int> ScriptedMatch::LastBanTargets(int side) const {
    std::vector<int> targets = m_Sides.at(size_t(side)).Picks;
    const int guard = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REALTIME_BAN_GUARD_SLOT);
    if (guard >= 1 && guard <= int(targets.size())) targets.erase(targets.begin() + (guard - 1));
    return targets;
}

void ScriptedMatch::HouseMoves() {
    // A loop, because the order may give the house several picks in a row. The phase is tested
    // before the order is read: after the last pick the index lies past its end.
    while (IsHouse(HouseSide) && m_Phase == Phase::Pick && PickOrder.at(size_t(m_PickIndex)) == HouseSide) {
        // The house takes first what the player cannot, so that the player always has enough left to pick.
        const std::vector<int> own = Free(HouseSide);
        const std::vector<int> player = Free(PlayerSide);
        std::vector<int> choice;
        for (const int id : own)
            if (!Contains(player, id)) choice.push_back(id);
        // With 1, 2, 3 free for the house and 2, 3, 4 for the player, the house takes 1. If it has
        // nothing of its own kind left, it chooses among all that are free to it.
        if (choice.empty()) choice = own;
        Check(!choice.empty(), "the house has nobody left to pick");
        Pick(HouseSide, choice.at(size_t(Random::Rules().Range(0, int(choice.size())))));
    }
}

void ScriptedMatch::LastBan(int side, int characterID) {
    Check(m_Phase == Phase::LastBan, "it is not the time for the last ban");
    Side& own = m_Sides.at(size_t(side));
    Check(own.LastBan == 0, "the last ban has been made");
    const auto& picks = m_Sides.at(size_t(1 - side)).Picks;
    const auto found = std::ranges::find(picks, characterID);
    Check(found != picks.end(), "that is not one of the other side's picks");
    // One slot of each team is guarded against the last ban.
    const int guard = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_REALTIME_BAN_GUARD_SLOT);
    // Compares positions counted from 0 with a slot counted from 1. A slot of 0 becomes -1, which
    // no position equals.
    Check(found - picks.begin() != guard - 1, "that pick is guarded");
    own.LastBan = characterID;
    // Both are shown together, once both are made.
    if (m_Sides[size_t(1 - side)].LastBan == 0) return;

    // Each deck loses the hero that the opposite side banned. The picks stay untouched, because
    // History shows the banned one apart from them.
    m_Sides[PlayerSide].Deck = Without(m_Sides[PlayerSide].Picks, m_Sides[HouseSide].LastBan);
    m_Sides[HouseSide].Deck = Without(m_Sides[HouseSide].Picks, m_Sides[PlayerSide].LastBan);
    CPvpWebResponse_NotiLastBanCharacter notice;
    notice.PickCharList = {m_Sides[0].Deck, m_Sides[1].Deck};
    notice.BanCharList = {{m_Sides[0].LastBan}, {m_Sides[1].LastBan}};
    Notify(notice, PVP_COMMAND::PVP_NOTI_LAST_BAN_CHARACTER);
    m_Phase = Phase::Position;
    Arm(GAME_CONFIG::REALTIME_ARENA_TEAM_SET_COOL);
    // The house keeps the order in which it picked and makes the first hero left its ace. It
    // counts as positioned since the match was made, so the player's order completes this step.
    if (IsHouse(HouseSide)) m_Sides[HouseSide].Ace = m_Sides[HouseSide].Deck.front();
}

void ScriptedMatch::Position(int side, const std::vector<int>& order, int ace) {
    Check(m_Phase == Phase::Position, "it is not the time to order the team");
    Side& own = m_Sides.at(size_t(side));
    Check(!own.Positioned, "the team has been ordered");
    std::vector<int> given = order;
    std::vector<int> kept = own.Deck;
    std::ranges::sort(given);
    std::ranges::sort(kept);
    // Both lists are sorted copies, so any order passes but nothing added, missing or doubled. For
    // a deck of 5, 9, 7 the order 9, 7, 5 is taken, while 9, 9, 5 is refused. The order as given
    // is what is kept.
    Check(given == kept, "the team is not the one that was drafted");
    Check(Contains(order, ace), "the ace is not in the team");
    own.Deck = order;
    own.Ace = ace;
    own.Positioned = true;
    if (!m_Sides[size_t(1 - side)].Positioned) return;

    CPvpWebResponse_NotiDeckPosition notice;
    notice.PickCharList = {m_Sides[0].Deck, m_Sides[1].Deck};
    notice.AceCharList = {m_Sides[0].Ace, m_Sides[1].Ace};
    Notify(notice, PVP_COMMAND::PVP_NOTI_DECK_POSITION);
    m_Phase = Phase::Ready;
    // The draft's clock ends here: getting ready and the battle itself have no deadline.
    m_Deadline.reset();
}

void ScriptedMatch::Arm(GAME_CONFIG cooldown) {
    // Replaces whatever deadline was set before. The grace comes on top of the time that the
    // game's own settings allow, so the server acts later than those settings alone would have it.
    m_Deadline =
        ServerClock::Now().AddSeconds(GameConfigTables::Instance().GetGameConfigValue(cooldown) + GraceSeconds);
}

// Has to be called as time passes; nothing here calls it. It returns the notices to send, or none
// while no deadline has passed.
std::vector<std::string> ScriptedMatch::Expire(Accounts& accounts) {
    m_Out.clear();
    if (!m_Deadline || ServerClock::Now() < *m_Deadline || m_Phase == Phase::Over) return {};
    // Cleared first, because the steps chosen below may set the next deadline, which must stay.
    m_Deadline.reset();
    // Every player who owed the step has it chosen for them; a step that this gives somebody next has its own time.
    const std::array<bool, 2> owing = {Owes(PlayerSide), Owes(HouseSide)};
    for (const int side : {PlayerSide, HouseSide}) {
        // The loop may have ended the match for the first side already; going on would settle it
        // twice. If neither player has entered, the first side is met first and loses.
        if (m_Phase == Phase::Over || !owing[size_t(side)]) continue;
        if (m_Phase == Phase::Caught) {
            // A game that one of them never entered is theirs to lose.
            Finish(accounts, 1 - side);
            continue;
        }
        try {
            // Counts the lapse before comparing, so the one that reaches the limit loses the match
            // and gets no step chosen. Lapses add up over the whole draft.
            if (++m_Penalties[size_t(side)] >= PenaltyLimit) {
                CPvpWebResponse_NotiGiveUp notice;
                notice.MatchUserUID = m_Users[size_t(side)].MatchUserUID;
                notice.IsPenalty = true;
                Notify(notice, PVP_COMMAND::PVP_NOTI_GAME_GIVEUP);
                Finish(accounts, 1 - side);
            } else {
                // Throws a refusal when the list to choose from is empty, which the handler below
                // turns into a loss.
                ChooseFor(side);
            }
        } catch (const Refusal&) {
            // Nothing legal is left to choose: that player cannot go on.
            Finish(accounts, 1 - side);
        }
    }
    return m_Out;
}

int ScriptedMatch::Any(const std::vector<int>& ids) {
    Check(!ids.empty(), "there is nothing left to choose");
    return ids.at(size_t(Random::Rules().Range(0, int(ids.size()))));
}

void ScriptedMatch::ChooseFor(int side) {
    switch (m_Phase) {
        case Phase::Ban: return Ban(side, Any(Bannable(1 - side)));
        // The house's answer must follow here just as after a player's own pick, or the draft
        // would stop at the house's turn.
        case Phase::Pick: Pick(side, Any(Free(side))); return HouseMoves();
        case Phase::LastBan: return LastBan(side, Any(LastBanTargets(1 - side)));
        case Phase::Position: {
            // The deck is copied because Position writes to the side's own. The order stays as
            // drafted and only the ace is drawn at random.
            const std::vector<int> deck = m_Sides[size_t(side)].Deck;
            return Position(side, deck, Any(deck));
        }
        default: return;
    }
}

// Ends the match against a user who is gone, and returns the notices for whoever is still there. A
// match against the house that was not yet entered costs nothing, while one between players is
// lost even then.
std::vector<std::string> ScriptedMatch::Forfeit(Accounts& accounts, int64_t userUID) {
    m_Out.clear();
    if ((m_Phase == Phase::Caught && !m_BetweenPlayers) || m_Phase == Phase::Over) return {};
    const int side = userUID == m_Users[HouseSide].UserUID && m_BetweenPlayers ? HouseSide : PlayerSide;
    Finish(accounts, 1 - side);
    return m_Out;
}

Shared<CCharacterData> ScriptedMatch::BattleUnit(int side, const WSCharacterData& character) const {
    if (!m_Tactics) return MakeShared<CCharacterData>(character);
    // A tactics unit is its preset hero wearing the sets chosen for it, or the preset's own.
    const auto& shown = m_TacticsTeams.at(size_t(side)).CharList;
    // Found by UID and not by place, since that is what the team shown to the games and the
    // character list share.
    const auto entry = std::ranges::find(shown, character.CharUID, &WSPVPRealTimeTacticsMatchCharacterData::CharUID);
    const auto preset = PvpTables::Instance().GetPVPPresetCharacterTemplets().First(
        &CPVPPresetCharacterTemplet::Char_ID, character.CharID);
    if (entry == shown.end() || !preset) return nullptr;
    const EquipSets sets =
        entry->Preset ? CPvPRealtimeTactics::SetsOf(*entry->Preset) : CPvPRealtimeTactics::DefaultSetsOf(*preset);
    // The UID is cut to an int here, which works because tactics units are numbered from 91'000.
    // The UIDs of the house's drafted roster would not fit.
    return CPvPRealtimeTactics::CreateCharacter(preset, sets, int(character.CharUID));
}

// Searches the decks, so it finds nobody before the last bans are shown, or before a tactics team
// is brought. A UID of neither deck gives -1, and callers must test for that before using it as an
// index.
int ScriptedMatch::SideOfCharacter(int64_t charUID) const {
    for (int side : {PlayerSide, HouseSide})
        for (const int id : m_Sides[size_t(side)].Deck)
            if (const auto* character = Character(side, id); character && character->CharUID == charUID) return side;
    return -1;
}

void ScriptedMatch::RecordHealth(const WSBattleLog& log, int64_t owner, bool turnStart) {
    // The game's report only tells what it saw: the match keeps its own health, which a report may lower by what the
    // turn's unit could deal; a unit that the report does not list has left the field, as if reported fallen.
    if (const std::string fault = m_Health.Fault(log, owner, turnStart); !fault.empty()) Illegal(fault);
    m_Health.Take(log);
}

int64_t ScriptedMatch::HouseTarget() const {
    // The house strikes the weakest of the player's units that still stand.
    int64_t target = 0;
    int lowest = INT_MAX;
    for (const int id : m_Sides[PlayerSide].Deck) {
        const auto* character = Character(PlayerSide, id);
        if (!character) continue;
        const int hp = m_Health.Health(character->CharUID);
        // Fallen units have no health left and are passed over. On equal health the earlier in the
        // deck stays: 300, 0, 120, 120 gives the third unit. If nobody stands, the target is 0.
        if (hp > 0 && hp < lowest) lowest = hp, target = character->CharUID;
    }
    return target;
}

void ScriptedMatch::TakeTurn(const WSBattleLog& log, int64_t turnUserUID) {
    m_Acting = log.AttackerUID;
    // Taken from the report; from now on another game's report of this turn counts as a repeat.
    m_TurnIndex = log.TurnIndex;
    CPvpWebResponse_NotiSkillTurn turn;
    turn.MatchUserUID = turnUserUID;
    turn.TurnIndex = m_TurnIndex;
    // Goes out before any skill of the turn, so a game learns whose turn it is before it is told
    // what the unit does.
    Notify(turn, PVP_COMMAND::PVP_NOTI_SKILL_TURN);
    if (!IsHouse(HouseSide) || turnUserUID != HouseUID()) return;
    // A unit that cannot act gets no command, as a player's game would send none: the game passes its turn and reports
    // the result, and a skill told all the same would stand first in its queue for good.
    if (IsHeldFromActing(log, m_Acting)) {
        // Closes the turn to commands. m_HouseSkill stays empty, so the result is not required to
        // show any damage.
        m_Acting = 0;
        return;
    }

    CPvpWebResponse_NotiUseSkill use;
    use.SrcCharUID = m_Acting;
    // The house brings a fallen ally back when it can, and otherwise strikes.
    if (const auto revival = m_Health.Revival(m_Acting)) {
        use.SkillType = revival->first;
        use.TgtCharUID = revival->second;
    } else {
        use.SkillType = SKILL_TYPE::SKT_FIRST;
        use.TgtCharUID = HouseTarget();
    }
    Notify(use, PVP_COMMAND::PVP_NOTI_USE_SKILL);
    // Comes after the target is chosen and keeps the charge in step with what was told. For a
    // revival it also lets the raised units stand again in the result, which would otherwise be
    // refused.
    m_Health.Use(m_Acting, use.SkillType, use.TgtCharUID);
    // A strike must show in the turn's result; a revival deals nothing.
    if (use.TgtCharUID != 0 && SideOfCharacter(use.TgtCharUID) != HouseSide) m_HouseSkill = use.SkillType;
    m_Acting = 0;
}

// Must run once for a match, as it pays and records; callers first make sure that the match is not
// over. The winner is stored before Settle, because History writes it into each record.
void ScriptedMatch::Finish(Accounts& accounts, int winnerSide) {
    m_Phase = Phase::Over;
    m_Deadline.reset();
    m_WinnerUID = m_Users[size_t(winnerSide)].MatchUserUID;
    CPvpWebResponse_NotiResult result;
    result.WinnerUID = m_WinnerUID;
    if (m_Friendly) {
        // A friendly match pays nothing and leaves standings and records alone; the users are
        // shown as they were at its start.
        for (const auto& user : m_Users) static_cast<WSPvpUserBaseData&>(result.UserList.emplace_back()) = user;
        return Notify(result, PVP_COMMAND::PVP_NOTI_RESULT);
    }
    // Each player's standing counts the match; both see the same result, with what each was paid.
    for (const int side : {PlayerSide, HouseSide}) {
        WSPvpRealtimeUserData user;
        if (IsHouse(side)) {
            static_cast<WSPvpUserBaseData&>(user) = m_Users[size_t(side)];
        } else {
            Account& account = accounts.Of(m_Users[size_t(side)].UserUID);
            const int64_t paid = Settle(account, side, side == winnerSide);
            // Read again after Settle, so the result shows the points and the tier that the match
            // has led to.
            static_cast<WSPvpUserBaseData&>(user) = RealtimeMatchUser(account).UserData;
            result.Reward.push_back({.MatchUserUID = m_Users[size_t(side)].MatchUserUID, .RewardPoint = paid});
        }
        result.UserList.push_back(user);
    }
    Notify(result, PVP_COMMAND::PVP_NOTI_RESULT);
}

// Books the match for one player and returns the currency paid. The standing is a reference into
// the account's record, so the changes last, and History, called at the end, already sees them.
int64_t ScriptedMatch::Settle(Account& account, int side, bool won) {
    RealtimeStandingRecord& record = account.Get<RealtimeStandingRecord>();
    const auto league = m_Tactics ? PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE : PVP_REALTIME_LEAGUE_TYPE::MASTER_LEAGUE;
    if (const int ban = m_Sides[size_t(side)].FreeBan; ban != 0) {
        // The oldest ban drops out once there are more than the record keeps. A match that ended
        // before this side's ban, or a tactics match, adds none.
        record.FreeBans.push_back(ban);
        if (record.FreeBans.size() > RealtimeStandingRecord::KeptFreeBans)
            record.FreeBans.erase(record.FreeBans.begin());
    }
    WSPvpUserPlayHistoryData& standing = m_Tactics ? record.Tactics : record.Master;
    // The rewards are looked up by tier, so a player new to the league needs one before the lookup
    // below.
    if (standing.Tier == 0) standing.Tier = TierOf(standing.TierPoint);
    const int pointsBefore = standing.TierPoint;
    const auto rewards = PvpTables::Instance().GetPvpRealtimeRewardTemplet(league, standing.Tier, 0);
    const int victory = rewards ? rewards->VictoryPoint : DefaultVictoryPoint;
    const int defeat = rewards ? rewards->DefeatPoint : DefaultDefeatPoint;
    // Points do not fall below zero. A player with 5 points who loses 10 ends at 0, and the record
    // then shows a change of -5, which is why the points from before are kept.
    standing.TierPoint = std::max(0, standing.TierPoint + (won ? victory : -defeat));
    standing.Tier = TierOf(standing.TierPoint);
    ++(won ? standing.Win : standing.Lose);
    ++standing.WeekPlay;
    // A player who has played the placement games is ranked.
    const int placement = GameConfigTables::Instance().GetGameConfigValue(
        m_Tactics ? GAME_CONFIG::PVP_REALTIME_PLACEMENT_COUNT_1 : GAME_CONFIG::PVP_REALTIME_PLACEMENT_COUNT_2);
    // Only marks the player as ranked; the place among the others is not worked out here.
    if (standing.Win + standing.Lose >= placement) standing.Rank = 1;
    const int64_t currency = won ? WinCurrency : LossCurrency;
    account.Grant(ASSET_TYPE::AT_PVP_REAL, currency);
    RealtimeLeague::RecordMatch(account, History(account, side, standing.TierPoint - pointsBefore), league);
    return currency;
}

WSMatchHistoryData ScriptedMatch::History(Account& account, int side, int pointChange) const {
    // The record lists the player whose it is first.
    const int other = 1 - side;
    WSMatchHistoryData record{.MatchUID = m_MatchUID,
                              .MatchUserUID_A = m_Users[size_t(side)].MatchUserUID,
                              .MatchUserUID_B = m_Users[size_t(other)].MatchUserUID,
                              .WinnerUID = m_WinnerUID,
                              .CreateTime = m_Started,
                              .EndTime = ServerClock::Now()};
    // Read from the account now, after the match was counted, whereas the other side's data below
    // is from the match's start.
    const WSPvpUserBaseData player = RealtimeMatchUser(account).UserData;
    for (const int each : {side, other}) {
        const WSPvpUserBaseData& user = each == side ? player : m_Users[size_t(each)];
        const Side& draft = m_Sides[size_t(each)];
        const WSPvpUserPlayHistoryData& standing = m_Tactics ? user.RankDataTactics : user.RankDataMaster;
        WSPvpHistoryInfo info{.HeroName = user.HeroName,
                              .FrameID = user.FrameID,
                              .CostumeID = user.CostumeID,
                              .Rank = standing.Rank,
                              .Tier = standing.Tier,
                              .TierPoint = standing.TierPoint,
                              .BattlePower = user.BattlePower,
                              .ServerGroupUID = user.ServerGroupUID,
                              .FavoriteCharID = user.FavoriteCharID,
                              .FusionCharID = user.FusionCharID,
                              .VarPoint = each == side ? pointChange : -pointChange,
                              .AceCharID = draft.Ace};
        // The bans that this side made itself, with 0 for one that it did not make.
        info.BanCharList = {{.CharID = draft.FreeBan}, {.CharID = draft.LastBan}};
        // The pick that the other side's last ban took is shown apart from the rest.
        const int taken = m_Sides[size_t(1 - each)].LastBan;
        for (const int id : draft.Picks)
            if (id != taken) info.PickCharList.push_back({.CharID = id});
        (each == side ? record.Info_A : record.Info_B) = info;
    }
    return record;
}
