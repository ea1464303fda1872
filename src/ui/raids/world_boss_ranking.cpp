/*
 * Draws the world boss rankings: the popup for the running season with its reward bands, the same
 * lists for the season before, and the message box that reports a ranked player. Both screens keep
 * a selected league and a server or global choice, and read their rows from dictionaries held by
 * the player's world boss state. When a league's list is not there yet, they request it and redraw
 * from those dictionaries once the answer arrives, without reading the answer itself. Both screens
 * build the player's own row with one shared helper. A click on a row's team button travels from
 * the cell through the scroll view to the popup, which loads that team and opens another window.
 */
#include "ui/raids/world_boss_ranking.h"

#include "base/format.h"
#include "data/battle/world_boss_tables.h"
#include "engine/text/rich_text.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "net/network.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/messages/world_boss_messages.h"
#include "player/player.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_lists.h"
#include "ui/framework/message_box.h"
#include "ui/framework/system_text.h"
#include "ui/framework/ui_manager.h"
#include "ui/raids/world_boss_team_info.h"
#include "ui/thumbnails/item_slot.h"
#include "ui/thumbnails/user_frame.h"

namespace {

// A missing node is skipped, so a layout may leave out arrows or buttons without breaking the
// callers.
void ShowRankingNode(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

// The last rank whose team can be opened, itself included: rank 100 has the button, rank 101 does
// not.
constexpr int ShownTeamRanks = 100;

}  // namespace

// --- Reports

bool CUIRankingReportUI::IsValidRequest(const CWebREQ_ReportRankingUser* request) {
    // Refuses a null request, a user UID below 1, the player's own record, a mode other than the
    // two named here, and a group ID of zero or less. It runs before the box opens and again
    // before sending, so a new mode has to be added here to be reportable at all.
    if (!request || request->ReportedUserUID < 1) return false;
    // Both UIDs must match for the record to count as the player's own: the same user UID in
    // another server group can still be reported.
    if (request->ReportedUserUID == CPlayer::UserUID() && request->TargetServerGroupUID == CPlayer::ServerGroupUID)
        return false;
    if (request->DungeonMode != int(DUNGEON_MODE::DM_MONAD_BATTLE_2) &&
        request->DungeonMode != int(DUNGEON_MODE::DM_WORLD_BOSS))
        return false;
    return request->GroupID > 0;
}

// Does nothing, and shows nothing, when the request is invalid or at least one second of the wait
// between reports remains.
void CUIRankingReportUI::Open(const std::string& userName, const CWebREQ_ReportRankingUser& request) {
    if (!IsValidRequest(&request)) return;
    if (CPlayer::GetRankingReportRemainingSeconds(CPlayer::ServerTime_RealTime()) >= 1) return;
    Configure(CUIMessageBox::OpenMessage(), userName, request);
}

void CUIRankingReportUI::Configure(Handle<CUIMessageBox> box, const std::string& userName,
                                   const CWebREQ_ReportRankingUser& request) {
    if (!box) return;
    // The button's action runs after this call has returned, when the caller's request may be
    // gone, so it captures its own copy. Just these four fields travel with the report; a field
    // added to the request must be copied here too.
    CWebREQ_ReportRankingUser copy;
    copy.ReportedUserUID = request.ReportedUserUID;
    copy.TargetServerGroupUID = request.TargetServerGroupUID;
    copy.DungeonMode = request.DungeonMode;
    copy.GroupID = request.GroupID;
    box->SetSampleYesNo(GetML("SYS_RANKING_RECORD_REPORT"),
                        GetML("SYS_RANKING_RECORD_REPORT_CONFIRM", EscapeRichText(userName)))
        ->SetYes(GetML("SYS_REPORT"))
        ->SetYesButtonRed()
        ->SetNo(CSystemString::SYS_CANCEL)
        ->SetButton([copy](bool yes) {
            if (yes) TryConfirmReport(copy);
        });
}

// Repeats the checks made on opening, because the box can stay open for long and the wait may have
// started meanwhile. True means that the request was sent, not that it succeeded; the success
// message waits for the answer.
bool CUIRankingReportUI::TryConfirmReport(const CWebREQ_ReportRankingUser& request) {
    if (!IsValidRequest(&request)) return false;
    if (CPlayer::GetRankingReportRemainingSeconds(CPlayer::ServerTime_RealTime()) > 0) return false;
    CNetwork::Request(request, [](Shared<CWebRES_ReportRankingUser>) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_REPORT_SUCCESS"), 2);
    });
    return true;
}

