/*
 * Shows one popup in three forms: a newly opened area, a cleared remains floor or the start of a
 * PvP league. Each opener opens the window, chooses the visible parts and then fills in the texts.
 * Meanwhile a reveal animation holds a lock on the interface, given back when the animation ends
 * or the popup closes, whichever is first. The IDs and the flag that the openers leave behind
 * decide what closing does: check for new areas after a remains floor, or move the player to an
 * area.
 */
#include "ui/lobby/open_area_popup.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "data/dungeons/stage_tables.h"
#include "data/dungeons/story_tables.h"
#include "data/modes/remains_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/tween_group.h"
#include "ui/display/icons.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_root.h"

// The two message texts exclude each other: `message1` shows the first, used for areas and
// remains, and otherwise the second, used for leagues, appears.
void CUIOpenAreaPopup::ShowForm(bool touchScreen, bool buttons, bool message1, bool leagueIcon) {
    m_TouchScreen->SetActive(touchScreen);
    m_Buttons->SetActive(buttons);
    m_MessageText_01->GetNode()->SetActive(message1);
    m_MessageText_02->GetNode()->SetActive(!message1);
    m_PvpLeagueIcon->GetNode()->SetActive(leagueIcon);
}

void CUIOpenAreaPopup::OpenArea(int nAreaID) {
    // OnClose takes a positive floor ID for a remains result, so the other two forms clear it.
    m_nFloorID = 0;
    m_nAreaID = nAreaID;
    // Opening comes before the flag is set at the end, because OnOpen clears m_bNextAreaOpenCheck.
    OpenPopup();
    ShowForm(true, false, true, false);

    const auto area = StageTables::Instance().GetAreaTemplet(nAreaID);
    m_TitleText->SetText(GetML("SYS_NEW_AREA_OPEN_MES"));
    const std::string name = area ? GetML(area->NameIDSymbol) : std::string();
    m_MessageText_01->SetText(GetML("SYS_AREA_UNLOCK_MES", "<color=#f7ce54>" + name + "</color>"));
    // The tutorial may take the announcement over with a step of its own, and then it leads the way.
    if (!CTutorialManager::Instance().CheckStartIndependentAreaOpenPopUp(nAreaID)) m_bNextAreaOpenCheck = true;
}

void CUIOpenAreaPopup::OpenRemainResult(int nFloorID) {
    OpenPopup();
    ShowForm(false, true, true, false);
    // Kept for OnClose, which runs the loop level and new area checks for this floor.
    m_nFloorID = nFloorID;

    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(nFloorID);
    m_TitleText->SetText(GetML("SYS_REMAINS_CLEAR_TITLE", floor ? GetML(floor->NameIDSymbol) : std::string()));
    // A floor missing from the tables counts as not looping, so the button stays and the ordinary
    // clear message is shown.
    const bool loop = floor && floor->FloorType == FLOOR_TYPE::FT_LOOP;
    m_RePalayBtn->GetNode()->SetActive(!loop);
    m_MessageText_01->SetText(GetML(loop ? "SYS_REMAINS_LOOP_CLEAR_MES" : "SYS_REMAINS_CLEAR_MES"));
}

std::string CUIOpenAreaPopup::LeaguePeriodText(DateTime start, DateTime end) {
    return GetML("SYS_PVP_LEAGUE_PROCEED_DATE_DISPLAY",
                 start.ToString("yyyy.MM.dd") + " ~ " + end.ToString("yyyy.MM.dd"));
}

void CUIOpenAreaPopup::OpenPvpLeague(int nLeagueID) {
    m_nFloorID = 0;
    OpenPopup();
    ShowForm(true, false, false, true);

    const auto league = PvpTables::Instance().GetPVPLeagueScheduleTemplet(nLeagueID);
    m_TitleText->SetText(GetML("SYS_PVP_LEAGUE_START_TITLE"));
    // Without a schedule the message is emptied, so that no text from an earlier opening remains.
    if (!league) return m_MessageText_02->SetText({});
    m_MessageText_02->SetText(GetML("SYS_PVP_LEAGUE_START_MES", GetML(league->NameIDSymbol)) + "\n" +
                              LeaguePeriodText(league->StartDateTime, league->EndDateTime));
    CUtilUI::SetPvpTierIcon(m_PvpLeagueIcon, league->Icon);
}

void CUIOpenAreaPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    m_bNextAreaOpenCheck = false;
}

void CUIOpenAreaPopup::OpenPopup() {
    OpenUI();
    // After the opening, which starts the window's own locks afresh.
    Run(ResultAnimation());
}

