#include "base/reflect.h"
#include "base/strings.h"
#include "base/unicode.h"
#include "data/characters/character_tables.h"
#include "data/characters/growth_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_tables.h"
#include "data/shop/product_tables.h"
#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_messages.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/conversions.h"
#include "foundation/time_helpers.h"
#include "net/system_log.h"
#include "player/characters/character_data.h"
#include "player/messages/dungeon_progress_messages.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/user/attendance_messages.h"
#include "player/user/user_info_messages.h"
#include "server/battle_bounds.h"
#include "server/chat_server.h"
#include "server/handler.h"
#include "server/handlers/guild_names.h"
#include "server/handlers/guild_shop.h"
#include "server/items.h"
#include "server/mail.h"
#include "server/population.h"
#include "server/published_text.h"
#include "server/states.h"

#include <algorithm>
#include <map>
#include <set>

// The guilds of the local server: those that players found, and a few simulated ones (open, by acceptance and
// hidden; one full and one nearly empty) whose members apply to a player's guild. Every rank is checked here from
// the server's own records: the client's buttons are only for the player's comfort.

namespace {

using enum GUILD_MEMBER_POSITION;

constexpr int FirstGuildUID = 8400001;
constexpr int64_t FirstSimulatedUserUID = 8400000000;
constexpr size_t MostPendingRequests = 10;
constexpr size_t ListedGuilds = 20;

struct GuildMemberEntry {
    int64_t UserUID = 0;
    GUILD_MEMBER_POSITION Position = NORMAL;
    std::string Name;  ///< As typed, not Base64.
    int Exp = 0;
    int FavoriteCharID = 0;
    int FrameID = 0;
    int GuildPoint = 0;
    DateTime LoginTime;
    DateTime AttendTime = DateTime::Min();
    int DungeonPlayCount = 0;  ///< Guild expeditions started.
    int RaidPlayCount = 0;     ///< Guild raid battles started.
    bool Away = false;         ///< A simulated member who no longer comes; the others come every day.
    REFLECT(GuildMemberEntry, UserUID, Position, Name, Exp, FavoriteCharID, FrameID, GuildPoint, LoginTime, AttendTime,
            DungeonPlayCount, RaidPlayCount, Away)
};

/// How many of a guild product were bought in the period that began at `Since`.
struct GuildPurchaseEntry {
    int ProductID = 0;
    int Count = 0;
    DateTime Since;
    REFLECT(GuildPurchaseEntry, ProductID, Count, Since)
};

struct GuildEntry {
    int GuildUID = 0;
    std::string Name;
    std::string Description;
    std::string Notice;
    std::string RaidNotice;
    int MarkUID = 0;
    GUILD_JOIN_TYPE Condition = GUILD_JOIN_TYPE::OPEN;
    DateTime Created;
    std::vector<int> Monolith;
    int Medal = 0;
    std::vector<GuildMemberEntry> Members;
    std::vector<GuildMemberEntry> Applicants;
    std::vector<GuildPurchaseEntry> MasterPurchases;  ///< The master's goods, which count for the whole guild.
    REFLECT(GuildEntry, GuildUID, Name, Description, Notice, RaidNotice, MarkUID, Condition, Created, Monolith, Medal,
            Members, Applicants, MasterPurchases)
};

/// A member's own purchases in the guild shop.
struct GuildShopRecord {
    std::vector<GuildPurchaseEntry> Purchases;
    REFLECT(GuildShopRecord, Purchases)
};

/// Every guild of the server, kept as a record of no account.
struct GuildBookRecord {
    std::vector<GuildEntry> Guilds;
    int NextGuildUID = FirstGuildUID;
    bool Seeded = false;
    REFLECT(GuildBookRecord, Guilds, NextGuildUID, Seeded)
};

/// A player's own side: the guilds applied to, and when the player last left one.
struct GuildMembershipRecord {
    std::vector<int> Applied;
    DateTime LeftTime = DateTime::Min();
    REFLECT(GuildMembershipRecord, Applied, LeftTime)
};

DateTime GuildNow() { return ServerClock::Now(); }

std::string WireDate(DateTime time) { return time == DateTime::Min() ? std::string() : time.ToString(); }

/// The starting row of each building type.
std::vector<int> StartingMonoliths() {
    std::vector<int> ids;
    for (const auto row : GuildTables::Instance().GetDefaultGuildMonolithTemplets()) ids.push_back(row->ID);
    return ids;
}

int MonolithEffect(const GuildEntry& guild, GUILD_MONOLITH_EFFECT_TYPE effect, int fallback) {
    for (const int id : guild.Monolith) {
        const auto row = GuildTables::Instance().GetGuildMonolithTemplet(id);
        if (!row) continue;
        const size_t count = std::min(row->EffectTypeList.size(), row->EffectValueList.size());
        for (size_t i = 0; i < count; ++i)
            if (row->EffectTypeList[i] == effect) return row->EffectValueList[i];
    }
    return fallback;
}

int GuildLevelOf(const GuildEntry& guild) {
    for (const int id : guild.Monolith) {
        const auto row = GuildTables::Instance().GetGuildMonolithTemplet(id);
        if (row && row->Type == GUILD_MONOLITH_TYPE::MEMBER) return row->MonolithLevel;
    }
    return 1;
}

int Capacity(const GuildEntry& guild) {
    return MonolithEffect(guild, GUILD_MONOLITH_EFFECT_TYPE::MAX_GUILD_MEMBER, 20);
}

int SubMasterLimit(const GuildEntry& guild) { return MonolithEffect(guild, GUILD_MONOLITH_EFFECT_TYPE::SUB_MASTER, 1); }

int FirstMarkUID() {
    const auto mark = GuildTables::Instance().GetGuildMarkTempletDefault();
    return mark ? mark->ID : 0;
}

/// A simulated member without a hero of their own shows one of the sample game's, picked by their uid, so that the
/// hall and the raid's stands have figures to show.
int SimulatedFavourite(int64_t uid) {
    static constexpr int Sample[] = {2000001, 2000002, 2000003, 2000004, 2000005, 2000006, 2000007, 2000008, 2000009};
    return Sample[size_t(uid) % std::size(Sample)];
}

GuildMemberEntry SimulatedMember(int64_t uid, const std::string& name, int exp, int character, int hoursAgo) {
    GuildMemberEntry member;
    member.UserUID = uid;
    member.Name = name;
    member.Exp = exp;
    member.FavoriteCharID = character != 0 ? character : SimulatedFavourite(uid);
    member.LoginTime = GuildNow().AddHours(-hoursAgo);
    member.GuildPoint = int(uid % 97) * 10;
    member.DungeonPlayCount = int(uid % 7);
    member.RaidPlayCount = int(uid % 5);
    return member;
}

/// The simulated guilds, made the first time the book is read.
struct SimulatedGuilds {
    static void Seed(GuildBookRecord& book) {
        if (book.Seeded) return;
        book.Seeded = true;
        int64_t nextUser = FirstSimulatedUserUID;
        const auto add = [&](const char* name, GUILD_JOIN_TYPE condition, int members, int mark, int ageDays) {
            GuildEntry& guild = book.Guilds.emplace_back();
            guild.GuildUID = book.NextGuildUID++;
            guild.Name = name;
            guild.Description = std::string(name) + " welcomes every squad leader.";
            guild.Notice = "Attend every day.";
            guild.Condition = condition;
            guild.MarkUID = mark;
            guild.Created = GuildNow().AddDays(-ageDays);
            guild.Monolith = StartingMonoliths();
            static const char* const names[] = {"Arden", "Brisk", "Corin",  "Delta",  "Ember",
                                                "Fable", "Gale",  "Harrow", "Indigo", "Jet"};
            for (int i = 0; i < members; ++i) {
                const std::string member = std::string(names[(nextUser + i) % 10]) + " " + std::to_string(i + 1);
                guild.Members.push_back(SimulatedMember(nextUser++, member, 4000 + i * 700, 0, i * 5));
            }
            if (!guild.Members.empty()) guild.Members.front().Position = MASTER;
            if (guild.Members.size() > 2) guild.Members[1].Position = SUB_MASTER;
            return &guild;
        };
        const auto& marks = GuildTables::Instance().GetGuildMarkTemplets();
        std::vector<int> markIDs;
        for (const auto mark : marks) markIDs.push_back(mark->ID);
        const auto mark = [&](size_t i) { return markIDs.empty() ? 0 : markIDs[i % markIDs.size()]; };
        add("Ashfall", GUILD_JOIN_TYPE::OPEN, 6, mark(0), 40)->Monolith.front() += 1;
        add("Bluewake", GUILD_JOIN_TYPE::ACCEPT, 9, mark(1), 25)->Monolith.front() += 2;
        add("Cinder", GUILD_JOIN_TYPE::OPEN, 1, mark(2), 2);
        GuildEntry* full = add("Dawnhold", GUILD_JOIN_TYPE::ACCEPT, 0, mark(3), 60);
        for (int i = 0; i < Capacity(*full); ++i)
            full->Members.push_back(SimulatedMember(nextUser++, "Dawn " + std::to_string(i + 1), 9000, 0, i));
        full->Members.front().Position = MASTER;
        add("Eclipse", GUILD_JOIN_TYPE::HIDE, 4, mark(4), 10);
        add("Ferncrest", GUILD_JOIN_TYPE::ACCEPT, 3, mark(5), 5);
    }

    /// A few players who ask to join a player's guild.
    static void Apply(GuildEntry& guild) {
        for (int i = 0; i < 3; ++i) {
            const int64_t uid = FirstSimulatedUserUID + 90000 + guild.GuildUID % 1000 * 10 + i;
            if (FindEntry(guild.Applicants, &GuildMemberEntry::UserUID, uid)) continue;
            const char* names[] = {"Wren", "Talon", "Ivy"};
            guild.Applicants.push_back(SimulatedMember(uid, names[i], 3000 + i * 900, 0, i + 1));
        }
    }
};

/// The simulated members of every guild, known to the profile and friend requests as other players are.
void EnrolSimulatedMembers(const GuildBookRecord& book) {
    for (const auto& guild : book.Guilds)
        for (const auto& member : guild.Members) {
            if (member.UserUID < FirstSimulatedUserUID) continue;
            SimulatedPlayer player;
            player.UID = member.UserUID;
            player.Name = member.Name;
            player.Level = GrowthTables::Instance().GetAccountLevel(member.Exp, 1);
            player.FavoriteCharID = member.FavoriteCharID;
            player.FrameID = member.FrameID;
            // Most members wear a title of the sample's, one in four none.
            constexpr int Titles[] = {7987301, 7987303, 7987304, 0};
            player.TitleID = Titles[member.UserUID % std::size(Titles)];
            player.GuildName = guild.Name;
            player.HoursAway = int(std::max(0.0, (GuildNow() - member.LoginTime).TotalHours()));
            Population::Enrol(std::move(player));
        }
}

GuildBookRecord& Book(Account& account) {
    GuildBookRecord& book = account.All.Common<GuildBookRecord>();
    SimulatedGuilds::Seed(book);
    EnrolSimulatedMembers(book);
    return book;
}

GuildEntry* FindGuild(GuildBookRecord& book, int64_t uid) {
    return FindEntry(book.Guilds, &GuildEntry::GuildUID, int(uid));
}

bool IsSimulated(int64_t userUID) { return userUID >= FirstSimulatedUserUID; }

/// The player's guild, or null.
GuildEntry* OwnGuild(Account& account) {
    const int64_t uid = account.Get<ProfileRecord>().GuildUID;
    return uid == 0 ? nullptr : FindGuild(Book(account), uid);
}

GuildEntry& RequireOwnGuild(Account& account) {
    return *Require(OwnGuild(account), "the player has no guild", SYSTEM_LOG::SL_GUILD_NOT_EXISTS_GUILD);
}

GuildMemberEntry& MemberOf(GuildEntry& guild, int64_t uid) {
    return *Require(FindEntry(guild.Members, &GuildMemberEntry::UserUID, uid), "no such member",
                    SYSTEM_LOG::SL_GUILD_NOT_MEMBER);
}

/// Refuses an actor below that rank.
GuildMemberEntry& RequireRank(Account& account, GuildEntry& guild, GUILD_MEMBER_POSITION least) {
    GuildMemberEntry& actor = MemberOf(guild, account.UID);
    if (int(actor.Position) < int(least))
        Refuse("the player's rank does not allow it", SYSTEM_LOG::SL_GUILD_MEMBER_ERROR);
    return actor;
}

GuildMemberEntry AsMember(Account& account) {
    GuildMemberEntry member;
    member.UserUID = account.UID;
    member.Name = CExtension::DecodeBase64(account.Info().HeroName);
    member.Exp = account.Info().Exp;
    member.FavoriteCharID = account.Info().FavoriteCharID;
    member.FrameID = account.Info().FrameID;
    member.LoginTime = GuildNow();
    return member;
}

/// Keeps a real member's row up to date with the account.
void Refresh(Account& account, GuildEntry& guild) {
    if (GuildMemberEntry* me = FindEntry(guild.Members, &GuildMemberEntry::UserUID, account.UID)) {
        const GuildMemberEntry fresh = AsMember(account);
        me->Name = fresh.Name;
        me->Exp = fresh.Exp;
        me->FavoriteCharID = fresh.FavoriteCharID;
        me->FrameID = fresh.FrameID;
        me->LoginTime = fresh.LoginTime;
    }
}

WSGuildInfo Wire(const GuildEntry& guild) {
    WSGuildInfo info;
    info.GuildUID = guild.GuildUID;
    info.GuildName = CExtension::EncodeBase64(guild.Name);
    info.GuildLevel = GuildLevelOf(guild);
    info.MarkUID = guild.MarkUID;
    info.Medal = guild.Medal;
    info.MemberCount = int(guild.Members.size());
    info.CreatedDate = guild.Created.ToString();
    info.Notice = CExtension::EncodeBase64(guild.Notice);
    info.Description = CExtension::EncodeBase64(guild.Description);
    info.RaidNotice = CExtension::EncodeBase64(guild.RaidNotice);
    info.Condition = guild.Condition;
    info.Monolith = guild.Monolith;
    const auto master = std::ranges::find(guild.Members, MASTER, &GuildMemberEntry::Position);
    if (master != guild.Members.end()) {
        info.UserUID = master->UserUID;
        info.Exp = master->Exp;
        info.FrameID = master->FrameID;
        info.FavoriteCharID = master->FavoriteCharID;
        info.HeroName = CExtension::EncodeBase64(master->Name);
    }
    return info;
}

WSGuildMemberInfo WireMember(const GuildEntry& guild, const GuildMemberEntry& member) {
    WSGuildMemberInfo info;
    info.UserUID = member.UserUID;
    info.GuildUID = guild.GuildUID;
    info.MemberPosition = member.Position;
    info.GuildPoint = member.GuildPoint;
    info.DungeonPlayCount = member.DungeonPlayCount;
    info.RaidPlayCount = member.RaidPlayCount;
    info.LoginTime = member.LoginTime.ToString();
    info.AttenTime = WireDate(member.AttendTime);
    info.FrameID = member.FrameID;
    info.FavoriteCharID = member.FavoriteCharID;
    info.Exp = member.Exp;
    info.HeroName = CExtension::EncodeBase64(member.Name);
    return info;
}

std::vector<WSGuildMemberInfo> WireMembers(const GuildEntry& guild) {
    std::vector<WSGuildMemberInfo> members;
    for (const auto& member : guild.Members) members.push_back(WireMember(guild, member));
    return members;
}

WSGuildRequestMemberData WireApplicant(const GuildMemberEntry& member) {
    WSGuildRequestMemberData info;
    info.UserUID = member.UserUID;
    info.FrameID = member.FrameID;
    info.FavoriteCharID = member.FavoriteCharID;
    info.Exp = member.Exp;
    info.HeroName = CExtension::EncodeBase64(member.Name);
    info.LoginTime = member.LoginTime.ToString();
    return info;
}

/// Refuses while the player must still wait after leaving a guild.
void RequireRejoinWaitOver(Account& account) {
    const DateTime left = account.Get<GuildMembershipRecord>().LeftTime;
    if (left == DateTime::Min()) return;
    const int days = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::GUILD_REJOIN_DAY);
    if (GuildNow() < left.AddDays(days)) Refuse("the player left a guild too lately", SYSTEM_LOG::SL_GUILD_TIME_OVER);
}