// --- Rows

void CUIWorldBossRankingScrollCell::UpdateContent(const Shared<CWorldBossRankingData>& row) {
    // Stored before the null check, so that a click on a cell given no row finds null and does
    // nothing, instead of acting on the row shown before. The texts are left as they were in that
    // case.
    m_Row = row;
    if (!row) return;
    CExtension::SetText(m_RankText,
                        CWorldBoss::GetMyServerRankingText(row->m_eWorldType, row->m_nRanking, row->m_nRate));
    if (m_UserFrame)
        m_UserFrame->SetData(row->m_nFavoriteCharacterID, row->m_nCostumeID, row->m_nFusionCharID, row->m_nFrameID);
    // The name comes from another player: its tags are shown as they are.
    CExtension::SetText(m_NameText, Format("Lv.{0} {1}", row->m_nUserLevel, EscapeRichText(row->m_strUserName)));
    CExtension::SetText(m_DamageText, Format("{0:N0}", row->m_nDamage));
    CExtension::SetText(m_ServerText, row->m_strServerName);
    // Only the ranking of the whole world names each player's server.
    if (m_ServerText) ShowRankingNode(m_ServerText->GetNode(), !row->m_strServerName.empty());
    // Whatever the list: one that sets no action for it (the hall of fame) opens nothing with it.
    ShowRankingNode(m_ShowTeamButton, row->m_UserUID != CPlayer::UserUID() && row->m_nRanking <= ShownTeamRanks);
}

void CUIWorldBossRankingScrollCell::SetGlobalText(bool global) {
    // Only a row shown alone names its ranking; in a list the tab does, and the rank stands centred.
    if (m_GlobalRankLabel) m_GlobalRankLabel->GetNode()->SetActive(true);
    CExtension::SetText(m_GlobalRankLabel,
                        GetML(global ? "SYS_WORLD_BOSS_GLOBAL_SERVER_RANK" : "SYS_WORLD_BOSS_SERVER_RANK"));
}

// Dropping the row also disarms the team button, since OnClickShowTeam needs it.
void CUIWorldBossRankingScrollCell::Release() {
    m_Row = nullptr;
    if (m_UserFrame) m_UserFrame->Release();
}

void CUIWorldBossRankingScrollCell::OnClickShowTeam() {
    if (m_Row && OnShowTeam) OnShowTeam(m_Row);
}

void CUIWorldBossRankingScrollView::InitializeCell(Handle<CUIReuseCell<Shared<CWorldBossRankingData>>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    const auto row = cell.As<CUIWorldBossRankingScrollCell>();
    if (!row) return;
    // The cell's action is cleared first and set again just when the view has one. The view's
    // OnShowTeam must therefore be set before its cells are initialized: a cell made earlier stays
    // without an action.
    row->OnShowTeam = nullptr;
    if (OnShowTeam)
        row->OnShowTeam = Guard([this](const Shared<CWorldBossRankingData>& data) {
            // Reads the view's action at the time of the click, so one replaced later is used and
            // one removed later is not called.
            if (OnShowTeam) OnShowTeam(data);
        });
}

// Fills one reward band: its rank text and its items.
void CUIWorldBossRankingRewardScrollCell::UpdateContent(const Row<CWorldBossRankingTemplet>& band) {
    if (!band) return;
    CExtension::SetText(m_RankText, GetML(band->MyRankText));
    // A reward ID of 0 means no reward: the list stays empty and the loop below hides every slot.
    const DisplayItemList items =
        band->RewardID != 0 ? CUtilUI::GetDisplayItemListFromRewardID(band->RewardID) : DisplayItemList();
    for (size_t i = 0; i < m_RewardSlots.size(); ++i) {
        if (!m_RewardSlots[i]) continue;
        // With three slots and two items, slots 0 and 1 are filled and slot 2 is hidden. Hiding
        // matters because a reused cell may still show the items of another band. Items beyond the
        // last slot are not shown.
        const bool shown = i < items.size() && items[i];
        if (shown) m_RewardSlots[i]->SetData(items[i]);
        m_RewardSlots[i]->GetNode()->SetActive(shown);
    }
}

