/*
 * Takes the player from the hub of the PvE modes to the window of the one asked for. Open,
 * OpenPveMode and RemainsOpen leave a request in fields and call OpenUI; OnOpen redraws the cards
 * and MovePending then uses the request up. The OnClick handlers skip those fields: they test the
 * content lock and move at once. Both ways meet in MoveToDungeon, which waits for the mode's
 * bundles where a local manifest is in use, and DoMoveToDungeon then hides the root and opens the
 * window. The elemental tower has its own path with its own wait for bundles.
 */
#include "ui/adventure/pve_hub.h"
#include "ui/event_dungeons/piece_dungeon.h"
#include "ui/worldmap/challenge_window.h"
#include "ui/worldmap/tower.h"
#include "ui/worldmap/tower_elemental.h"

#include "ui/adventure/adventure_bg.h"
#include "ui/adventure/event_buff_icons.h"
#include "ui/dungeons/challenge_sweep_popup.h"

#include "assets/patch/download_manager.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/progression/missions/mission_manager.h"
#include "features/progression/unlock/content_manager.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/bundle_readiness.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/tween.h"
#include "ui/framework/ui_manager.h"
#include "ui/raids/raid.h"
#include "ui/remains/remain.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>
#include <cmath>

namespace {

// An empty handle is passed over, so a view left unbound in the layout costs its display and
// nothing else.
void Show(const Handle<Node>& node, bool show) {
    if (node) node->SetActive(show);
}

// A ticket type the player has no entry for counts as zero.
int TicketQuantity(TICKET_TYPE type) {
    const auto& ticket = CPlayer::Tickets[size_t(type)];
    return ticket ? ticket->Quantity : 0;
}

// The ceiling is the restore row's maximum plus the extra entries of a running event: a row of 3
// with 2 extra gives 5. Without a restore row the extra entries stand alone.
int TicketMax(TICKET_TYPE type) {
    const auto restore = DungeonGroupTables::Instance().GetTicketRestoreTemplet(type);
    return (restore ? restore->MaxQuantity : 0) + CBuffSystemManager::Instance().GetEnableHotTimeEntranceCount(type);
}

// The quantity is not clamped to the ceiling, so 7 tickets held against a ceiling of 5 read "7/5".
std::string TicketLine(TICKET_TYPE type) { return Format("{0}/{1}", TicketQuantity(type), TicketMax(type)); }

void StartMenuTutorial(MENU_STATE menu) { CTutorialManager::Instance().CheckStartIndependentMenu(menu); }

}  // namespace

void CUIPVE::Open(int dungeonID) {
    m_CurrentDungeonID = dungeonID;
    OpenUI();
}

// The mode is remembered before the lookup, so it is kept even if no row is found. In that case
// the dungeon ID becomes 0, which MovePending does not take for a request.
void CUIPVE::OpenPveMode(DUNGEON_MODE mode) {
    m_eLastOpenedPveMode = mode;
    const auto templet = DungeonGroupTables::Instance().GetDungeonModeTemplet(mode, 0);
    m_CurrentDungeonID = templet ? templet->DungeonID : 0;
    OpenUI();
}

void CUIPVE::RemainsOpen(MENU_STATE menu, FLOOR_TYPE floorType, int floorID) {
    m_bMoveRemainsShotcut = true;
    switch (floorType) {
        case FLOOR_TYPE::FT_LOOP:
            // MovePending looks at the floor before the loop flag, so a floor left from an earlier
            // request would win over the loop if it were not cleared here.
            m_CurrentRemainsFloorID = 0;
            m_IsOpenRemainsMap = false;
            m_IsOpenRemainsLoop = true;
            m_IsOpenRemainsList = false;
            break;
        case FLOOR_TYPE::FT_ONCE:
            // A floor of 0 or less falls back to the one being played. With floorID 0 and floor 7
            // in play, both the floor and the list flag are set, and MovePending follows the
            // floor; the list opens only if there is no floor in play either.
            m_CurrentRemainsFloorID = floorID > 0 ? floorID : CPveRemainsDataManager::Instance().GetPlayingFloorID();
            // Only the map menu leads to the floor itself; from another menu the floor merely
            // makes MovePending open the remains window at 0, 0.
            m_IsOpenRemainsMap = menu == MENU_STATE::DMREMAINS_MAP;
            m_IsOpenRemainsLoop = false;
            m_IsOpenRemainsList = floorID == 0;
            break;
        default: break;
    }
    OpenUI();
}

