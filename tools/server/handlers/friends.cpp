// Friends, requests, friendship points and supporters. A friend is another account of this server or one of its
// simulated players; between two accounts both sides are kept, with a simulated player only the account's side.

#include "base/strings.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/io/crypto.h"
#include "features/friends/friend_messages.h"
#include "player/messages/character_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/user/user_info_messages.h"
#include "server/arena_rivals.h"
#include "server/chat_server.h"
#include "server/clock.h"
#include "server/handler.h"
#include "server/handlers/dungeon_start_rules.h"
#include "server/handlers/guild_names.h"
#include "server/population.h"
#include "server/states.h"

namespace {

constexpr size_t Recommended = 8;

struct FriendsRecord {
    std::vector<int64_t> Friends;
    std::vector<int64_t> Sent;      ///< Requests that wait for the other user.
    std::vector<int64_t> Received;  ///< Requests that wait for this account.
    std::vector<int64_t> Asked;     ///< Simulated players who have asked once and will not ask again.
    REFLECT(FriendsRecord, Friends, Sent, Received, Asked)
};

/// Today's points: to whom they went, from whom they came and were taken, and how many this account gained.
struct FriendPointsRecord {
    static constexpr Period Lasts = Period::Day;
    std::vector<int64_t> SentTo;
    std::vector<int64_t> Waiting;  ///< Sent by friends, not yet taken.
    std::vector<int64_t> Taken;
    int Gained = 0;
    REFLECT(FriendPointsRecord, SentTo, Waiting, Taken, Gained)
};

struct SupporterRecord {
    std::vector<WSMySupporterData> Supporters;
    REFLECT(SupporterRecord, Supporters)
};

/// A friend's supporters rest for a while after helping this account in a battle.
struct SupporterRest {
    int64_t UserUID = 0;
    std::string Until;
    REFLECT(SupporterRest, UserUID, Until)
};

struct SupporterRestRecord {
    std::vector<SupporterRest> Rests;
    REFLECT(SupporterRestRecord, Rests)
};

int Config(GAME_CONFIG key) { return GameConfigTables::Instance().GetGameConfigValue(key); }

bool Holds(const std::vector<int64_t>& list, int64_t uid) { return std::ranges::find(list, uid) != list.end(); }

void Drop(std::vector<int64_t>& list, int64_t uid) { std::erase(list, uid); }

/// Another user by UID: an account or a simulated player. Refuses one that does not exist.
struct Other {
    int64_t UID = 0;
    Account* Real = nullptr;
    const SimulatedPlayer* Simulated = nullptr;
};

/// When this account may next take a supporter of that friend: the end of its rest, or now.
DateTime SupportersFreeAt(Account& account, int64_t friendUID) {
    const DateTime now = ServerClock::Now();
    const SupporterRest* rest = FindEntry(account.Get<SupporterRestRecord>().Rests, &SupporterRest::UserUID, friendUID);
    const auto until = rest ? DateTime::Parse(rest->Until) : std::nullopt;
    return until && *until > now ? *until : now;
}

Other FindOther(Account& account, std::string_view text) {
    const int64_t uid = ReadUID(text);
    Require(uid != account.UID, "that is the player", SYSTEM_LOG::SL_FRIEND_REQUEST_1);
    if (const SimulatedPlayer* simulated = Population::Find(uid)) return {uid, nullptr, simulated};
    const auto uids = account.All.UIDs();
    Require(std::ranges::find(uids, uid) != uids.end(), "there is no such user", SYSTEM_LOG::SL_FRIEND_REQUEST_2);
    return {uid, &account.All.Of(uid), nullptr};
}

/// Simulated players send their point each morning to the friends whose UID shares their parity.
bool SimulatedSent(const Account& account, const SimulatedPlayer& player) {
    return (account.UID + player.UID) % 2 == 0;
}

std::vector<WSMySupporterData> RegisteredSupporters(Account& account) {
    std::vector<WSMySupporterData> kept;
    for (const WSMySupporterData& supporter : account.Get<SupporterRecord>().Supporters) {
        if (supporter.CharUID != "0" && account.FindCharacter(ReadUID(supporter.CharUID))) kept.push_back(supporter);
    }
    return kept;
}

WSSupporterData SupporterOf(Account& owner, const WSMySupporterData& registered) {
    const WSCharacterData* character = owner.FindCharacter(ReadUID(registered.CharUID));
    if (!character) return {};
    return {.UserUID = owner.UID,
            .CharUID = character->CharUID,
            .CharID = character->CharID,
            .CostumeID = character->CostumeID,
            .FusionCharID = character->FusionCharID,
            .Exp = character->Exp,
            .TransStar = character->TransStar,
            .BattlePower = Population::HeroBattlePower(*character),
            .LevelMaxStep = character->LevelMaxStep};
}

std::vector<WSSupporterData> SupportersOf(const Other& other) {
    if (other.Simulated) return Population::Supporters(*other.Simulated);
    std::vector<WSSupporterData> supporters;
    for (const WSMySupporterData& registered : RegisteredSupporters(*other.Real))
        supporters.push_back(SupporterOf(*other.Real, registered));
    return supporters;
}

/// A simulated player's hero as a character record, at its first skill levels.
WSCharacterData SimulatedHero(const WSSupporterData& lent, int64_t owner) {
    return {.CharUID = lent.CharUID,
            .CharID = lent.CharID,
            .Exp = lent.Exp,
            .TransStar = lent.TransStar,
            .First = 1,
            .Second = 1,
            .Ultimate = 1,
            .ChainPassive = 1,
            .UserUID = owner};
}

/// The user as the lists show them, with today's points as this account sees them.
WSFriendData Describe(Account& account, const Other& other) {
    WSFriendData data;
    if (other.Simulated) {
        data = Population::FriendData(*other.Simulated);
    } else {
        Account& real = *other.Real;
        const WSUserInfo& info = real.Info();
        const WSUserProfileData profile = real.Profile();
        data = {.UserUID = real.UID,
                .HeroName = info.HeroName,
                .FrameID = info.FrameID,
                .TitleID = info.TitleID,
                .Exp = info.Exp,
                .LoginTime = ServerClock::NowText(),
                .Introduce = info.Introduce,
                .FavoriteCharID = info.FavoriteCharID,
                .CostumeID = profile.CostumeID,
                .FusionCharID = profile.FusionCharID};
        if (const std::string guild = GuildNameOf(real); !guild.empty()) data.GuildName = Crypto::ToBase64(guild);
        for (const WSSupporterData& supporter : SupportersOf(other)) data.BattlePower += supporter.BattlePower;
    }
    FriendPointsRecord& points = account.Get<FriendPointsRecord>();
    data.PointSend = Holds(points.SentTo, other.UID) ? 1 : 0;
    const bool waiting =
        Holds(points.Waiting, other.UID) || (other.Simulated && SimulatedSent(account, *other.Simulated) &&
                                             Holds(account.Get<FriendsRecord>().Friends, other.UID));
    data.PointRecv = Holds(points.Taken, other.UID) ? 2 : waiting ? 1 : 0;
    // A text the client reads as a time: left empty, it would read as never, and no friend's supporter were offered.
    data.SupporterUse = SupportersFreeAt(account, other.UID).ToString();
    return data;
}

Other OtherOf(Account& account, int64_t uid) { return FindOther(account, std::to_string(uid)); }

std::vector<WSFriendData> DescribeAll(Account& account, const std::vector<int64_t>& uids) {
    std::vector<WSFriendData> list;
    for (const int64_t uid : uids) list.push_back(Describe(account, OtherOf(account, uid)));
    return list;
}

void Befriend(Account& account, const Other& other) {
    FriendsRecord& mine = account.Get<FriendsRecord>();
    Drop(mine.Sent, other.UID);
    Drop(mine.Received, other.UID);
    if (!Holds(mine.Friends, other.UID)) mine.Friends.push_back(other.UID);
    if (!other.Real) return;
    FriendsRecord& theirs = other.Real->Get<FriendsRecord>();
    Drop(theirs.Sent, account.UID);
    Drop(theirs.Received, account.UID);
    if (!Holds(theirs.Friends, account.UID)) theirs.Friends.push_back(account.UID);
}

void RequireRoomFor(Account& account) {
    Require(int(account.Get<FriendsRecord>().Friends.size()) < Config(GAME_CONFIG::FRIEND_MAX_LIMIT_COUNT),
            "the list of friends is full", SYSTEM_LOG::SL_FRIEND_MAX_COUNT_OVER);
}

/// Points gained, within what may be gained today and held at all.
int64_t GainPoints(Account& account, int64_t wanted) {
    FriendPointsRecord& points = account.Get<FriendPointsRecord>();
    const int64_t daily = Config(GAME_CONFIG::FRIEND_POINT_DAILY_LIMIT) - points.Gained;
    const int64_t holding =
        Config(GAME_CONFIG::FRIEND_POINT_MAX_LIMIT) - account.Asset(ASSET_TYPE::AT_FRIENDSHIP).Quantity;
    const int64_t gained = std::clamp<int64_t>(std::min({wanted, daily, holding}), 0, wanted);
    points.Gained += int(gained);
    if (gained > 0) account.Grant(ASSET_TYPE::AT_FRIENDSHIP, gained);
    return gained;
}

template <class Answer>
void TellPoints(Account& account, Answer& answer) {
    answer.Asset_3 = account.Asset(ASSET_TYPE::AT_FRIENDSHIP).Quantity;
    answer.FriendPointDaily = account.Get<FriendPointsRecord>().Gained;
}

/// Simulated players who asked this account to be friends, once, when it first looks.
void LetSimulatedAsk(Account& account) {
    FriendsRecord& mine = account.Get<FriendsRecord>();
    for (const SimulatedPlayer& player : Population::All()) {
        if (!player.SendsRequests || Holds(mine.Asked, player.UID)) continue;
        mine.Asked.push_back(player.UID);
        if (!Holds(mine.Friends, player.UID) && !Holds(mine.Sent, player.UID)) mine.Received.push_back(player.UID);
    }
}

}  // namespace

