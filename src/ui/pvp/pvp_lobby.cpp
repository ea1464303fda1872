/*
 * Shows the row of tiles that leads into the battles between players, and opens the mode whose
 * tile is pressed. When the window opens, a routine asks each tile whether it belongs in the row,
 * places those that do, then turns them on one after another. A tile sets itself up by its menu
 * state from the arena manager, the schedule tables and the server's content locks. The schedule
 * row found during that setup stays in the tile and is what a press later hands to the real-time
 * manager, so setup has to come before entry.
 */
#include "ui/pvp/pvp_lobby.h"

#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "features/arena/pvp_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/dungeon_modes.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/display/icons.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/pvp/pvp_draft.h"
#include "ui/pvp/pvp_matching.h"

namespace {

using Lock = SEVER_CONTENT_LOCK_CONDITION_TYPE;

Lock ServerLockOf(CONTENT_LOCK_TYPE type) {
    // Without a notice manager the answer is Normal, so the server's lock hides nothing. The
    // player's own progress is a separate question, asked in CheckLockConditio.
    if (CNoticeManager::IsNull()) return Lock::Normal;
    return CNoticeManager::Instance()->GetConditionLockCondition(type);
}

void ShowIf(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

}  // namespace

// A tile

bool CUIPVPArenaItem::IsActiveItem() const {
    // This lock is looked up by menu state alone, which does not tell one real-time league from
    // another. InitPvpRealTime checks the lock of the league itself later.
    if (ServerLockOf(CExtension::ConvertContentLockType(m_MenuState)) == Lock::Hide) return false;
    if (m_MenuState != MENU_STATE::PVP_REALTIME) return true;
    const auto& tables = PvpTables::Instance();
    const auto row = tables.GetPvpRealtimeScheduleByExchangeDate(m_LeagueType, false);
    if (!row) return false;
    if (row->IsOpenDay()) return true;
    // On a closed day the tile shows just when there is no current week, and Init then falls back
    // to the row found here. A closed day inside a current week hides it.
    return !tables.GetCurrentPvpRealtimeWeekSchedule(m_LeagueType, false);
}

void CUIPVPArenaItem::Init() {
    switch (m_MenuState) {
        case MENU_STATE::PVP: return InitPvp();
        case MENU_STATE::PVP_REALTIME: {
            const auto& tables = PvpTables::Instance();
            auto row = tables.GetCurrentPvpRealtimeWeekSchedule(m_LeagueType, false);
            if (!row) row = tables.GetPvpRealtimeScheduleByExchangeDate(m_LeagueType, false);
            return InitPvpRealTime(row);
        }
        default: return InItPvpFriend();
    }
}

void CUIPVPArenaItem::InitUI() {
    // Back to a bare tile, because Init runs again whenever the lobby opens. Each setup then turns
    // on what its mode needs; parts missing from the layout are passed over.
    for (const auto& node : {m_RemainTimeObj, m_DimObj, m_LockObj, m_RedDot}) ShowIf(node, false);
    if (m_Grade) m_Grade->GetNode()->SetActive(false);
    if (m_SeasonName) m_SeasonName->GetNode()->SetActive(false);
    if (m_LeagueName) m_LeagueName->GetNode()->SetActive(false);
    ShowIf(m_InfoObj, true);
}

bool CUIPVPArenaItem::CheckHideCondition(CONTENT_LOCK_TYPE type) {
    const bool hidden = ServerLockOf(type) == Lock::Hide;
    // Set both ways, so a tile hidden by an earlier setup comes back once its lock stops saying
    // Hide.
    GetNode()->SetActive(!hidden);
    return hidden;
}

bool CUIPVPArenaItem::CheckLockConditio(CONTENT_LOCK_TYPE type) {
    const Lock lock = ServerLockOf(type);
    if (lock == Lock::Hide) {
        GetNode()->SetActive(false);
        return true;
    }
    GetNode()->SetActive(true);
    // Open needs both sides: a Normal lock from the server and content the player has unlocked.
    // Normal with the content still locked falls through to the dimmed look with the lock on it.
    if (lock == Lock::Normal && CUIContentManager::IsUnLock(type)) return false;
    ShowIf(m_InfoObj, false);
    ShowIf(m_DimObj, true);
    ShowIf(m_LockObj, true);
    return true;
}

void CUIPVPArenaItem::SetClosedDayUI() {
    // A closed day dims the tile as a lock does, but without the lock picture, and the info stays
    // visible.
    ShowIf(m_DimObj, true);
    ShowIf(m_LockObj, false);
}

void CUIPVPArenaItem::InitPvp() {
    InitUI();
    m_PVPName->SetText(GetML("SYS_PVP_NORMAL_MATCH"));
    // The name is set before this check, so a locked tile still tells which mode it stands for.
    if (CheckLockConditio(CONTENT_LOCK_TYPE::PVP)) return;

    CPVPManager& arena = CPVPManager::Instance();
    if (m_LeagueName) {
        m_LeagueName->GetNode()->SetActive(true);
        const auto league = PvpTables::Instance().GetPVPLeagueScheduleTemplet(arena.LeagueID);
        const DateTime now = CPlayer::ServerTime_RealTime();
        std::string line;
        // The earliest date stands for "no end". In the free league, or when the league has no
        // row, it fails the test against the server's time and the countdown stays hidden.
        DateTime end = DateTime::Min();
        switch (arena.CurrentLeagueState) {
            case PVP_LEAGUE_STATE::PLS_SHOPING:
                if (league)
                    line = GetML("SYS_ARENA_EXCHANGE", league->NameIDSymbol.GetText()), end = league->ExchangeDateTime;
                break;
            case PVP_LEAGUE_STATE::PLS_PLAYING:
            case PVP_LEAGUE_STATE::PLS_WAITING_REWARD:
                if (league)
                    line = GetML("SYS_ARENA_PROCEED", league->NameIDSymbol.GetText()), end = league->EndDateTime;
                break;
            case PVP_LEAGUE_STATE::PLS_BREAK_TIME: line = GetML("SYS_PVP_FREE_LEAGUE"); break;
            default: break;
        }
        m_LeagueName->SetText(line);
        if (end > now && m_RemainTime) {
            ShowIf(m_RemainTimeObj, true);
            m_RemainTime->SetText(CUtilUI::GetRemainTimeText(end - now));
        }
    }
    if (m_Grade) {
        const auto tier = PvpTables::Instance().GetPvpTemplet(arena.Tier());
        CUtilUI::SetPvpTierIcon(m_Grade, tier ? tier->RankingIcon : CUtilUI::UnrankedIconName);
        m_Grade->GetNode()->SetActive(true);
    }
    ShowIf(m_RedDot, CPlayer::IsNotice(MENU_STATE::PVP));
}

void CUIPVPArenaItem::InitPvpRealTime(Row<CPVPRealTimeScheduleTemplet> row) {
    InitUI();
    if (!row) return GetNode()->SetActive(false);
    // Kept for OnClickEnter, which sends this row along with the entry data.
    m_PVPRealTimeScheduleTemplet = row;
    m_PVPName->SetText(GetML("SYS_REALTIME_ARENA"));
    const bool tactics = row->LeagueType == PVP_REALTIME_LEAGUE_TYPE::TACTICS_LEAGUE;
    if (CheckHideCondition(tactics ? CONTENT_LOCK_TYPE::PVP_REAL_TIME_TACTICS : CONTENT_LOCK_TYPE::PVP_REAL_TIME))
        return;
    if (m_SeasonName) {
        m_SeasonName->GetNode()->SetActive(true);
        m_SeasonName->SetText(row->IsPreSeason ? GetML("SYS_REALTIME_ARENA_FREE_SEASON") : GetML(row->Name));
    }
    if (m_LeagueName) {
        m_LeagueName->GetNode()->SetActive(true);
        m_LeagueName->SetText(row->GetLeagueTypeText());
    }
    const auto realtime = CPVPRealTimeManager::Instance();
    // Without a real-time manager the league cannot be asked whether it is open, so the tile looks
    // closed.
    if (!realtime || !realtime->IsOpenPvpRealtime(MATCH_TYPE::NORMAL, row->LeagueType, false)) SetClosedDayUI();
    ShowIf(m_RedDot, CPlayer::IsNotice(MENU_STATE::PVP_REALTIME));
}

void CUIPVPArenaItem::InItPvpFriend() {
    InitUI();
    m_PVPName->SetText(GetML("SYS_FRIENDSHIP_ARENA"));
    if (CheckHideCondition(CONTENT_LOCK_TYPE::PVP_REAL_TIME_FRIENDLY)) return;
    m_PVPRealTimeScheduleTemplet =
        PvpTables::Instance().GetPvpRealtimeScheduleTemplet(CPVPRealTimeScheduleTemplet::FriendlyMatchID);
    const auto realtime = CPVPRealTimeManager::Instance();
    if (!realtime || !realtime->IsOpenPvpRealtime(MATCH_TYPE::FRIENDLY, PVP_REALTIME_LEAGUE_TYPE::NONE, false))
        SetClosedDayUI();
}

void CUIPVPArenaItem::OnClickEnter() {
    if (m_MenuState == MENU_STATE::PVP) return CUIManager::MoveWindow(MENU_STATE::PVP);
    const auto realtime = CPVPRealTimeManager::Instance();
    if (!realtime) return;
    CPVPRealTimeEnterData entry;
    // Whatever is not the real-time league counts as friendly here, the same split as the default
    // case of Init.
    entry.m_MatchType = m_MenuState == MENU_STATE::PVP_REALTIME ? MATCH_TYPE::NORMAL : MATCH_TYPE::FRIENDLY;
    entry.m_RealTimeScheduleTemplet = m_PVPRealTimeScheduleTemplet;
    realtime->EnterPvpRealtime(entry);
}

// The lobby

TextHash CUIPvpLobby::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_PVP"); }

void CUIPvpLobby::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_PVP, TT_TICKET_PVP, TT_PVP_REAL};
}