TextHash CUIPVE::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_CUIPVE_TITLE"); }

void CUIPVE::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_STAMINA, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT};
}

void CUIPVE::OnOpen() {
    UpdateTicketInfo();
    UpdateSweepRedDot();
    UpdateTowerFloors();
    const bool elemental = CNoticeManager::Instance()->GetConditionLockCondition(
                               CONTENT_LOCK_TYPE::PVE_TOWER_ELEMENTAL) != SEVER_CONTENT_LOCK_CONDITION_TYPE::Hide;
    // Has to come before UpdateCards, which reads from this node whether the tower card is drawn
    // in its elemental form. Only the Hide state removes the node; under another lock state it
    // stays in view.
    Show(m_TowerElementalRoot, elemental);
    UpdateCards();
    UpdateEventBuffs();
    UpdateTowerSpawnInfo();
    UpdateInfiniteCorrider();
    // MovePending fails when a requested dungeon has no group row. The hub is then already back in
    // view, and the background and the tower dot are left as they were.
    if (!MovePending()) return;
    SetBg();

    // The dot has two causes: a floor that CanTowerClimbing finds within reach, or less than a day
    // until the reset. With no floor in reach, 23 hours left light it and 25 hours do not.
    bool towerDot = CanTowerClimbing(DUNGEON_MODE::DM_TOWER) || CanTowerClimbing(DUNGEON_MODE::DM_TOWER_HARD);
    if (!towerDot) {
        TimeSpan remaining;
        int64_t lockTicks = 0;
        CDungeonDataManager::Instance().GetTowerResetTime(remaining, lockTicks);
        towerDot = remaining.TotalDays() < 1.0;
    }
    Show(m_TowerRedDot, towerDot);
}

// Drops the dungeon and the floor still pending, so that the next opening does not jump to an old
// target, and takes down the challenge and team windows if they are open.
void CUIPVE::OnClose() {
    m_CurrentDungeonID = 0;
    m_CurrentRemainsFloorID = 0;
    m_IsOpenRemainsMap = false;
    auto& ui = CUIManager::Instance();
    if (Handle<CUIChallengeWindow> challenge; ui.IsOpen(challenge)) challenge->Close();
    if (Handle<CUIDungeonTeam> team; ui.IsOpen(team)) team->Close();
}

void CUIPVE::ShowRoot(bool shown) { Show(m_RootObject, shown); }

void CUIPVE::UpdateTicketInfo() {
    if (m_GoldTicketText) m_GoldTicketText->SetText(TicketLine(TICKET_TYPE::TICKET_GOLD));
    if (m_ExpTicketText) m_ExpTicketText->SetText(TicketLine(TICKET_TYPE::TICKET_EXP));
    if (m_FarmingTicketText) m_FarmingTicketText->SetText(TicketLine(TICKET_TYPE::TICKET_FARMING));
    // Piece dungeons are counted in plays left, not in tickets, so this line does not go through
    // TicketLine.
    if (m_PieceDungeonCountText)
        m_PieceDungeonCountText->SetText(Format("{0}/{1}", CPlayer::GetRemainPieceDungeonPlayCount(),
                                                CDungeonDataManager::GetPieceDungeonMaxQuantity()));
}

void CUIPVE::UpdateSweepRedDot() { Show(m_SweepRedDot, CPlayer::IsNotice(MENU_STATE::CHALLENGE_SWEEP, 0)); }