/// A name that passes the client's checks and is no other guild's.
std::string RequireGuildName(GuildBookRecord& book, const std::string& base64, int exceptGuild) {
    std::string name = PublishedBase64(base64, TextRules::GuildName);
    for (const auto& guild : book.Guilds)
        if (guild.GuildUID != exceptGuild && guild.Name == name)
            Refuse("another guild has that name", SYSTEM_LOG::SL_GUILD_SAME_NAME);
    return name;
}

/// Takes the player into the guild, and withdraws every other application.
void Join(Account& account, GuildEntry& guild, GUILD_MEMBER_POSITION position) {
    GuildMemberEntry member = AsMember(account);
    member.Position = position;
    guild.Members.push_back(std::move(member));
    account.Get<ProfileRecord>().GuildUID = guild.GuildUID;
    GuildMembershipRecord& mine = account.Get<GuildMembershipRecord>();
    for (const int applied : mine.Applied) {
        if (GuildEntry* other = FindGuild(Book(account), applied))
            std::erase_if(other->Applicants, [&](const auto& entry) { return entry.UserUID == account.UID; });
    }
    mine.Applied.clear();
}

void LeaveGuild(Account& account, GuildEntry& guild, int64_t userUID) {
    std::erase_if(guild.Members, [&](const auto& member) { return member.UserUID == userUID; });
    if (IsSimulated(userUID)) return;
    Account& left = account.All.Of(userUID);
    left.Get<ProfileRecord>().GuildUID = 0;
    left.Get<GuildMembershipRecord>().LeftTime = GuildNow();
}

std::vector<WSGuildInfo> Listed(Account& account, GUILD_SEARCH_TYPE order, const std::string& name) {
    GuildBookRecord& book = Book(account);
    const int64_t own = account.Get<ProfileRecord>().GuildUID;
    std::vector<const GuildEntry*> guilds;
    for (const auto& guild : book.Guilds) {
        if (guild.Condition == GUILD_JOIN_TYPE::HIDE || guild.GuildUID == own) continue;
        // The name searched for is plain text to find within the guild's name, nothing more.
        if (order == GUILD_SEARCH_TYPE::SEARCH && guild.Name.find(name) == std::string::npos) continue;
        if (order == GUILD_SEARCH_TYPE::DIRECT_JOIN && guild.Condition != GUILD_JOIN_TYPE::OPEN) continue;
        if (order == GUILD_SEARCH_TYPE::APPROVE_JOIN && guild.Condition != GUILD_JOIN_TYPE::ACCEPT) continue;
        guilds.push_back(&guild);
    }
    const auto level = [](const GuildEntry* guild) { return GuildLevelOf(*guild); };
    const auto created = [](const GuildEntry* guild) { return guild->Created; };
    switch (order) {
        case GUILD_SEARCH_TYPE::LEVEL_ASC: std::ranges::stable_sort(guilds, std::less<>(), level); break;
        case GUILD_SEARCH_TYPE::LEVEL_DESC: std::ranges::stable_sort(guilds, std::greater<>(), level); break;
        case GUILD_SEARCH_TYPE::CREATED_TIME_ASC: std::ranges::stable_sort(guilds, std::less<>(), created); break;
        case GUILD_SEARCH_TYPE::CREATED_TIME_DESC: std::ranges::stable_sort(guilds, std::greater<>(), created); break;
        case GUILD_SEARCH_TYPE::RANDOM: Random::Rules().Shuffle(guilds); break;
        default: break;
    }
    std::vector<WSGuildInfo> list;
    for (const GuildEntry* guild : guilds) {
        if (list.size() >= ListedGuilds) break;
        list.push_back(Wire(*guild));
    }
    return list;
}

}  // namespace

bool ChatServer::IsGuildMateOf(Account& account, int64_t guildUID, int64_t otherUID) {
    GuildEntry* guild = FindGuild(Book(account), guildUID);
    return guild && FindEntry(guild->Members, &GuildMemberEntry::UserUID, otherUID) != nullptr;
}

std::string GuildNameOf(Account& account) {
    const GuildEntry* guild = OwnGuild(account);
    return guild ? guild->Name : std::string();
}

namespace {

/// A master who has not come for this long loses the guild to an officer, or to the most active member who has come.
constexpr int MasterAwayDays = 7;

bool IsAway(const GuildMemberEntry& member, DateTime since) {
    return IsSimulated(member.UserUID) ? member.Away : member.LoginTime < since;
}

/// Hands the guild over from a master long away, and names both in the answer that found it.
void HandOverFromAwayMaster(Account& account, GuildEntry& guild, CWebRES_GuildInfo& answer) {
    const DateTime since = GuildNow().AddDays(-MasterAwayDays);
    const auto master = std::ranges::find(guild.Members, MASTER, &GuildMemberEntry::Position);
    if (master == guild.Members.end() || !IsAway(*master, since)) return;
    const auto rank = [](const GuildMemberEntry& entry) { return std::pair(int(entry.Position), entry.GuildPoint); };
    GuildMemberEntry* heir = nullptr;
    for (GuildMemberEntry& member : guild.Members) {
        if (member.Position == MASTER || IsAway(member, since)) continue;
        if (!heir || rank(member) > rank(*heir)) heir = &member;
    }
    if (!heir) return;
    heir->Position = MASTER;
    master->Position = NORMAL;
    answer.OldGuildMaster = CExtension::EncodeBase64(master->Name);
    answer.NewGuildMaster = CExtension::EncodeBase64(heir->Name);
    ChatServer::TellGuildPosition(account, guild.GuildUID, heir->UserUID, heir->Name, int(MASTER));
}

}  // namespace

// Finding and joining

HANDLE(CWebREQ_GuildInfo) {
    const DateTime left = account.Get<GuildMembershipRecord>().LeftTime;
    answer.LeavedTime = WireDate(left);
    GuildEntry* guild = OwnGuild(account);
    if (!guild) return;
    Refresh(account, *guild);
    // The lobby's first look leaves it to the next, which the player sees.
    if (request.IsMasterChangeCheck != 0) HandOverFromAwayMaster(account, *guild, answer);
    answer.Guild = Wire(*guild);
    if (request.NeedMemberList) answer.MemberList = WireMembers(*guild);
}

HANDLE(CWebREQ_GuildSearch) {  // Also the recommendations, which share its path.
    answer.GuildList = Listed(account, request.SearchOption, CExtension::DecodeBase64(request.GuildName));
}

HANDLE(CWebREQ_GuildWaitAcceptList) {
    GuildBookRecord& book = Book(account);
    for (const int uid : account.Get<GuildMembershipRecord>().Applied)
        if (const GuildEntry* guild = FindGuild(book, uid)) answer.GuildList.push_back(Wire(*guild));
}

namespace {

/// A guild's rank in the running raid season and its best in any season so far, 0 where it has none.
struct RaidStanding {
    int Current = 0;
    int Best = 0;
};
RaidStanding RaidStandingOf(Account& account, int guildUID);

}  // namespace

HANDLE(CWebREQ_GuildSearchInfo) {
    GuildEntry* guild = Require(FindGuild(Book(account), request.GuildUID), "there is no such guild",
                                SYSTEM_LOG::SL_GUILD_NOT_EXISTS_GUILD);
    if (guild->Condition == GUILD_JOIN_TYPE::HIDE && guild->GuildUID != account.Get<ProfileRecord>().GuildUID)
        Refuse("a hidden guild shows nothing", SYSTEM_LOG::SL_GUILD_NOT_EXISTS_GUILD);
    answer.Guild = Wire(*guild);
    answer.MemberList = WireMembers(*guild);
    const RaidStanding standing = RaidStandingOf(account, guild->GuildUID);
    answer.Guild->GuildRaidTopRanking = standing.Best;
    answer.GuildRaidRanking = standing.Current;
}

HANDLE(CWebREQ_GuildJoinRequest) {
    Require(!OwnGuild(account), "the player has a guild", SYSTEM_LOG::SL_GUILD_ALREADY_GUILD);
    RequireRejoinWaitOver(account);
    GuildEntry* guild = Require(FindGuild(Book(account), request.GuildUID), "there is no such guild",
                                SYSTEM_LOG::SL_GUILD_NOT_EXISTS_GUILD);
    Require(guild->Condition != GUILD_JOIN_TYPE::HIDE, "a hidden guild takes no one", SYSTEM_LOG::SL_GUILD_REJECT);
    Require(int(guild->Members.size()) < Capacity(*guild), "the guild is full", SYSTEM_LOG::SL_GUILD_MEMBER_MAX);
    GuildMembershipRecord& mine = account.Get<GuildMembershipRecord>();
    Require(!std::ranges::count(mine.Applied, guild->GuildUID), "the player has applied already");
    if (guild->Condition == GUILD_JOIN_TYPE::OPEN) {
        Join(account, *guild, NORMAL);
        answer.Guild = Wire(*guild);
        ChatServer::TellGuildJoined(account, guild->GuildUID, account.UID, MemberOf(*guild, account.UID).Name);
        return;
    }
    Require(mine.Applied.size() < MostPendingRequests, "too many applications wait");
    mine.Applied.push_back(guild->GuildUID);
    guild->Applicants.push_back(AsMember(account));
}

HANDLE(CWebREQ_GuildJoinRequestCancel) {
    GuildMembershipRecord& mine = account.Get<GuildMembershipRecord>();
    Require(std::erase(mine.Applied, request.GuildUID) > 0, "the player has not applied there");
    if (GuildEntry* guild = FindGuild(Book(account), request.GuildUID))
        std::erase_if(guild->Applicants, [&](const auto& entry) { return entry.UserUID == account.UID; });
}

