/*
 * Turns server records of guilds and members into the objects that the guild screens read, and
 * works out from them the texts, limits and red dots. A guild record is copied first, and the
 * monoliths, including a default for each type not built, then give the level and the member
 * limits. A member list is converted and sorted before the counts are taken from it. Several
 * checks also read the player's own guild through CPlayer::Guild(), so their answer can depend on
 * more than the object they are called on.
 */
#include "features/guild/guild_info.h"

#include "data/characters/growth_tables.h"
#include "data/guild/guild_tables.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/conversions.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

namespace {

using enum GUILD_MEMBER_POSITION;

int AccountLevel(int exp) { return GrowthTables::Instance().GetAccountLevel(exp, 1); }

DateTime InfoNow() { return CPlayer::ServerTime_RealTime(); }

std::string NowConnectText() { return "<color=#F1F1F1>" + GetML("SYS_NOW_CONNECT") + "</color>"; }

}  // namespace

// A member

CGuildMemberInfo::CGuildMemberInfo(const WSGuildMemberInfo& member)
    : FavoriteCharacterID(member.FavoriteCharID),
      CostumeID(member.CostumeID),
      FusionCharID(member.FusionCharID),
      FrameID(member.FrameID),
      Level(AccountLevel(member.Exp)),
      GuildPoint(member.GuildPoint),
      DungoenPlayCount(member.DungeonPlayCount),
      RaidPlayCount(member.RaidPlayCount),
      GuildRaidPoint(member.Point),
      BattlePower(member.BattlePower),
      UserUID(member.UserUID),
      Name(CExtension::DecodeBase64(member.HeroName)),
      AttenTime(member.AttenTime),
      LoginTime(member.LoginTime),
      MemberPosition(member.MemberPosition) {}

// An application carries fewer fields: login time, points, play counts, battle power and position
// keep their class defaults.
CGuildMemberInfo::CGuildMemberInfo(const WSGuildRequestMemberData& applicant)
    : FavoriteCharacterID(applicant.FavoriteCharID),
      CostumeID(applicant.CostumeID),
      FusionCharID(applicant.FusionCharID),
      FrameID(applicant.FrameID),
      Level(AccountLevel(applicant.Exp)),
      UserUID(applicant.UserUID),
      Name(CExtension::DecodeBase64(applicant.HeroName)),
      AttenTime(applicant.AttenTime) {}

GuildMembers CGuildMemberInfo::ConvertList(const std::vector<WSGuildMemberInfo>& members) {
    GuildMembers list;
    for (const auto& member : members) list.push_back(MakeShared<CGuildMemberInfo>(member));
    // Position decides first and guild points break ties, both descending: of two members in the
    // same position with 200 and 300 points, the one with 300 comes first. Equal pairs keep the
    // order of the records.
    std::ranges::stable_sort(list, [](const auto& a, const auto& b) {
        return std::pair(int(a->MemberPosition), a->GuildPoint) > std::pair(int(b->MemberPosition), b->GuildPoint);
    });
    return list;
}

// Applicants are not sorted; they stay in the order of the records.
GuildMembers CGuildMemberInfo::ConvertList(const std::vector<WSGuildRequestMemberData>& applicants) {
    GuildMembers list;
    for (const auto& applicant : applicants) list.push_back(MakeShared<CGuildMemberInfo>(applicant));
    return list;
}

bool CGuildMemberInfo::IsMe() const { return UserUID == CPlayer::UserUID(); }

// Parses LoginTime as it stands, so check for an empty one first, as LastLoginTimeStr does.
TimeSpan CGuildMemberInfo::LastConnectTimeSpan() const {
    return InfoNow() - CExtension::ParseDateTime(LoginTime, true);
}

std::string CGuildMemberInfo::LevelNameStr() const { return Format("Lv.{0} {1}", Level, Name); }

// Picks the largest unit that reaches one and cuts off the fraction: 26 hours give 1 day, 90
// minutes give 1 hour. Under 5 minutes counts as connected now, and so does a negative span, which
// occurs when the recorded time is ahead of the clock.
std::string CGuildMemberInfo::GetLastTimeStr(TimeSpan since) {
    if (since.TotalDays() >= 1) return GetML("SYS_LOGIN_TIME_DAY", int(since.TotalDays()));
    if (since.TotalHours() >= 1) return GetML("SYS_LOGIN_TIME_HOUR", int(since.TotalHours()));
    if (since.TotalMinutes() < 5) return NowConnectText();
    return GetML("SYS_LOGIN_TIME_MIN", int(since.TotalMinutes()));
}

std::string CGuildMemberInfo::LastLoginTimeStr() const {
    // The empty check comes before the check for the player, so even the player's own row shows a
    // dash without a login time. LastAttendTimeStr asks in the opposite order.
    if (LoginTime.empty()) return "-";
    if (IsMe()) return NowConnectText();
    return GetLastTimeStr(LastConnectTimeSpan());
}