void CUIWorldBossRankingRewardScrollCell::Release() {
    for (const auto& slot : m_RewardSlots)
        if (slot) slot->Release();
}

// Builds a row for the player from local state, in the form the ranking cells take, so the same
// cell can draw it. The caller chooses damage, rank and rate, which lets it serve both the running
// and the previous season. The server name is not filled in. Since the row carries the player's
// own UID, its team button is hidden whatever the rank.
Shared<CWorldBossRankingData> MyRankingRow(int leagueID, int damage, int rank, REWARD_WORLD_TYPE world, float rate) {
    auto row = MakeShared<CWorldBossRankingData>();
    row->m_nLeageID = leagueID;
    row->m_strUserName = CPlayer::HeroName();
    row->m_nDamage = damage;
    row->m_nFrameID = CPlayer::SelectedFrameID;
    row->m_nUserLevel = CPlayer::UserLevel();
    // The lookup can find no favourite character; the character and costume then keep the row's
    // defaults.
    if (const auto favourite =
            CPlayer::CharacterInventory().Datas.ValueOr(CPlayer::CharacterInventory().FavoriteCharacterUID())) {
        row->m_nFavoriteCharacterID = favourite->ID();
        row->m_nCostumeID = favourite->CostumeID;
    }
    row->m_nRanking = rank;
    row->m_eWorldType = world;
    row->m_nRate = rate;
    row->m_UserUID = CPlayer::UserUID();
    row->m_ServerGroupUID = CPlayer::ServerGroupUID;
    return row;
}

// --- The ranking popup

void CUIWorldBossRankingInfoPopup::OnAwake() {
    // Set on waking so that the action is in place when the view initializes its cells, which take
    // it at that moment.
    if (m_RankingScrollView)
        m_RankingScrollView->OnShowTeam = [this](const Shared<CWorldBossRankingData>& row) { Run(CoShowTeam(row)); };
}

// The row is taken by value: the routine is suspended while the request runs, and a reference
// could outlive the list that held it.
Routine CUIWorldBossRankingInfoPopup::CoShowTeam(Shared<CWorldBossRankingData> row) {
    if (!row) co_return;
    CWebREQ_WorldBossGetUserDeck request;
    request.SelectUserUID = std::to_string(row->m_UserUID);
    request.SelectServerGroupUID = row->m_ServerGroupUID;
    request.LeagueID = row->m_nLeageID;
    const auto answer = co_await CNetwork::Request(std::move(request));
    // Without an answer the rankings stay open, because the popup closes further down.
    if (!answer) co_return;
    // The team is a whole screen, and a popup would stay over it: the rankings close for it.
    Close();
    if (const auto info = CUIManager::Instance().GetUI<CUIWorldBossTeamInfo>())
        info->Open(m_eCurrentTabType == TabType::GlobalRanking, m_nCurrentLeagueID, *answer.Result(), row);
}

// Starts each opening on the player's current league and the server ranking, whatever was shown
// last time. It sends no request: the list shows what the dictionaries already hold.
void CUIWorldBossRankingInfoPopup::Open(bool activeArrow) {
    m_bActiveArrow = activeArrow;
    OpenUI();
    const CWorldBoss& boss = CPlayer::WorldBoss();
    m_nCurrentLeagueID = boss.m_CurrentLeagueTemplet ? boss.m_CurrentLeagueTemplet->ID : 0;
    m_LeagueIDList = boss.m_CurrentWorldBossTemplet
                         ? WorldBossTables::Instance().GetWorldBossLeagueIDList(boss.m_CurrentWorldBossTemplet->ID)
                         : std::vector<int>();
    // The tab is reset together with its toggle, and the toggle is set without notifying so that
    // OnClickToggle does not run. InitUI then draws once, after league, list and tab are all set.
    m_eCurrentTabType = TabType::NormalRanking;
    if (m_TabGroup) m_TabGroup->SetIsOnWithoutNotify(0);
    InitUI();
}

