/*
 * Shows one raid mode's banners with the stamina that the selected ones need, and sweeps them one
 * request after another. Open sets the mode and UpdateRaid works out selection and cost; SweapRaid
 * then checks the choice, inventory, team and stamina before CoSweepRaidMultiple sends the
 * requests, merges the answers and opens the reward popup. m_InProgress bars a second sweep while
 * one runs, and Release clears it if the page closes in between. The team picked in the scroll
 * list is stored in the player's deck data, not in the page.
 */
#include "ui/dungeons/sweep_raid.h"

#include "base/format.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/stage_tables.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/characters/team_slot_info.h"
#include "player/contents/dungeon_result.h"
#include "player/items/item_inventory.h"
#include "player/messages/dungeon_run_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/button.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/dungeons/sweep_reward_popup.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/stamina_use_confirm_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/auto_sell_popup.h"
#include "ui/lobby/small_popups.h"
#include "ui/raids/raid_sweep.h"
#include "ui/team/team_panels.h"

#include <algorithm>

namespace {

Shared<CCharacterDeck> SweepTeam() { return CPlayer::Deck().GetDeck(DUNGEON_TEAM_TYPE::Dungeon); }

}  // namespace

void CUISweepRaid::Open(DUNGEON_MODE mode) {
    GetNode()->SetActive(true);
    m_eMode = mode;
    // UpdateRaid uses this flag up. The automatic choice is therefore made once per opening, and
    // later refreshes, after buying stamina or after a sweep, keep the player's own marks.
    m_bAutoSelectEnable = true;
    if (m_bFirstOpen) InitContent();
    UpdateRaid();
}

void CUISweepRaid::InitContent() {
    m_bFirstOpen = false;
    if (m_SweepMain) m_SweepMain->CloseLevelUp();
    m_bAutoSelectEnable = true;
    for (const auto& banner : m_banners) banner->m_SweepPage = Handle<CUISweepRaid>(this);
    m_TeamScrollView->m_OnClickItem = Guard([this](const TeamSlotInfo& slot) { OnClickTeamScrollCell(slot); });
    m_InProgress = false;
    CPlayer::Deck().m_eDungeonTeamType = DUNGEON_TEAM_TYPE::Dungeon;
}

void CUISweepRaid::Release() {
    m_TeamScrollView->Release();
    // A run cut short by the close gives back what it took.
    if (m_InProgress) SetInProgress(false);
    m_bFirstOpen = true;
    if (const auto settlement = CUIManager::Instance().FindOpen<CUIRureziSettlementMain>())
        settlement->CheckEquipOpen();
}

Row<CDungeonTemplet> CUISweepRaid::GetLastClearDungeonTemplet(const CUIRaidSweepElement& banner, int level) const {
    // Levels count from 1 while the table counts from 0: with 10 groups, level 10 reads groups[9],
    // and levels 0 and 11 give an empty row, which callers test for.
    if (level < 1) return {};
    const auto groups = DungeonGroupTables::Instance().GetDungeonPVETemplets(m_eMode, banner.m_eSubMode);
    if (level > int(groups.size())) return {};
    return StageTables::Instance().GetDungeonTemplet(groups[level - 1]->DungeonID);
}

int CUISweepRaid::GetRaidSweepCount(const Row<CDungeonTemplet>& dungeon) {
    if (!dungeon) return 0;
    if (dungeon->LimitCount < 1) return RAID_SWEEP_COUNT;
    const auto data = CDungeonDataManager::Instance().GetDungeonData(dungeon->ID);
    // A dungeon without stored data counts as not cleared today. A limit of 3 with 1 clear leaves
    // 2 runs, a limit of 10 with none is cut to 6, and more clears than the limit give 0 instead
    // of a negative count.
    return std::clamp(dungeon->LimitCount - (data ? data->ClearCountDaily : 0), 0, RAID_SWEEP_COUNT);
}

bool CUISweepRaid::IsSweepable(const CUIRaidSweepElement& banner) const {
    // m_banners holds the banners of both raids, so the mode test keeps marks left on the other
    // tab out of this sweep.
    return banner.m_eMode == m_eMode && banner.IsSelected && banner.GetLastLevel() > 0;
}