bool ChatServer::IsFriendOf(Account& account, int64_t otherUID) {
    return Holds(account.Get<FriendsRecord>().Friends, otherUID);
}

HANDLE(CWebREQ_FriendInfo) { answer.FriendList = DescribeAll(account, account.Get<FriendsRecord>().Friends); }

HANDLE(CWebREQ_FriendRequestList) {
    Require(
        request.Request == CWebREQ_FriendRequestList::Received || request.Request == CWebREQ_FriendRequestList::Sent,
        "there is no such list");
    FriendsRecord& mine = account.Get<FriendsRecord>();
    if (request.Request == CWebREQ_FriendRequestList::Received) {
        LetSimulatedAsk(account);
        answer.List = DescribeAll(account, mine.Received);
    } else {
        answer.List = DescribeAll(account, mine.Sent);
    }
}

// The name is compared as text, never read as a query. No name, or one of a single letter, recommends.
HANDLE(CWebREQ_FriendRecommendList) {
    const FriendsRecord& mine = account.Get<FriendsRecord>();
    const auto known = [&](int64_t uid) {
        return uid == account.UID || Holds(mine.Friends, uid) || Holds(mine.Sent, uid) || Holds(mine.Received, uid);
    };
    const std::string name = Crypto::FromBase64(request.HeroName).value_or("");
    std::vector<int64_t> found;
    if (!request.UserUID.empty()) {
        found.push_back(FindOther(account, request.UserUID).UID);
    } else if (name.size() > 1) {
        for (const SimulatedPlayer* player : Population::FindByName(name)) found.push_back(player->UID);
        for (const int64_t uid : account.All.UIDs()) {
            const auto shown = Crypto::FromBase64(account.All.Of(uid).Info().HeroName).value_or("");
            if (Contains(ToLowerAscii(shown), ToLowerAscii(name))) found.push_back(uid);
        }
    } else {
        for (const int64_t uid : account.All.UIDs()) found.push_back(uid);
        std::vector<const SimulatedPlayer*> players;
        for (const SimulatedPlayer& player : Population::All()) players.push_back(&player);
        Random::Rules().Shuffle(players);
        for (const SimulatedPlayer* player : players) found.push_back(player->UID);
    }
    for (const int64_t uid : found) {
        if (known(uid) || answer.List.size() >= Recommended) continue;
        answer.List.push_back(Describe(account, OtherOf(account, uid)));
    }
}

