/*
 * Lists the arenas that can be swept for tickets, keeps a preview of cost and reward in step with
 * the player's choice, and sends the sweep request. Opening fills the list through
 * UpdatePvpMathList, which marks as many leading entries as the tickets cover. Both sweep buttons
 * end in CoSweep, which on success starts a refresh of the arena data, puts the result popup in
 * place of the list and updates other open windows. SelectMatchTab is shared with the arena
 * window, so opening points it at NpcTab and Release hands it back.
 */
#include "ui/dungeons/sweep_pvp.h"

#include "base/format.h"
#include "base/numeric.h"
#include "engine/ui/text.h"
#include "features/arena/arena_messages.h"
#include "features/arena/match_data.h"
#include "features/arena/pvp_manager.h"
#include "features/event_buffs/buff_system_manager.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/adventure/adventure_page.h"
#include "ui/controls/button.h"
#include "ui/display/text_colors.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/events/settlement.h"
#include "ui/framework/buy_ticket_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lobby/total_menu.h"
#include "ui/pvp/pvp_main.h"
#include "ui/pvp/pvp_memorial.h"

#include <algorithm>

namespace {

constexpr Color PvpBonusColour = CUtilUI::HexToColor(0xFFD732FF);

int ArenaTickets() { return CPlayer::GetTicketQuantity(TICKET_TYPE::TICKET_PVP); }

// Ids that do not parse as integers are dropped, so the result can be shorter than the input:
// "12", "x", "7" gives 12 and 7.
std::vector<int> ArenaIDs(const std::vector<std::string>& ids) {
    std::vector<int> numbers;
    for (const std::string& id : ids)
        if (const auto number = ParseInt(id)) numbers.push_back(*number);
    return numbers;
}

}  // namespace

std::vector<std::string> CUISweepPvp::PreChosen(const std::vector<std::string>& listed, int tickets) {
    // The clamp keeps the end iterator inside the list. With 5 listed, 3 tickets give the first 3,
    // 9 tickets give all 5, and a negative count gives none.
    const size_t count = size_t(std::clamp(tickets, 0, int(listed.size())));
    return {listed.begin(), listed.begin() + ptrdiff_t(count)};
}

void CUISweepPvp::Open() {
    GetNode()->SetActive(true);
    // Release sets the flag again, so the callback is wired once per opening, before the list is
    // filled below.
    if (m_bFirstOpen) InitContent();
    UpdatePvpMemorialUI();
}

void CUISweepPvp::UpdatePvpMemorialUI() {
    CPVPManager::SelectMatchTab = CPVPManager::NpcTab;
    m_PvpSweepButton->GetNode()->SetActive(true);
    m_PvpTotalSweepButton->GetNode()->SetActive(true);
    m_CUIPvpMemorialResultPopup->GetNode()->SetActive(false);
    UpdatePvpMathList();
}

void CUISweepPvp::InitContent() {
    m_bFirstOpen = false;
    m_PvpMemorialScrollView->m_UpdateReward =
        Guard([this](const std::vector<std::string>& chosen) { UpdateRewardUI(chosen); });
}

void CUISweepPvp::Release() {
    m_bFirstOpen = true;
    // The arena window shows its own match list again.
    if (const auto arena = CUIManager::Instance().FindOpen<CUIPvpMain>())
        arena->UpdateSelectMatchTab();
    else
        CPVPManager::SelectMatchTab = CPVPManager::PlayerTab;
}

void CUISweepPvp::UpdatePvpMathList() {
    // Kept as a member because the sweep-all button later picks from this list, whatever is marked
    // in the scroll view.
    m_Listed = CUIPvpMemorialSweepPopup::SweepableIDs();
    m_PvpSweepBeforeObject->SetActive(!m_Listed.empty());
    m_PvpSweepAfterObject->SetActive(!m_PvpSweepBeforeObject->IsActive());
    const std::vector<std::string> chosen = PreChosen(m_Listed, ArenaTickets());
    m_PvpMemorialScrollView->Init();
    // The ids go in between Init and SetData, so the choice is already known to the scroll view
    // when it gets its data.
    for (const std::string& id : chosen) m_PvpMemorialScrollView->AddUIDList(id);
    m_PvpMemorialScrollView->SetData(m_Listed, false, true);
    m_PvpTicketTotalCount->SetText(Format("-{0}", chosen.size()));
    m_PvpSweepButton->SetInteractable(!chosen.empty());
    m_PvpTotalSweepButton->SetInteractable(!chosen.empty());
    // The choice is read back from the scroll view, the same source that OnClickPvpMemorialSweep
    // sends from.
    UpdateRewardUI(m_PvpMemorialScrollView->GetUIDList());
}