void CUIPVE::UpdateTowerFloors() {
    auto& dungeons = CDungeonDataManager::Instance();
    const auto floorText = [&](DUNGEON_MODE mode, const WSPveInfo& info) {
        // The record holds the last level reached and the card shows the one after it, held at the
        // mode's top: level 12 reads as 13, while level 100 of 100 stays at 100.
        const int floor = std::min(info.DungeonLevel + 1, CDungeonDataManager::GetPveMaxLevel(mode, 0));
        return GetML("SYS_FLOOR_VARIABLE", floor);
    };
    if (const WSPveInfo* info = dungeons.GetDungeonPveData(DUNGEON_MODE::DM_TOWER, 0))
        m_TowerFloorText->SetText(floorText(DUNGEON_MODE::DM_TOWER, *info));
    else
        m_TowerFloorText->SetText(GetML("SYS_FLOOR_VARIABLE", 1));
    const std::pair<DUNGEON_MODE, std::pair<Handle<Node>, Handle<Text>>> harder[] = {
        {DUNGEON_MODE::DM_TOWER_HARD, {m_TowerHardObject, m_TowerHardFloorText}},
        {DUNGEON_MODE::DM_TOWER_VERY_HARD, {m_TowerVeryHardObject, m_TowerVeryHardFloorText}}};
    for (const auto& [mode, views] : harder) {
        const WSPveInfo* info = dungeons.GetDungeonPveData(mode, 0);
        // Without a record a harder tower's object and text keep their present state, whereas the
        // ordinary tower above falls back to floor 1.
        if (!info) continue;
        Show(views.first, dungeons.IsOpenDungeonMode(mode));
        if (views.second) views.second->SetText(floorText(mode, *info));
    }
}

// Draws the cards by position: the images, locks and guide markers share one index, so a new card
// needs its place in each list. Positions 5 and 6 are two forms of the tower card, with and
// without the elemental tower, and at most one of them is in view.
void CUIPVE::UpdateCards() {
    using L = CONTENT_LOCK_TYPE;
    const bool elemental = m_TowerElementalRoot && m_TowerElementalRoot->IsActive();
    const auto unlocked = [](L type) {
        bool changed = false;
        return CUIContentManager::IsUnLock(type, changed);
    };
    const bool tower = unlocked(L::PVE_TOWER);
    const bool normal[] = {unlocked(L::MAIN_MENU_PVE), unlocked(L::PVE_FARMING_DUNGEON), unlocked(L::PVE_RAID_A),
                           unlocked(L::PVE_RAID_B),    unlocked(L::PVE_REMAINS),         elemental && tower,
                           !elemental && tower,        unlocked(L::PIECE_DUNGEON)};
    for (size_t i = 0; i < m_NormalImages.size() && i < std::size(normal); ++i) Show(m_NormalImages[i], normal[i]);

    using enum MENU_STATE;
    const MENU_STATE guides[] = {DMGOLD, DM_FARMING, DMRAID1, DMRAID2, DMREMAINS, DMTOWER, NONE, PIECE_DUNGEON};
    // Position 6 has no marker state of its own. Its NONE entry just keeps the piece dungeon at
    // index 7, and the marker there is left untouched.
    for (size_t i = 0; i < m_GuideQuestMarkers.size() && i < std::size(guides); ++i)
        if (i != 6) Show(m_GuideQuestMarkers[i], CMissionManager::Instance().IsGuideQuestMenuState(guides[i]));

    // Must follow the loop over the normal images, because a lock is shown where that loop has
    // hidden the image. The two tower forms also check which form is in use: with the elemental
    // tower in view and the tower locked, lock 5 appears and lock 6 stays hidden, although both
    // images are hidden.
    for (size_t i = 0; i < m_LockImages.size() && i < m_NormalImages.size(); ++i) {
        const bool shown = m_NormalImages[i] && m_NormalImages[i]->IsActive();
        if (i == 5)
            Show(m_LockImages[i], elemental && !shown);
        else if (i == 6)
            Show(m_LockImages[i], !elemental && !shown);
        else
            Show(m_LockImages[i], !shown);
    }
}

// The positions here differ from those in UpdateCards: the tower has a single place that gathers
// the buffs of its three modes, so the piece dungeon is at 6 and not at 7.
void CUIPVE::UpdateEventBuffs() {
    using enum DUNGEON_MODE;
    // One row a card, in the order of the template.
    static const std::vector<std::vector<DUNGEON_MODE>> cards = {
        {DM_GOLD},      {DM_FARMING}, {DM_RAID_1},
        {DM_RAID_2},    {DM_REMAINS}, {DM_TOWER, DM_TOWER_HARD, DM_TOWER_VERY_HARD},
        {DM_CHAR_PIECE}};
    const CBuffSystemManager& buffs = CBuffSystemManager::Instance();
    for (size_t i = 0; i < m_EventBuffIcons.size() && i < cards.size(); ++i)
        if (m_EventBuffIcons[i]) m_EventBuffIcons[i]->SetData(buffs.GetEnableBuffTypes(cards[i], 0));
}

