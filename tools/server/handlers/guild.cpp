#include "base/unicode.h"
#include "data/config/game_config_tables.h"
#include "data/guild/guild_tables.h"
#include "data/shop/product_tables.h"
#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_messages.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/conversions.h"
#include "foundation/time_helpers.h"
#include "net/system_log.h"
#include "player/user/attendance_messages.h"
#include "server/handler.h"
#include "server/handlers/guild_shop.h"
#include "server/mail.h"
#include "server/states.h"
#include "ui/display/input_checks.h"

#include <algorithm>

// The guilds of the local server: those that players found, and a few simulated ones (open, by acceptance and
// hidden; one full and one nearly empty) whose members apply to a player's guild. Every rank is checked here from
// the server's own records: the client's buttons are only for the player's comfort.

namespace {

using enum GUILD_MEMBER_POSITION;

constexpr int FirstGuildUID = 8400001;
constexpr int64_t FirstSimulatedUserUID = 8400000000;
constexpr size_t MostPendingRequests = 10;
constexpr size_t ListedGuilds = 20;
constexpr int NameLeast = 2;
constexpr int NameMost = 8;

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
    REFLECT(GuildMemberEntry, UserUID, Position, Name, Exp, FavoriteCharID, FrameID, GuildPoint, LoginTime, AttendTime)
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

GuildMemberEntry SimulatedMember(int64_t uid, const std::string& name, int exp, int character, int hoursAgo) {
    GuildMemberEntry member;
    member.UserUID = uid;
    member.Name = name;
    member.Exp = exp;
    member.FavoriteCharID = character;
    member.LoginTime = GuildNow().AddHours(-hoursAgo);
    member.GuildPoint = int(uid % 97) * 10;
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

GuildBookRecord& Book(Account& account) {
    GuildBookRecord& book = account.All.Common<GuildBookRecord>();
    SimulatedGuilds::Seed(book);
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

/// A name of 2 to 8 UTF-16 units, no listed bad word, and no other guild's.
void RequireGuildName(GuildBookRecord& book, const std::string& name, int exceptGuild) {
    const size_t length = Utf16Length(name);
    Require(length >= size_t(NameLeast) && length <= size_t(NameMost), "a guild name is 2 to 8 characters long");
    Require(!CUtilUI::CheckBadWordName(name, false), "the guild name holds a forbidden word");
    for (const auto& guild : book.Guilds)
        if (guild.GuildUID != exceptGuild && guild.Name == name)
            Refuse("another guild has that name", SYSTEM_LOG::SL_GUILD_SAME_NAME);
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

// Finding and joining

HANDLE(CWebREQ_GuildInfo) {
    const DateTime left = account.Get<GuildMembershipRecord>().LeftTime;
    answer.LeavedTime = WireDate(left);
    GuildEntry* guild = OwnGuild(account);
    if (!guild) return;
    Refresh(account, *guild);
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

HANDLE(CWebREQ_GuildSearchInfo) {
    GuildEntry* guild = Require(FindGuild(Book(account), request.GuildUID), "there is no such guild",
                                SYSTEM_LOG::SL_GUILD_NOT_EXISTS_GUILD);
    if (guild->Condition == GUILD_JOIN_TYPE::HIDE && guild->GuildUID != account.Get<ProfileRecord>().GuildUID)
        Refuse("a hidden guild shows nothing", SYSTEM_LOG::SL_GUILD_NOT_EXISTS_GUILD);
    answer.Guild = Wire(*guild);
    answer.MemberList = WireMembers(*guild);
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
    const std::string name = CExtension::DecodeBase64(request.GuildName);
    RequireGuildName(book, name, 0);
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
    guild.Description = CExtension::DecodeBase64(request.Desc);
    guild.Notice = CExtension::DecodeBase64(request.Notice);
    guild.MarkUID = mark;
    guild.Condition = condition;
    guild.Created = GuildNow();
    guild.Monolith = StartingMonoliths();
    Join(account, guild, MASTER);
    SimulatedGuilds::Apply(guild);
    answer.Guild = Wire(guild);
    answer.Asset = account.Asset(ASSET_TYPE::AT_GOLD).Quantity;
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
        guild.Members.push_back(std::move(applicant));
        return;
    }
    Account& joining = account.All.Of(uid);
    Require(joining.Get<ProfileRecord>().GuildUID == 0, "that player has joined another guild",
            SYSTEM_LOG::SL_GUILD_ALREADY_GUILD);
    std::erase(joining.Get<GuildMembershipRecord>().Applied, guild.GuildUID);
    Join(joining, guild, NORMAL);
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
            return;
        }
        case NORMAL:
            Require(member.Position == SUB_MASTER, "only a sub-master is demoted");
            member.Position = NORMAL;
            return;
        case MASTER:
            Require(member.Position == SUB_MASTER, "the master position passes to a sub-master");
            member.Position = MASTER;
            // The reference to the actor is still good: the list has not changed its size.
            actor.Position = NORMAL;
            answer.Guild = Wire(guild);
            answer.MemberList = WireMembers(guild);
            return;
        default: Refuse("no such position");
    }
}

HANDLE(CWebREQ_GuildMemberKick) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, MASTER);
    const int64_t uid = ReadUID(request.UserUID);
    Require(uid != account.UID, "the master does not expel the master");
    Require(MemberOf(guild, uid).Position == NORMAL, "a sub-master is demoted before being expelled");
    LeaveGuild(account, guild, uid);
    answer.MemberList = WireMembers(guild);
}

