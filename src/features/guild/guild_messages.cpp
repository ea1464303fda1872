/*
 * Carries the server's answers on guild matters into the player's model. Each OnApply writes to
 * CPlayer::Guild(), except the one for a foreign guild, which keeps its result in the answer
 * itself. Their centre is m_MyGuildInfo, which is null for a player without a guild, so handlers
 * test it before writing through it. Some answers replace that object, which drops what earlier
 * answers had filled in, while others change it in place. Ids that an answer does not repeat are
 * taken from the request that it belongs to.
 */
#include "features/guild/guild_messages.h"

#include "features/guild/guild.h"
#include "features/progression/tasks/task_contents.h"
#include "foundation/conversions.h"
#include "net/client_error_manager.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"

#include <cstdlib>

namespace {

CGuild& GuildModel() { return CPlayer::Guild(); }

/// Counts towards the missions for applying to a guild.
void FeedGuildRequest(std::vector<std::pair<ASSET_TYPE, int64_t>> spent = {}) {
    CTaskContents tasks;
    tasks.CustomTask[CONTENT_TASK_TYPE::CTT_GUILD_REQUEST] = 1;
    tasks.AssetList = std::move(spent);
    AnswerSteps::FeedTasks(tasks);
}

void ClearGuild(const std::string& joinWaitTime) {
    GuildModel().m_MyGuildInfo = nullptr;
    GuildModel().SetGuildJoinWaitTime(joinWaitTime);
}

// Guilds that hide are left out; the others keep the order received.
std::vector<Shared<CGuildInfo>> ListedGuilds(const std::vector<WSGuildInfo>& records) {
    std::vector<Shared<CGuildInfo>> guilds;
    for (const auto& record : records) {
        if (record.Condition != GUILD_JOIN_TYPE::HIDE) guilds.push_back(MakeShared<CGuildInfo>(record));
    }
    return guilds;
}

// The order matters: the guild/info answer puts a new object in m_MyGuildInfo, so the position is
// read, and the applicants are stored, only after it. A normal member does not ask for the
// applicants.
Routine CoReloadGuild() {
    co_await CNetwork::Request(CWebREQ_GuildInfo());
    co_await CNetwork::Request(CWebREQ_GuildWaitAcceptList());
    const auto& mine = GuildModel().m_MyGuildInfo;
    if (mine && mine->m_MyGuildPosition != GUILD_MEMBER_POSITION::NORMAL)
        co_await CNetwork::Request(CWebREQ_GuildJoinRequestList());
}

}  // namespace

// The caller gets nothing to wait on, so the model may still be the old one when this returns.
void ReloadGuild() { RunDetached(CoReloadGuild()); }

// A code that CGuild::OnError takes ends here; the general handler is asked only when it returns
// false.
bool CWebRES_GuildAnswer::OnError(const CWebRequestBase& request) {
    return CGuild::OnError(code) || CWebResponseBase::OnError(request);
}

void CWebRES_GuildCreate::OnApply(const CWebRequestBase&) {
    if (Guild) CPlayer::Guild().CreateGuild(*Guild);
    // The answer holds the gold left, not the price, so the price comes from the change that
    // SetAsset returns. The mission wants a positive amount: a change of -500 is fed as 500.
    const WSAssetData change = CPlayer::SetAsset(ASSET_TYPE::AT_GOLD, Asset);
    FeedGuildRequest({{ASSET_TYPE::AT_GOLD, std::llabs(change.Quantity)}});
}

void CWebRES_GuildDissolution::OnApply(const CWebRequestBase&) { ClearGuild(JoinWaitTime); }

void CWebRES_GuildLeave::OnApply(const CWebRequestBase&) { ClearGuild(JoinWaitTime); }

void CWebRES_GuildInfo::OnApply(const CWebRequestBase&) {
    CGuild& guild = GuildModel();
    // A new object each time, so the applicants kept on the old one are gone until the join
    // request list is read again.
    guild.m_MyGuildInfo = Guild ? MakeShared<CGuildInfo>(*Guild) : nullptr;
    guild.SetGuildJoinWaitTime(LeavedTime);

    if (const auto& mine = guild.m_MyGuildInfo) {
        mine->UpdateMemberDatas(MemberList);
        mine->m_nGuildRaidRanking = GuildRanking;
        // An empty time is not parsed; Min() is also what the field holds by default.
        mine->m_ReceiveBuffDateTime =
            receiveBuffTime.empty() ? DateTime::Min() : CExtension::ParseDateTime(receiveBuffTime, true);
        mine->m_DailyRewardList = DailyRewardList;
        mine->m_PointRewardList = PointRewardList;
        mine->m_KillRewardList = KillRewardList;
        mine->m_IsMainBossKillReward = IsMainBossKillReward;
        mine->m_nCurrentGuildPhase = GuildRaidPhase;
        mine->m_nMyPoint = MyPoint;
        mine->m_nDailyPlayCount = PlayCount;
        mine->m_nGuildPoint = GuildPoint;
        // Without this record the flag keeps the value of the newly built object.
        if (GuildRaidFreePlayInfo) mine->m_IsFreePlay = GuildRaidFreePlayInfo->IsPlay || GuildRaidFreePlayInfo->Playing;
    }
    guild.m_strNewMasterName = CExtension::DecodeBase64(NewGuildMaster);
    guild.m_strOldMasterName = CExtension::DecodeBase64(OldGuildMaster);
    // Both are needed: with 0 points the check stays off even when the server sends 1.
    guild.m_bCheckSeasonRankingReward = IsRankingReward == 1 && MyPoint != 0;
    if (Attendance) CPlayer::Attendance().CreateAttendance(*Attendance);

    // An application was accepted while the player was away.
    if (Guild && !guild.m_WaitAcceptGuildInfoList.empty()) {
        // Emptying the list also keeps the next guild/info answer from counting the same
        // application again.
        guild.m_WaitAcceptGuildInfoList.clear();
        FeedGuildRequest();
    }
}