// A request to someone who has already asked this account is an acceptance.
HANDLE(CWebREQ_FriendRequest) {
    const Other other = FindOther(account, request.UserUID);
    FriendsRecord& mine = account.Get<FriendsRecord>();
    Require(!Holds(mine.Friends, other.UID), "they are friends already", SYSTEM_LOG::SL_FRIEND_REQUEST_3);
    Require(!Holds(mine.Sent, other.UID), "the request waits already", SYSTEM_LOG::SL_FRIEND_REQUEST_3);
    RequireRoomFor(account);
    if (Holds(mine.Received, other.UID)) {
        Befriend(account, other);
        answer.Result = 1;
        return;
    }
    const int most = Config(GAME_CONFIG::FRIEND_REQUEST_MAX_LIMIT_COUNT);
    Require(int(mine.Sent.size()) < most, "too many requests wait", SYSTEM_LOG::SL_FRIEND_REQUEST_MAX_COUNT_OVER);
    if (other.Simulated) {
        // A simulated player answers at once, as a player on line might; the client then takes it as an acceptance.
        if (!other.Simulated->AcceptsRequests) return mine.Sent.push_back(other.UID);
        Befriend(account, other);
        answer.Result = 1;
        return;
    }
    FriendsRecord& theirs = other.Real->Get<FriendsRecord>();
    Require(int(theirs.Received.size()) < most, "too many requests wait for them",
            SYSTEM_LOG::SL_FRIEND_REQUEST_MAX_COUNT_OVER);
    mine.Sent.push_back(other.UID);
    theirs.Received.push_back(account.UID);
}