HANDLE(CWebREQ_GuildLeave) {
    GuildEntry& guild = RequireOwnGuild(account);
    Require(request.GuildUID == 0 || request.GuildUID == guild.GuildUID, "that is another guild",
            SYSTEM_LOG::SL_GUILD_NOT_MEMBER);
    Require(MemberOf(guild, account.UID).Position != MASTER, "the master hands over or dissolves the guild",
            SYSTEM_LOG::SL_GUILD_MEMBER_ERROR);
    LeaveGuild(account, guild, account.UID);
    answer.JoinWaitTime = ServerClock::NowText();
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
    LeaveGuild(account, guild, account.UID);
    std::erase_if(Book(account).Guilds, [uid](const auto& entry) { return entry.GuildUID == uid; });
    answer.JoinWaitTime = ServerClock::NowText();
}

HANDLE(CWebREQ_GuildNameChange) {
    GuildEntry& guild = RequireOwnGuild(account);
    RequireRank(account, guild, MASTER);
    const std::string name = CExtension::DecodeBase64(request.GuildName);
    RequireGuildName(Book(account), name, guild.GuildUID);
    const int price = GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::GUILD_NAME_CHANGE_GOODS_VALUE);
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
    if (request.MarkUID != 0) guild.MarkUID = request.MarkUID;
    guild.Condition = request.JoinType;
    guild.Description = CExtension::DecodeBase64(request.Desc);
    guild.Notice = CExtension::DecodeBase64(request.Notice);
    guild.RaidNotice = CExtension::DecodeBase64(request.RaidNotice);
    answer.Guild = Wire(guild);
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

// Nor raid seasons.

HANDLE(CWebREQ_GuildRaidInfo) { Refuse("no raid season runs", SYSTEM_LOG::SL_GUILD_SEASON); }
HANDLE(CWebREQ_GuildRaidGeis) {
    answer.GuildGeisList.emplace();
    answer.MyGeisList.emplace();
}
HANDLE(CWebREQ_GuildRaidHistory) { answer.RaidHistory.emplace(); }
HANDLE(CWebREQ_GuildRaidSaveDeckInfo) {}
HANDLE(CWebREQ_GuildRaidRanking) {}
HANDLE(CWebREQ_GuildRaidRankingTop) {}