void CUIPVE::UpdateInfiniteCorrider() {
    // Does nothing while the hub is out of view or disabled, so the tween is not started on a
    // hidden node.
    if (!GetNode()->IsActiveInTree() || !IsEnabled()) return;
    bool changed = false;
    const bool unlocked = CUIContentManager::IsUnLock(CONTENT_LOCK_TYPE::PVE_REMAINS_LOOP, changed);
    Show(m_CorriderObject, unlocked);
    if (!unlocked) return;
    const auto& remains = CPveRemainsDataManager::Instance();
    const int remaining = CPveRemainsDataManager::GetLoopMaxQuantity() - remains.GetClearLoopFloorCount();
    // A clear count at or above the maximum means finished: 5 of 5 leaves 0, which stops the tween
    // and takes the inactive colour and the complete text. With 4 cleared, 1 is left and the
    // corridor is still ongoing.
    if (remaining < 1) {
        if (m_CorriderTween) m_CorriderTween->Stop(true);
        m_CorriderText->SetColor(m_DeActiveCorriderTextColor);
    } else {
        if (m_CorriderTween) m_CorriderTween->Play(true);
        m_CorriderText->SetColor(m_ActiveCorriderTextColor);
    }
    m_CorriderText->SetText(GetML(remaining > 0 ? "SYS_INFINITE_CORRIDER_ONGOING" : "SYS_INFINITE_CORRIDER_COMPLETE"));
}

// Carries out one waiting request, in a fixed order: a dungeon, a remains floor, the remains loop,
// the remains list, then the dungeon last viewed by the player. Each branch clears its own request
// so that the next opening does not repeat it. With nothing waiting the hub itself is shown. The
// result is false only when a dungeon ID has no group row.
bool CUIPVE::MovePending() {
    if (m_CurrentDungeonID >= 1) {
        Show(m_RootObject, false);
        const auto templet = DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(m_CurrentDungeonID);
        if (!templet) {
            CDebug::LogError(Format("Not Found DungeonPVEGroupTemplet : {0}", m_CurrentDungeonID));
            // The ID is dropped as well as reported, otherwise the same failure would meet the
            // player at the next opening.
            m_CurrentDungeonID = 0;
            Show(m_RootObject, true);
            return false;
        }
        MoveToDungeon(templet->DungeonMode, templet, 0, 0);
        m_CurrentDungeonID = 0;
    } else if (m_CurrentRemainsFloorID >= 1) {
        Show(m_RootObject, false);
        if (m_IsOpenRemainsMap)
            MoveToDungeon(DUNGEON_MODE::DM_REMAINS, {}, m_CurrentRemainsFloorID,
                          CPveRemainsDataManager::Instance().GetContinueNodeIdInfo());
        else
            MoveToDungeon(DUNGEON_MODE::DM_REMAINS, {}, 0, 0);
        // These flags may have been set along with the floor, as RemainsOpen does for floor 0.
        // Left standing, they would open the loop or the list at a later opening.
        m_IsOpenRemainsLoop = false;
        m_IsOpenRemainsList = false;
        m_CurrentRemainsFloorID = 0;
    } else if (m_IsOpenRemainsLoop) {
        if (const auto remains = CUIManager::Instance().GetUI<CUIRemain>()) remains->OpenLoop();
        m_IsOpenRemainsLoop = false;
    } else if (m_IsOpenRemainsList) {
        if (const auto remains = CUIManager::Instance().GetUI<CUIRemain>()) remains->Open(0, 0);
        // The player's viewed dungeon comes last and needs both its ID and its use flag; an ID
        // alone does not move the player.
        m_IsOpenRemainsList = false;
    } else if (CPlayer::CurrentViewDungeonID != 0 && CPlayer::UseViewDungeonID) {
        Show(m_RootObject, false);
        const auto templet =
            DungeonGroupTables::Instance().GetPVEGroupTempletFromDungeonID(CPlayer::CurrentViewDungeonID);
        if (!templet) {
            CDebug::LogError(Format("Not Found DungeonPVEGroupTemplet : {0}", CPlayer::CurrentViewDungeonID));
            CPlayer::CurrentViewDungeonID = 0;
            CPlayer::UseViewDungeonID = false;
            Show(m_RootObject, true);
            return false;
        }
        MoveToDungeon(templet->DungeonMode, templet, 0, 0);
        CPlayer::CurrentViewDungeonID = 0;
        CPlayer::UseViewDungeonID = false;
    } else {
        Show(m_RootObject, true);
    }
    return true;
}