std::string CGuildMemberInfo::LastAttendTimeStr() const {
    if (IsMe()) return NowConnectText();
    if (AttenTime.empty()) return "-";
    return GetLastTimeStr(InfoNow() - CExtension::ParseDateTime(AttenTime, true));
}

std::string CGuildMemberInfo::GuildMemberPositionStr() const {
    // The text key is made from the enumerator's name, so renaming a position also changes the key
    // that is looked up.
    const std::string name = GetML("SYS_GUILD_MEMBER_POSITION_" + EnumName(MemberPosition));
    return MemberPosition == MASTER ? "<color=#d87a00>" + name + "</color>" : name;
}

// A guild

CGuildInfo::CGuildInfo(const WSGuildInfo& guild) { UpdateData(guild); }

// Can be called again on a live object: the member list, points and reward lists are not assigned
// here and survive.
void CGuildInfo::UpdateData(const WSGuildInfo& guild) {
    m_nGuildUID = guild.GuildUID;
    m_nMarkUID = guild.MarkUID;
    m_GuildName = CExtension::DecodeBase64(guild.GuildName);
    m_GuildDescStr = CExtension::DecodeBase64(guild.Description);
    m_GuildNoticeStr = CExtension::DecodeBase64(guild.Notice);
    m_GuildRaidNoticeStr = CExtension::DecodeBase64(guild.RaidNotice);
    m_Condition = guild.Condition;
    m_Monolith = guild.Monolith;
    m_nMemberCount = guild.MemberCount;
    m_nMedal = guild.Medal;
    m_nGuildLevel = guild.GuildLevel;
    m_nGuildRaidTopRanking = guild.GuildRaidTopRanking;
    m_nCurrentGuildRaidID = guild.GuildRaidID;
    // A listed guild does not say its raid: it is the one that the player's guild fights.
    if (m_nCurrentGuildRaidID == 0) {
        if (const auto& mine = CPlayer::Guild().m_MyGuildInfo) m_nCurrentGuildRaidID = mine->m_nCurrentGuildRaidID;
    }
    m_nGuildMasterFavoriteCharacterID = guild.FavoriteCharID;
    m_nGuildMasterFrameID = guild.FrameID;
    m_GuildCreateDateTime = CExtension::ParseDateTime(guild.CreatedDate, true);
    m_GuildMasterNameStr = Format("Lv.{0} {1}", AccountLevel(guild.Exp), CExtension::DecodeBase64(guild.HeroName));
    // Must come last: it reads the monoliths just copied and may replace the level taken from the
    // record.
    InitGuildValues();
}

// Derives the sub-master count, the player's position, the level and the limits from the member
// list and the monoliths. What has no source keeps its value, so with an empty member list the
// position stays as it was.
void CGuildInfo::InitGuildValues() {
    m_nCurrentSubMasterCount =
        int(std::ranges::count(m_MyGuildMemberList, SUB_MASTER, &CGuildMemberInfo::MemberPosition));
    const auto me = std::ranges::find_if(m_MyGuildMemberList, [](const auto& member) { return member->IsMe(); });
    if (me != m_MyGuildMemberList.end()) m_MyGuildPosition = (*me)->MemberPosition;

    // The list includes defaults for the types not built, so a guild without any monolith still
    // gets its limits from the tables. If two of one type are built, the later one overwrites the
    // earlier.
    for (const auto& monolith : GetCurrentMonolithTemplets()) {
        if (monolith->Type == GUILD_MONOLITH_TYPE::MEMBER) {
            m_nGuildLevel = monolith->MonolithLevel;
            // Effect types and values are paired by index, and the shorter list sets the end.
            // Types {MAX_GUILD_MEMBER, SUB_MASTER} with values {30, 2} give 30 members and 2
            // sub-masters.
            const size_t count = std::min(monolith->EffectTypeList.size(), monolith->EffectValueList.size());
            for (size_t i = 0; i < count; ++i) {
                if (monolith->EffectTypeList[i] == GUILD_MONOLITH_EFFECT_TYPE::MAX_GUILD_MEMBER)
                    m_nMaxMemberCount = monolith->EffectValueList[i];
                if (monolith->EffectTypeList[i] == GUILD_MONOLITH_EFFECT_TYPE::SUB_MASTER)
                    m_nMaxSubMasterCount = monolith->EffectValueList[i];
            }
        } else if (monolith->Type == GUILD_MONOLITH_TYPE::MARKET) {
            m_nShopLevel = monolith->EffectValueList.empty() ? 0 : monolith->EffectValueList.front();
        }
    }
}