// Redraws the whole popup from the selected league, the tab and the arrow flag. Whatever changes
// one of these calls it afterwards.
void CUIWorldBossRankingInfoPopup::InitUI() {
    CWorldBoss& boss = CPlayer::WorldBoss();
    const auto league = WorldBossTables::Instance().GetWorldBossLeagueTemplet(m_nCurrentLeagueID);
    const bool mine = boss.GetIsMyLeague(m_nCurrentLeagueID);
    CExtension::SetText(m_LeagueNameText,
                        league ? GetML(league->LeagueName) + (mine ? GetML("SYS_WORLD_BOSS_MY_LEAGUE") : std::string())
                               : std::string());
    const auto at = std::ranges::find(m_LeagueIDList, m_nCurrentLeagueID);
    // For leagues 11, 12 and 13 with 11 selected, the left arrow is hidden and the right one
    // shown; with 13 it is the reverse. A league not in the list, such as 0 without a season,
    // hides both. On the right side the test against the end must come first, as stepping past the
    // end is undefined.
    ShowRankingNode(m_LeftArrow, m_bActiveArrow && at != m_LeagueIDList.begin() && at != m_LeagueIDList.end());
    ShowRankingNode(m_RightArrow, m_bActiveArrow && at != m_LeagueIDList.end() && at + 1 != m_LeagueIDList.end());

    const bool ranking = m_eCurrentTabType == TabType::NormalRanking || m_eCurrentTabType == TabType::GlobalRanking;
    const bool global = m_eCurrentTabType == TabType::GlobalRanking || m_eCurrentTabType == TabType::GlobalReward;
    if (m_RankingScrollView) m_RankingScrollView->GetNode()->SetActive(ranking);
    if (m_RewardScrollView) m_RewardScrollView->GetNode()->SetActive(!ranking);
    if (ranking) {
        // The player's own row belongs to one league, so it is hidden while browsing the others.
        const bool pinned = mine;
        if (m_MyRankCell) {
            m_MyRankCell->GetNode()->SetActive(pinned);
            if (pinned)
                m_MyRankCell->UpdateContent(
                    global ? MyRankingRow(m_nCurrentLeagueID, boss.ChallengeMaxDamage, boss.m_nGlobalRanking,
                                          REWARD_WORLD_TYPE::GLOBAL_WORLD, boss.GlobalRankingRate())
                           : MyRankingRow(m_nCurrentLeagueID, boss.ChallengeMaxDamage, boss.m_nServerRanking,
                                          REWARD_WORLD_TYPE::MY_WORLD, boss.ServerRankingRate()));
        }
        // Called on each draw of a ranking, with false as well, so that the room left for one
        // league is taken back in the next.
        KeepRoomForMyRank(pinned);
        const auto& dic = global ? boss.m_GlobalRankingDic : boss.m_ServerRankingDic;
        // A league with no entry yields the dictionary's fallback value instead of failing.
        if (m_RankingScrollView) m_RankingScrollView->SetData(dic.ValueOr(m_nCurrentLeagueID), false, true);
    } else {
        if (m_MyRankCell) m_MyRankCell->GetNode()->SetActive(false);
        const auto bands = WorldBossTables::Instance().GetWorldBossRankingTempletList(
            m_nCurrentLeagueID, global ? REWARD_WORLD_TYPE::GLOBAL_WORLD : REWARD_WORLD_TYPE::MY_WORLD);
        // Each world has its own member list, so switching between the two reward tabs refills one
        // without touching the other.
        auto& shown = global ? m_GlobalRankingTempletList : m_NormalRankingTempletList;
        shown.assign(bands.begin(), bands.end());
        if (m_RewardScrollView) m_RewardScrollView->SetData(shown, false, true);
    }
}

void CUIWorldBossRankingInfoPopup::KeepRoomForMyRank(bool pinned) {
    // The list ends with room for the player's own row, so that its last rows are never hidden behind it.
    const Handle<LayoutGroup> layout = m_RankingScrollView ? m_RankingScrollView->ContentLayoutGroup() : nullptr;
    if (!layout) return;
    Margins padding = layout->Padding();
    // The row's height plus a gap of 10, cut to a whole number: a height of 120.6 gives 130.
    // Unpinned, the bottom goes back to 0. The other three sides keep their values because the
    // padding is read, changed and written back.
    padding.Bottom = pinned && m_MyRankCell ? int(RectTransform::Of(m_MyRankCell->GetNode())->Height() + 10) : 0;
    layout->SetPadding(padding);
}

