/*
 * Lets the player tick several bosses of one raid and sweeps them one after another with a single
 * team. A banner finds the level it can sweep; the popup's RefreshUI adds up the tickets of the
 * ticked banners, redraws them and decides whether the sweep button works. A tap on a banner leads
 * back into RefreshUI, or into the sweep page if the banner sits there. The sweep is a routine
 * that sends one request per ticked boss, merges the answers, shows rewards and levels gained,
 * then refreshes. The team choice lives in the player's shared deck store, not in the popup.
 */
#include "ui/raids/raid_sweep.h"

#include "ui/team/team_panels.h"

#include "assets/sound_manager.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/contents/dungeon_result.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/auto_sell_setting_button.h"
#include "ui/controls/button.h"
#include "ui/display/dungeon_texts.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/dungeons/sweep_raid.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/small_popups.h"
#include "ui/raids/raid.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

// Looks the group up by the level itself, whereas the next helper takes the level as a position in
// the list. A missing group gives an empty row, which the callers test before use.
Row<CDungeonTemplet> RaidSweepDungeonOf(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode, int level) {
    const auto group = DungeonGroupTables::Instance().GetPVEGroupTemplet(mode, subMode, level);
    return group ? StageTables::Instance().GetDungeonTemplet(group->DungeonID) : Row<CDungeonTemplet>();
}

/// The dungeon of the level-th group of a boss, counted in the table's order.
Row<CDungeonTemplet> RaidSweepDungeonAt(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode, int level) {
    const auto groups = DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, subMode);
    // Levels count from 1 and the list from 0: with five groups, level 5 reads index 4, while 0
    // and 6 give an empty row.
    if (level < 1 || level > std::ssize(groups)) return {};
    const auto& group = groups[size_t(level - 1)];
    return group ? StageTables::Instance().GetDungeonTemplet(group->DungeonID) : Row<CDungeonTemplet>();
}

Shared<CCharacterDeck> RaidSweepTeam() { return CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon); }

}  // namespace

// ---- A boss's row ----

int CUIRaidSweepElement::GetLastLevel() const {
    // The list is walked to its end and a later match replaces an earlier one, so a gap does not
    // stop the search. If levels 1 and 3 qualify and level 2 has no plays left, the result is 3.
    int last = 0;
    auto& dungeons = CDungeonDataManager::Instance();
    for (const auto group : DungeonGroupTables::Instance().GetDungeonPVETemplets(m_eMode, m_eSubMode)) {
        const auto data = dungeons.GetDungeonData(group->DungeonID);
        const auto dungeon = StageTables::Instance().GetDungeonTemplet(group->DungeonID);
        if (!data || !dungeon) continue;
        // Missions 0, 1 and 2 must all be cleared; two out of three leave the level out.
        if (!data->GetClearMission(0) || !data->GetClearMission(1) || !data->GetClearMission(2)) continue;
        // A LimitCount of 0 means no daily cap. With a cap of 3 the level drops out at the third
        // clear of the day, and the boss falls back to the last other level that still qualifies.
        if (dungeon->LimitCount > 0 && data->ClearCountDaily >= dungeon->LimitCount) continue;
        last = group->Level;
    }
    return last;
}

int CUIRaidSweepElement::GetPveDailyBonusRemainCount() const {
    return CDungeonDataManager::Instance().GetPveDailyBonusRemainCount(m_eMode, int(m_eSubMode));
}