void CUISweepRaid::UpdateRaid() {
    // This figure counts a single run per selected banner, unlike CalculateTotalTicketNeed, which
    // can count several.
    m_TicketNeed = 0;
    const int held = CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_STAMINA);
    CExtension::SetActive(m_RaidList1, m_eMode == DUNGEON_MODE::DM_RAID_1);
    CExtension::SetActive(m_RaidList2, m_eMode == DUNGEON_MODE::DM_RAID_2);
    for (const auto& banner : m_banners) {
        if (banner->m_eMode != m_eMode) continue;
        const int level = banner->GetLastLevel();
        // With no level cleared there is no dungeon to look up, so the banner is drawn without
        // adding to the cost.
        if (level == 0) {
            banner->SetData();
            continue;
        }
        const auto dungeon = GetLastClearDungeonTemplet(*banner, level);
        if (!dungeon || GetRaidSweepCount(dungeon) < 1) continue;
        const int cost = dungeon->GetRequireValue();
        // Banners are taken greedily in list order. Holding 50 with three costs of 20, the first
        // two are marked for 40 and the third is not, as it would bring the need to 60; a later
        // one costing 10 would still fit. A banner with no daily bonus left is passed over even if
        // there is stamina for it.
        if (m_bAutoSelectEnable)
            banner->IsSelected = held >= m_TicketNeed + cost && banner->GetPveDailyBonusRemainCount() >= 1;
        if (banner->IsSelected) m_TicketNeed += cost;
        // Drawn after the choice is settled, so that the banner can show its current mark.
        banner->SetData();
    }
    m_bAutoSelectEnable = false;

    const std::string heldText =
        held < m_TicketNeed ? Format("<color=#FA5A2C>{0}</color> ", held) : std::to_string(held);
    m_TicketText->SetText(Format("{0}/{1}", heldText, m_TicketNeed));

    std::vector<std::optional<TeamSlotInfo>> decks;
    const auto& list = CPlayer::Deck().CharacterDeckList;
    // An empty deck still gets an entry, with a blank name, so that positions in the list stay
    // equal to deck indexes. The selection and scroll calls below rely on that.
    for (int i = 0; i < std::ssize(list); ++i) decks.push_back(TeamSlotInfo{i, list[i] ? list[i]->DeckName : ""});
    m_TeamScrollView->SetData(std::move(decks));
    m_TeamScrollView->SetSeletByIndex(CPlayer::Deck().CurrentCharacterDeckIndex);
    m_TeamScrollView->GotoCell(CPlayer::Deck().CurrentCharacterDeckIndex);
    ShowTeam();
}

void CUISweepRaid::ShowTeam() {
    // Without a team, the row keeps what it showed before.
    if (const auto team = SweepTeam()) m_TeamSettingCharacterItem->SetDeckRaidSweep(team);
}

int CUISweepRaid::CalculateTotalTicketNeed(int most) const {
    int total = 0;
    for (const auto& banner : m_banners) {
        if (!IsSweepable(*banner)) continue;
        const auto dungeon = GetLastClearDungeonTemplet(*banner, banner->GetLastLevel());
        // With 4 runs left at 10 stamina each, a most of 6 adds 40 and a most of 1 adds 10. A raid
        // with no runs left adds nothing.
        if (dungeon) total += std::min(GetRaidSweepCount(dungeon), most) * dungeon->GetRequireValue();
    }
    return total;
}

// Runs are counted first, then inventory space, then the team, and the first check that fails
// decides the outcome. The run count ignores how many runs were asked for, since it only has to
// show that there is something to sweep.
bool CUISweepRaid::CheckSweepable() {
    auto& ui = CUIManager::Instance();
    int runs = 0;
    for (const auto& banner : m_banners)
        if (IsSweepable(*banner))
            runs += GetRaidSweepCount(GetLastClearDungeonTemplet(*banner, banner->GetLastLevel()));
    if (runs < 1) {
        ui.SimpleMessage(GetML("SYS_PVE_SWEEP_SELECT_DUNGEON_01"), 2);
        return false;
    }
    if (CPlayer::ItemInventory().IsInventoryFull(true)) return false;
    const auto team = SweepTeam();
    if (!team || team->CharacterCount() == 0) {
        ui.SimpleMessage(GetML("SYS_DECK_EMPTY_HERO"), 2);
        return false;
    }
    return true;
}

// Both sweep buttons arrive here, the six-run one after its confirmation. The checks run again
// because things may have changed while that popup was open. Too little stamina leads to the
// purchase popup, and the sweep does not resume by itself afterwards.
void CUISweepRaid::SweapRaid(int most) {
    if (m_InProgress || !CheckSweepable()) return;
    if (!CPlayer::CheckTicket(m_eMode, CalculateTotalTicketNeed(most))) return OnClickAddStamina();
    Run(CoSweepRaidMultiple(most));
}

void CUISweepRaid::OnClickSweap() { SweapRaid(1); }

void CUISweepRaid::OnClickSweap6() {
    // Checked before the popup opens too, so the player is not asked to confirm a sweep that
    // cannot start.
    if (m_InProgress || !CheckSweepable()) return;
    CUIManager::Instance().GetUI<CUIStaminaUseConfirmPopup>()->Open(
        GetML("SYS_SWEAP"), GetML("SYS_PVE_SWEEP_6_CONFIRM"), CalculateTotalTicketNeed(RAID_SWEEP_COUNT),
        Guard([this] { SweapRaid(RAID_SWEEP_COUNT); }));
}

// The window lock, the buttons and the flag change together, so each call with true needs one with
// false: at the end of CoSweepRaidMultiple, or in Release when the run is cut short.
void CUISweepRaid::SetInProgress(bool on) {
    CUIManager::Instance().LockWindows(on);
    m_SweepButton->SetInteractable(!on);
    // This button is optional in the layout, hence the test.
    if (m_SweepButton6) m_SweepButton6->SetInteractable(!on);
    m_InProgress = on;
}

