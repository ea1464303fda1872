/*
 * Runs the free ban: it fills both sides' rows, offers the heroes that can still be banned and
 * passes the chosen one to the callback given to Init. A tap on the list or on an earlier ban ends
 * in OnClickScrollSelect, which stores the choice; OnClickCharacter then hands it on. ActionEnd
 * locks the button and shows the ban in the first row, and PhaseEnd fills in what is not shown
 * yet. Row 0 is the left side and row 1 the right one throughout. OnCreated has to run before
 * Init, which uses the filter result without a check.
 */
#include "ui/pvp/pvp_draft_free_ban.h"

#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "ui/controls/button.h"
#include "ui/filters/character_filter_popup.h"
#include "ui/filters/filter_result.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/character_thumbnail.h"

#include <algorithm>
#include <tuple>

// A side's row

void CUIPVPDraftFreeBanList::SetData(const Shared<CPvpUserMatchInfo>& side) {
    // All is hidden before the side is looked at, so a missing side leaves an empty row and a
    // reused row shows nothing of the side before.
    m_BanEffect->SetActive(false);
    m_CurrentFreeBan->GetNode()->SetActive(false);
    for (const auto& slot : m_BeforeFreeBanList) slot->GetNode()->SetActive(false);
    if (!side) return;
    // The last ban first.
    const std::vector<int>& before = side->m_BeforeBanList;
    size_t slot = 0;
    // Stops at the shorter of the two lists. With bans {11, 22, 33} and two cells, the cells show
    // 33 and 22, and 11 is left out; cells without a ban stay hidden.
    for (auto ban = before.rbegin(); ban != before.rend() && slot < m_BeforeFreeBanList.size(); ++ban, ++slot) {
        const auto& cell = m_BeforeFreeBanList[slot];
        cell->GetNode()->SetActive(true);
        cell->UpdateContent(SDraftCharacter(*ban, DRAFT_STATE::BANPHASE));
        // An entry of -1 still takes up a cell, and it alone switches SelectBan on.
        cell->SelectBan(*ban == -1);
    }
}

void CUIPVPDraftFreeBanList::SetSelect(int characterID) {
    m_CurrentFreeBan->GetNode()->SetActive(true);
    m_CurrentFreeBan->SetData(characterID, 0, 0, 0);
    m_BanEffect->SetActive(true);
    PvpDraft::PlayUISound("UI_Infiltrate_Result_02");
}

void CUIPVPDraftFreeBanList::SelectFromBanList(int characterID) {
    for (const auto& slot : m_BeforeFreeBanList) slot->UpdateBanList(characterID);
}

void CUIPVPDraftFreeBanList::Release() {
    m_CurrentFreeBan->Release();
    for (const auto& slot : m_BeforeFreeBanList) slot->Release();
}

// The phase

void CUIPVPDraftFreeBan::OnCreated() {
    Behaviour::OnCreated();
    // Created once and then only cleared or replaced, so the filter popup and UpdateScrollUI work
    // on the same object.
    m_FilterResult = MakeShared<CFilterResult>(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_PVPREALTIME_MASTER);
    m_ScrollView->OnClickAction = Guard([this](const SDraftCharacter& item) { OnClickScrollSelect(item); });
}

void CUIPVPDraftFreeBan::Init(const Shared<CPvpUserMatchInfo>& left, const Shared<CPvpUserMatchInfo>& right,
                              std::function<void()> timeOut, std::function<void(int)> select, bool observer) {
    GetNode()->SetActive(true);
    m_CurrentSelectCharID = 0;
    m_LeftMatchInfo = left;
    m_RightMatchInfo = right;
    m_SelectCharacter = std::move(select);
    m_IsObserver = observer;
    // Has to be set before UpdateScrollUI below, which hands the flag to the list and then lowers
    // it. Later rebuilds, such as those after a filter, therefore pass false.
    m_ScrollReset = true;
    m_FilterResult->Clear();
    m_FilterOnObject->SetActive(false);
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    // Shown only to a player, and only if the left side comes first in the match's order.
    m_FirstPickObj->SetActive(!observer && left && match.OrderUserUIDs[0] == left->MatchUserUID());
    m_Countdown->StartCountdown(float(PvpDraft::Config(GAME_CONFIG::REALTIME_ARENA_FREE_BAN_COOL)), std::move(timeOut));
    m_DescBlueObj->SetActive(true);
    m_DescRedObj->SetActive(false);
    // This order fixes what an index means for m_UserInfos and m_FreeBanList: 0 is left, 1 is
    // right. The size checks allow for fewer panels than sides.
    const std::array sides = {left, right};
    for (size_t i = 0; i < sides.size(); ++i) {
        if (sides[i] && i < m_UserInfos.size()) m_UserInfos[i]->SetData(sides[i]->UserData());
        if (i < m_FreeBanList.size()) m_FreeBanList[i]->SetData(sides[i]);
    }
    for (const auto& node : m_ObserversOnUI) node->SetActive(observer);
    for (const auto& node : m_ObserversOffUI) node->SetActive(!observer);
    // A spectator cannot ban, so the hero list is not even built.
    if (!observer) UpdateScrollUI();
}