void CUISweepPvp::UpdateRewardUI(const std::vector<std::string>& chosen) {
    int points = 0;
    int crystals = 0;
    const CPVPManager& arena = CPVPManager::Instance();
    for (const std::string& id : chosen) {
        // A computer's match names its arena by the opponent's id.
        const auto match = arena.GetMatchData(id, false);
        if (!match) continue;
        // An opponent id that is not a number is looked up as 0.
        const MemorialReward one = MemorialReward::Of(ParseInt(match->UserUID).value_or(0));
        points += one.Currency;
        crystals += one.Crystals;
    }
    // Here the bonus shows only as a colour on the points. Without it, the points take the colour
    // of the crystals text.
    const bool bonus = CBuffSystemManager::Instance().GetEnablePVPMedalBonusRate() >= 1;
    m_PvpRewardText01->SetText(Format("+{0}", points));
    m_PvpRewardText01->SetColor(bonus ? PvpBonusColour : m_PvpRewardText02->GetColor());
    m_PvpRewardText02->SetText(Format("+{0}", crystals));
    const std::string cost = Format("-{0}", chosen.size());
    // With 2 tickets and 3 arenas chosen, the text is a coloured "-3".
    m_PvpTicketCount->SetText(ArenaTickets() < int(chosen.size()) ? "<color=#fa5a2c>" + cost + "</color>" : cost);
    m_PvpSweepButton->SetInteractable(!chosen.empty());
}

void CUISweepPvp::OnClickPvpMemorialSweep() {
    const std::vector<std::string> chosen = m_PvpMemorialScrollView->GetUIDList();
    if (chosen.empty()) return;
    // The player may mark more arenas than there are tickets. Then nothing is sent: the ticket
    // popup opens, and its callback only redraws the preview for the choice captured at this
    // click, so the sweep has to be pressed again.
    if (ArenaTickets() < int(chosen.size())) {
        if (const auto shop = CUIManager::Instance().GetUI<CUIBuyTicketPopup>())
            shop->Open(TICKET_TYPE::TICKET_PVP, Guard([this, chosen] { UpdateRewardUI(chosen); }));
        return;
    }
    PvPSweep(ArenaIDs(chosen));
}

void CUISweepPvp::OnClickAllPvpMemorialSweep() {
    // Tickets are counted again at the click, so the selection follows the current amount and not
    // the one the list was drawn with.
    const std::vector<int> ids = ArenaIDs(PreChosen(m_Listed, ArenaTickets()));
    if (!ids.empty()) PvPSweep(ids);
}

void CUISweepPvp::OnClickClose() {
    if (m_SweepMain) m_SweepMain->Close();
}

void CUISweepPvp::PvPSweep(std::vector<int> ids) { Run(CoSweep(Handle<CUISweepPvp>(this), std::move(ids))); }

// Static, with a handle in place of this, so that the routine can tell after its wait whether the
// page still exists. The ids come by value because they must outlive the caller.
Routine CUISweepPvp::CoSweep(Handle<CUISweepPvp> page, std::vector<int> ids) {
    CWebREQ_PVPSkipArena request;
    request.ArenaIDList = ids;
    // What follows works on the page's widgets, so a refused request or a page that has gone ends
    // the routine here.
    if (!co_await CNetwork::Request(request) || !page) co_return;
    CPVPManager& arena = CPVPManager::Instance();
    arena.IsInitialized = false;
    // The arena window, if it is open under the popup, opens again on the arena as it now stands.
    arena.Initialize(true, [] {
        if (const auto main = CUIManager::Instance().FindOpen<CUIPvpMain>()) main->OpenUI();
    });
    // The result stands in for the list and its buttons until it is closed.
    page->m_PvpSweepBeforeObject->SetActive(false);
    page->m_PvpSweepButton->GetNode()->SetActive(false);
    page->m_PvpTotalSweepButton->GetNode()->SetActive(false);
    page->m_CUIPvpMemorialResultPopup->GetNode()->SetActive(true);
    // The request took its own copy of the ids, so they can be moved out at this last use.
    page->m_CUIPvpMemorialResultPopup->Open(std::move(ids));
    CUITopMenu::UpdateProperties();
    CUIManager& ui = CUIManager::Instance();
    if (const auto adventure = ui.FindOpen<CUIAdventurePage>()) adventure->UpdateReddotUI();
    if (const auto settlement = ui.FindOpen<CUIRureziSettlementMain>()) settlement->RefreshUI();
    if (const auto menu = ui.FindOpen<CUIMenu>())
        if (const auto group = menu->GetComponentInChildren<CUIMenuGroup>(true); group && group->IsOpen())
            group->RefreshNoticeAll();
}