// Without a download manager or a local manifest the move happens at once, within this call.
// Otherwise it happens later, from the callback, and only if the bundles are ready.
void CUIPVE::MoveToDungeon(DUNGEON_MODE mode, Row<CDungeonPVEGroupTemplet> templet, int floorID, int continueNode) {
    const auto downloads = CBundleDownloadManager::Instance();
    if (!downloads || !downloads->IsUsingLocalManifest()) {
        DoMoveToDungeon(mode, templet, floorID, continueNode);
        return;
    }
    // The target is captured by value because MovePending resets its fields as soon as this call
    // returns, which can be before the callback runs.
    downloads->EnsureByDungeonMode(EnumName(mode), Guard([this, mode, templet, floorID, continueNode](bool ready) {
                                       if (ready) Run(CoMoveToDungeonSafely(mode, templet, floorID, continueNode));
                                   }));
}

// Waits 0.2 seconds between the finished download and the move, to let the bundle loader settle,
// as the log lines say. The parameters are taken by value since the routine outlives the call that
// started it.
Routine CUIPVE::CoMoveToDungeonSafely(DUNGEON_MODE mode, Row<CDungeonPVEGroupTemplet> templet, int floorID,
                                      int continueNode) {
    CDebug::LogWarning(
        Format("[다운로드 안전장치] 던전 모드 {0} 다운로드 완료 - 번들 로더 안정화 대기 시작", EnumName(mode)));
    co_await WaitSeconds(0.2f);
    CDebug::LogWarning(Format("[다운로드 안전장치] 던전 모드 {0} 대기 종료 - 이동", EnumName(mode)));
    DoMoveToDungeon(mode, templet, floorID, continueNode);
}

void CUIPVE::DoMoveToDungeon(DUNGEON_MODE mode, Row<CDungeonPVEGroupTemplet> templet, int floorID, int continueNode) {
    Show(m_RootObject, false);
    using enum DUNGEON_MODE;
    switch (mode) {
        case DM_GOLD:
        case DM_EXP:
        case DM_DAYOFWEEK:
        case DM_FARMING: {
            // The hub's buttons pass no row, so the mode's own row is looked up here. If that
            // fails too, the window opens with dungeon ID 0.
            if (!templet) templet = DungeonGroupTables::Instance().GetDungeonModeTemplet(mode, 0);
            if (const auto challenge = CUIManager::Instance().GetUI<CUIChallengeWindow>())
                challenge->Open(mode, templet ? templet->DungeonID : 0);
            // The last arm stands for farming only because the case labels admit just these four
            // modes; a fifth label needs an arm of its own, or it starts the farming tutorial.
            const MENU_STATE menu = mode == DM_GOLD        ? MENU_STATE::DMGOLD
                                    : mode == DM_EXP       ? MENU_STATE::DMEXP
                                    : mode == DM_DAYOFWEEK ? MENU_STATE::DMDAYOFWEEK
                                                           : MENU_STATE::DM_FARMING;
            StartMenuTutorial(menu);
            break;
        }
        case DM_RAID_1:
        case DM_RAID_2:
            if (const auto raid = CUIManager::Instance().GetUI<CUIRaid>()) raid->OpenDungeonMode(mode, templet);
            StartMenuTutorial(mode == DM_RAID_1 ? MENU_STATE::DMRAID1 : MENU_STATE::DMRAID2);
            break;
        case DM_TOWER:
        case DM_TOWER_HARD:
        case DM_TOWER_VERY_HARD:
            // The tower window is given the row but not the mode, which is empty when the player
            // comes from the hub's button. The three towers share one tutorial.
            if (const auto tower = CUIManager::Instance().GetUI<CUITower>()) tower->OpenDungeonMode(templet);
            StartMenuTutorial(MENU_STATE::DMTOWER);
            break;
        case DM_REMAINS:
            if (const auto remains = CUIManager::Instance().GetUI<CUIRemain>()) remains->Open(floorID, continueNode);
            StartMenuTutorial(MENU_STATE::DMREMAINS);
            break;
        case DM_TOWER_ELEMENT:
            // A move that names only the mode starts at the earth tower; a choice of element comes
            // through OnClickTowerElemental instead.
            MoveToDungeonTowerElemental(DM_TOWER_ELEMENT, DUNGEON_SUB_MODE::DSM_EARTH, templet);
            break;
        case DM_CHAR_PIECE:
            if (const auto pieces = CUIManager::Instance().GetUI<CUIPieceDungeonMain>())
                pieces->Open(DUNGEON_SUB_MODE::DSM_NONE);
            break;
        default: break;
    }
}