void CUIPVPDraftFreeBan::UpdateScrollUI() {
    const CPVPRealTimeManager& manager = PvpDraft::Manager();
    const CPvpRealtimeMatch& match = PvpDraft::Match();
    const CharacterTables& tables = CharacterTables::Instance();
    std::vector<Row<CCharacterTemplet>> heroes;
    // Heroes with one basic star are never offered, whatever the filter says.
    for (const auto hero : tables.GetAllPlayerableCharacters())
        if (hero->BasicStar != 1) heroes.push_back(hero);
    heroes = CFilterResult::GetFilterCharacterTempletData(m_FilterResult, heroes);
    const auto banned = manager.GetTotalBan();
    // Drops heroes that are banned themselves as well as those whose element or class is banned.
    std::erase_if(heroes, [&](const Row<CCharacterTemplet>& hero) {
        return banned.contains(hero->ID) || manager.IsElementOrClassBanned(hero->ID);
    });
    // Those the match bans already first, then the heroes known by a nickname, then by their stars.
    std::ranges::stable_sort(heroes, std::greater<>(), [&](const Row<CCharacterTemplet>& hero) {
        // With std::greater true sorts before false, so the earlier a field stands, the more it
        // weighs. The last two put three stars (true, false) before two stars (false, true), and
        // any other count (false, false) comes last. The sort is stable, so ties keep the order
        // they had after filtering.
        return std::tuple(match.IsExistBan(hero->ID), tables.GetCharacterVisibleNickNameByID(hero->ID),
                          hero->BasicStar == 3, hero->BasicStar == 2);
    });
    std::vector<SDraftCharacter> items;
    for (const auto& hero : heroes) items.emplace_back(hero->ID, DRAFT_STATE::BANPHASE);
    m_ScrollView->SetData(std::move(items), false, m_ScrollReset);
    m_ScrollReset = false;
    // The rebuilt list may no longer hold the hero chosen before, so the choice is dropped and the
    // button locked until the next tap. 0 means no choice.
    SetSelection(0);
    m_SelectButton->SetInteractable(false);
    m_SelectButton->SetButtonText(GetML("SYS_CHOICE"));
}

void CUIPVPDraftFreeBan::SetSelection(int characterID) {
    m_CurrentSelectCharID = characterID;
    m_ScrollView->SelectCharacter(characterID);
}

void CUIPVPDraftFreeBan::OnClickScrollSelect(const SDraftCharacter& item) {
    // A refused tap leaves the earlier choice and the button as they were.
    if (m_IsObserver || !PvpDraft::Match().CanSelectCharacter(item.CharID)) return;
    // Passes the hero to the first row too, so that its earlier bans can follow the choice
    // wherever the tap came from.
    if (!m_FreeBanList.empty()) m_FreeBanList.front()->SelectFromBanList(item.CharID);
    SetSelection(item.CharID);
    m_SelectButton->SetInteractable(true);
}

void CUIPVPDraftFreeBan::OnClickBeforeBan(int slot) {
    if (!m_LeftMatchInfo) return;
    const std::vector<int>& before = m_LeftMatchInfo->m_BeforeBanList;
    // The check guards the index below: with five bans slot 0 reads index 4 and slot 4 reads index
    // 0, while slot 5 is ignored.
    if (slot < 0 || slot >= int(before.size())) return;
    // The row shows the last ban first, so a slot counts from the end of the list: the tap takes the hero it shows.
    OnClickScrollSelect(SDraftCharacter(before.at(before.size() - 1 - size_t(slot)), DRAFT_STATE::BANPHASE));
}

void CUIPVPDraftFreeBan::OnClickCharacter() {
    // Without a choice nothing is sent and the descriptions do not change.
    if (m_CurrentSelectCharID == 0) return;
    if (m_SelectCharacter) PvpDraft::Call(m_SelectCharacter, m_CurrentSelectCharID);
    m_Countdown->CountdownImageColorChange(true);
    m_DescBlueObj->SetActive(false);
    m_DescRedObj->SetActive(true);
}

void CUIPVPDraftFreeBan::OnClickFilter() {
    const auto popup = CUIManager::Instance().GetUI<CUIFilterCharacterPopup>();
    if (!popup) return;
    popup->Open(CUIEnums::UI_FILTER_POPUP_TYPE::CHARACTER_PVPREALTIME_MASTER, m_FilterResult,
                Guard([this](Shared<CFilterResult> result) {
                    // A null result keeps the filter in use. The mark and the list are refreshed
                    // in either case, and the refresh also clears the current choice.
                    if (result) m_FilterResult = std::move(result);
                    m_FilterOnObject->SetActive(m_FilterResult->IsFillteringNew());
                    UpdateScrollUI();
                }));
}

void CUIPVPDraftFreeBan::ActionEnd(int characterID) {
    m_SelectButton->SetInteractable(false);
    m_SelectButton->SetButtonText(GetML("SYS_REALTIME_ARENA_ML_BUTTON_03"));
    if (!m_FreeBanList.empty()) m_FreeBanList.front()->SetSelect(characterID);
}

void CUIPVPDraftFreeBan::PhaseEnd() {
    // Both rows are addressed by index below, so with fewer than two nothing is shown.
    if (m_FreeBanList.size() < 2) return;
    // For a player row 0 is left to ActionEnd; a spectator makes no ban, so here it has to be
    // filled from the match data.
    if (m_IsObserver && m_LeftMatchInfo) m_FreeBanList[0]->SetSelect(m_LeftMatchInfo->GetPrebanCharacterID());
    if (m_RightMatchInfo) m_FreeBanList[1]->SetSelect(m_RightMatchInfo->GetPrebanCharacterID());
}

void CUIPVPDraftFreeBan::Release() {
    for (const auto& info : m_UserInfos) info->Release();
    for (const auto& row : m_FreeBanList) row->Release();
    m_ScrollView->Release();
    // The null check covers a Release that comes before OnCreated. The object is kept for the next
    // Init.
    if (m_FilterResult) m_FilterResult->Clear();
}