void CUIWorldBossRankingInfoPopup::OnClickToggle(int index) {
    // A click on the tab already shown would just redraw the same content.
    if (TabType(index) == m_eCurrentTabType) return;
    // The toggle's index is cast straight to the tab type, so the order of the toggles must match
    // the values of TabType.
    m_eCurrentTabType = TabType(index);
    InitUI();
}

void CUIWorldBossRankingInfoPopup::OnClickLeftArrow() {
    const auto at = std::ranges::find(m_LeagueIDList, m_nCurrentLeagueID);
    if (at == m_LeagueIDList.begin() || at == m_LeagueIDList.end()) return;
    // The selection moves before the data is there. A second quick click therefore steps on from
    // the new league, and each answer draws the league selected when it arrives.
    m_nCurrentLeagueID = *(at - 1);
    OnCheckRankingData();
}

void CUIWorldBossRankingInfoPopup::OnClickRightArrow() {
    const auto at = std::ranges::find(m_LeagueIDList, m_nCurrentLeagueID);
    if (at == m_LeagueIDList.end() || at + 1 == m_LeagueIDList.end()) return;
    m_nCurrentLeagueID = *(at + 1);
    OnCheckRankingData();
}

// Draws at once when the league is already loaded. Otherwise the former league stays on screen
// until the answer comes.
void CUIWorldBossRankingInfoPopup::OnCheckRankingData() {
    if (CPlayer::WorldBoss().m_GlobalRankingDic.contains(m_nCurrentLeagueID)) return InitUI();
    CWebREQ_WorldBossRankingList request;
    request.LeagueID = m_nCurrentLeagueID;
    CNetwork::Request(request, Guard([this](Shared<CWebRES_WorldBossRankingList>) { InitUI(); }));
}

void CUIWorldBossRankingInfoPopup::Release() {
    if (m_RankingScrollView) m_RankingScrollView->Release();
    if (m_RewardScrollView) m_RewardScrollView->Release();
}

// --- The hall of fame

TextHash CUIWorldBossFame::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_WORLD_BOSS_FAME"); }

void CUIWorldBossFame::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE};
}

// An index outside the list gives 0 instead of reading past it: with two leagues, index 1 gives
// the second and index 2 gives 0. An empty list also gives 0.
int CUIWorldBossFame::GetCurrentLeagueID() const {
    return m_LeaugeIndex >= 0 && m_LeaugeIndex < int(m_LeagueIDList.size()) ? m_LeagueIDList[size_t(m_LeaugeIndex)] : 0;
}

// Chooses the league to show first, then hides the old content and asks for the data. The index
// has to be settled before CheckScrollData, which derives the league ID from it.
void CUIWorldBossFame::OnOpen() {
    m_LeagueIDList.clear();
    const CWorldBoss& boss = CPlayer::WorldBoss();
    const auto previous = boss.GetPreWorldBoss();
    if (!previous) return;
    m_globalCheck = false;
    m_LeagueIDList = WorldBossTables::Instance().GetWorldBossLeagueIDList(previous->ID);
    m_LeaugeIndex = 0;
    const auto current = boss.m_CurrentLeagueTemplet;
    // Leagues are matched by name, since the list holds the previous season's IDs. There is no
    // early exit, so the last match wins: names A, B, B with the player in B give index 2. With no
    // match, or no current league, the index stays 0.
    for (size_t i = 0; current && i < m_LeagueIDList.size(); ++i) {
        const auto league = WorldBossTables::Instance().GetWorldBossLeagueTemplet(m_LeagueIDList[i]);
        if (league && league->LeagueName == current->LeagueName) m_LeaugeIndex = int(i);
    }
    if (m_TabGroup) m_TabGroup->SetIsOnWithoutNotify(0);
    // Hidden until the data is there, so that rows from an earlier opening are not seen while the
    // request runs.
    if (m_RankingScrollView) m_RankingScrollView->GetNode()->SetActive(false);
    InitUI();
    CheckScrollData();
}