// The list is replaced as a whole, so member pointers held from before no longer belong to it. It
// has to be in place before the counts are taken.
void CGuildInfo::UpdateMemberDatas(const std::vector<WSGuildMemberInfo>& members) {
    m_MyGuildMemberList = CGuildMemberInfo::ConvertList(members);
    UpdateMemberDatas();
}

// Run this after any change to the member list. It renews the counts and the player's position,
// but not the limits, which come from the monoliths.
void CGuildInfo::UpdateMemberDatas() {
    // The player's own row tells the player's position, in whichever guild it is found.
    for (const auto& member : m_MyGuildMemberList) {
        if (!member->IsMe()) continue;
        if (const auto& mine = CPlayer::Guild().m_MyGuildInfo) mine->m_MyGuildPosition = member->MemberPosition;
    }
    m_nCurrentSubMasterCount =
        int(std::ranges::count(m_MyGuildMemberList, SUB_MASTER, &CGuildMemberInfo::MemberPosition));
    // The length of the list takes the place of the count given by the guild record.
    m_nMemberCount = int(m_MyGuildMemberList.size());
}

// Returns the monoliths built, in the order of their IDs in the record, followed by the default of
// each type not built, in enum order. Callers rely on the built ones coming first.
std::vector<Row<CGuildMonolithTemplet>> CGuildInfo::GetCurrentMonolithTemplets() const {
    std::vector<Row<CGuildMonolithTemplet>> built;
    std::vector<GUILD_MONOLITH_TYPE> types;
    for (const int id : m_Monolith) {
        const auto monolith = GuildTables::Instance().GetGuildMonolithTemplet(id);
        // An ID without a table row is skipped, and its type then counts as not built.
        if (!monolith) continue;
        built.push_back(monolith);
        // The types covered, each once: a second building of one type covers no other.
        if (std::ranges::count(types, monolith->Type) == 0) types.push_back(monolith->Type);
    }
    const auto defaults = GuildTables::Instance().GetDefaultGuildMonolithTemplets();
    // Equal sizes mean that every type is covered, which holds as long as the tables have one
    // default for each type. A second default of one type would make this shortcut miss.
    if (types.size() == defaults.size()) return built;
    for (const auto type : EnumValues<GUILD_MONOLITH_TYPE>()) {
        if (std::ranges::count(types, type) > 0) continue;
        for (const auto monolith : defaults) {
            if (monolith->Type == type) built.push_back(monolith);
        }
    }
    return built;
}

std::string CGuildInfo::LevelNameStr() const { return Format("Lv.{0} {1}", m_nGuildLevel, m_GuildName); }

std::string CGuildInfo::MemberCountStr() const { return Format("{0}/{1}", m_nMemberCount, m_nMaxMemberCount); }

// Null for a mark that is not in the tables.
Shared<Sprite> CGuildInfo::GuildMarkIconSprite() const {
    const auto mark = GuildTables::Instance().GetGuildMarkTemplet(m_nMarkUID);
    return mark ? mark->IconSprite() : nullptr;
}

std::string CGuildInfo::GetJoinTypeStr() const {
    // A cleared search flag means the player has applied, and that outranks the join condition.
    if (!m_bSearchInfo) return GetML("SYS_GUILD_WAIT_ACCEPT");
    if (m_Condition == GUILD_JOIN_TYPE::ACCEPT) return GetML("SYS_GUILD_JOIN_CONDITION_ACCEPT");
    if (m_Condition == GUILD_JOIN_TYPE::OPEN) return GetML("SYS_GUILD_JOIN_CONDITION_OPEN");
    return "";
}

// Red dots

bool CGuildInfo::IsNotiGuildDungeonBattle() const { return CPlayer::CheckGuildDungeonTicket(1); }

// The battle period includes its start and excludes RewardDateTime, so at that exact moment the
// dot goes out. A ticket is needed as well.
bool CGuildInfo::IsNotiGuildRaidBattle() const {
    const auto raid = GuildTables::Instance().GetGuildRaidTemplet(m_nCurrentGuildRaidID);
    const DateTime now = InfoNow();
    return raid && raid->StartDateTime <= now && now < raid->RewardDateTime && CPlayer::CheckGuildRaidTicket(1);
}