void CUIPvpLobby::OnOpen() {
    CUIWindow::OnOpen();
#ifdef NDEBUG
    // The shortcuts into the matching and the draft are for the developers' builds only.
    ShowIf(m_TestButtons, false);
#endif
    Run(CoShowTiles());
}

Routine CUIPvpLobby::CoShowTiles() {
    std::vector<Handle<CUIPVPArenaItem>> shown;
    for (const auto& tile : m_PVPs) {
        if (!tile) continue;
        // Each tile goes dark before it is asked, so one that no longer belongs does not linger
        // from the last visit. Places depend on the count, hence a separate pass for them.
        tile->GetNode()->SetActive(false);
        if (tile->IsActiveItem()) shown.push_back(tile);
    }
    // Three tiles take 3 * 240 + 2 * 20 = 760, so their centres fall at -260, 0 and 260; two tiles
    // stand at -130 and 130.
    for (int i = 0; i < std::ssize(shown); ++i)
        RectTransform::Of(shown[size_t(i)]->GetNode())
            ->SetAnchoredPosition({CUIPvpLobby::TileX(i, int(shown.size())), 0});
    for (const auto& tile : shown) {
        // The handle may have gone empty during the wait of the previous turn, and the routine
        // then stops.
        if (!tile) co_return;
        // Shown before it is set up, so that a league whose own lock the server hides stays hidden.
        tile->GetNode()->SetActive(true);
        tile->Init();
        co_await WaitSeconds(0.1f);
    }
}

void CUIPvpLobby::OnClickPenaltyInfo() {
    CUIMessageBox::OpenMessage(GetML("SYS_PVP_REALTIME_ENTER_PENALTY_TITLE"),
                               GetML("SYS_PVP_REALTIME_ENTER_PENALTY_DESC_2"));
}

// The developers' shortcuts straight into the matching and the draft windows. Both read the real-time manager, which
// is made only once the real-time service is up.

void CUIPvpLobby::OnClickTestMatching() {
    if (!CPVPRealTimeManager::Instance()) return;
    const auto matching = CUIManager::Instance().GetUI<CUIPvpMatching>();
    if (!matching) return;
    // Both flags are set ahead of Open, so the window has them from its first moment.
    matching->IsAlwaysUseBlack = true;
    matching->IsRemoveStep = true;
    matching->Open();
}

void CUIPvpLobby::OnClickTestMasters() {
    if (!CPVPRealTimeManager::Instance()) return;
    if (const auto draft = CUIManager::Instance().GetUI<CUIPvpDraft>()) draft->Open(true);
}