HANDLE(CWebREQ_FriendRequestCancel) {
    const Other other = FindOther(account, request.UserUID);
    FriendsRecord& mine = account.Get<FriendsRecord>();
    if (Holds(mine.Friends, other.UID)) {
        answer.Result = 1;  // Accepted meanwhile.
        return;
    }
    Require(Holds(mine.Sent, other.UID), "there is no such request");
    Drop(mine.Sent, other.UID);
    if (other.Real) Drop(other.Real->Get<FriendsRecord>().Received, account.UID);
}

HANDLE(CWebREQ_FriendAccept) {
    const Other other = FindOther(account, request.UserUID);
    FriendsRecord& mine = account.Get<FriendsRecord>();
    if (!Holds(mine.Friends, other.UID)) {
        Require(Holds(mine.Received, other.UID), "there is no such request", SYSTEM_LOG::SL_FRIEND_REJECT_1);
        RequireRoomFor(account);
        if (other.Real) {
            Require(int(other.Real->Get<FriendsRecord>().Friends.size()) < Config(GAME_CONFIG::FRIEND_MAX_LIMIT_COUNT),
                    "their list of friends is full", SYSTEM_LOG::SL_FRIEND_MAX_COUNT_OVER);
        }
        Befriend(account, other);
    }
    answer.FriendList = DescribeAll(account, mine.Friends);
}

HANDLE(CWebREQ_FriendReject) {
    const Other other = FindOther(account, request.UserUID);
    FriendsRecord& mine = account.Get<FriendsRecord>();
    Require(Holds(mine.Received, other.UID), "there is no such request", SYSTEM_LOG::SL_FRIEND_REJECT_2);
    Drop(mine.Received, other.UID);
    if (other.Real) Drop(other.Real->Get<FriendsRecord>().Sent, account.UID);
}

HANDLE(CWebREQ_FriendDelete) {
    const Other other = FindOther(account, request.UserUID);
    FriendsRecord& mine = account.Get<FriendsRecord>();
    Require(Holds(mine.Friends, other.UID), "they are no friends", SYSTEM_LOG::SL_FRIEND_DELETE);
    Drop(mine.Friends, other.UID);
    if (other.Real) Drop(other.Real->Get<FriendsRecord>().Friends, account.UID);
}