void CUIPVE::MoveToDungeonTowerElemental(DUNGEON_MODE mode, DUNGEON_SUB_MODE element,
                                         Row<CDungeonPVEGroupTemplet> templet) {
    if (mode != DUNGEON_MODE::DM_TOWER_ELEMENT) return;
    // OnClickTowerElemental gets here without passing MoveToDungeon, so the bundles are ensured at
    // this point. The callback captures the element and the row but not the hub, so it does not
    // depend on the hub still being there.
    CUtils::EnsureDungeonModeBundles(DUNGEON_MODE::DM_TOWER_ELEMENT, [element, templet] {
        if (const auto tower = CUIManager::Instance().GetUI<CUITowerElemental>())
            tower->OpenDungeonMode(DUNGEON_MODE::DM_TOWER_ELEMENT, element, templet);
        StartMenuTutorial(MENU_STATE::TOWER_ELEMENTAL);
    });
}

// A locked content also tells the player why through its lock message, so the handlers simply stop
// on false.
bool CUIPVE::CheckUnLock(CONTENT_LOCK_TYPE type) {
    bool changed = false;
    if (CUIContentManager::IsUnLock(type, changed)) return true;
    CUIContentManager::LockInfoMessage(type);
    return false;
}

void CUIPVE::OnClickGold() {
    if (CheckUnLock(CONTENT_LOCK_TYPE::MAIN_MENU_PVE)) MoveToDungeon(DUNGEON_MODE::DM_GOLD, {}, 0, 0);
}
void CUIPVE::OnClickExp() {
    if (CheckUnLock(CONTENT_LOCK_TYPE::PVE_EXP_DUNGEON)) MoveToDungeon(DUNGEON_MODE::DM_EXP, {}, 0, 0);
}
void CUIPVE::OnClickFarming() {
    if (CheckUnLock(CONTENT_LOCK_TYPE::PVE_FARMING_DUNGEON)) MoveToDungeon(DUNGEON_MODE::DM_FARMING, {}, 0, 0);
}
void CUIPVE::OnClickDayOfWeek() {
    if (CheckUnLock(CONTENT_LOCK_TYPE::PVE_WEEK_DUNGEON)) MoveToDungeon(DUNGEON_MODE::DM_DAYOFWEEK, {}, 0, 0);
}
void CUIPVE::OnClickRaidA() {
    if (CheckUnLock(CONTENT_LOCK_TYPE::PVE_RAID_A)) MoveToDungeon(DUNGEON_MODE::DM_RAID_1, {}, 0, 0);
}
void CUIPVE::OnClickRaidB() {
    if (CheckUnLock(CONTENT_LOCK_TYPE::PVE_RAID_B)) MoveToDungeon(DUNGEON_MODE::DM_RAID_2, {}, 0, 0);
}
void CUIPVE::OnClickTower() {
    if (!CheckUnLock(CONTENT_LOCK_TYPE::PVE_TOWER)) return;
    // The flag comes from the last countdown report in OnResetTimeUpdate. While it is set, a click
    // restarts the countdown and shows the waiting message in place of the tower.
    if (!m_bTowerResetLock) {
        MoveToDungeon(DUNGEON_MODE::DM_TOWER, {}, 0, 0);
        return;
    }
    UpdateTowerSpawnInfo();
    CUIManager::Instance().SimpleMessage(GetML("SYS_TOWER_WAITING_TIME"), 2);
}
void CUIPVE::OnClickTowerElemental(DUNGEON_SUB_MODE element) {
    if (CheckUnLock(CONTENT_LOCK_TYPE::PVE_TOWER_ELEMENTAL))
        MoveToDungeonTowerElemental(DUNGEON_MODE::DM_TOWER_ELEMENT, element, {});
}
void CUIPVE::OnClickRemain() {
    if (CheckUnLock(CONTENT_LOCK_TYPE::PVE_REMAINS)) MoveToDungeon(DUNGEON_MODE::DM_REMAINS, {}, 0, 0);
}
void CUIPVE::OnClickPieceDungeon() {
    if (CheckUnLock(CONTENT_LOCK_TYPE::PIECE_DUNGEON)) MoveToDungeon(DUNGEON_MODE::DM_CHAR_PIECE, {}, 0, 0);
}
void CUIPVE::OnClickSweep() {
    if (const auto sweep = CUIManager::Instance().GetUI<CUIChallengeSweapPopup>()) sweep->Open();
    // Reads the notice again after the popup has been asked to open, so the dot follows a notice
    // that opening it may have changed.
    UpdateSweepRedDot();
}