HANDLE(CWebREQ_GuildCreate) {
    Require(!OwnGuild(account), "the player has a guild", SYSTEM_LOG::SL_GUILD_ALREADY_GUILD);
    RequireRejoinWaitOver(account);
    GuildBookRecord& book = Book(account);
    const std::string name = RequireGuildName(book, request.GuildName, 0);
    const std::string description = PublishedBase64(request.Desc, TextRules::GuildInfo);
    const std::string notice = PublishedBase64(request.Notice, TextRules::GuildInfo);
    const auto condition = GUILD_JOIN_TYPE(request.Condition);
    Require(condition == GUILD_JOIN_TYPE::OPEN || condition == GUILD_JOIN_TYPE::ACCEPT ||
                condition == GUILD_JOIN_TYPE::HIDE,
            "no such way to join");
    const int mark = request.MarkUID == 0 ? FirstMarkUID() : request.MarkUID;
    Require(mark == 0 || GuildTables::Instance().GetGuildMarkTemplet(mark), "no such guild mark");
    const int price = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::GUILD_CREATE_GOODS_VALUE);
    account.Pay(ASSET_TYPE::AT_GOLD, price);

    GuildEntry& guild = book.Guilds.emplace_back();
    guild.GuildUID = book.NextGuildUID++;
    guild.Name = name;
    guild.Description = description;
    guild.Notice = notice;
    guild.MarkUID = mark;
    guild.Condition = condition;
    guild.Created = GuildNow();
    guild.Monolith = StartingMonoliths();
    Join(account, guild, MASTER);
    SimulatedGuilds::Apply(guild);
    answer.Guild = Wire(guild);
    answer.Asset = account.Asset(ASSET_TYPE::AT_GOLD).Quantity;
    ChatServer::TellGuildJoined(account, guild.GuildUID, account.UID, MemberOf(guild, account.UID).Name);
}

// The members, as seen and ruled from inside

HANDLE(CWebREQ_GuildMemberList) {
    GuildEntry* own = OwnGuild(account);
    if (!own) return;  // A player without a guild has no members to see.
    GuildEntry& guild = *own;
    Require(request.GuildUID == 0 || request.GuildUID == guild.GuildUID, "that is another guild",
            SYSTEM_LOG::SL_GUILD_NOT_MEMBER);
    Refresh(account, guild);
    answer.MemberList = WireMembers(guild);
}

HANDLE(CWebREQ_GuildJoinRequestList) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, SUB_MASTER);
    for (const auto& applicant : guild.Applicants) answer.UserList.push_back(WireApplicant(applicant));
}

HANDLE(CWebREQ_GuildJoinAccept) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, SUB_MASTER);
    const int64_t uid = ReadUID(request.UserUID);
    const auto found = std::ranges::find(guild.Applicants, uid, &GuildMemberEntry::UserUID);
    Require(found != guild.Applicants.end(), "that player has not applied", SYSTEM_LOG::SL_GUILD_REJECT);
    Require(int(guild.Members.size()) < Capacity(guild), "the guild is full", SYSTEM_LOG::SL_GUILD_MEMBER_MAX);
    GuildMemberEntry applicant = *found;
    guild.Applicants.erase(found);
    if (IsSimulated(uid)) {
        applicant.Position = NORMAL;
        guild.Members.push_back(applicant);
    } else {
        Account& joining = account.All.Of(uid);
        Require(joining.Get<ProfileRecord>().GuildUID == 0, "that player has joined another guild",
                SYSTEM_LOG::SL_GUILD_ALREADY_GUILD);
        std::erase(joining.Get<GuildMembershipRecord>().Applied, guild.GuildUID);
        Join(joining, guild, NORMAL);
    }
    ChatServer::TellGuildJoined(account, guild.GuildUID, uid, MemberOf(guild, uid).Name);
}

HANDLE(CWebREQ_GuildJoinReject) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, SUB_MASTER);
    const int64_t uid = ReadUID(request.UserUID);
    Require(std::erase_if(guild.Applicants, [&](const auto& entry) { return entry.UserUID == uid; }) > 0,
            "that player has not applied", SYSTEM_LOG::SL_GUILD_REJECT);
    if (!IsSimulated(uid)) std::erase(account.All.Of(uid).Get<GuildMembershipRecord>().Applied, guild.GuildUID);
}

// The three position changes share one path and differ in the position asked for.
HANDLE(CWebREQ_GuildMasterSuccession) {
    GuildEntry& guild = RequireOwnGuild(account);
    GuildMemberEntry& actor = RequireRank(account, guild, MASTER);
    const int64_t uid = ReadUID(request.UserUID);
    Require(uid != account.UID, "the master cannot change the master's own position");
    GuildMemberEntry& member = MemberOf(guild, uid);
    const auto position = GUILD_MEMBER_POSITION(request.MemberPosition);
    switch (position) {
        case SUB_MASTER: {
            Require(member.Position == NORMAL, "only a plain member is promoted");
            const auto subMasters = std::ranges::count(guild.Members, SUB_MASTER, &GuildMemberEntry::Position);
            Require(subMasters < SubMasterLimit(guild), "the guild has all the sub-masters it may");
            member.Position = SUB_MASTER;
            break;
        }
        case NORMAL:
            Require(member.Position == SUB_MASTER, "only a sub-master is demoted");
            member.Position = NORMAL;
            break;
        case MASTER:
            Require(member.Position == SUB_MASTER, "the master position passes to a sub-master");
            member.Position = MASTER;
            // The reference to the actor is still good: the list has not changed its size.
            actor.Position = NORMAL;
            answer.Guild = Wire(guild);
            answer.MemberList = WireMembers(guild);
            break;
        default: Refuse("no such position");
    }
    ChatServer::TellGuildPosition(account, guild.GuildUID, uid, member.Name, int(position));
}

HANDLE(CWebREQ_GuildMemberKick) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, MASTER);
    const int64_t uid = ReadUID(request.UserUID);
    Require(uid != account.UID, "the master does not expel the master");
    const GuildMemberEntry expelled = MemberOf(guild, uid);
    Require(expelled.Position == NORMAL, "a sub-master is demoted before being expelled");
    LeaveGuild(account, guild, uid);
    answer.MemberList = WireMembers(guild);
    ChatServer::TellGuildLeft(account, guild.GuildUID, uid, expelled.Name, true);
}

HANDLE(CWebREQ_GuildLeave) {
    GuildEntry& guild = RequireOwnGuild(account);
    Require(request.GuildUID == 0 || request.GuildUID == guild.GuildUID, "that is another guild",
            SYSTEM_LOG::SL_GUILD_NOT_MEMBER);
    Require(MemberOf(guild, account.UID).Position != MASTER, "the master hands over or dissolves the guild",
            SYSTEM_LOG::SL_GUILD_MEMBER_ERROR);
    const std::string name = MemberOf(guild, account.UID).Name;
    LeaveGuild(account, guild, account.UID);
    answer.JoinWaitTime = ServerClock::NowText();
    ChatServer::TellGuildLeft(account, guild.GuildUID, account.UID, name, false);
}

HANDLE(CWebREQ_GuildDissolution) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, MASTER);
    Require(guild.Members.size() == 1, "others are still in the guild", SYSTEM_LOG::SL_GUILD_MEMBER_ERROR);
    const int uid = guild.GuildUID;
    // The applicants hear that the guild is gone.
    for (const auto& applicant : guild.Applicants)
        if (!IsSimulated(applicant.UserUID))
            std::erase(account.All.Of(applicant.UserUID).Get<GuildMembershipRecord>().Applied, uid);
    const std::string name = MemberOf(guild, account.UID).Name;
    LeaveGuild(account, guild, account.UID);
    std::erase_if(Book(account).Guilds, [uid](const auto& entry) { return entry.GuildUID == uid; });
    answer.JoinWaitTime = ServerClock::NowText();
    ChatServer::TellGuildLeft(account, uid, account.UID, name, false);
    ChatServer::ForgetGuild(account, uid);
}

HANDLE(CWebREQ_GuildNameChange) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, MASTER);
    const std::string name = RequireGuildName(Book(account), request.GuildName, guild.GuildUID);
    // The price of the product that a new name is, as the client shows it; the game's setting when there is none.
    const auto product =
        ProductTables::Instance().GetProductTempletTypeFirst(PRODUCT_GOODS_TYPE::PGT_GUILD_CHANGE_NAME);
    const int price = product
                          ? product->PriceValue
                          : GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::GUILD_NAME_CHANGE_GOODS_VALUE);
    account.Pay(ASSET_TYPE::AT_CRYSTAL, price);
    guild.Name = name;
    answer.Guild = Wire(guild);
    answer.Asset_1 = account.Asset(ASSET_TYPE::AT_CRYSTAL).Quantity;
    answer.Asset_2 = account.Asset(ASSET_TYPE::AT_CRYSTAL_FREE).Quantity;
}

HANDLE(CWebREQ_GuildInfoChange) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, MASTER);
    Require(request.JoinType == GUILD_JOIN_TYPE::OPEN || request.JoinType == GUILD_JOIN_TYPE::ACCEPT ||
                request.JoinType == GUILD_JOIN_TYPE::HIDE,
            "no such way to join");
    Require(request.MarkUID == 0 || GuildTables::Instance().GetGuildMarkTemplet(request.MarkUID), "no such mark");
    const std::string description = PublishedBase64(request.Desc, TextRules::GuildInfo);
    const std::string notice = PublishedBase64(request.Notice, TextRules::GuildInfo);
    const std::string raidNotice = PublishedBase64(request.RaidNotice, TextRules::GuildRaidNotice);
    if (request.MarkUID != 0) guild.MarkUID = request.MarkUID;
    guild.Condition = request.JoinType;
    guild.Description = description;
    const bool newNotice = notice != guild.Notice;
    guild.Notice = notice;
    guild.RaidNotice = raidNotice;
    answer.Guild = Wire(guild);
    if (newNotice && !notice.empty()) ChatServer::TellGuildNotice(account, guild.GuildUID, notice);
}

HANDLE(CWebREQ_GuildMonolithLevelUp) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, MASTER);
    const auto standing = std::ranges::find(guild.Monolith, request.MonolithID);
    Require(standing != guild.Monolith.end(), "the guild has no such building", SYSTEM_LOG::SL_GUILD_MEMBER_ERROR);
    const auto current =
        Require(GuildTables::Instance().GetGuildMonolithTemplet(request.MonolithID), "no such building");
    const auto next = Require(GuildTables::Instance().GetGuildMonolithTemplet(current->NextLevelID),
                              "the building stands at its highest level");
    Require(GuildLevelOf(guild) >= next->NeedGuildLevel, "the guild's level is too low",
            SYSTEM_LOG::SL_GUILD_MEMBER_ERROR);
    Require(guild.Medal >= next->CostValue, "the guild has too few medals", SYSTEM_LOG::SL_GUILD_MEMBER_ERROR);
    guild.Medal -= next->CostValue;
    *standing = next->ID;
    answer.Guild = Wire(guild);
}

// The day's guild attendance is the member's own: the guild's count of today's attendees moves with it.
AFTER(CWebREQ_AttendanceReward) {
    if (request.AttendanceType != ATTENDANCE_TYPE::ATT_GUILD) return;
    GuildEntry& guild = RequireOwnGuild(account);
    MemberOf(guild, account.UID).AttendTime = GuildNow();
}

// The guild shop

namespace {

bool IsGuildShopCategory(PRODUCT_CATEGORY category) {
    using enum PRODUCT_CATEGORY;
    return category == PC_GUILD_DAILY || category == PC_GUILD_WEEKLY || category == PC_GUILD_MASTER;
}

DateTime GuildShopPeriodStart(PRODUCT_RESET_TYPE type) {
    switch (type) {
        case PRODUCT_RESET_TYPE::PRT_DAILY: return ServerClock::StartOf(Period::Day);
        case PRODUCT_RESET_TYPE::PRT_WEEKLY: return ServerClock::StartOf(Period::Week);
        case PRODUCT_RESET_TYPE::PRT_MONTHLY: return ServerClock::StartOf(Period::Month);
        default: return DateTime::UnixEpoch();
    }
}

/// Where the product's purchases are counted: the guild's for the master's goods, the member's own for the rest.
std::vector<GuildPurchaseEntry>& GuildPurchasesOf(Account& account, GuildEntry& guild, const CProductTemplet& product) {
    if (product.ProductCategory == PRODUCT_CATEGORY::PC_GUILD_MASTER) return guild.MasterPurchases;
    return account.Get<GuildShopRecord>().Purchases;
}

int GuildBoughtThisPeriod(std::vector<GuildPurchaseEntry>& purchases, const CProductTemplet& product) {
    const GuildPurchaseEntry* entry = FindEntry(purchases, &GuildPurchaseEntry::ProductID, product.ID);
    return entry && entry->Since == GuildShopPeriodStart(product.ProductResetType) ? entry->Count : 0;
}

int GuildShopLevelOf(const GuildEntry& guild) {
    return MonolithEffect(guild, GUILD_MONOLITH_EFFECT_TYPE::GUILD_SHOP_LEVEL, 0);
}

/// The goods that the guild shop sells, as a kind of reward and its id.
std::pair<REWARD_ITEM_TYPE, int> GuildShopGoods(const CProductTemplet& product) {
    switch (product.ProductGoodsType) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: return {REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_GOLD)};
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: return {REWARD_ITEM_TYPE::RIT_ASSET, int(ASSET_TYPE::AT_CRYSTAL_FREE)};
        case PRODUCT_GOODS_TYPE::PGT_ITEM: return {REWARD_ITEM_TYPE::RIT_ITEM, product.ProductGoodsID};
        default: Refuse("the guild shop does not sell those goods");
    }
}

}  // namespace

bool GuildShop::Sells(const CProductTemplet& product) { return IsGuildShopCategory(product.ProductCategory); }