HANDLE(CWebREQ_FriendDetail) {
    const Other other = FindOther(account, request.DetailUID);
    answer.DetailInfo = Describe(account, other);
    answer.SupporterList = SupportersOf(other);
}

HANDLE(CWebREQ_FriendSupporterInfo) { answer.SupporterList = SupportersOf(FindOther(account, request.UserUID)); }

// Each friend once a day; the sender gains points too, within the day's limit.
HANDLE(CWebREQ_FriendPointSend) {
    Require(!request.UserList.empty(), "nobody to send to");
    FriendPointsRecord& points = account.Get<FriendPointsRecord>();
    for (const std::string& text : request.UserList) {
        const Other other = FindOther(account, text);
        Require(Holds(account.Get<FriendsRecord>().Friends, other.UID), "only friends get points");
        Require(!Holds(points.SentTo, other.UID), "a point went to them today");
        points.SentTo.push_back(other.UID);
        if (other.Real) {
            FriendPointsRecord& theirs = other.Real->Get<FriendPointsRecord>();
            if (!Holds(theirs.Waiting, account.UID) && !Holds(theirs.Taken, account.UID))
                theirs.Waiting.push_back(account.UID);
        }
        answer.ResultPoint += GainPoints(account, Config(GAME_CONFIG::FRIEND_POINT_SEND));
    }
    TellPoints(account, answer);
}

HANDLE(CWebREQ_FriendPointGet) {
    Require(!request.UserList.empty(), "nobody to take from");
    FriendPointsRecord& points = account.Get<FriendPointsRecord>();
    for (const std::string& text : request.UserList) {
        const Other other = FindOther(account, text);
        Require(Describe(account, other).PointRecv == 1, "no point waits from them");
        Drop(points.Waiting, other.UID);
        points.Taken.push_back(other.UID);
        answer.ResultPoint += GainPoints(account, Config(GAME_CONFIG::FRIEND_POINT_GET));
    }
    TellPoints(account, answer);
}

// One per element, each the player's own hero of that element; "0" empties the slot.
HANDLE(CWebREQ_FriendSupporterRegister) {
    std::vector<WSMySupporterData>& kept = account.Get<SupporterRecord>().Supporters;
    for (const WSMySupporterData& wanted : request.CharList) {
        Require(wanted.Type >= 0 && wanted.Type < int(CHARACTER_ELEMENT_TYPE::CET_MAX), "there is no such element");
        std::erase_if(kept, [&](const WSMySupporterData& held) { return held.Type == wanted.Type; });
        if (wanted.CharUID == "0") continue;
        const WSCharacterData& character = account.Character(wanted.CharUID);
        const auto row = Require(CharacterTables::Instance().GetCharacterTemplet(character.CharID), "no such hero");
        Require(int(row->Element) == wanted.Type, "the hero is of another element");
        kept.push_back(
            {.CharUID = wanted.CharUID, .Type = wanted.Type, .BattlePower = Population::HeroBattlePower(character)});
    }
}

// Friends' supporters first, then others', each owner once.
HANDLE(CWebREQ_FriendSupporterRecommendList) {
    answer.List.emplace();
    for (const int64_t uid : account.Get<FriendsRecord>().Friends) {
        for (const WSSupporterData& supporter : SupportersOf(OtherOf(account, uid))) answer.List->push_back(supporter);
    }
    for (const SimulatedPlayer& player : Population::All()) {
        if (answer.List->size() >= 24) break;
        if (Holds(account.Get<FriendsRecord>().Friends, player.UID)) continue;
        const auto lent = Population::Supporters(player);
        if (!lent.empty()) answer.List->push_back(lent.front());
    }
}

// What the supporters earned since the last collection, within the day's limit.
HANDLE(CWebREQ_FriendSupporterPointGet) {
    answer.List.emplace();
    int64_t earned = 0;
    for (WSMySupporterData& supporter : account.Get<SupporterRecord>().Supporters) {
        earned += supporter.Point;
        answer.List->push_back(supporter);
        supporter.Point = 0;
    }
    answer.GetPoint = GainPoints(account, earned);
    TellPoints(account, answer);
}