Routine CUIOpenAreaPopup::ResultAnimation() {
    // Locked from inside the routine, so that a popup that cannot run it leaves nothing locked.
    CUIManager::Instance().Interactable(false);
    // Records that this popup holds a lock, so that UnlockReveal gives back exactly that one.
    m_bRevealLocked = true;
    if (m_ResultAnimator)
        if (const Shared<CTweenGroup> reveal = m_ResultAnimator->Play("Reveal")) co_await reveal->WaitForCompletion();
    // Reached without any wait when there is no animator or no "Reveal" group.
    UnlockReveal();
}

void CUIOpenAreaPopup::UnlockReveal() {
    // Reads and clears the flag in one step. If the popup closes during the reveal, OnClose
    // unlocks, and a later call from the routine does nothing.
    if (!std::exchange(m_bRevealLocked, false)) return;
    CUIManager::Instance().Interactable(true);
}

void CUIOpenAreaPopup::OnClickRemainReset() {
    CPveRemainsDataManager& remains = CPveRemainsDataManager::Instance();
    const int floorID = remains.GetPlayingFloorID();
    const auto floor = RemainsTables::Instance().GetPveRemainsTemplet(floorID);
    // A looping floor is reset without a question; any other, or one missing from the tables, asks
    // first.
    if (floor && floor->FloorType == FLOOR_TYPE::FT_LOOP) return SendRemainReset(floorID);

    // The answer may come after the popup is gone, so the callback tests the handle before using
    // it.
    Handle<CUIOpenAreaPopup> self(this);
    CUIMessageBox::QuestionMessage(GetML("SYS_REMAINS_RESET_TITLE"), GetML("SYS_REMAINS_FINISHI_MES"))
        ->SetButton([self, floorID](bool yes) {
            if (yes && self) self->SendRemainReset(floorID);
        });
}

void CUIOpenAreaPopup::SendRemainReset(int floorID) {
    CPveRemainsDataManager& remains = CPveRemainsDataManager::Instance();
    remains.SetCheckLoopLevel(floorID);
    Handle<CUIOpenAreaPopup> self(this);
    remains.RequestRemainsReset(floorID, [self] {
        CPveRemainsDataManager::Instance().ResultCheckNewAreaOpen();
        // Only the closing depends on the popup still being there; the new area check and the step
        // back happen either way.
        if (self) self->Close();
        CUIManager::Instance().Back();
    });
}

// Gives the area to move to, or 0 to stay. The player's NewAreaAutoMove flag goes first and uses
// the announced area; otherwise the popup's own flag leads to the first newly opened area.
int CUIOpenAreaPopup::TakeAutoMoveTarget() {
    if (CPlayer::NewAreaAutoMove) {
        // Cleared before the exceptions are tested, so the request is used up even when no move
        // follows.
        CPlayer::NewAreaAutoMove = false;
        std::vector<int> exceptions = StoryTables::Instance().GetTutorialEnterWorldMapArea();
        // Area 1 joins the tutorial's areas as one that is never entered automatically this way.
        exceptions.push_back(1);
        if (std::ranges::count(exceptions, m_nAreaID) > 0) {
            CDebug::Log(Format("NEWAREA 지역 자동 진입 예외 {0}", m_nAreaID));
            return 0;
        }
        CDebug::Log(Format("NEWAREA 지역 자동 진입 확인 {0}", m_nAreaID));
        return m_nAreaID;
    }
    // The flag counts for one closing only. With 7 and 9 newly opened the answer is 7; with none
    // it is 0.
    if (!std::exchange(m_bNextAreaOpenCheck, false)) return 0;
    const std::vector<int> opened = CDungeonDataManager::GetNewOpenedAreaList();
    return opened.empty() ? 0 : opened.front();
}

void CUIOpenAreaPopup::OnClose() {
    if (m_nFloorID > 0) {
        CPveRemainsDataManager::Instance().SetCheckLoopLevel(m_nFloorID);
        CPveRemainsDataManager::Instance().ResultCheckNewAreaOpen();
    }
    // Cleared so that a later closing does not repeat the remains checks.
    m_nFloorID = 0;
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // Only the lock of an unfinished reveal is given back: a second unlock would take away somebody else's.
    UnlockReveal();

    const int target = TakeAutoMoveTarget();
    if (target == 0) return;
    // The root outlives this popup, which is closing.
    CUIRoot::Instance()->Run([](int area) -> Routine {
        // The move waits a frame, until the call that closes this popup has returned. The area is
        // a parameter, not a capture: parameters are copied into the coroutine's frame, while
        // captures would die with the temporary lambda.
        co_await NextFrame();
        CUIManager::MoveStoryAreaWindow(area);
    }(target));
}

void CUIOpenAreaPopup::Release() {
    if (!m_PvpLeagueIcon || !m_PvpLeagueIcon->GetSprite()) return;
    CResourceManager::Instance()->ReturnSprite(m_PvpLeagueIcon->GetSprite());
    // Cleared after the sprite is returned, so the image keeps no pointer to it and a second
    // Release returns nothing twice.
    m_PvpLeagueIcon->SetSprite(nullptr);
}