void CUIRaidSweepElement::SetData() {
    if (m_NameText) m_NameText->SetText(CUtilUI::GetDungeonSubModeName(m_eSubMode));
    m_BonusText->SetText(RaidRules::DailyBonusText(m_eMode, m_eSubMode));
    const int last = GetLastLevel();
    CExtension::SetActive(m_NotClearObj, last == 0);
    // A kind with no level to sweep gives its row to the note that says so.
    m_LevelText->GetNode()->SetActive(last != 0);
    m_BonusText->GetNode()->SetActive(last != 0);
    if (last == 0) {
        m_LevelText->SetText("");
        m_BonusText->SetText("");
    } else if (const auto dungeon = RaidSweepDungeonOf(m_eMode, m_eSubMode, last); dungeon && dungeon->LimitCount > 0) {
        // The plays left are the cap less today's clears, held at 0 or above: a cap of 3 with 1
        // clear shows (2/3). A dungeon without stored data counts as not played today.
        const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
        const int daily = data ? data->ClearCountDaily : 0;
        m_LevelText->SetText(Format("{0}{1}({2}/{3})", last, GetML("SYS_PVE_LEVEL"),
                                    std::max(0, dungeon->LimitCount - daily), dungeon->LimitCount));
    } else {
        m_LevelText->SetText(Format("{0}{1}", last, GetML("SYS_PVE_LEVEL")));
    }
    UpdateSelection();
}

void CUIRaidSweepElement::UpdateSelection() { CExtension::SetActive(m_SelectObj, IsSelected); }

void CUIRaidSweepElement::OnClickToggle() {
    // On a sweep page, the page's own progress flag and ticket sum apply. Here as below, a tap is
    // ignored while a sweep runs, because the running routine still reads IsSelected from the
    // banners it has yet to reach.
    if (m_SweepPage) {
        if (m_SweepPage->InProgress() || GetLastLevel() == 0) return;
        IsSelected = !IsSelected;
        SetData();
        return m_SweepPage->RecalculateTicket();
    }
    // Without a page the banner belongs to the special request popup. IsOpen fills the handle that
    // the next lines use.
    Handle<CUIRaidSpecialRequestSweep> sweep;
    if (!CUIManager::Instance().IsOpen(sweep) || sweep->InProgress() || GetLastLevel() == 0) return;
    IsSelected = !IsSelected;
    SetData();
    sweep->RefreshUI();
}

// ---- The popup ----

void CUIRaidSpecialRequestSweep::OnOpen() {
    PopupWindow::OnOpen();
    CloseLevelUp();
    // Makes the first RefreshUI after opening choose the bosses by itself. That call clears the
    // flag, so later refreshes keep the player's own choices.
    m_bAutoSelectEnable = true;
    m_TeamScrollView->m_OnClickItem = Guard([this](const TeamSlotInfo& slot) { OnClickTeamScrollCell(slot); });
    m_InProgress = false;
    CExtension::SetActive(m_AutoSellDecompositionSettingButton, true);
    CPlayer::Deck().m_eDungeonTeamType = DUNGEON_TEAM_TYPE::Dungeon;
}

void CUIRaidSpecialRequestSweep::OnClose() {
    m_TeamScrollView->Release();
    // Close passes no sound to its tween, so the closing sound comes from here.
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    m_InProgress = false;
    PopupWindow::OnClose();
}

void CUIRaidSpecialRequestSweep::SetRaidMode(DUNGEON_MODE mode) {
    // Must be set before the refresh, which hides the banners of other modes and leaves them out
    // of the sum.
    m_eMode = mode;
    RefreshUI();
}