void GuildShop::Buy(Account& account, const CProductTemplet& product, int count, CWebRES_ShopBuy& answer) {
    GuildEntry& guild = RequireOwnGuild(account);
    const bool forGuild = product.ProductCategory == PRODUCT_CATEGORY::PC_GUILD_MASTER;
    if (forGuild) RequireRank(account, guild, MASTER);
    Require(GuildShopLevelOf(guild) >= product.ProductLevel, "the guild's shop level is too low");
    const DateTime now = ServerClock::Now();
    Require(!CExtension::IsValidDateTime(product.StartDateTime) || product.StartDateTime <= now, "not on sale yet");
    Require(!CExtension::IsValidDateTime(product.EndDateTime) || now < product.EndDateTime, "no longer on sale");
    std::vector<GuildPurchaseEntry>& purchases = GuildPurchasesOf(account, guild, product);
    const int bought = GuildBoughtThisPeriod(purchases, product);
    Require(count >= 1 && count <= product.MaxBuyCount - bought, "that is more than may be bought");
    const int64_t price = int64_t(product.PriceValue) * count;
    const int64_t amount = int64_t(product.ProductGoodsValue) * count;
    Require(amount <= INT32_MAX, "that is more than may be bought");
    const auto [kind, id] = GuildShopGoods(product);

    GuildPurchaseEntry& entry = EnsureEntry(purchases, &GuildPurchaseEntry::ProductID, product.ID);
    entry.Count = bought + count;
    entry.Since = GuildShopPeriodStart(product.ProductResetType);
    answer.ProductID = product.ID;
    if (forGuild) {
        Require(product.ProductBuyType == PRODUCT_BUY_TYPE::PBT_GUILD_MEDAL, "the master's goods are paid in medals");
        Require(guild.Medal >= price, "the guild has too few medals");
        guild.Medal -= int(price);
        answer.GetGuildMedal = WSGuildMedal{guild.Medal};
        // The master buys for the guild: the goods come by mail.
        WSMailData mail;
        mail.MailType = MAIL_TYPE::MT_SYSTEM;
        mail.TextType = 1;
        mail.Subject = CExtension::EncodeBase64(guild.Name);
        mail.Body = CExtension::EncodeBase64(product.ProductName());
        mail.AttachList = {{.AttachType = int16_t(kind), .AttachValue = id, .AttachQuantity = int(amount)}};
        SendMail(account, std::move(mail));
        return;
    }
    Require(product.ProductBuyType == PRODUCT_BUY_TYPE::PBT_GUILD_COIN, "the guild's goods are paid in guild coins");
    answer.AssetList = account.Pay(ASSET_TYPE::AT_GUILD_COIN, price);
    account.Grant(kind, id, int(amount));
    const WSRewardData granted = account.Granted();
    for (const WSAssetData& asset : granted.AssetList) answer.AssetList.push_back(asset);
    if (!granted.ItemList.empty()) answer.GetItem = granted.ItemList.front();
}

HANDLE(CWebREQ_GuildShopInfo) {
    GuildEntry& guild = RequireOwnGuild(account);
    for (const auto product : ProductTables::Instance().GetProductTemplets()) {
        if (!IsGuildShopCategory(product->ProductCategory)) continue;
        WSProductPersonalSimpleData& state = answer.GuildShopInfo.emplace_back();
        state.ProductID = product->ID;
        state.BuyCount = int16_t(GuildBoughtThisPeriod(GuildPurchasesOf(account, guild, *product), *product));
    }
}

// States for tests and pictures

namespace {

void PutInGuild(Account& account, GUILD_MEMBER_POSITION position, int otherMembers, GUILD_JOIN_TYPE condition) {
    GuildBookRecord& book = Book(account);
    GuildEntry& guild = book.Guilds.emplace_back();
    guild.GuildUID = book.NextGuildUID++;
    guild.Name = "Emberkin";
    guild.Description = "Friends of the hearth.";
    guild.Notice = "Raid on Sunday!";
    guild.RaidNotice = "Sub bosses first; save your tickets for the main boss on the last day.";
    guild.Condition = condition;
    guild.MarkUID = FirstMarkUID();
    guild.Created = GuildNow().AddDays(-12);
    guild.Monolith = StartingMonoliths();
    guild.Medal = 1200;
    int64_t uid = FirstSimulatedUserUID + 50000 + guild.GuildUID % 1000 * 100;
    const char* names[] = {"Marrow", "Sable", "Quill", "Hale", "Rook", "Juniper", "Onyx", "Pike"};
    for (int i = 0; i < otherMembers; ++i)
        guild.Members.push_back(
            SimulatedMember(uid++, names[i % 8] + std::string(i >= 8 ? "+" : ""), 5000 + i * 400, 0, i * 13));
    if (position != MASTER && !guild.Members.empty()) guild.Members.front().Position = MASTER;
    GuildMemberEntry me = AsMember(account);
    me.Position = position;
    guild.Members.push_back(me);
    account.Get<ProfileRecord>().GuildUID = guild.GuildUID;
    account.Grant(ASSET_TYPE::AT_GUILD_COIN, 1000);
    SimulatedGuilds::Apply(guild);
}

void PromoteFirstNormals(GuildEntry& guild, int count) {
    for (auto& member : guild.Members)
        if (count > 0 && member.Position == NORMAL && IsSimulated(member.UserUID)) {
            member.Position = SUB_MASTER;
            --count;
        }
}

}  // namespace

const AccountState s_GuildNone("guild-none", "road", [](Account& account) { Book(account); });
const AccountState s_GuildMember("guild-member", "road",
                                 [](Account& account) { PutInGuild(account, NORMAL, 5, GUILD_JOIN_TYPE::ACCEPT); });
const AccountState s_GuildSubMaster("guild-sub-master", "road", [](Account& account) {
    PutInGuild(account, SUB_MASTER, 5, GUILD_JOIN_TYPE::ACCEPT);
});
// A sub-master whose master has not come for ten days: the guild passes to the player at the next look.
const AccountState s_GuildMasterAway("guild-master-away", "road", [](Account& account) {
    PutInGuild(account, SUB_MASTER, 5, GUILD_JOIN_TYPE::ACCEPT);
    GuildEntry& guild = RequireOwnGuild(account);
    const auto master = std::ranges::find(guild.Members, MASTER, &GuildMemberEntry::Position);
    if (master == guild.Members.end()) return;
    master->LoginTime = GuildNow().AddDays(-10);
    master->Away = true;
});
const AccountState s_GuildMaster("guild-master", "road", [](Account& account) {
    PutInGuild(account, MASTER, 4, GUILD_JOIN_TYPE::ACCEPT);
    PromoteFirstNormals(RequireOwnGuild(account), 1);
});
const AccountState s_GuildSolo("guild-solo", "road",
                               [](Account& account) { PutInGuild(account, MASTER, 0, GUILD_JOIN_TYPE::OPEN); });
const AccountState s_GuildFull("guild-full", "road", [](Account& account) {
    PutInGuild(account, MASTER, 0, GUILD_JOIN_TYPE::ACCEPT);
    GuildEntry& guild = RequireOwnGuild(account);
    int64_t uid = FirstSimulatedUserUID + 70000;
    for (int i = 1; int(guild.Members.size()) < Capacity(guild); ++i)
        guild.Members.push_back(SimulatedMember(uid++, "Member " + std::to_string(i), 6000, 0, 2));
});
const AccountState s_GuildSubMastersFull("guild-sub-masters-full", "road", [](Account& account) {
    PutInGuild(account, MASTER, 6, GUILD_JOIN_TYPE::ACCEPT);
    GuildEntry& guild = RequireOwnGuild(account);
    PromoteFirstNormals(guild, SubMasterLimit(guild));
});

// The guild raid: a season of sub bosses and then a main boss, which the members of a guild attack with their own
// teams. The server keeps each guild's bosses, geis, points and attacks, and each member's rewards; the simulated
// members of every guild attack on a timetable of their own, so the bosses fall and the rankings fill.

namespace {

using enum GuildRaidBossType;

constexpr int RaidAttackHours = 8;         ///< A simulated member attacks once in this many hours.
constexpr int RaidCatchUpHours = 24 * 40;  ///< The most hours that are played for the simulated members at once.
constexpr size_t RaidHistoryKept = 50;     ///< Attacks shown in the history, the latest first.
constexpr size_t RaidRankingShown = 50;
constexpr size_t RaidHonouredGuilds = 3;
constexpr int RaidKillRewardID = 8400577;  ///< The reward of one killed sub boss grade, beside its geis.
constexpr size_t RaidDeckSlots = 5;
constexpr int RaidDailyRewards = 2;  ///< Two attacks of a day are rewarded.

/// The current grade of one boss and what it has left.
struct RaidBossEntry {
    GuildRaidBossType Kind = SubBoss1;
    int GradeID = 0;
    int Grade = 0;  ///< Past the main boss's highest row it goes on counting.
    int HP = 0;
    REFLECT(RaidBossEntry, Kind, GradeID, Grade, HP)
};

struct RaidAttackEntry {
    int64_t HistoryUID = 0;
    int64_t UserUID = 0;
    int GradeID = 0;
    int Grade = 0;
    int Damage = 0;
    int Point = 0;
    int RemainHP = 0;
    int PlayTurn = 0;
    int BattlePower = 0;
    DateTime Time;
    std::vector<int> Geis;
    std::vector<int64_t> Team;
    REFLECT(RaidAttackEntry, HistoryUID, UserUID, GradeID, Grade, Damage, Point, RemainHP, PlayTurn, BattlePower, Time,
            Geis, Team)
};

struct RaidScoreEntry {
    int64_t UserUID = 0;
    int64_t Point = 0;
    int Damage = 0;
    REFLECT(RaidScoreEntry, UserUID, Point, Damage)
};

/// One guild in one season.
struct GuildRaidEntry {
    int GuildUID = 0;
    int SeasonID = 0;
    std::vector<RaidBossEntry> Bosses;
    std::vector<int> Geis;          ///< Owned by the guild, in the order won.
    std::vector<int> KilledGrades;  ///< The sub boss grades killed, in order.
    int MainKills = 0;
    int64_t Point = 0;
    std::vector<RaidScoreEntry> Scores;
    std::vector<RaidAttackEntry> History;
    std::vector<int64_t> Fighting;  ///< Members in a battle now.
    DateTime SimulatedUntil = DateTime::Min();
    int64_t NextHistoryUID = 1;
    REFLECT(GuildRaidEntry, GuildUID, SeasonID, Bosses, Geis, KilledGrades, MainKills, Point, Scores, History, Fighting,
            SimulatedUntil, NextHistoryUID)
};

struct GuildRaidBookRecord {
    std::vector<GuildRaidEntry> Raids;
    REFLECT(GuildRaidBookRecord, Raids)
};

/// A member's own side of a season.
struct GuildRaidMemberRecord {
    int SeasonID = 0;
    std::vector<int> PointRewards;
    std::vector<int> KillGradesRewarded;
    int MainKillsRewarded = 0;
    std::vector<WSGeisData> SelectedGeis;
    int RunningGradeID = 0;
    std::vector<int64_t> RunningTeam;
    std::vector<int> RunningGeis;
    REFLECT(GuildRaidMemberRecord, SeasonID, PointRewards, KillGradesRewarded, MainKillsRewarded, SelectedGeis,
            RunningGradeID, RunningTeam, RunningGeis)
};

/// Today's attacks: the daily rewards follow them, and a character fights once a day.
struct GuildRaidDayRecord {
    static constexpr Period Lasts = Period::Day;
    int Attacks = 0;
    std::vector<int> DailyRewards;
    std::vector<int64_t> Played;
    REFLECT(GuildRaidDayRecord, Attacks, DailyRewards, Played)
};

const GuildTables& RaidTables() { return GuildTables::Instance(); }

/// The season that runs now, from its start to its end; null outside every season.
Row<CGuildRaidTemplet> RaidSeasonAt(DateTime now) {
    for (const auto season : RaidTables().GetGuildRaidTemplets())
        if (season->StartDateTime <= now && now < season->EndDateTime) return season;
    return nullptr;
}

Row<CGuildRaidTemplet> RequireRaidSeason() {
    return Require(RaidSeasonAt(GuildNow()), "no raid season runs", SYSTEM_LOG::SL_GUILD_SEASON);
}

bool RaidBattlesOpen(const CGuildRaidTemplet& season, DateTime now) {
    return season.StartDateTime <= now && now < season.RewardDateTime;
}

RaidBossEntry FreshBoss(const CGuildRaidGradeTemplet& grade) {
    return RaidBossEntry{grade.GroupID, grade.ID, grade.Grade, grade.BossMonsterHP};
}

RaidBossEntry* BossOf(GuildRaidEntry& raid, GuildRaidBossType kind) {
    return FindEntry(raid.Bosses, &RaidBossEntry::Kind, kind);
}

bool SubBossesDown(GuildRaidEntry& raid) {
    for (const auto kind : {SubBoss1, SubBoss2}) {
        const RaidBossEntry* boss = BossOf(raid, kind);
        if (boss && boss->HP > 0) return false;
    }
    return true;
}

bool MainBossPhase(const CGuildRaidTemplet& season, GuildRaidEntry& raid, DateTime now) {
    return now > season.PhaseEndDateTime || SubBossesDown(raid);
}

/// The main boss's row at a grade; past the highest, the highest.
Row<CGuildRaidGradeTemplet> MainGradeRow(int seasonID, int grade) {
    const int highest = RaidTables().GetGuildRaidMaxGrade(seasonID, MainBoss);
    return RaidTables().GetGuildRaidGradeTemplet(seasonID, MainBoss, std::min(grade, highest));
}

int MainGradeLimit() {
    const int limit = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::GUILD_RAID_MAIN_BOSS_MAX_GRADE);
    return limit > 0 ? limit : 20;
}