// A supporter in the team must be one that its owner lends, in a stage that takes supporters, and a friend's must have
// rested since it last helped. The owner earns for each battle it helps in.
AFTER(CWebREQ_DungeonStart) {
    if (request.SupporterUserUID.empty() || request.SupporterUserUID == "0") return;
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(request.DungeonID);
    Require(dungeon && dungeon->FriendSupportUse, "the stage takes no supporter");
    const Other owner = FindOther(account, request.SupporterUserUID);
    const int64_t charUID = ReadUID(request.SupporterCharUID);
    const auto lent = SupportersOf(owner);
    const auto found = std::ranges::find(lent, charUID, &WSSupporterData::CharUID);
    Require(found != lent.end(), "the supporter is not lent");
    if (Holds(account.Get<FriendsRecord>().Friends, owner.UID)) {
        Require(SupportersFreeAt(account, owner.UID) <= ServerClock::Now(), "the friend's supporters are resting");
        const int minutes = Config(GAME_CONFIG::FRIEND_POINT_SUPPORT_COOL_TIME);
        EnsureEntry(account.Get<SupporterRestRecord>().Rests, &SupporterRest::UserUID, owner.UID).Until =
            ServerClock::Now().AddMinutes(minutes).ToString();
    }
    if (!owner.Real) {
        answer.Supporter = SimulatedHero(*found, owner.UID);
        account.Get<DungeonRunRecord>().RunningSupporter = answer.Supporter;
        return DungeonStartRules::RequireSquad(account, *dungeon);
    }
    answer.Supporter = *owner.Real->FindCharacter(charUID);
    account.Get<DungeonRunRecord>().RunningSupporter = answer.Supporter;
    DungeonStartRules::RequireSquad(account, *dungeon);
    for (WSMySupporterData& supporter : owner.Real->Get<SupporterRecord>().Supporters) {
        if (ReadUID(supporter.CharUID) == charUID) supporter.Point += Config(GAME_CONFIG::FRIEND_POINT_SUPPORT_USE);
    }
}

// Only a hero that its owner lends, or that stands in an arena rival's defence team, can be looked at.
HANDLE(CWebREQ_CharacterInfo) {
    if (auto rival = ArenaRivalHero(request.UserUID, ReadUID(request.CharUID))) {
        answer.Character = std::move(rival);
        return;
    }
    const Other other = FindOther(account, request.UserUID);
    const int64_t charUID = ReadUID(request.CharUID);
    const auto lent = SupportersOf(other);
    const auto found = std::ranges::find(lent, charUID, &WSSupporterData::CharUID);
    Require(found != lent.end(), "the hero is no supporter");
    if (other.Real) {
        answer.Character = *other.Real->FindCharacter(charUID);
    } else {
        answer.Character = SimulatedHero(*found, other.UID);
    }
}

AFTER(CWebREQ_UserInfo) {
    answer.SupporterList = RegisteredSupporters(account);
    if (answer.UserInfo) answer.UserInfo->FriendPointDaily = account.Get<FriendPointsRecord>().Gained;
}

namespace {

/// Five friends, one request each way, and supporters of fire and water.
const AccountState s_Friendly("social-friends", "road", [](Account& account) {
    FriendsRecord& mine = account.Get<FriendsRecord>();
    const auto& players = Population::All();
    for (size_t i = 0; i < 5; ++i) mine.Friends.push_back(players.at(i).UID);
    mine.Sent.push_back(players.at(6).UID);
    mine.Received.push_back(players.at(7).UID);
});

/// Ready for the arena's friendly rooms, with the same five friends: one of them is playing now.
const AccountState s_ArenaFriends("pvp-realtime-friends", "pvp-realtime", [](Account& account) {
    FriendsRecord& mine = account.Get<FriendsRecord>();
    const auto& players = Population::All();
    for (size_t i = 0; i < 5; ++i) mine.Friends.push_back(players.at(i).UID);
});

}  // namespace
