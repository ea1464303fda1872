/*
 * Writes the answers to the guild raid requests into the player's guild and its current season.
 * Details of the season go through `Raid()`, which gives null when there is no season, so an
 * answer that comes then is dropped rather than applied. Where an answer does not say what it
 * refers to, the handler reads that from the request. Claims are marked only after the total
 * reward has been received.
 */
#include "features/guild/guild_raid_messages.h"

#include "features/event_buffs/buff_system_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_messages.h"
#include "features/guild/guild_raid_info.h"
#include "features/progression/tasks/task_contents.h"
#include "net/network.h"
#include "net/system_log.h"
#include "player/messages/answer_steps.h"
#include "player/player.h"

namespace {

CGuild& RaidGuild() { return CPlayer::Guild(); }

/// Without a season nothing of it is kept.
CGuildRaidInfo* Raid() { return RaidGuild().m_RaidInfo.Get(); }

// The order matters: the geis answer is written into the season object that the season answer
// replaces, so if asked for earlier its lists would go down with the old object.
Routine CoReloadGuildRaid() {
    co_await CNetwork::Request(CWebREQ_GuildInfo());
    co_await CNetwork::Request(CWebREQ_GuildRaidInfo());
    co_await CNetwork::Request(CWebREQ_GuildRaidGeis());
}

}  // namespace

// Returns without waiting for the three answers, so callers cannot rely on fresh state right after
// it.
void ReloadGuildRaid() { RunDetached(CoReloadGuildRaid()); }

void CWebRES_GuildRaidBuff::OnApply(const CWebRequestBase&) {
    if (const auto& mine = RaidGuild().m_MyGuildInfo) mine->m_ReceiveBuffDateTime = CPlayer::ServerTime_RealTime();
    CBuffSystemManager::Instance().UpdateEventBuff(AddBuffList);
}

void CWebRES_GuildRaidCheck::OnApply(const CWebRequestBase& request) {
    if (auto* raid = Raid()) raid->SetBossPlayUserCount(request.As<CWebREQ_GuildRaidCheck>().BossGradeID, PlayCount);
}

void CWebRES_GuildRaidGeis::OnApply(const CWebRequestBase&) {
    if (auto* raid = Raid()) raid->SetGeisList(GuildGeisList, MyGeisList);
}

void CWebRES_GuildRaidGeisUpdate::OnApply(const CWebRequestBase& request) {
    const auto& update = request.As<CWebREQ_GuildRaidGeisUpdate>();
    if (auto* raid = Raid()) raid->m_SelectGeisDic.insert_or_assign(update.DeckNum, update.SelectGeis);
}

void CWebRES_GuildRaidHistory::OnApply(const CWebRequestBase&) {
    if (auto* raid = Raid()) raid->SetGuildRaidHistory(RaidHistory);
}

void CWebRES_GuildRaidHistoryDeckInfo::OnApply(const CWebRequestBase&) {
    if (auto* raid = Raid()) raid->SetGuildRaidHistoryDeck(GuildRaidHistoryDeckInfo);
}

void CWebRES_GuildRaidInfo::OnApply(const CWebRequestBase&) { RaidGuild().SetGuildRaidInfo(*this); }

// The season goes before the general handling runs, so that handling already finds none; other
// errors leave it in place.
bool CWebRES_GuildRaidInfo::OnError(const CWebRequestBase& request) {
    if (ErrorCode() == SYSTEM_LOG::SL_GUILD_SEASON) RaidGuild().m_RaidInfo = nullptr;
    return CWebResponseBase::OnError(request);
}

// Sub boss battles come through here too, their answer being derived from this one, so the season
// holds the UID of the last battle completed.
void CWebRES_GuildRaidMainComplete::OnApply(const CWebRequestBase&) {
    if (auto* raid = Raid()) raid->m_nRaidHistoryUID = RaidHistoryUID;
}

void CWebRES_GuildRaidStart::OnApply(const CWebRequestBase&) {
    // Without a ticket record there is no new balance and no task progress; the free play is
    // passed on either way.
    if (Ticket) {
        CTaskContents tasks;
        tasks.SetTicket(CPlayer::SetTicket(*Ticket));
        AnswerSteps::FeedTasks(tasks);
    }
    if (auto* raid = Raid()) raid->SetFreePlay(GuildRaidFreePlayInfo);
}

void CWebRES_GuildRaidRanking::OnApply(const CWebRequestBase&) {
    if (auto* raid = Raid()) raid->SetGuildRanking(*this);
}

void CWebRES_GuildRaidRankingReward::OnApply(const CWebRequestBase&) {
    const WSRewardData* total = FindReward(RewardList);
    if (!total) return;
    // The two parts only fill lines to show; the total is what the player is credited with.
    if (const WSRewardData* guild = FindReward(RewardList, REWARD_TYPE::RT_GUILD_RAID))
        AnswerSteps::AddRewardLines(ResultInfoList, *guild, false);
    if (const WSRewardData* mvp = FindReward(RewardList, REWARD_TYPE::RT_GUILD_RAID_MVP))
        AnswerSteps::AddRewardLines(MvpResultInfoList, *mvp, false);
    CPlayer::SetRewardList(*total);
}

bool CWebRES_GuildRaidReward::ReceiveTotal() { return ReceiveTotalReward(RewardList, ResultInfoList); }

void CWebRES_GuildRaidRewardDaily::OnApply(const CWebRequestBase& request) {
    if (ReceiveTotal()) RaidGuild().SetGuildRaidDailyReward(request.As<CWebREQ_GuildRaidRewardDaily>().RequestID);
}

void CWebRES_GuildRaidRewardKill::OnApply(const CWebRequestBase&) {
    if (ReceiveTotal()) RaidGuild().SetGuildRaidSubBossKillReward();
}

void CWebRES_GuildRaidRewardPoint::OnApply(const CWebRequestBase& request) {
    if (!ReceiveTotal()) return;
    const int id = request.As<CWebREQ_GuildRaidRewardPoint>().RequestID;
    if (auto* raid = Raid()) raid->m_AlreayGetPointRewardIDList.push_back(id);
    if (const auto& mine = RaidGuild().m_MyGuildInfo) {
        // The first claim creates the list: none and a claim of 3 become [3].
        if (!mine->m_PointRewardList) mine->m_PointRewardList.emplace();
        mine->m_PointRewardList->push_back(id);
    }
}

void CWebRES_GuildRaidSaveDeckInfo::OnApply(const CWebRequestBase&) {
    if (auto* raid = Raid()) raid->m_RaidSaveDeckDataList = GuildRaidSaveDeck;
}