/// Deals the damage to the boss of that kind: a killed sub boss gives its geis and makes way for its next grade, a
/// killed main boss comes back one grade higher. Gives what was dealt.
int Strike(GuildRaidEntry& raid, const CGuildRaidTemplet& season, GuildRaidBossType kind, int damage) {
    RaidBossEntry* boss = BossOf(raid, kind);
    if (!boss || boss->HP <= 0 || damage <= 0) return 0;
    const int dealt = std::min(damage, boss->HP);
    boss->HP -= dealt;
    if (boss->HP > 0) return dealt;
    if (kind == MainBoss) {
        ++raid.MainKills;
        if (boss->Grade >= MainGradeLimit()) return dealt;
        const auto next = MainGradeRow(season.ID, boss->Grade + 1);
        if (!next) return dealt;
        boss->Grade += 1;
        boss->GradeID = next->ID;
        boss->HP = next->BossMonsterHP;
        return dealt;
    }
    const auto grade = RaidTables().GetGuildRaidGradeTemplet(boss->GradeID);
    if (!grade) return dealt;
    raid.KilledGrades.push_back(grade->ID);
    for (const int geis : grade->BossGeisRewardList)
        if (!std::ranges::count(raid.Geis, geis)) raid.Geis.push_back(geis);
    if (const auto next = grade->NextID ? RaidTables().GetGuildRaidGradeTemplet(grade->NextID) : nullptr)
        *boss = FreshBoss(*next);
    return dealt;
}

int PointsFor(const CGuildRaidGradeTemplet& grade, int damage, int maxHP, int geisPerMille) {
    const int64_t base = maxHP > 0 ? int64_t(grade.BossFinishPoint) * damage / maxHP : 0;
    return int(std::max<int64_t>(0, base * (1000 + geisPerMille) / 1000));
}

RaidScoreEntry& ScoreOf(GuildRaidEntry& raid, int64_t userUID) {
    if (RaidScoreEntry* score = FindEntry(raid.Scores, &RaidScoreEntry::UserUID, userUID)) return *score;
    return raid.Scores.emplace_back(RaidScoreEntry{userUID, 0, 0});
}

/// Records an attack of a member on the boss that stands: its damage, its points and its line in the history.
RaidAttackEntry& RecordAttack(GuildRaidEntry& raid, const CGuildRaidTemplet& season, GuildRaidBossType kind,
                              int64_t userUID, int damage, int geisPerMille, DateTime when) {
    const RaidBossEntry before = *Require(BossOf(raid, kind), "the raid has no such boss");
    const auto grade = Require(RaidTables().GetGuildRaidGradeTemplet(before.GradeID), "the boss has no grade row");
    const int dealt = Strike(raid, season, kind, damage);
    const int point = PointsFor(*grade, dealt, grade->BossMonsterHP, geisPerMille);
    raid.Point += point;
    RaidScoreEntry& score = ScoreOf(raid, userUID);
    score.Point += point;
    score.Damage += dealt;
    RaidAttackEntry& attack = raid.History.emplace_back();
    attack.HistoryUID = raid.NextHistoryUID++;
    attack.UserUID = userUID;
    attack.GradeID = before.GradeID;
    attack.Grade = before.Grade;
    attack.Damage = dealt;
    attack.Point = point;
    attack.RemainHP = before.HP - dealt;
    attack.Time = when;
    return attack;
}

/// The simulated members' attacks from the last time they were played up to now, each on its own hour.
void PlaySimulatedAttacks(GuildEntry& guild, GuildRaidEntry& raid, const CGuildRaidTemplet& season) {
    const DateTime now = std::min(GuildNow(), season.RewardDateTime);
    DateTime from = std::max(raid.SimulatedUntil, season.StartDateTime);
    if (now - from > TimeSpan::FromHours(RaidCatchUpHours)) from = now.AddHours(-RaidCatchUpHours);
    const DateTime start = season.StartDateTime;
    for (DateTime hour = from; hour < now; hour = hour.AddHours(1)) {
        const int64_t hourIndex = int64_t((hour - start).TotalHours());
        for (const auto& member : guild.Members) {
            if (!IsSimulated(member.UserUID) || (hourIndex + member.UserUID) % RaidAttackHours != 0) continue;
            const auto kind = MainBossPhase(season, raid, hour) ? MainBoss : (member.UserUID % 2 ? SubBoss1 : SubBoss2);
            const RaidBossEntry* boss = BossOf(raid, kind);
            const GuildRaidBossType target = boss && boss->HP > 0 ? kind : (kind == SubBoss1 ? SubBoss2 : SubBoss1);
            const int damage = 3000 + int(member.UserUID % 9) * 1200;
            if (const RaidBossEntry* aimed = BossOf(raid, target); aimed && aimed->HP > 0)
                RecordAttack(raid, season, target, member.UserUID, damage, 0, hour).PlayTurn = 6;
        }
    }
    raid.SimulatedUntil = std::max(raid.SimulatedUntil, now);
    if (raid.History.size() > RaidHistoryKept * 4)
        raid.History.erase(raid.History.begin(), raid.History.end() - RaidHistoryKept);
}

GuildRaidEntry& RaidOf(Account& account, GuildEntry& guild, const CGuildRaidTemplet& season) {
    auto& raids = account.All.Common<GuildRaidBookRecord>().Raids;
    GuildRaidEntry* raid = nullptr;
    for (auto& entry : raids)
        if (entry.GuildUID == guild.GuildUID && entry.SeasonID == season.ID) raid = &entry;
    if (!raid) {
        raid = &raids.emplace_back();
        raid->GuildUID = guild.GuildUID;
        raid->SeasonID = season.ID;
        for (const int id : season.BossIDList)
            if (const auto grade = RaidTables().GetGuildRaidGradeTemplet(id)) raid->Bosses.push_back(FreshBoss(*grade));
    }
    PlaySimulatedAttacks(guild, *raid, season);
    return *raid;
}

GuildRaidMemberRecord& RaidMemberOf(Account& account, const CGuildRaidTemplet& season) {
    GuildRaidMemberRecord& mine = account.Get<GuildRaidMemberRecord>();
    if (mine.SeasonID != season.ID) mine = GuildRaidMemberRecord{.SeasonID = season.ID};
    return mine;
}

struct RaidContext {
    GuildEntry& Guild;
    Row<CGuildRaidTemplet> Season;
    GuildRaidEntry& Raid;
    GuildRaidMemberRecord& Mine;
};

/// Every guild's raid of the season, played up to now.
void PlayEveryRaid(Account& account, const CGuildRaidTemplet& season) {
    for (auto& guild : Book(account).Guilds) RaidOf(account, guild, season);
}

RaidContext RequireRaid(Account& account) {
    GuildEntry& guild = RequireOwnGuild(account);
    MemberOf(guild, account.UID);
    const auto season = RequireRaidSeason();
    PlayEveryRaid(account, *season);
    return RaidContext{guild, season, RaidOf(account, guild, *season), RaidMemberOf(account, *season)};
}

std::vector<int> PendingKillGrades(const RaidContext& raid) {
    std::vector<int> pending;
    for (const int grade : raid.Raid.KilledGrades)
        if (!std::ranges::count(raid.Mine.KillGradesRewarded, grade)) pending.push_back(grade);
    return pending;
}

/// The guilds of the season by points, the most first; a guild without points is not ranked. Every guild's raid has
/// been made before (`RequireRaid`), so that no reference into the raids moves.
std::vector<std::pair<GuildEntry*, int64_t>> RaidGuildRanking(Account& account, const CGuildRaidTemplet& season) {
    std::vector<std::pair<GuildEntry*, int64_t>> ranked;
    const auto& raids = account.All.Common<GuildRaidBookRecord>().Raids;
    for (auto& guild : Book(account).Guilds) {
        for (const auto& raid : raids)
            if (raid.GuildUID == guild.GuildUID && raid.SeasonID == season.ID && raid.Point > 0)
                ranked.emplace_back(&guild, raid.Point);
    }
    std::ranges::stable_sort(ranked, std::greater{}, &std::pair<GuildEntry*, int64_t>::second);
    return ranked;
}

int RaidRankOf(Account& account, const CGuildRaidTemplet& season, int guildUID) {
    const auto ranked = RaidGuildRanking(account, season);
    for (size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i].first->GuildUID == guildUID) return int(i) + 1;
    return 0;
}

RaidStanding RaidStandingOf(Account& account, int guildUID) {
    RaidStanding standing;
    const DateTime now = GuildNow();
    for (const auto season : RaidTables().GetGuildRaidTemplets()) {
        if (season->StartDateTime > now) continue;
        PlayEveryRaid(account, *season);
        const int rank = RaidRankOf(account, *season, guildUID);
        if (rank == 0) continue;
        if (season->EndDateTime > now) standing.Current = rank;
        standing.Best = standing.Best == 0 ? rank : std::min(standing.Best, rank);
    }
    return standing;
}

int GeisPerMille(const std::vector<int>& geis) {
    int sum = 0;
    for (const int id : geis)
        if (const auto row = RaidTables().GetGuildRaidGeisTemplet(id)) sum += row->GuildRaidPointIncrease;
    return sum;
}

/// A choice of geis that the guild owns, each once, with at most one that changes the boss.
void RequireOwnedGeis(const GuildRaidEntry& raid, const std::vector<int>& geis) {
    std::set<int> seen;
    int bossChanges = 0;
    for (const int id : geis) {
        const auto row = Require(RaidTables().GetGuildRaidGeisTemplet(id), "there is no such geis");
        Require(std::ranges::count(raid.Geis, id) > 0, "the guild does not own that geis");
        Require(seen.insert(id).second, "a geis is chosen twice");
        bossChanges += row->GeisType == GUILD_RAID_GEIS_TYPE::BOSS_CHANGE;
    }
    Require(bossChanges <= 1, "at most one geis changes the boss");
}

/// What a seal asks of a main boss team, kind by kind, as the game's team window reads it: -1 bars the kind, any other
/// count is the least of it that the team must bring. A seal of every kind but one asks for four of that one.
template <class E>
std::map<E, int> SealRules(const std::string& value, std::initializer_list<std::string_view> notKinds) {
    std::vector<std::string> sealed = Split(value, ',');
    std::erase(sealed, std::string());
    std::map<E, int> rules;
    std::vector<E> kinds;
    for (const E kind : EnumValues<E>())
        if (std::ranges::count(notKinds, EnumName(kind)) == 0) kinds.push_back(kind);
    if (kinds.size() >= 2 && sealed.size() == kinds.size() - 1) {
        for (const E kind : kinds)
            if (std::ranges::count(sealed, EnumName(kind)) == 0) rules[kind] = 4;
        return rules;
    }
    for (const std::string& name : sealed)
        if (const auto kind = ParseEnum<E>(name)) rules[*kind] = -1;
    return rules;
}

template <class E>
void RequireSealKept(const std::map<E, int>& rules, const std::vector<E>& members) {
    for (const auto& [kind, needed] : rules) {
        const auto count = std::ranges::count(members, kind);
        if (needed == -1)
            Require(count == 0, "a geis of the battle seals a member of the team");
        else
            Require(count >= needed, "the team brings too few of the one kind that the geis leave unsealed");
    }
}

/// The team keeps the seals of the geis chosen for the battle: a battle with a handicap is fought with it.
void RequireSealsKept(Account& account, const std::vector<int64_t>& team, const std::vector<int>& geis) {
    std::vector<CHARACTER_ELEMENT_TYPE> elements;
    std::vector<CHARACTER_CLASS_TYPE> classes;
    for (const int64_t uid : team) {
        const WSCharacterData* owned = account.FindCharacter(uid);
        const auto record = owned ? CCharacterData(*owned).Templet : nullptr;
        if (!record) continue;
        elements.push_back(record->Element);
        classes.push_back(record->Class);
    }
    for (const int id : geis) {
        const auto row = RaidTables().GetGuildRaidGeisTemplet(id);
        if (!row) continue;
        if (row->GeisType == GUILD_RAID_GEIS_TYPE::SEALED_CLASS)
            RequireSealKept(SealRules<CHARACTER_CLASS_TYPE>(row->Value, {"CCT_NONE"}), classes);
        if (row->GeisType == GUILD_RAID_GEIS_TYPE::SEALED_ELEMENT)
            RequireSealKept(SealRules<CHARACTER_ELEMENT_TYPE>(row->Value, {"CET_NONE", "CET_MAX"}), elements);
    }
}

std::vector<int> SelectedGeisOf(const GuildRaidMemberRecord& mine, uint8_t deck) {
    const WSGeisData* found = nullptr;
    for (const auto& entry : mine.SelectedGeis)
        if (entry.DeckNum == deck) found = &entry;
    return found ? found->GeisList : std::vector<int>{};
}