// True as soon as one reward of any kind can be taken: daily first, then points, then sub-boss
// kills. Raid ID 0 means no raid and skips the table.
bool CGuildInfo::GetIsEnableRaidReward() const {
    const auto raid =
        m_nCurrentGuildRaidID == 0 ? nullptr : GuildTables::Instance().GetGuildRaidTemplet(m_nCurrentGuildRaidID);
    if (!raid) return false;
    const DateTime now = InfoNow();
    // Rewards stay open after the season's end until they are taken.
    if (raid->StartDateTime > now && raid->EndDateTime > now) return false;

    // An absent list counts as nothing taken, so rewards show as open until a list exists.
    const auto taken = [](const std::optional<std::vector<int>>& list, int value) {
        return list && std::ranges::count(*list, value) > 0;
    };
    // Daily rewards are numbered from 1, one for each play up to the cap. With 3 plays and {1, 2}
    // taken, number 3 is still open and the answer is true.
    for (int n = 1; n <= m_nDailyPlayCount && n <= CGuildRaidInfo::GUILD_RAID_DAILY_REWARD_TOTAL_COUNT; ++n) {
        if (!taken(m_DailyRewardList, n)) return true;
    }
    const auto& mine = CPlayer::Guild().m_MyGuildInfo;
    // Two sets of points matter: the player must have scored at least one, and the guild's total
    // must reach the reward's need. At a need of 500, a guild with exactly 500 qualifies.
    if (mine && mine->m_nMyPoint > 0) {
        for (const auto reward : GuildTables::Instance().GetGuildRaidPointRewardTempletList(m_nCurrentGuildRaidID)) {
            if (reward->NeedPointValue <= mine->m_nGuildPoint && !taken(m_PointRewardList, reward->ID)) return true;
        }
    }
    // This list works the other way round from the two above: an entry is a reward still waiting,
    // and SetGuildRaidSubBossKillReward empties it once they are taken.
    return m_KillRewardList && !m_KillRewardList->empty();
}

// Looks at the player's own guild, whichever object it is called on. The guild must have a ranking
// of 1 or more, and a valid receive time means the buff has already been taken.
bool CGuildInfo::GetIsEnableGuildRaidBuff() const {
    const auto& mine = CPlayer::Guild().m_MyGuildInfo;
    return mine && mine->m_nGuildRaidRanking >= 1 && !CExtension::IsValidDateTime(mine->m_ReceiveBuffDateTime);
}

bool CGuildInfo::GetIsEnableGuildBalloon() const {
    return GetIsEnableGuildRaidBuff() || GetIsEnableGuildDungeonSweep(true);
}

// A sweep needs the dungeon cleared at the highest rank of its group. If the group has ranks 1 to
// 3, a clear at 2 is refused because 3 is higher, and a clear at 3 passes. A dungeon with no clear
// on record is refused.
bool CGuildInfo::GetIsEnableGuildDungeonSweep(int nDungeonID, bool bCheckTicket) const {
    if (bCheckTicket && !CPlayer::CheckGuildDungeonTicket(1)) return false;
    const auto cleared = CDungeonDataManager::Instance().GetGuildDungeonClearRankTemplet(nDungeonID);
    if (!cleared) return false;
    return std::ranges::none_of(GuildTables::Instance().GetGuildDungeonLevelTempletByGroupID(cleared->GroupID),
                                [&](const auto& level) { return level->Rank > cleared->Rank; });
}

// One dungeon that can be swept is enough. Testing the ticket up front saves going through the
// dungeons when there is none.
bool CGuildInfo::GetIsEnableGuildDungeonSweep(bool bCheckTicket) const {
    if (bCheckTicket && !CPlayer::CheckGuildDungeonTicket(1)) return false;
    return std::ranges::any_of(GuildTables::Instance().GetGuildDungeonTemplets(), [&](const auto& dungeon) {
        return GetIsEnableGuildDungeonSweep(dungeon->DungeonID, bCheckTicket);
    });
}

std::string CGuildInfo::RaidBuffDescText(bool bShowRanking,
                                         const std::vector<WSGuildRaidMemberRankingData>& rankers) const {
    // A ranking without a buff leaves the name and the description empty, but the first line is
    // still built.
    const auto buff = GuildTables::Instance().GetGuildBuffTempletByRanking(m_nGuildRaidRanking);
    const std::string name = buff ? GetML(buff->NameID) : "";
    const std::string desc = buff ? GetML(buff->DescID) : "";
    std::string first = GetML("SYS_GUILD_BUFF_REWARD_TITLE");
    if (bShowRanking) {
        std::string names;
        // The slash goes before every name but the first, so two rankers read as A/B. The names
        // arrive in Base64.
        for (const auto& ranker : rankers)
            names += (names.empty() ? "" : "/") + CExtension::DecodeBase64(ranker.HeroName);
        first = GetML("SYS_GUILD_BUFF_GET_MES", names, name);
    }
    return first + "\n" + desc;
}

Handle<CUIMessageBox> CGuildInfo::ShowRaidBuffDescPopup(
    bool bShowRanking, const std::vector<WSGuildRaidMemberRankingData>& rankers) const {
    return CUIManager::Instance().SimpleMessage(RaidBuffDescText(bShowRanking, rankers), 10);
}