Routine CUISweepRaid::CoSweepRaidMultiple(int most) {
    auto& ui = CUIManager::Instance();
    SetInProgress(true);
    const auto team = SweepTeam();
    // Taken once before the loop, so that each request carries the same team.
    const WSDeckData deck = team ? team->GetDeckData(true) : WSDeckData{};
    std::vector<Shared<CWebRES_DungeonUseSweepTicket>> answers;
    int total = 0;
    for (const auto& banner : m_banners) {
        if (!IsSweepable(*banner)) continue;
        const int level = banner->GetLastLevel();
        const auto dungeon = GetLastClearDungeonTemplet(*banner, level);
        if (!dungeon) continue;
        // For a daily limit of 3 with none used, a most of 6 asks for 3 runs and a most of 1 asks
        // for 1.
        const int count = std::min(GetRaidSweepCount(dungeon), most);
        if (count < 1) continue;
        CWebREQ_DungeonUseSweepTicket request;
        request.DungeonID = dungeon->ID;
        request.Count = count;
        request.DungeonMode = int(m_eMode);
        request.DungeonLevel = level;
        request.DungeonSubMode = int(banner->m_eSubMode);
        request.Deck = deck;
        // The first request sends 0, and those after an answer send 1. The equipment count below
        // is read anew for each request.
        request.IsInven = answers.empty() ? 0 : 1;
        request.UsedInven = CPlayer::ItemInventory().GetInventoryEquipItemCount();
        const auto answer = CNetwork::Request(request);
        // The first refusal ends the run; what came before it is still shown.
        if (!co_await answer) break;
        answers.push_back(answer.Result());
        // Only answered runs are counted: if two raids ask for 6 runs each and the second is
        // refused, the popup is told 6.
        total += count;
    }

    if (!answers.empty()) {
        // The answers are merged so that the player sees one reward popup for the whole run, not
        // one per raid.
        const auto merged = CUIChallengeSweapPopup::CombineResult(answers);
        ui.UpdateTopMenuProperty();
        // The wait lasts until the reward popup closes and completes its result, so the level-up
        // windows come after it and not on top of it.
        co_await ui.GetUI<CUISweepRewardPopup>()->OpenSweep(total, *merged, false);
        const auto* result = merged->CUIDungenResultData.Get();
        if (result && result->m_nAddPlayerLevel >= 1)
            co_await ui.GetUI<CUILevelUpResult>()->Open(result->m_nAddPlayerLevel, false);
        if (const auto shown = SweepTeam(); shown && m_TeamSettingCharacterItemInPopup) {
            m_TeamSettingCharacterItemInPopup->SetDeckRaidSweep(shown);
            const bool gained =
                result && std::ranges::any_of(result->m_CharacterAddLevel, [](const auto& g) { return g.second > 0; });
            if (gained) {
                if (m_SweepMain) m_SweepMain->OpenLevelUp();
                for (int slot = 0; slot < int(m_TeamSettingCharacterItemInPopup->m_SlotItems.size()); ++slot) {
                    // An empty slot has the uid 0 and is sent straight to end(), so it gets no
                    // effect. Gains are keyed by character uid, which is why each slot has to be
                    // translated first.
                    const int64_t uid = shown->GetCharacter(slot);
                    const auto gain =
                        uid != 0 ? result->m_CharacterAddLevel.find(uid) : result->m_CharacterAddLevel.end();
                    if (gain != result->m_CharacterAddLevel.end() && gain->second > 0)
                        m_TeamSettingCharacterItemInPopup->ShowLvUpEffect(slot);
                }
            }
        }
    }
    // Reached after a refusal as well, even when no answer came, so the lock does not outlast the
    // run. The refresh below then shows the runs and stamina that remain.
    SetInProgress(false);
    UpdateRaid();
    if (const auto settlement = ui.FindOpen<CUIRureziSettlementMain>()) settlement->RefreshUI();
}

void CUISweepRaid::OnClickAddStamina() {
    // The callback ends in UpdateRaid, which redraws the amounts and leaves the marked banners as
    // they are.
    CUIManager::Instance().GetUI<CUIBuyTicketPopup>()->Open(TICKET_TYPE::TICKET_STAMINA,
                                                            Guard([this] { RecalculateTicket(); }));
}

void CUISweepRaid::OnClickTeam() { CUIManager::MoveWindow(MENU_STATE::TEAM, 0, true); }

void CUISweepRaid::OnClickTeamScrollCell(const TeamSlotInfo& slot) {
    // The index goes into the player's deck data first, because UpdateRaid later restores the
    // highlighted entry from there.
    CPlayer::Deck().CurrentCharacterDeckIndex = slot.Index;
    m_TeamScrollView->SetSeletByIndex(slot.Index);
    m_TeamScrollView->RefreshCells();
    ShowTeam();
}

void CUISweepRaid::OnClickAutoSellDecomposition() {
    CUIManager::Instance().GetUI<CUIAutoSellDecompositionPopup>()->Open({});
}

void CUISweepRaid::OnClickClose() {
    if (m_SweepMain) m_SweepMain->Close();
}