/// The team of a start: owned characters, each once, none that fought the raid today.
std::vector<int64_t> RaidTeamOf(Account& account, const WSDeckData& deck) {
    std::vector<int64_t> team;
    std::set<int64_t> seen;
    const GuildRaidDayRecord& day = account.Get<GuildRaidDayRecord>();
    for (const std::string& text : deck.CharList) {
        const int64_t uid = text.empty() ? 0 : ReadUID(text);
        if (uid == 0) continue;
        Require(account.FindCharacter(uid), "the team holds a character of another player");
        Require(seen.insert(uid).second, "a character stands twice in the team");
        Require(!std::ranges::count(day.Played, uid), "that character has fought the raid today");
        team.push_back(uid);
    }
    Require(!team.empty() && team.size() <= RaidDeckSlots, "a raid team has one to five members");
    return team;
}

void StartRaidBattle(Account& account, RaidContext& raid, const CGuildRaidGradeTemplet& grade, const WSDeckData& deck,
                     std::vector<int> geis, CWebRES_GuildRaidStart& answer) {
    raid.Mine.RunningTeam = RaidTeamOf(account, deck);
    raid.Mine.RunningGradeID = grade.ID;
    raid.Mine.RunningGeis = std::move(geis);
    answer.Ticket = account.Pay(TICKET_TYPE::TICKET_GUILD_RAID, 1);
    ++MemberOf(raid.Guild, account.UID).RaidPlayCount;
    if (!std::ranges::count(raid.Raid.Fighting, account.UID)) raid.Raid.Fighting.push_back(account.UID);
}

/// Ends the member's running battle on that boss: the damage is held to what the boss had left, and the team has
/// fought for the day.
RaidAttackEntry& CompleteRaidBattle(Account& account, RaidContext& raid, GuildRaidBossType kind, int damage, int turns,
                                    CWebRES_GuildRaidMainComplete& answer) {
    Require(raid.Mine.RunningGradeID != 0, "no raid battle is under way");
    const RaidBossEntry* boss = Require(BossOf(raid.Raid, kind), "the raid has no such boss");
    Require(boss->GradeID == raid.Mine.RunningGradeID, "that boss is not the one the battle began on",
            SYSTEM_LOG::SL_GUILD_RAID_INFO);
    Require(damage >= 0, "a battle deals no negative damage");
    const std::vector<int> geis = std::exchange(raid.Mine.RunningGeis, {});
    const std::vector<int64_t> team = std::exchange(raid.Mine.RunningTeam, {});
    // No more than the team that went in could deal in the boss's turns, its curses on the boss's health included.
    const auto grade = RaidTables().GetGuildRaidGradeTemplet(boss->GradeID);
    const int64_t fought = BattleBounds::TurnsReported(turns, grade ? grade->BossTurnLimit : 0);
    BattleBounds::RequireDamageWithin(
        damage, BattleBounds::MostDamage(account, team, fought, grade ? grade->BossMonsterHP : 0), LocalCode::Invalid);
    raid.Mine.RunningGradeID = 0;
    std::erase(raid.Raid.Fighting, account.UID);
    RaidAttackEntry& attack =
        RecordAttack(raid.Raid, *raid.Season, kind, account.UID, damage, GeisPerMille(geis), GuildNow());
    // Other members read the turns and the team's power in the raid's history: the server's own figures.
    attack.PlayTurn = int(fought);
    attack.BattlePower = BattleBounds::TeamPower(account, team);
    attack.Geis = geis;
    attack.Team = team;
    GuildRaidDayRecord& day = account.Get<GuildRaidDayRecord>();
    ++day.Attacks;
    for (const int64_t uid : team) day.Played.push_back(uid);
    answer.TotalDamage = attack.Damage;
    answer.FinishPoint = attack.Point;
    // The points of this battle, which the guild gained; the member's season score is the ranking's to show.
    answer.TotalPoints = attack.Point;
    answer.RaidHistoryUID = attack.HistoryUID;
    return attack;
}

WSGuildRaidHistoryData WireAttack(GuildEntry& guild, const RaidAttackEntry& attack) {
    WSGuildRaidHistoryData row;
    row.GuildRaidHistoryUID = attack.HistoryUID;
    row.UserUID = attack.UserUID;
    if (const GuildMemberEntry* member = FindEntry(guild.Members, &GuildMemberEntry::UserUID, attack.UserUID)) {
        row.HeroName = CExtension::EncodeBase64(member->Name);
        row.Exp = member->Exp;
        row.FavoriteCharID = member->FavoriteCharID;
        row.FrameID = member->FrameID;
    }
    row.Damage = attack.Damage;
    row.Point = attack.Point;
    row.ID = attack.GradeID;
    row.Grade = attack.Grade;
    row.RemainHP = attack.RemainHP;
    row.PlayTurn = attack.PlayTurn;
    row.AttackTime = attack.Time;
    return row;
}

constexpr std::ptrdiff_t RaidSavedTeamSlots = 3;  ///< The tabs of the saved teams of one kind of boss.
constexpr size_t RaidTeamPlaces = 4;

/// A team a member has kept from one of their own attacks.
struct RaidSavedTeamEntry {
    int64_t SaveUID = 0;
    GuildRaidBossType Kind = MainBoss;
    int GradeID = 0;
    int Grade = 0;
    int Damage = 0;
    int Point = 0;
    int64_t HistoryUID = 0;
    std::vector<int> Geis;
    std::vector<int64_t> Team;
    DateTime Saved;
    REFLECT(RaidSavedTeamEntry, SaveUID, Kind, GradeID, Grade, Damage, Point, HistoryUID, Geis, Team, Saved)
};

struct RaidSavedTeamBook {
    int SeasonID = 0;
    int64_t NextSaveUID = 1;
    std::vector<RaidSavedTeamEntry> Teams;
    REFLECT(RaidSavedTeamBook, SeasonID, NextSaveUID, Teams)
};

RaidSavedTeamBook& RaidSavedTeams(Account& account, const CGuildRaidTemplet& season) {
    RaidSavedTeamBook& book = account.Get<RaidSavedTeamBook>();
    if (book.SeasonID != season.ID) book = RaidSavedTeamBook{.SeasonID = season.ID};
    return book;
}

WSGuildRaidSaveDeckData WireSavedTeam(Account& account, const RaidSavedTeamEntry& saved) {
    WSGuildRaidSaveDeckData row;
    row.Damage = saved.Damage;
    row.Point = saved.Point;
    row.Grade = saved.Grade;
    row.GuildRaidGradeID = saved.GradeID;
    row.GuildRaidSaveDeckUID = saved.SaveUID;
    row.GuildRaidHistoryUID = saved.HistoryUID;
    row.GeisList = saved.Geis;
    row.UpdateTime = WireDate(saved.Saved);
    row.CharAndItemList = TeamSnapshot(account, saved.Team);
    return row;
}

/// The heroes a simulated member fights the raid with: those they lend, or, for a member who lends none, three of the
/// sample game's heroes picked by their uid, so that every attack of the history has a team to show.
std::vector<int> SimulatedRaidHeroes(const SimulatedPlayer& member) {
    if (!member.Heroes.empty()) return member.Heroes;
    static constexpr int Sample[] = {2000001, 2000002, 2000003, 2000004, 2000005, 2000006, 2000007, 2000008, 2000009};
    std::vector<int> heroes;
    for (size_t i = 0; i < 3; ++i) heroes.push_back(Sample[(size_t(member.UID) + i * 2) % std::size(Sample)]);
    return heroes;
}

/// The heroes of an attack as they stand now: the player's own from their records, a simulated member's from the
/// heroes they fight with, up to a team's four places.
std::vector<WSDungeonClearDeckCharAndItemData> AttackTeam(Account& account, const RaidAttackEntry& attack) {
    if (attack.UserUID == account.UID) return TeamSnapshot(account, attack.Team);
    std::vector<WSDungeonClearDeckCharAndItemData> team;
    const SimulatedPlayer* member = Population::Find(attack.UserUID);
    if (!member) return team;
    const std::vector<int> heroes = SimulatedRaidHeroes(*member);
    for (size_t hero = 0; hero < heroes.size() && team.size() < RaidTeamPlaces; ++hero) {
        if (!CharacterTables::Instance().GetCharacterTemplet(heroes[hero])) continue;
        WSCharacterData character{.CharUID = Population::SupporterUID(*member, hero), .CharID = heroes[hero]};
        character.First = character.Second = character.Ultimate = character.ChainPassive = 1;
        character.UserUID = attack.UserUID;
        team.push_back(WSDungeonClearDeckCharAndItemData{character, {}});
    }
    return team;
}

}  // namespace

constexpr int RankingRewardGuild = 1;  ///< Rows of a guild's rank in the season.
constexpr int RankingRewardMvp = 2;    ///< Rows of a member's place among the guild's members.

/// The seasons whose ranking reward the member has taken.
struct GuildRaidRankingRewardRecord {
    std::vector<int> Taken;
    REFLECT(GuildRaidRankingRewardRecord, Taken)
};

/// The member's place among the guild's members of the raid by points, 1 the best; 0 without points.
int MemberPlaceOf(const GuildRaidEntry& raid, int64_t userUID) {
    const RaidScoreEntry* own = nullptr;
    for (const auto& score : raid.Scores)
        if (score.UserUID == userUID) own = &score;
    if (!own || own->Point <= 0) return 0;
    return 1 + int(std::ranges::count_if(raid.Scores,
                                         [&](const RaidScoreEntry& score) { return score.Point > own->Point; }));
}

/// The season whose ranking waits to be paid to the member: its battles are over and it has not ended, the member
/// scored in it, and has not taken it yet.
Row<CGuildRaidTemplet> OwedRankingSeason(Account& account, GuildEntry& guild) {
    const auto season = RaidSeasonAt(GuildNow());
    if (!season || GuildNow() < season->RewardDateTime) return nullptr;
    if (std::ranges::count(account.Get<GuildRaidRankingRewardRecord>().Taken, season->ID)) return nullptr;
    PlayEveryRaid(account, *season);
    if (MemberPlaceOf(RaidOf(account, guild, *season), account.UID) == 0) return nullptr;
    return season;
}

HANDLE(CWebREQ_GuildRaidInfo) {
    RaidContext raid = RequireRaid(account);
    const GuildRaidDayRecord& day = account.Get<GuildRaidDayRecord>();
    answer.SeasonID = raid.Season->ID;
    answer.PlayedCharList = day.Played;
    answer.PlayCount = day.Attacks;
    answer.DailyRewardList = day.DailyRewards;
    answer.PointRewardList = raid.Mine.PointRewards;
    answer.KillRewardList = PendingKillGrades(raid);
    answer.IsMainBossKillReward = raid.Raid.MainKills > raid.Mine.MainKillsRewarded;
    answer.MyPoint = ScoreOf(raid.Raid, account.UID).Point;
    answer.GuildPoint = raid.Raid.Point;
    answer.GuildRanking = RaidRankOf(account, *raid.Season, raid.Guild.GuildUID);
    for (const auto& boss : raid.Raid.Bosses) {
        if (boss.Kind == MainBoss) {
            answer.GuildRaidMainBossInfo =
                WSGuildRaidMainBossData{raid.Guild.GuildUID, raid.Season->ID, uint8_t(boss.Grade), boss.HP};
            continue;
        }
        const auto grade = RaidTables().GetGuildRaidGradeTemplet(boss.GradeID);
        answer.RaidInfo.push_back(
            WSGuildRaidInfo{raid.Season->ID, boss.GradeID, boss.Grade, grade ? grade->BossDungeonID : 0, boss.HP});
    }
}

HANDLE(CWebREQ_GuildRaidCheck) {
    RaidContext raid = RequireRaid(account);
    const RaidBossEntry* boss = nullptr;
    for (const auto& entry : raid.Raid.Bosses)
        if (entry.GradeID == request.BossGradeID) boss = &entry;
    Require(boss, "that boss does not stand in the guild's raid", SYSTEM_LOG::SL_GUILD_RAID_INFO);
    answer.PlayCount = int(std::ranges::count_if(raid.Raid.Fighting, [&](int64_t uid) { return uid != account.UID; }));
}

HANDLE(CWebREQ_GuildRaidGeis) {
    RaidContext raid = RequireRaid(account);
    answer.GuildGeisList = raid.Raid.Geis;
    answer.MyGeisList = raid.Mine.SelectedGeis;
}

HANDLE(CWebREQ_GuildRaidGeisUpdate) {
    RaidContext raid = RequireRaid(account);
    Require(request.DeckNum < 30, "there is no such deck");
    RequireOwnedGeis(raid.Raid, request.SelectGeis);
    std::erase_if(raid.Mine.SelectedGeis, [&](const WSGeisData& entry) { return entry.DeckNum == request.DeckNum; });
    raid.Mine.SelectedGeis.push_back(WSGeisData{request.DeckNum, request.SelectGeis});
}