void CUIPVE::UpdateTowerSpawnInfo() {
    if (GetNode()->IsActiveInTree() && IsEnabled()) Run(UpdateResetTime());
}

Routine CUIPVE::UpdateResetTime() {
    // The first callback reports the text and the lock, the second starts the countdown anew
    // through UpdateTowerSpawnInfo. As that method checks that the hub is in view, the chain ends
    // once the hub is hidden.
    co_await CDungeonDataManager::Instance().TowerUpdateResetTime(
        Guard([this](const std::string& text, bool locked) { OnResetTimeUpdate(text, locked); }),
        Guard([this] { UpdateTowerSpawnInfo(); }));
}

void CUIPVE::OnResetTimeUpdate(const std::string& text, bool locked) {
    if (m_TowerResetTimeText) m_TowerResetTimeText->SetText(text);
    m_bTowerResetLock = locked;
}

void CUIPVE::SetBg() {
    if (m_AdventureBg) m_AdventureBg->SetBg(AREA_GROUP_TYPE::AGT_NORMAL);
}

// Tells whether the floor after the player's current one lies within a set share of the highest
// level ever reached in that mode's record. A mode that is closed, or has no record or no row for
// the next floor, gives false.
bool CUIPVE::CanTowerClimbing(DUNGEON_MODE mode) {
    auto& dungeons = CDungeonDataManager::Instance();
    const WSPveInfo* info = dungeons.GetDungeonPveData(mode, 0);
    if (!info || !dungeons.IsOpenDungeonMode(mode)) return false;
    int top = 0;
    for (const auto& row : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode)) top = std::max(top, row->Level);
    // At the top floor the level stays there instead of running past the table. The inner max
    // keeps the upper bound at 1 or more when the mode has no rows, as std::clamp requires bounds
    // in order.
    const int level = std::clamp(info->DungeonLevel + 1, 1, std::max(top, 1));
    const auto next = DungeonGroupTables::Instance().GetPVEGroupTemplet(mode, 0, level);
    if (!next) return false;
    // Only the hard tower has a limit of its own here; another mode passed in is measured by the
    // ordinary tower's limit.
    const int limit = GameConfigTables::Instance().GetGameConfigValue(mode == DUNGEON_MODE::DM_TOWER_HARD
                                                                          ? GAME_CONFIG::TOWER_SWEEP_FLOOR_LIMIT_HARD
                                                                          : GAME_CONFIG::TOWER_SWEEP_FLOOR_LIMIT);
    // The limit is in thousandths of MaxLevel, rounded down. A limit of 850 and a MaxLevel of 50
    // give 42.5, so 42: a player at level 41 has floor 42 next and gets true, one at level 42 has
    // floor 43 next and gets false, provided the tower goes that high.
    const int reach = int(std::floor(float(limit * info->MaxLevel) * 0.001f));
    int cap = 0;
    for (const auto& row : DungeonGroupTables::Instance().GetDungeonPVETemplets(mode, 0))
        cap = std::max(cap, row->Level);
    return std::min(next->Level, cap) <= reach;
}