void CWebRES_GuildInfoChange::OnApply(const CWebRequestBase&) {
    if (Guild) CPlayer::Guild().SetGuildNoticeInfo(*Guild);
}

void CWebRES_GuildJoinRequest::OnApply(const CWebRequestBase& request) {
    if (Guild) {
        CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(*Guild);
        CPlayer::Guild().m_bIsCheckFirst = false;
    } else {
        // The answer does not name the guild when the application has to wait, so the id comes
        // from the request.
        CPlayer::Guild().AddWaitAcceptGuild(request.As<CWebREQ_GuildJoinRequest>().GuildUID);
    }
    FeedGuildRequest();
}

void CWebRES_GuildJoinRequestCancel::OnApply(const CWebRequestBase& request) {
    GuildModel().RemoveWaitAcceptGuild(request.As<CWebREQ_GuildJoinRequestCancel>().GuildUID);
}

void CWebRES_GuildJoinRequestList::OnApply(const CWebRequestBase&) {
    if (const auto& mine = GuildModel().m_MyGuildInfo)
        mine->m_GuildWaitAcceptUserList = CGuildMemberInfo::ConvertList(UserList);
}

void CWebRES_GuildMasterSuccession::OnApply(const CWebRequestBase&) {
    // The members and applicants of the old object go with it.
    if (Guild) CPlayer::Guild().m_MyGuildInfo = MakeShared<CGuildInfo>(*Guild);
}

void CWebRES_GuildMemberKick::OnApply(const CWebRequestBase& request) {
    const auto& mine = GuildModel().m_MyGuildInfo;
    if (!mine) return;
    const int64_t expelled = AnswerSteps::ParseUID(request.As<CWebREQ_GuildMemberKick>().UserUID);
    auto& members = mine->m_MyGuildMemberList;
    // The projection reads UserUID through the shared pointers, so the list must not hold null.
    const auto found = std::ranges::find(members, expelled, &CGuildMemberInfo::UserUID);
    if (found != members.end()) members.erase(found);
    mine->UpdateMemberDatas();
}

CWebREQ_GuildMemberList::CWebREQ_GuildMemberList() {
    if (const auto& mine = CPlayer::Guild().m_MyGuildInfo) GuildUID = mine->m_nGuildUID;
}

void CWebRES_GuildMemberList::OnApply(const CWebRequestBase&) {
    if (const auto& mine = GuildModel().m_MyGuildInfo) mine->UpdateMemberDatas(MemberList);
}

void CWebRES_GuildMonolithLevelUp::OnApply(const CWebRequestBase&) {
    // Updated in place, so the members and raid values already held on the object survive.
    if (const auto& mine = CPlayer::Guild().m_MyGuildInfo; mine && Guild) mine->UpdateData(*Guild);
}

void CWebRES_GuildNameChange::OnApply(const CWebRequestBase&) {
    if (const auto& mine = CPlayer::Guild().m_MyGuildInfo; mine && Guild)
        mine->m_GuildName = CExtension::DecodeBase64(Guild->GuildName);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL, Asset_1);
    CPlayer::SetAsset(ASSET_TYPE::AT_CRYSTAL_FREE, Asset_2);
    AnswerSteps::RefreshTopBar();
}

void CWebRES_GuildRecommend::OnApply(const CWebRequestBase&) {
    // Replaces the earlier list rather than adding to it; a search by name ends here too.
    GuildModel().m_SearchGuildInfoList = ListedGuilds(GuildList);
}

void CWebRES_GuildSearchInfo::OnApply(const CWebRequestBase&) {
    if (!Guild) return;
    GuildInfo = MakeShared<CGuildInfo>(*Guild);
    GuildInfo->m_nGuildRaidRanking = GuildRaidRanking;
    GuildInfo->UpdateMemberDatas(MemberList);
}

void CWebRES_GuildWaitAcceptList::OnApply(const CWebRequestBase&) { GuildModel().AddWaitAcceptGuild(GuildList); }