void CUIWorldBossFame::InitUI() {
    if (m_MyRankCell) m_MyRankCell->GetNode()->SetActive(false);
}

void CUIWorldBossFame::CheckScrollData() {
    const CWorldBoss& boss = CPlayer::WorldBoss();
    const int league = GetCurrentLeagueID();
    // The open tab decides which dictionary is checked, and so whether a request is needed.
    const auto& dic = m_globalCheck ? boss.m_GlobalRankingDic : boss.m_ServerRankingDic;
    const auto show = [this] {
        if (m_RankingScrollView) m_RankingScrollView->GetNode()->SetActive(true);
        UpdateUI();
    };
    if (dic.contains(league)) return show();
    CWebREQ_WorldBossRankingList request;
    request.LeagueID = league;
    // The answer may come after the window is gone, so the redraw is guarded here; the direct call
    // above needs no guard.
    CNetwork::Request(request, Guard([show](Shared<CWebRES_WorldBossRankingList>) { show(); }));
}

void CUIWorldBossFame::UpdateUI() {
    const CWorldBoss& boss = CPlayer::WorldBoss();
    ShowRankingNode(m_LeftArrow, m_LeaugeIndex > 0);
    // The size is cast to int before 1 is taken off: an empty list gives -1 and hides the arrow,
    // where the unsigned size would wrap round to a huge number.
    ShowRankingNode(m_RightArrow, m_LeaugeIndex < int(m_LeagueIDList.size()) - 1);
    const int leagueID = GetCurrentLeagueID();
    const auto& dic = m_globalCheck ? boss.m_GlobalRankingDic : boss.m_ServerRankingDic;
    // The arrows are already set at this point, so they follow the index even when there is no
    // list to show.
    if (!dic.contains(leagueID)) return;
    if (m_RankingScrollView) m_RankingScrollView->SetData(dic.ValueOr(leagueID), false, true);
    // A league without an entry gives 0, which the test below takes as not having taken part.
    const int damage = boss.m_MyTotalDamage.ValueOr(leagueID);

    bool pinned = false;
    // The player's row is pinned when a previous season is available, the league shown is the one
    // played in it, and damage was dealt. Availability is asked first because the next test reads
    // the previous season's record.
    if (boss.IsAvailableWorldBossPrevious() && boss.m_WorldBossPrevious->LeagueID == leagueID && damage != 0) {
        pinned = true;
        if (m_MyRankCell)
            m_MyRankCell->UpdateContent(
                m_globalCheck ? MyRankingRow(leagueID, damage, boss.m_nGlobalPreviousRanking,
                                             REWARD_WORLD_TYPE::GLOBAL_WORLD, boss.GlobalPreviousRankingRate())
                              : MyRankingRow(leagueID, damage, boss.m_nServerPreviousRanking,
                                             REWARD_WORLD_TYPE::MY_WORLD, boss.ServerPreviousRankingRate()));
    }
    if (m_MyRankCell) m_MyRankCell->GetNode()->SetActive(pinned);
    const auto league = WorldBossTables::Instance().GetWorldBossLeagueTemplet(leagueID);
    CExtension::SetText(m_LeagueNameText,
                        league ? GetML(league->LeagueName) + (pinned ? GetML("SYS_WORLD_BOSS_MY_LEAGUE") : "") : "");
    const auto previous = boss.GetPreWorldBoss();
    CExtension::SetText(m_TitleText, previous ? GetML(previous->Name) : std::string());
}

void CUIWorldBossFame::OnClickSubTab(int index) {
    // Index 1 is the global ranking; another index means the player's own server.
    m_globalCheck = index == 1;
    UpdateUI();
}

void CUIWorldBossFame::OnClickLeftArrow() {
    if (m_LeaugeIndex <= 0) return;
    --m_LeaugeIndex;
    CheckScrollData();
}

void CUIWorldBossFame::OnClickRightArrow() {
    // At the last league, or with an empty list, the index stays put, which keeps
    // GetCurrentLeagueID inside the list.
    if (m_LeaugeIndex >= int(m_LeagueIDList.size()) - 1) return;
    ++m_LeaugeIndex;
    CheckScrollData();
}