void CUIRaidSpecialRequestSweep::RefreshUI() {
    m_TicketNeed = 0;
    const int held = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    int chosen = 0;
    for (const auto& row : m_banners) {
        const bool mine = row->m_eMode == m_eMode;
        row->GetNode()->SetActive(mine);
        if (!mine) continue;
        // A banner with no level to sweep adds no cost and does not count as chosen, even if its
        // flag is still set.
        if (const int last = row->GetLastLevel(); last > 0) {
            const auto dungeon = RaidSweepDungeonAt(row->m_eMode, row->m_eSubMode, last);
            const int cost = dungeon ? dungeon->GetRequireValue() : 0;
            if (m_bAutoSelectEnable) {
                // Bosses are taken in banner order as far as the tickets reach. With 30 held and
                // costs of 10, 25 and 20, the first is taken, the second would make 35 and is
                // passed over, and the third fits exactly. A boss with no daily bonus left is not
                // chosen here, though the player can still tick it.
                row->IsSelected = m_TicketNeed + cost <= held && row->GetPveDailyBonusRemainCount() >= 1;
                if (row->IsSelected) {
                    m_TicketNeed += cost;
                    ++chosen;
                }
            } else if (row->IsSelected) {
                m_TicketNeed += cost;
                ++chosen;
            }
        }
        // Comes after the choice above, since SetData also draws the selection mark.
        row->SetData();
    }
    m_bAutoSelectEnable = false;
    // The held amount is coloured when it falls short: 12 held against 20 needed is marked, 20
    // against 20 stays plain.
    const std::string heldText =
        held < m_TicketNeed ? Format("<color=#FA5A2C>{0}</color> ", held) : std::to_string(held);
    m_TicketText->SetText(Format("{0}/{1}", heldText, m_TicketNeed));
    std::vector<std::optional<TeamSlotInfo>> decks;
    const auto& list = CPlayer::Deck().CharacterDeckList;
    // A missing deck still gets an entry, with an empty name, so that positions in the list stay
    // equal to the deck indexes used for the selection and the scrolling below.
    for (int i = 0; i < std::ssize(list); ++i) decks.push_back(TeamSlotInfo{i, list[i] ? list[i]->DeckName : ""});
    m_TeamScrollView->GetNode()->SetActive(true);
    m_TeamScrollView->SetData(std::move(decks));
    m_TeamScrollView->SetSeletByIndex(CPlayer::Deck().CurrentCharacterDeckIndex);
    m_TeamScrollView->GotoCell(CPlayer::Deck().CurrentCharacterDeckIndex, JumpOffset::Center);
    ShowTeam();
    m_SweepButton->SetInteractable(chosen > 0);
}

void CUIRaidSpecialRequestSweep::ShowTeam() {
    const auto team = RaidSweepTeam();
    m_TeamText->SetText(team ? team->GetShowDeckName() : std::string());
    if (team) m_TeamSettingCharacterItem->SetDeckRaidSweep(team);
}

void CUIRaidSpecialRequestSweep::OnClickTeamScrollCell(const TeamSlotInfo& slot) {
    // The index goes into the shared deck store first, because ShowTeam asks that store for the
    // team again.
    CPlayer::Deck().CurrentCharacterDeckIndex = slot.Index;
    m_TeamScrollView->SetSeletByIndex(slot.Index);
    m_TeamScrollView->RefreshCells();
    ShowTeam();
}

void CUIRaidSpecialRequestSweep::ShowLevelUp(const OrderedMap<int64_t, int>& gains) {
    const auto team = RaidSweepTeam();
    if (!team || !m_TeamSettingCharacterItemInPopup) return;
    m_TeamSettingCharacterItemInPopup->SetDeckRaidSweep(team);
    // The team is already drawn at this point, but the popup stays hidden unless somebody gained
    // at least one level.
    if (!std::ranges::any_of(gains, [](const auto& gain) { return gain.second > 0; })) return;
    CExtension::SetActive(m_LevelUpPopup, true);
    for (int slot = 0; slot < int(m_TeamSettingCharacterItemInPopup->m_SlotItems.size()); ++slot) {
        // An empty place has uid 0 and is not looked up. A member who is missing from the gains,
        // or gained 0, shows no effect.
        const int64_t uid = team->GetCharacter(slot);
        const auto gain = uid != 0 ? gains.find(uid) : gains.end();
        if (gain == gains.end() || gain->second <= 0) continue;
        CDebug::Log(Format("levelup{0} {1}", uid, gain->second));
        m_TeamSettingCharacterItemInPopup->ShowLvUpEffect(slot);
    }
}

void CUIRaidSpecialRequestSweep::CloseLevelUp() { CExtension::SetActive(m_LevelUpPopup, false); }

void CUIRaidSpecialRequestSweep::OnClickTeam() { CUIManager::MoveWindow(MENU_STATE::TEAM, 0, true); }

