// The guild balloon: one press takes the guild attendance, sweeps a guild dungeon with every ticket and receives the
// raid buff, whichever of them is there to take.

#include "ui/lobby/lobby.h"

#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_records.h"
#include "data/guild/guild_tables.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/guild/guild_raid_messages.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/display/reward_info.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"

namespace {

// A ticket slot that holds nothing counts as 0, which keeps both the attendance and the sweep from
// being tried.
int GuildDungeonTickets() {
    const auto& ticket = CPlayer::Tickets.at(size_t(TICKET_TYPE::TICKET_GUILD_DUNGEON));
    return ticket ? int(ticket->Quantity) : 0;
}

}  // namespace

// The node is switched before the text is built because UpdateGuildBalloonText returns early on an
// inactive node; the other way round, a balloon that has just appeared would keep its old wording.
// Without a guild the balloon is hidden.
void CUILobby::SetGuildBalloon() {
    if (!m_GuildRaidBuffButton) return;
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    m_GuildRaidBuffButton->GetNode()->SetActive(guild && guild->GetIsEnableGuildBalloon());
    UpdateGuildBalloonText();
}

void CUILobby::UpdateGuildBalloonText() {
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    if (!guild || !m_GuildRaidBuffText || !m_GuildRaidBuffButton || !m_GuildRaidBuffButton->GetNode()->IsActive())
        return;
    std::vector<std::string> lines;
    if (guild->GetIsEnableGuildRaidBuff()) lines.push_back(GetML("SYS_GUILD_BUFF_LOBBY_GET_BTN"));
    if (guild->GetIsEnableGuildDungeonSweep(true)) lines.push_back(GetML("SYS_GUILD_ATTENDENCE_DUNGEON_SWEEP"));
    m_GuildRaidBuffText->SetText(Join(lines, "\n"));
}

Routine CUILobby::Co_GuildDungeonSweepAndBuff() {
    // The flag turns away a second press while the first run still waits for an answer. Finish is
    // built after this check, so a press that was turned away cannot clear the flag of the run
    // under way.
    if (!CPlayer::Guild().m_MyGuildInfo || m_bGuildDungeonSweepAndBuff) co_return;
    m_bGuildDungeonSweepAndBuff = true;
    // However the run ends, the balloon is drawn again and may be pressed again.
    struct Finish {
        CUILobby* lobby;
        ~Finish() {
            lobby->m_bGuildDungeonSweepAndBuff = false;
            lobby->SetGuildBalloon();
        }
    } finish{this};

    RewardInfoList rewards;
    bool swept = false;
    const int tickets = GuildDungeonTickets();
    const auto sweepable = [] {
        const auto& guild = CPlayer::Guild().m_MyGuildInfo;
        return guild && guild->GetIsEnableGuildDungeonSweep(true);
    };

    // Attendance is taken as a step towards the sweep: without a ticket or a dungeon to sweep,
    // this block is passed over and the run goes straight to the raid buff.
    if (tickets >= 1 && sweepable()) {
        if (CPlayer::Guild().IsEnableAttend()) {
            CAttendance& attendance = CPlayer::Attendance();
            const auto track = attendance.CreateAttendance(ATTENDANCE_TYPE::ATT_GUILD);
            co_await attendance.ReqAttendanceReward(track);
            // An attendance that was not granted ends the whole run, so neither the sweep nor the
            // raid buff is asked for.
            if (!track->IsReceiveReward) co_return;
            track->IsShowRewardPopup = false;  // its lines join the balloon's own popup
            rewards.insert(rewards.end(), track->ResultInfoList.begin(), track->ResultInfoList.end());
        }

        const auto deck = CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon);
        // Sweeps one dungeon at most. Records that do not qualify are skipped, and the first that
        // does leaves the loop by a break, whether or not its request succeeds. The guild is read
        // again inside the loop because the attendance may have waited on the network in between.
        for (const auto& record : GuildTables::Instance().GetGuildDungeonTemplets()) {
            const auto& guild = CPlayer::Guild().m_MyGuildInfo;
            if (!record || !guild || !guild->GetIsEnableGuildDungeonSweep(record->DungeonID, true)) continue;
            if (!StageTables::Instance().GetDungeonTemplet(record->DungeonID)) break;

            CDungeonDataManager& dungeons = CDungeonDataManager::Instance();
            Shared<CDungeonData> data = dungeons.GetDungeonData(record->DungeonID);
            // A dungeon without local data gets a blank entry, because the request below takes its
            // mode and sub mode from there. If the entry still cannot be found, the sweep is given
            // up but the raid buff is not.
            if (!data) {
                WSDungeonData fresh;
                fresh.DungeonID = record->DungeonID;
                fresh.MissionClear = {0, 0, 0};
                dungeons.SetDungeonData(fresh);
                data = dungeons.GetDungeonData(record->DungeonID);
            }
            if (!data) break;
            data->SetSubMode(record->DungeonElemetType);

            CWebREQ_DungeonUseSweepTicket request;
            request.DungeonID = record->DungeonID;
            // Counted anew, since tickets was read before the attendance: should that raise 2
            // tickets to 3, the sweep asks for 3.
            request.Count = GuildDungeonTickets();
            request.DungeonLevel = 1;
            request.DungeonMode = int(data->DungeonMode);
            request.DungeonSubMode = int(data->DungeonSubMode);
            if (deck) request.Deck = deck->GetDeckData();
            request.IsInven = 0;
            request.UsedInven = CPlayer::ItemInventory().GetInventoryEquipItemCount();
            if (const auto answer = co_await CNetwork::Request(std::move(request))) {
                swept = true;
                rewards.insert(rewards.end(), answer->ResultInfoList.begin(), answer->ResultInfoList.end());
            }
            break;
        }
    }

    // Awaited with its popup, so that the reward popup opens after it and not on top of it.
    co_await Co_GuildRaidBuff();

    CUIManager::Instance().UpdateTopMenuProperty();
    if (rewards.empty()) co_return;
    co_await CUIManager::Instance()
        .OpenReward(rewards, true)
        ->SetTitle(GetML("SYS_REWARD_ITEM"))
        ->SetMessage(GetML(swept ? "SYS_GUILD_ATTENDENCE_DUNGEON_SWEEP_REWARD" : "SYS_ATTENDANCE_GUILD_TITLE"))
        ->Result();
}

Routine CUILobby::Co_GuildRaidBuff() {
    // A copy and not a reference, because it is used again after two waits during which
    // m_MyGuildInfo may change.
    const auto guild = CPlayer::Guild().m_MyGuildInfo;
    if (!guild || !guild->GetIsEnableGuildRaidBuff()) co_return;
    // The ranking comes before the buff because the popup shows its list; if it fails, the routine
    // ends with the buff not yet asked for.
    const auto ranking = co_await CNetwork::Request(CWebREQ_GuildRaidRankingTop());
    if (!ranking) co_return;
    if (!co_await CNetwork::Request(CWebREQ_GuildRaidBuff())) co_return;
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Guild_Buff_OBJ_Activation");
    const auto box = guild->ShowRaidBuffDescPopup(true, ranking->MemberRankingList);
    if (const auto bar = CUIManager::Instance().m_UITopMenu)
        bar->SetActiveHotTimeIcon(CBuffSystemManager::Instance().IsHotAnyTime());
    co_await Until([box] { return !box; });
}