HANDLE(CWebREQ_GuildRaidRewardDaily) {
    RaidContext raid = RequireRaid(account);
    GuildRaidDayRecord& day = account.Get<GuildRaidDayRecord>();
    const int number = request.RequestID;
    Require(number >= 1 && number <= RaidDailyRewards, "there is no such reward");
    Require(day.Attacks >= number, "not enough attacks today");
    Require(!std::ranges::count(day.DailyRewards, number), "today's reward has been taken");
    const int rewards[] = {raid.Season->DailyEnterReward_1, raid.Season->DailyEnterReward_2};
    day.DailyRewards.push_back(number);
    account.GrantReward(Require(rewards[number - 1], "the season gives no such reward"));
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_GuildRaidRewardKill) {
    RaidContext raid = RequireRaid(account);
    const std::vector<int> pending = PendingKillGrades(raid);
    const bool mainKill = raid.Raid.MainKills > raid.Mine.MainKillsRewarded;
    Require(!pending.empty() || mainKill, "no kill reward is owed");
    for (const int grade : pending) {
        raid.Mine.KillGradesRewarded.push_back(grade);
        account.GrantReward(RaidKillRewardID);
    }
    if (mainKill) account.GrantReward(RaidKillRewardID, raid.Raid.MainKills - raid.Mine.MainKillsRewarded);
    raid.Mine.MainKillsRewarded = raid.Raid.MainKills;
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_GuildRaidRewardPoint) {
    RaidContext raid = RequireRaid(account);
    Row<CGuildRaidPointRewardTemplet> row;
    for (const auto entry : RaidTables().GetGuildRaidPointRewardTempletList(raid.Season->ID))
        if (entry->ID == request.RequestID) row = entry;
    Require(row, "there is no such point reward in the season");
    Require(ScoreOf(raid.Raid, account.UID).Point > 0, "the member has no points of its own",
            SYSTEM_LOG::SL_GUILD_RAID_INFO);
    Require(raid.Raid.Point >= row->NeedPointValue, "the guild has not the points");
    Require(!std::ranges::count(raid.Mine.PointRewards, row->ID), "that point reward has been taken");
    raid.Mine.PointRewards.push_back(row->ID);
    account.GrantReward(row->RewardID);
    answer.RewardList = account.RewardList();
}

HANDLE(CWebREQ_GuildRaidSubStart) {
    RaidContext raid = RequireRaid(account);
    const DateTime now = GuildNow();
    Require(RaidBattlesOpen(*raid.Season, now), "the raid's battles are over", SYSTEM_LOG::SL_GUILD_SEASON);
    Require(!MainBossPhase(*raid.Season, raid.Raid, now), "the sub bosses' phase is over",
            SYSTEM_LOG::SL_GUILD_RAID_INFO);
    const RaidBossEntry* boss = nullptr;
    for (const auto kind : {SubBoss1, SubBoss2})
        if (const RaidBossEntry* entry = BossOf(raid.Raid, kind); entry && entry->GradeID == request.ID) boss = entry;
    Require(boss && boss->HP > 0, "that sub boss does not stand", SYSTEM_LOG::SL_GUILD_RAID_INFO);
    const auto grade = Require(RaidTables().GetGuildRaidGradeTemplet(boss->GradeID), "the boss has no grade row");
    StartRaidBattle(account, raid, *grade, request.Deck, {}, answer);
}

HANDLE(CWebREQ_GuildRaidMainStart) {
    RaidContext raid = RequireRaid(account);
    const DateTime now = GuildNow();
    Require(RaidBattlesOpen(*raid.Season, now), "the raid's battles are over", SYSTEM_LOG::SL_GUILD_SEASON);
    Require(MainBossPhase(*raid.Season, raid.Raid, now), "the main boss does not stand yet",
            SYSTEM_LOG::SL_GUILD_RAID_INFO);
    const RaidBossEntry* boss = Require(BossOf(raid.Raid, MainBoss), "the raid has no main boss");
    Require(request.Grade == boss->Grade, "the main boss stands at another grade",
            SYSTEM_LOG::SL_GUILD_RAID_MAIN_BOSS_START_7);
    const auto grade = Require(RaidTables().GetGuildRaidGradeTemplet(boss->GradeID), "the boss has no grade row");
    std::vector<int> geis = SelectedGeisOf(raid.Mine, request.Deck.Num);
    RequireOwnedGeis(raid.Raid, geis);
    RequireSealsKept(account, RaidTeamOf(account, request.Deck), geis);
    StartRaidBattle(account, raid, *grade, request.Deck, std::move(geis), answer);
}

HANDLE(CWebREQ_GuildRaidSubComplete) {
    RaidContext raid = RequireRaid(account);
    const RaidBossEntry* running = nullptr;
    for (const auto kind : {SubBoss1, SubBoss2})
        if (const RaidBossEntry* entry = BossOf(raid.Raid, kind); entry && entry->GradeID == request.ID)
            running = entry;
    Require(running, "that sub boss does not stand", SYSTEM_LOG::SL_GUILD_RAID_INFO);
    const GuildRaidBossType kind = running->Kind;
    const std::vector<int> geisBefore = raid.Raid.Geis;
    CompleteRaidBattle(account, raid, kind, request.TotalDamage, request.ClearTurn, answer);
    for (const int geis : raid.Raid.Geis)
        if (!std::ranges::count(geisBefore, geis)) answer.GeisList.push_back(geis);
}

HANDLE(CWebREQ_GuildRaidMainComplete) {
    RaidContext raid = RequireRaid(account);
    const RaidBossEntry* boss = Require(BossOf(raid.Raid, MainBoss), "the raid has no main boss");
    Require(request.Grade == boss->Grade, "the main boss stands at another grade",
            SYSTEM_LOG::SL_GUILD_RAID_MAIN_BOSS_COMPLETE_7);
    CompleteRaidBattle(account, raid, MainBoss, request.TotalDamage, request.ClearTurn, answer);
}

HANDLE(CWebREQ_GuildRaidHistory) {
    RaidContext raid = RequireRaid(account);
    answer.RaidHistory.emplace();
    const auto& history = raid.Raid.History;
    for (auto it = history.rbegin(); it != history.rend() && answer.RaidHistory->size() < RaidHistoryKept; ++it)
        answer.RaidHistory->push_back(WireAttack(raid.Guild, *it));
}

HANDLE(CWebREQ_GuildRaidHistoryDeckInfo) {
    RaidContext raid = RequireRaid(account);
    const RaidAttackEntry* attack = FindEntry(raid.Raid.History, &RaidAttackEntry::HistoryUID, request.HistoryUID);
    Require(attack, "the guild's history holds no such attack", SYSTEM_LOG::SL_GUILD_RAID_INFO);
    WSGuildRaidHistoryDeckData deck;
    deck.HistoryUID = attack->HistoryUID;
    deck.GeisList = attack->Geis;
    deck.CharAndItemList = AttackTeam(account, *attack);
    deck.BattlePower = attack->BattlePower;
    // A simulated member's attack keeps no power of its own: it is that of the heroes shown.
    if (deck.BattlePower == 0 && attack->UserUID != account.UID)
        if (const SimulatedPlayer* member = Population::Find(attack->UserUID))
            for (const auto& place : deck.CharAndItemList)
                if (place.CharData)
                    deck.BattlePower += Population::BattlePower(place.CharData->CharID, member->Level, 0);
    answer.GuildRaidHistoryDeckInfo = std::move(deck);
}

HANDLE(CWebREQ_GuildRaidSaveDeckInfo) {
    RaidContext raid = RequireRaid(account);
    for (const RaidSavedTeamEntry& saved : RaidSavedTeams(account, *raid.Season).Teams)
        answer.GuildRaidSaveDeck.push_back(WireSavedTeam(account, saved));
}

HANDLE(CWebREQ_GuildRaidSaveDeck) {
    RaidContext raid = RequireRaid(account);
    const RaidAttackEntry* attack = FindEntry(raid.Raid.History, &RaidAttackEntry::HistoryUID, request.RaidHistoryUID);
    Require(attack && attack->UserUID == account.UID, "only one's own attack is saved as a team",
            SYSTEM_LOG::SL_GUILD_RAID_INFO);
    const auto grade = Require(RaidTables().GetGuildRaidGradeTemplet(attack->GradeID), "the boss has no grade row");
    std::vector<int64_t> team;
    std::set<int64_t> seen;
    for (const std::string& text : request.DeckCharList) {
        const int64_t uid = text.empty() ? 0 : ReadUID(text);
        Require(uid == 0 || account.FindCharacter(uid), "the team holds a character of another player");
        Require(uid == 0 || seen.insert(uid).second, "a character stands twice in the team");
        team.push_back(uid);
    }
    Require(!seen.empty() && team.size() <= RaidDeckSlots, "a saved team has one to five members");
    std::vector<int> geis;
    if (grade->GroupID == MainBoss && request.GeisList) {
        RequireOwnedGeis(raid.Raid, *request.GeisList);
        geis = *request.GeisList;
    }
    RaidSavedTeamBook& book = RaidSavedTeams(account, *raid.Season);
    RaidSavedTeamEntry* entry = nullptr;
    if (request.ChangeRaidSaveDeckUID != 0) {
        entry = FindEntry(book.Teams, &RaidSavedTeamEntry::SaveUID, request.ChangeRaidSaveDeckUID);
        Require(entry, "there is no such saved team", SYSTEM_LOG::SL_GUILD_RAID_INFO);
        Require(entry->Kind == grade->GroupID, "a saved team is replaced by one against the same kind of boss");
    } else {
        const auto sameKind = std::ranges::count(book.Teams, grade->GroupID, &RaidSavedTeamEntry::Kind);
        Require(sameKind < RaidSavedTeamSlots, "every slot of that boss holds a team");
        entry = &book.Teams.emplace_back();
        entry->SaveUID = book.NextSaveUID++;
    }
    entry->Kind = grade->GroupID;
    entry->GradeID = attack->GradeID;
    entry->Grade = attack->Grade;
    entry->Damage = attack->Damage;
    entry->Point = attack->Point;
    entry->HistoryUID = attack->HistoryUID;
    entry->Geis = std::move(geis);
    entry->Team = std::move(team);
    entry->Saved = GuildNow();
}

HANDLE(CWebREQ_GuildRaidLoadDeck) {
    RaidContext raid = RequireRaid(account);
    Require(request.DeckNum < 30, "there is no such deck");
    RaidSavedTeamBook& book = RaidSavedTeams(account, *raid.Season);
    const RaidSavedTeamEntry* saved =
        FindEntry(book.Teams, &RaidSavedTeamEntry::SaveUID, ReadUID(request.GuildRaidSaveDeckUID));
    Require(saved, "there is no such saved team", SYSTEM_LOG::SL_GUILD_RAID_INFO);
    if (saved->Kind == MainBoss) {
        RequireOwnedGeis(raid.Raid, request.GeisList);
        std::erase_if(raid.Mine.SelectedGeis,
                      [&](const WSGeisData& entry) { return entry.DeckNum == request.DeckNum; });
        raid.Mine.SelectedGeis.push_back(WSGeisData{request.DeckNum, request.GeisList});
    }
    // A hero given away since the team was saved leaves its place empty; the others keep what they wear now.
    for (const int64_t uid : saved->Team)
        answer.ItemEquipAllList.push_back(WSItemEquipAllData{uid && account.FindCharacter(uid) ? uid : 0, {}, {}, {}});
}

HANDLE(CWebREQ_GuildRaidRanking) {
    RaidContext raid = RequireRaid(account);
    const auto ranked = RaidGuildRanking(account, *raid.Season);
    for (size_t i = 0; i < ranked.size() && i < RaidRankingShown; ++i) {
        const GuildEntry& guild = *ranked[i].first;
        WSGuildRaidGuildRankingData row{int(i) + 1,          guild.MarkUID,
                                        GuildLevelOf(guild), CExtension::EncodeBase64(guild.Name),
                                        ranked[i].second,    guild.GuildUID};
        if (guild.GuildUID == raid.Guild.GuildUID) answer.MyGuildRanking = row;
        answer.GuildRanking.push_back(std::move(row));
    }
    std::vector<RaidScoreEntry> scores = raid.Raid.Scores;
    std::ranges::stable_sort(scores, std::greater{}, &RaidScoreEntry::Point);
    for (const auto& score : scores) {
        const GuildMemberEntry* member = FindEntry(raid.Guild.Members, &GuildMemberEntry::UserUID, score.UserUID);
        if (!member || score.Point <= 0) continue;
        WSGuildRaidMemberRankingData row;
        row.Ranking = int(answer.MemberRanking.size()) + 1;
        row.Exp = member->Exp;
        row.Damage = score.Damage;
        row.Point = score.Point;
        row.HeroName = CExtension::EncodeBase64(member->Name);
        row.FrameID = member->FrameID;
        row.FavoriteCharID = member->FavoriteCharID;
        row.UserUID = member->UserUID;
        answer.MemberRanking.push_back(std::move(row));
    }
    // The first guilds of every season that has ended, played to their end as the running one is.
    for (const auto past : RaidTables().GetGuildRaidTemplets()) {
        if (past->EndDateTime > GuildNow()) continue;
        PlayEveryRaid(account, *past);
        const auto honoured = RaidGuildRanking(account, *past);
        for (size_t i = 0; i < honoured.size() && i < RaidHonouredGuilds; ++i) {
            const GuildEntry& guild = *honoured[i].first;
            answer.GuildRaidHonorList.push_back(
                {past->ID, uint8_t(i + 1), guild.GuildUID, CExtension::EncodeBase64(guild.Name), guild.MarkUID});
        }
    }
}

namespace {

/// The member's title as worn now: the player's own from their profile, a simulated member's from the population.
int WornTitleOf(Account& account, int64_t userUID) {
    if (IsSimulated(userUID)) {
        const SimulatedPlayer* member = Population::Find(userUID);
        return member ? member->TitleID : 0;
    }
    return account.All.Of(userUID).Get<ProfileRecord>().Info.TitleID;
}

constexpr size_t RaidTopRankers = 3;  ///< The stands of the buff room.

}  // namespace