void CUIRaidSpecialRequestSweep::OnClickSweepButton() {
    auto& ui = CUIManager::Instance();
    // A full inventory or a lack of tickets closes the popup, while an empty team leaves it open
    // with a message.
    if (CPlayer::ItemInventory().IsInventoryFull(true)) return CloseUI();
    const auto team = RaidSweepTeam();
    if (!team || team->CharacterCount() == 0) return void(ui.SimpleMessage(GetML("SYS_DECK_EMPTY_HERO"), 2));
    // The sum comes from the last RefreshUI, which a tap on a banner of this popup also runs.
    if (!CPlayer::CheckTicket(m_eMode, m_TicketNeed)) {
        if (const auto buy = ui.GetUI<CUIBuyTicketPopup>()) buy->Open(TICKET_TYPE::TICKET_STAMINA);
        return CloseUI();
    }
    Run(CoSweepMultiple());
}

Routine CUIRaidSpecialRequestSweep::CoSweepMultiple() {
    auto& ui = CUIManager::Instance();
    ui.LockWindows(true);
    m_SweepButton->SetInteractable(false);
    // Banners read this through InProgress and ignore taps until it is cleared at the end of the
    // run.
    m_InProgress = true;

    const auto team = RaidSweepTeam();
    // Built once, so that the requests of one run carry the same deck.
    const WSDeckData deck = team ? team->GetDeckData(true) : WSDeckData{};
    std::vector<Shared<CWebRES_DungeonUseSweepTicket>> answers;
    int sent = 0;
    for (const auto& row : m_banners) {
        if (row->m_eMode != m_eMode || !row->IsSelected) continue;
        const int last = row->GetLastLevel();
        const auto dungeon = last > 0 ? RaidSweepDungeonOf(row->m_eMode, row->m_eSubMode, last) : nullptr;
        if (!dungeon) continue;
        CWebREQ_DungeonUseSweepTicket request;
        request.DungeonID = dungeon->ID;
        request.Count = 1;
        // Three sweeps send 0, 1, 1. The value follows the requests sent, so a banner that is
        // skipped does not use up the 0.
        request.IsInven = sent == 0 ? 0 : 1;
        // Read again for each request, so that a change since the previous sweep is taken in.
        request.UsedInven = CPlayer::ItemInventory().GetInventoryEquipItemCount();
        request.DungeonMode = int(m_eMode);
        request.DungeonSubMode = int(row->m_eSubMode);
        request.DungeonLevel = last;
        request.Deck = deck;
        ++sent;
        // The answer is awaited before the next request goes out. A failed one adds nothing to the
        // answers, and the loop goes on to the next boss.
        const auto answer = CNetwork::Request(request);
        if (co_await answer) answers.push_back(answer.Result());
    }

    // The reward popup counts every sweep that was asked for; a refused one has been reported on its own.
    if (!answers.empty()) {
        // Merging gives the player one reward popup and at most one level window for the run, in
        // place of one per boss. Each is awaited, so they follow one another.
        const auto merged = CUIChallengeSweapPopup::CombineResult(answers);
        ui.UpdateTopMenuProperty();
        co_await ui.GetUI<CUISweepRewardPopup>()->OpenSweep(sent, *merged, false);
        if (merged->CUIDungenResultData && merged->CUIDungenResultData->m_nAddPlayerLevel >= 1)
            co_await ui.GetUI<CUILevelUpResult>()->Open(merged->CUIDungenResultData->m_nAddPlayerLevel, false);
        if (merged->CUIDungenResultData) ShowLevelUp(merged->CUIDungenResultData->m_CharacterAddLevel);
    }

    ui.LockWindows(false);
    // RefreshUI sets the button once more below, and turns it off if no ticked boss has a level
    // left to sweep.
    m_SweepButton->SetInteractable(true);
    m_InProgress = false;
    RefreshUI();
    if (Handle<CUIRaid> raid; ui.IsOpen(raid)) raid->RefreshTabs();
}