HANDLE(CWebREQ_GuildRaidRankingTop) {
    GuildEntry& guild = RequireOwnGuild(account);
    MemberOf(guild, account.UID);
    // Outside a season the room stands empty: nobody is ranked.
    const auto season = RaidSeasonAt(GuildNow());
    if (!season) return;
    PlayEveryRaid(account, *season);
    const GuildRaidEntry& raid = RaidOf(account, guild, *season);
    std::vector<RaidScoreEntry> scores = raid.Scores;
    std::ranges::stable_sort(scores, std::greater{}, &RaidScoreEntry::Point);
    for (const auto& score : scores) {
        if (answer.MemberRankingList.size() >= RaidTopRankers) break;
        const GuildMemberEntry* member = FindEntry(guild.Members, &GuildMemberEntry::UserUID, score.UserUID);
        if (!member || score.Point <= 0) continue;
        WSGuildRaidMemberRankingData row;
        row.Ranking = int(answer.MemberRankingList.size()) + 1;
        row.Exp = member->Exp;
        row.Damage = score.Damage;
        row.Point = score.Point;
        row.HeroName = CExtension::EncodeBase64(member->Name);
        row.FrameID = member->FrameID;
        row.FavoriteCharID = member->FavoriteCharID;
        row.TitleID = WornTitleOf(account, member->UserUID);
        row.UserUID = member->UserUID;
        answer.MemberRankingList.push_back(std::move(row));
    }
    answer.MyRank = MemberPlaceOf(raid, account.UID);
}

namespace {

/// The blessing that the guild's raid rank earns its members, once a season each, and the buffs it left running.
struct GuildRaidBuffRecord {
    int SeasonID = 0;
    DateTime Taken = DateTime::Min();
    std::vector<WSBuffInfo> Buffs;
    REFLECT(GuildRaidBuffRecord, SeasonID, Taken, Buffs)
};

/// When the member took the season's blessing, or the minimum date when not yet.
DateTime RaidBuffTakenIn(Account& account, const CGuildRaidTemplet& season) {
    const GuildRaidBuffRecord& record = account.Get<GuildRaidBuffRecord>();
    return record.SeasonID == season.ID ? record.Taken : DateTime::Min();
}

}  // namespace

HANDLE(CWebREQ_GuildRaidBuff) {
    GuildEntry& guild = RequireOwnGuild(account);
    MemberOf(guild, account.UID);
    const auto season = Require(RaidSeasonAt(GuildNow()), "no raid season runs", SYSTEM_LOG::SL_GUILD_SEASON);
    PlayEveryRaid(account, *season);
    const int rank = RaidRankOf(account, *season, guild.GuildUID);
    Require(rank >= 1, "the guild has no raid rank to be blessed for", SYSTEM_LOG::SL_GUILD_RAID_INFO);
    Require(RaidBuffTakenIn(account, *season) == DateTime::Min(), "the season's blessing has been taken",
            SYSTEM_LOG::SL_GUILD_RAID_INFO);
    const auto buff = Require(RaidTables().GetGuildBuffTempletByRanking(rank), "that rank earns no blessing");
    GuildRaidBuffRecord& record = account.Get<GuildRaidBuffRecord>();
    record = GuildRaidBuffRecord{.SeasonID = season->ID, .Taken = GuildNow()};
    const std::string expiry = GuildNow().AddSeconds(buff->BuffDuration).ToString();
    for (const int group : buff->BuffGroupIDList) record.Buffs.push_back(WSBuffInfo{group, expiry});
    answer.AddBuffList = record.Buffs;
}

AFTER(CWebREQ_UserEtc) {
    const GuildRaidBuffRecord& record = account.Get<GuildRaidBuffRecord>();
    for (const WSBuffInfo& buff : record.Buffs)
        if (const auto end = DateTime::Parse(buff.ExpiryDate); end && *end > GuildNow())
            answer.PersonalBuffInfo.push_back(buff);
}

HANDLE(CWebREQ_GuildRaidRankingReward) {
    GuildEntry& guild = RequireOwnGuild(account);
    MemberOf(guild, account.UID);
    Require(request.GuildUID == std::to_string(guild.GuildUID), "that is not the member's guild");
    const auto season = OwedRankingSeason(account, guild);
    Require(season, "no season's ranking reward waits for the member", SYSTEM_LOG::SL_GUILD_SEASON);
    const int rank = RaidRankOf(account, *season, guild.GuildUID);
    account.Get<GuildRaidRankingRewardRecord>().Taken.push_back(season->ID);
    std::vector<WSRewardData> lines(1);
    const auto grant = [&](int type, int place, REWARD_TYPE line) {
        bool granted = false;
        for (const auto row : RaidTables().GetGuildRaidRankingRewardTemplets(season->ID))
            if (row->Type == type && row->Min <= place && place <= row->Max && row->RewardID != 0) {
                account.GrantReward(row->RewardID);
                granted = true;
            }
        if (granted) lines.push_back(account.TakeGains(line));
    };
    grant(RankingRewardGuild, rank, REWARD_TYPE::RT_GUILD_RAID);
    grant(RankingRewardMvp, MemberPlaceOf(RaidOf(account, guild, *season), account.UID),
          REWARD_TYPE::RT_GUILD_RAID_MVP);
    lines.front() = account.Granted();
    lines.front().RewardType = REWARD_TYPE::RT_TOTAL;
    answer.Ranking = rank;
    answer.RewardList = std::move(lines);
}

AFTER(CWebREQ_GuildInfo) {
    GuildEntry* guild = OwnGuild(account);
    const auto season = RaidSeasonAt(GuildNow());
    if (!guild || !season) return;
    PlayEveryRaid(account, *season);
    GuildRaidEntry& raid = RaidOf(account, *guild, *season);
    GuildRaidMemberRecord& mine = RaidMemberOf(account, *season);
    const GuildRaidDayRecord& day = account.Get<GuildRaidDayRecord>();
    if (answer.Guild) {
        answer.Guild->GuildRaidID = season->ID;
        answer.Guild->GuildRaidPhase = MainBossPhase(*season, raid, GuildNow()) ? 2 : 1;
    }
    answer.GuildRaidPhase = MainBossPhase(*season, raid, GuildNow()) ? 2 : 1;
    answer.MyPoint = ScoreOf(raid, account.UID).Point;
    answer.GuildPoint = raid.Point;
    answer.PlayCount = day.Attacks;
    answer.DailyRewardList = day.DailyRewards;
    answer.PointRewardList = mine.PointRewards;
    std::vector<int> pending;
    for (const int grade : raid.KilledGrades)
        if (!std::ranges::count(mine.KillGradesRewarded, grade)) pending.push_back(grade);
    answer.KillRewardList = pending;
    answer.IsMainBossKillReward = raid.MainKills > mine.MainKillsRewarded;
    answer.GuildRaidRanking = RaidRankOf(account, *season, guild->GuildUID);
    // The client reads the raid rank from here; it earns the blessing, which is taken once a season.
    answer.GuildRanking = answer.GuildRaidRanking;
    answer.receiveBuffTime = WireDate(RaidBuffTakenIn(account, *season));
    answer.IsRankingReward = OwedRankingSeason(account, *guild) ? 1 : 0;
}

namespace {

/// One attack of the member today on a standing sub boss, the first one standing unless told to take the second; a
/// whole attack takes the grade's HP, a light one a single point.
void AttackSubBoss(Account& account, bool secondFirst, bool whole) {
    const auto season = RaidSeasonAt(GuildNow());
    if (!season) return;
    GuildEntry& guild = RequireOwnGuild(account);
    PlayEveryRaid(account, *season);
    GuildRaidEntry& raid = RaidOf(account, guild, *season);
    const RaidBossEntry* boss = BossOf(raid, secondFirst ? SubBoss2 : SubBoss1);
    if (!boss || boss->HP <= 0) boss = BossOf(raid, secondFirst ? SubBoss1 : SubBoss2);
    if (!boss || boss->HP <= 0) return;
    RecordAttack(raid, *season, boss->Kind, account.UID, whole ? boss->HP : 1, 0, GuildNow()).PlayTurn = 5;
    ++account.Get<GuildRaidDayRecord>().Attacks;
}

}  // namespace

// A member who has attacked a sub boss once today: the day's first reward, a point reward and a kill reward wait.
const AccountState s_GuildRaidAttacked("guild-raid-attacked", "guild-member",
                                       [](Account& account) { AttackSubBoss(account, false, true); });

// The same member after a second, light attack on the other sub boss: both rewards of the day wait.
const AccountState s_GuildRaidAttackedTwice("guild-raid-attacked-twice", "guild-raid-attacked",
                                            [](Account& account) { AttackSubBoss(account, true, false); });

// --- The guild's expeditions

namespace {

struct GuildDungeonBest {
    int DungeonID = 0;
    int Rank = 0;
    REFLECT(GuildDungeonBest, DungeonID, Rank)
};

/// The best rank that the member has reached in each expedition.
struct GuildDungeonBestRecord {
    std::vector<GuildDungeonBest> BestRanks;
    REFLECT(GuildDungeonBestRecord, BestRanks)
};

Row<CGuildDungeonTemplet> ExpeditionOf(int dungeonID) {
    const auto dungeon = StageTables::Instance().GetDungeonTemplet(dungeonID);
    if (!dungeon || dungeon->DungeonMode != DUNGEON_MODE::DM_GUILD_DUNGEON) return nullptr;
    return Require(RaidTables().GetGuildDungeonTempletByDungeonID(dungeonID), "that dungeon is no guild expedition");
}

bool ExpeditionOpenOn(const CGuildDungeonTemplet& expedition, DateTime day) {
    const auto today = GUILD_DUNGEON_OPEN_DAY_OF_WEEK(int(day.DayOfWeek()) + 1);
    return std::ranges::any_of(expedition.DayOfWeekList, [&](GUILD_DUNGEON_OPEN_DAY_OF_WEEK listed) {
        return listed == GUILD_DUNGEON_OPEN_DAY_OF_WEEK::DOW_ALL || listed == today;
    });
}

/// A run is over once the boss reaches its last band, so no run is credited with more than the most that any band
/// names; the blow that crosses it counts up to there.
int MostExpeditionDamage(const CGuildDungeonTemplet& expedition) {
    int most = 0;
    for (const auto band : RaidTables().GetGuildDungeonLevelTempletByGroupID(expedition.GuilDungeonLevelGorupID))
        most = std::max({most, band->MinDamage, band->MaxDamage});
    return most;
}

int BestExpeditionRank(Account& account, int dungeonID) {
    for (const GuildDungeonBest& best : account.Get<GuildDungeonBestRecord>().BestRanks)
        if (best.DungeonID == dungeonID) return best.Rank;
    return 0;
}

}  // namespace

// An expedition is fought by a member of a guild, on one of its days.
AFTER(CWebREQ_DungeonStart) {
    const auto expedition = ExpeditionOf(request.DungeonID);
    if (!expedition) return;
    GuildMemberEntry& member = MemberOf(RequireOwnGuild(account), account.UID);
    Require(ExpeditionOpenOn(*expedition, GuildNow()), "the expedition is closed today",
            SYSTEM_LOG::SL_GUILD_TIME_OVER);
    ++member.DungeonPlayCount;
}

// The run pays the reward of the band its damage ends in and keeps the best rank; the damage is held to what a run
// can deal.
AFTER(CWebREQ_DungeonComplete) {
    const auto expedition = ExpeditionOf(request.DungeonID);
    if (!expedition || request.IsClear != 1) return;
    const int damage = std::clamp(request.TotalDamage, 0, MostExpeditionDamage(*expedition));
    answer.TotalDamage = damage;
    const auto band = RaidTables().GetGuildDungeonLevelTempletByDamage(expedition->GuilDungeonLevelGorupID, damage);
    if (!band) return;
    GuildDungeonBest& best = EnsureEntry(account.Get<GuildDungeonBestRecord>().BestRanks, &GuildDungeonBest::DungeonID,
                                         expedition->DungeonID);
    best.Rank = std::max(best.Rank, band->Rank);
    if (band->RewardID == 0) return;
    account.GrantReward(band->RewardID);
    WSRewardData line = account.TakeGains(REWARD_TYPE::RT_NORMAL);
    WSRewardData total = account.Granted();
    total.RewardType = REWARD_TYPE::RT_TOTAL;
    if (!answer.RewardList.empty()) {
        total.CharExpList = answer.RewardList.front().CharExpList;
        answer.RewardList.front() = total;
    } else {
        answer.RewardList.push_back(total);
    }
    answer.RewardList.push_back(line);
}

// Each expedition's element line: the best rank reached and the bands it has.
AFTER(CWebREQ_PveInfo) {
    for (const auto expedition : RaidTables().GetGuildDungeonTemplets()) {
        WSPveInfo info{.DungeonMode = int(DUNGEON_MODE::DM_GUILD_DUNGEON),
                       .DungeonSubMode = int(expedition->DungeonElemetType) + 1};
        info.DungeonLevel = BestExpeditionRank(account, expedition->DungeonID);
        for (const auto band : RaidTables().GetGuildDungeonLevelTempletByGroupID(expedition->GuilDungeonLevelGorupID))
            info.MaxLevel = std::max(info.MaxLevel, band->Rank);
        answer.List.push_back(info);
    }
}
