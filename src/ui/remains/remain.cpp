/*
 * Draws the remains list and the popup that describes one floor. CUIRemain picks a tab, gathers
 * the floor ids for it and hands them to the scroll view, whose cards look up their own row and
 * lock state from the id. A click on a card opens CUIRemainInfoPopUp, which leads to the team
 * window, the map or a reset, and a reset from there comes back through Reflash. Progress, locks
 * and the floor being played are read from CPveRemainsDataManager at each draw, so a change shows
 * only once the list is drawn again. A newly opened floor stays drawn as locked until its unlock
 * animation starts and removes the notice.
 */
#include "ui/remains/remain.h"

#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/dungeons/stage_tables.h"
#include "data/modes/remains_tables.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_groups.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/progression/unlock/content_manager.h"
#include "features/remains/remains_data_manager.h"
#include "features/shop/model/shop_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/node_helpers.h"
#include "foundation/text.h"
#include "presentation/remains/remains_manager.h"
#include "ui/controls/text.h"
#include "ui/controls/toggle.h"
#include "ui/display/display_item.h"
#include "ui/display/dungeon_texts.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/remains/remain_artifact.h"
#include "ui/remains/remain_map.h"
#include "ui/remains/remain_rewards.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>

namespace {

// An id without a row gives an empty result, so callers test the row before they read it.
Row<CRemainsFloorTemplet> RemainsFloor(int floorID) { return RemainsTables::Instance().GetPveRemainsTemplet(floorID); }

CPveRemainsDataManager& Remains() { return CPveRemainsDataManager::Instance(); }

// An empty row counts as not a loop floor, so a lookup can be passed in unchecked.
bool IsLoop(const Row<CRemainsFloorTemplet>& floor) { return floor && floor->FloorType == FLOOR_TYPE::FT_LOOP; }

/// A normal floor waits for its dungeon, or for the rare boxes of the floor before it.
bool IsLockedOnceFloor(const CRemainsFloorTemplet& floor) {
    // An id of 0 means there is no such condition. With ClearDungeonID 0 and ClearRemainsID 3,
    // only the state of floor 3 decides; with both at 0 the floor is open.
    return (floor.ClearDungeonID != 0 && CPveRemainsDataManager::IsLockDungeon(floor.ClearDungeonID)) ||
           (floor.ClearRemainsID != 0 && Remains().IsLockRemainsMap(floor.ClearRemainsID));
}

void SetTopLoopLimit(bool shown) {
    // The mask belongs to the top menu and not to this window, so whoever shows it has to take it
    // off again: UpdateCardList does so for the other tab, OnClose and the back step on leaving.
    const auto top = CUIManager::Instance().m_UITopMenu;
    if (!top) return;
    if (shown)
        top->AddMaskTopMenu(TOPMENU_MASKTYPE::TT_LIMIT_REMAINS_LOOP, true);
    else
        top->RemoveMaskTopMenu(TOPMENU_MASKTYPE::TT_LIMIT_REMAINS_LOOP, true);
}

std::string FloorDisplayName(int floorID) {
    const auto floor = RemainsFloor(floorID);
    return floor ? floor->NameID() : std::string();
}

}  // namespace

// ---- A floor card ----

void CUIRemainAreaScrollCell::UpdateContent(const int& floorID) {
    // An unknown id returns before anything is touched, so a reused card keeps what it showed
    // before.
    const auto floor = RemainsFloor(floorID);
    if (!floor) return CDebug::LogError(Format("PveRemainsTemplet null {0}", floorID));

    auto& remains = Remains();
    m_eCurrentAreaType = floor->FloorType;
    // The background lists have no entry for value 0, hence the minus one: type 1 lights entry 0
    // and type 2 entry 1. A type of 0 would wrap to the largest size_t and match no entry, which
    // hides them all.
    const size_t kind = size_t(floor->FloorType) - 1;
    for (size_t i = 0; i < m_BGOpenObjects.size(); ++i) CExtension::SetActive(m_BGOpenObjects[i], i == kind);
    for (size_t i = 0; i < m_BGLockObjects.size(); ++i) CExtension::SetActive(m_BGLockObjects[i], i == kind);
    // Hidden up front because UpdatePlayCount leaves it alone on floors other than loop floors,
    // and the locked path below does not call it. A reused card would otherwise keep the mark of
    // its last floor.
    CExtension::SetActive(m_LoopPlayCountMax, false);
    GetNode()->SetName("RemainSlot_" + std::to_string(floorID));
    // Has to be set before UpdatePlayCount and UpdateResetTimeText, which both look their data up
    // by this id.
    m_nCurrentId = floorID;
    m_TitleText->SetText(floor->ShortName);

    // Both counts are filled in by the call. 3 opened of 4 fills the bar to 0.75, and a floor
    // without boxes gives 0 instead of a division by zero.
    int total = 0, opened = 0;
    const bool allClear = remains.IsRemainAllClear(floorID, total, opened);
    m_ProgressSliders->SetValue(total > 0 ? float(opened) / float(total) : 0.f);

    const bool dungeonLock = floor->ClearDungeonID >= 1 && CPveRemainsDataManager::IsLockDungeon(floor->ClearDungeonID);
    const bool floorLock = floor->ClearRemainsID >= 1 && remains.IsLockRemainsMap(floor->ClearRemainsID);
    const bool loop = floor->FloorType == FLOOR_TYPE::FT_LOOP;
    const bool loopLock = loop && remains.IsLockLoopRemain(floor->GroupID, floor->GroupLevel);
    const bool isNew = remains.IsNoticeNewOpenArea(floorID);
    // A new floor is drawn locked although its conditions are met, so that the unlock animation
    // has a lock to open. The floor condition counts for normal floors only; a loop floor goes by
    // the level before it in its group.
    const bool locked = isNew || dungeonLock || (loop ? loopLock : floorLock);

    // UnLock leaves the effect switched on when it ends, so a redraw has to clear it.
    CExtension::SetActive(m_LockEffect, false);
    CExtension::SetActive(m_LockObj, locked);
    if (!locked) {
        const bool playing = remains.GetPlayingFloorID() == floorID;
        CExtension::SetActive(m_SelectObj, playing);
        if (playing) CExtension::SetActive(m_SelectGlowObj, true);
        CExtension::SetActive(m_ClearObj, allClear);
        CExtension::SetActive(m_NormalObj, true);
        UpdatePlayCount();
        UpdateResetTimeText();
        return;
    }

    CExtension::SetActive(m_NormalObj, false);
    CExtension::SetActive(m_ClearObj, false);
    CExtension::SetActive(m_SelectObj, false);
    // UnLock switches the icon off for its effect; a card reused for a locked floor needs it back.
    if (m_LockIcon) m_LockIcon->SetEnabled(true);
    // From here on each block that applies clears the text of the one before, so at most one
    // condition is shown. A floor locked by both a dungeon and an earlier floor names the earlier
    // floor, and a locked loop level overrides both.
    if ((isNew || dungeonLock) && floor->ClearDungeonID >= 1) {
        m_OpenText.clear();
        m_OpenText.push_back(
            CUtilUI::GetOpenClearDungeonText(StageTables::Instance().GetDungeonTemplet(floor->ClearDungeonID)));
    }
    if (floorLock) {
        m_OpenText.clear();
        if (RemainsFloor(floor->ClearRemainsID))
            m_OpenText.push_back(GetML("SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR", FloorDisplayName(floor->ClearRemainsID)));
    }
    // The countdown stays visible on a loop floor that is locked for another reason than its
    // level, such as one that is still new. Normal floors and locked levels hide it.
    if (!loop) {
        m_ResetTimeText->GetNode()->SetActive(false);
    } else if (!loopLock) {
        m_ResetTimeText->GetNode()->SetActive(true);
        UpdateResetTimeText();
    } else {
        m_OpenText.clear();
        // The condition is the next lower level of the same group: a card at level 3 names the
        // floor at level 2. Without such a row the text stays empty.
        if (const auto lower = RemainsTables::Instance().GetPveRemainsTemplet(floor->GroupID, floor->GroupLevel - 1))
            m_OpenText.push_back(GetML("SYS_SIDE_STORY_OPEN_DUNGEON_CLEAR", lower->NameID()));
        m_ResetTimeText->GetNode()->SetActive(false);
    }
    // The line break is put in front of each line but the first, so the text neither starts nor
    // ends with one.
    std::string text;
    for (const auto& line : m_OpenText) text += (text.empty() ? "" : "\n") + line;
    m_OpenConditionText->SetText(text);
    m_OpenText.clear();
}

void CUIRemainAreaScrollCell::ShowSelectGlow(bool shown) { CExtension::SetActive(m_SelectGlowObj, shown); }

void CUIRemainAreaScrollCell::UpdateResetTimeText() {
    // The type was stored by UpdateContent, so this method can be called again later, as the
    // countdown does, without the floor's row.
    if (m_eCurrentAreaType != FLOOR_TYPE::FT_LOOP) return m_ResetTimeText->GetNode()->SetActive(false);
    const auto& weeks = Remains().WeekRemainsList;
    const auto week = std::ranges::find(weeks, m_nCurrentId, &WSRemainsWeekData::FloorID);
    // A loop floor that has no entry in this week's list has nothing to count down to, so the
    // label goes.
    if (week == weeks.end()) return m_ResetTimeText->GetNode()->SetActive(false);
    m_ResetTimeText->GetNode()->SetActive(true);
    // The countdown is a routine of this card and is started only while the card is really shown.
    // It takes the week by value, so it does not depend on the list entry during its waits.
    if (GetNode()->IsActiveInTree()) Run(UpdateResetTime(*week));
}

Routine CUIRemainAreaScrollCell::UpdateResetTime(WSRemainsWeekData week) {
    // The first callback writes the remaining time. The second goes back to UpdateResetTimeText,
    // which searches the week list afresh and starts another countdown only if the floor is still
    // in it.
    co_await Remains().LoopModeUpdateResetTime(std::move(week),
                                               Guard([this](const std::string& text) { OnResetTimeUpdate(text); }),
                                               Guard([this] { UpdateResetTimeText(); }));
}

void CUIRemainAreaScrollCell::OnResetTimeUpdate(const std::string& text) { m_ResetTimeText->SetText(text); }

void CUIRemainAreaScrollCell::UpdatePlayCount() {
    if (m_eCurrentAreaType != FLOOR_TYPE::FT_LOOP) return;
    int cleared = 0;
    // The order of the conditions matters: IsClearLoopFloor fills in cleared, which the last one
    // reads. If floor 7 is the one cleared, card 7 does not get the mark, while card 8 gets it
    // when IsLockRemainsMap also holds for 8.
    CExtension::SetActive(m_LoopPlayCountMax, Remains().IsClearLoopFloor(&cleared) &&
                                                  Remains().IsLockRemainsMap(m_nCurrentId) && cleared != m_nCurrentId);
}

namespace {

/// Runs its action once, at the latest when it goes out of scope: a routine stopped half way (its card recycled, its
/// window closed) still gives back what it took.
class EndAction {
public:
    explicit EndAction(std::function<void()> action) : m_Action(std::move(action)) {}
    // A copy would hold the same action and run it a second time, so copying is ruled out. That
    // rules out moving as well.
    EndAction(const EndAction&) = delete;
    EndAction& operator=(const EndAction&) = delete;
    ~EndAction() { Run(); }

    void Run() {
        // The member is emptied before the call, so a second Run, the destructor, or a call back
        // into this object from within the action finds nothing left to do. An empty action is
        // skipped.
        if (std::function<void()> action = std::exchange(m_Action, {})) action();
    }

private:
    std::function<void()> m_Action;
};

}  // namespace

Routine CUIRemainAreaScrollCell::UnLock(std::function<void()> onEnd) {
    // The object lives in the routine's frame, so destroying the routine at one of the waits below
    // still runs onEnd.
    EndAction end(std::move(onEnd));
    // Both waits use real time, so a changed game speed does not stretch the time that input is
    // blocked: 0.1 plus 2 seconds, about 2.1 in all.
    co_await WaitRealSeconds(0.1f);
    // The still icon gives way to the effect that plays in its place.
    if (m_LockIcon) m_LockIcon->SetEnabled(false);
    CExtension::SetActive(m_LockEffect, true);
    co_await WaitRealSeconds(2.f);
    // The open state is set by hand instead of through UpdateContent. These are the same objects
    // which that method switches, so a new state object has to be handled in both places.
    CExtension::SetActive(m_LockObj, false);
    CExtension::SetActive(m_SelectObj, false);
    CExtension::SetActive(m_ClearObj, false);
    CExtension::SetActive(m_NormalObj, true);
    UpdatePlayCount();
    // Ends the block as soon as the card is open; the destructor then has nothing more to do.
    end.Run();
}

void CUIRemainAreaScrollView::PlayUnlockAnimation(int dataIndex, std::function<void()> before,
                                                  std::function<void()> after) {
    const auto cell = FindCell(dataIndex).As<CUIRemainAreaScrollCell>();
    // A list no longer shown plays nothing and locks nothing; the floor stays new for the next time.
    if (!cell || !cell->GetNode()->IsActiveInTree()) return;
    // Comes after the checks above, so that before is called only when after is sure to follow
    // through the routine. A caller can rely on the two as a pair.
    if (before) before();
    Run(cell->UnLock(std::move(after)));
    // The notice is dropped only once the animation has started. From then on a redraw shows the
    // floor as open, and BindCards no longer picks it for an unlock.
    Remains().DeleteOpenArea(cell->CurrentId());
}

// ---- The window ----

void CUIRemain::Open(int nOpenFloorID, int nContinueNodeID) {
    // Both ids are kept in members because OnOpen reads them; a floor id of 0 means that no map is
    // opened.
    m_nOpenFloorID = nOpenFloorID;
    m_nContinueNodeID = nContinueNodeID;
    OpenUI();
}

void CUIRemain::OpenLoop() {
    // Clearing the ids keeps a map from opening over the list. The tab chosen here is a wish:
    // OnOpen still moves to the tab of a newly opened floor, or back to the normal floors while
    // the loop mode is locked.
    m_nOpenFloorID = m_nContinueNodeID = 0;
    m_eCurrentAreaType = FLOOR_TYPE::FT_LOOP;
    OpenUI();
}

TextHash CUIRemain::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_PVE_REMAINS"); }

void CUIRemain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT, TT_RESEARCH};
}

bool CUIRemain::OnTopMenuBackStep() {
    SetTopLoopLimit(false);
    return true;
}

bool CUIRemain::CheckUnLock(CONTENT_LOCK_TYPE type) { return CUIContentManager::IsUnLock(type); }

void CUIRemain::OnLoad() {
    CUIWindow::OnLoad();
    m_ToggleTabs = m_MenuTapGroup->Toggles();
    // The toggle's index is cast straight to FLOOR_TYPE, and ApplyLoopLock and OnOpen cast the
    // other way. The group's indexes therefore have to equal the values of the enum.
    m_MenuTapGroup->InitToggleGroup(Guard([this](int index) { OnClickTab(FLOOR_TYPE(index)); }));
    m_ScrollView->OnClickAction = Guard([this](const int& floorID) { OpenAreaInfoPopup(floorID); });
}

void CUIRemain::ApplyLoopLock(bool loopOpen) {
    m_MenuTapGroup->SetInteractable(int(FLOOR_TYPE::FT_LOOP), loopOpen);
    CExtension::SetActive(m_LoopLockImg, !loopOpen);
}

void CUIRemain::OnOpen() {
    if (const auto top = CUIManager::Instance().m_UITopMenu) top->InitHotTimeByDungeonMode(DUNGEON_MODE::DM_REMAINS, 0);
    auto& remains = Remains();
    // A newly opened floor decides the tab, so that its unlock can be seen. Without one, the tab
    // from the last visit or from OpenLoop stays.
    if (const auto first = remains.GetFirstOpenArea()) m_eCurrentAreaType = first->FloorType;
    const bool loopOpen = CheckUnLock(CONTENT_LOCK_TYPE::PVE_REMAINS_LOOP);
    // Has to follow the line above, since the new floor may itself be a loop floor while that mode
    // is locked.
    if (!loopOpen && m_eCurrentAreaType == FLOOR_TYPE::FT_LOOP) m_eCurrentAreaType = FLOOR_TYPE::FT_ONCE;

    // Set without notice, because OnClickTab would otherwise draw the list as well as the call
    // below.
    m_MenuTapGroup->SetIsOnWithoutNotify(int(m_eCurrentAreaType));
    ApplyLoopLock(loopOpen);

    const int playing = remains.GetPlayingFloorID();
    // The floor being played gets the focus only on the normal tab. Everywhere else 0 is passed,
    // which leaves the choice to UpdateCardList.
    const int focus = playing >= 1 && m_eCurrentAreaType == FLOOR_TYPE::FT_ONCE ? playing : 0;
    UpdateCardList(m_eCurrentAreaType, focus, true);
    UpdateRestTimeText();

    // Comes after the list is drawn, so the map lies over a finished window.
    if (m_nOpenFloorID != 0) OpenMap(m_nOpenFloorID, m_nContinueNodeID);

    auto& tutorial = CTutorialManager::Instance();
    if (m_eCurrentAreaType == FLOOR_TYPE::FT_LOOP) {
        if (loopOpen) tutorial.CheckStartIndependentMenu(MENU_STATE::DMREMAINS_LOOP);
    } else if (CheckUnLock(CONTENT_LOCK_TYPE::PVE_REMAINS)) {
        tutorial.CheckStartIndependentMenu(MENU_STATE::DMREMAINS);
    }
}

void CUIRemain::OnClose() {
    // The team window redraws this list as it closes, so it goes first.
    if (const auto team = CUIManager::Instance().FindOpen<CUIDungeonTeam>()) team->Close();
    SetTopLoopLimit(false);
    // Without this, opening the window again by another way would bring the old map back. The tab
    // is kept on purpose of the next visit.
    m_nOpenFloorID = m_nContinueNodeID = 0;
    m_ScrollView->Release();
    CUIWindow::OnClose();
}

void CUIRemain::UpdateCardList(FLOOR_TYPE type, int nOnceFloorID, bool bReset) {
    m_ScrollView->GetNode()->SetActive(true);
    // The list lays out its content as it is first shown.
    if (!m_HorizontalLayoutGroup) m_HorizontalLayoutGroup = m_ScrollView->ContentLayoutGroup();
    const Handle<LayoutGroup> cards = m_HorizontalLayoutGroup;
    if (type == FLOOR_TYPE::FT_ONCE) {
        if (cards) cards->SetChildAlignment(Alignment::MiddleLeft);
        std::vector<int> floors;
        int focus = nOnceFloorID;
        // Later floors overwrite earlier ones, so the focus ends on the last floor that is not
        // locked. With floors 1, 2 and 3, of which 3 is locked, it is 2; if all are locked it
        // stays 0 and the list does not scroll.
        for (const auto& floor : RemainsTables::Instance().GetAllPveRemainArea(FLOOR_TYPE::FT_ONCE)) {
            floors.push_back(floor->ID);
            if (bReset && nOnceFloorID == 0 && !IsLockedOnceFloor(*floor)) focus = floor->ID;
        }
        BindCards(std::move(floors), bReset && nOnceFloorID == 0 ? focus : nOnceFloorID, bReset);
        SetTopLoopLimit(false);
    } else {
        if (cards) cards->SetChildAlignment(Alignment::MiddleCenter);
        BindCards(Remains().GetLoopModeFloor(), nOnceFloorID, bReset);
        // Set after binding on either tab, so that a change of tab always leaves the mask matching
        // the cards shown.
        SetTopLoopLimit(true);
    }

    // A loop floor whose rare boxes are all open offers its weekly reward, or starts again.
    auto& remains = Remains();
    // This is about the floor in progress and not about the tab, so it is checked on each redraw,
    // even while the normal floors are shown.
    const int playing = remains.GetPlayingFloorID();
    if (remains.IsRemainsPlaying() && playing >= 1 && IsLoop(RemainsFloor(playing))) {
        int openedNormal = 0, normal = 0, openedRare = 0, rare = 0;
        remains.GetBoxItemInfo(playing, openedNormal, normal, openedRare, rare);
        if (openedRare == rare) CPveRemainsManager::LoopRemainsClearCheck(playing);
    }
}

void CUIRemain::BindCards(std::vector<int> floors, int focusFloor, bool bReset) {
    auto& remains = Remains();
    int newFloor = 0;
    // The last new floor in list order wins, and it takes the focus from whatever the caller asked
    // for, because its unlock has to be in view.
    for (const int id : floors) {
        if (remains.IsNoticeNewOpenArea(id)) newFloor = id;
    }
    if (newFloor != 0) focusFloor = newFloor;
    // The copy has to be made before floors is moved into the scroll view; the search below and
    // ShownFloors use it.
    m_ShownFloors = floors;
    m_ScrollView->SetData(std::move(floors), false, bReset);

    const auto found = std::ranges::find(m_ShownFloors, focusFloor);
    if (focusFloor <= 0 || found == m_ShownFloors.end()) return;
    // The position in the list is what the scroll view works with, not the floor id: with floors
    // 11, 12 and 13 and the focus on 12, it is 1.
    const int index = int(found - m_ShownFloors.begin());
    // The scroll starts at 0.1 seconds and the unlock at 0.2, because PlayUnlockAnimation needs a
    // cell that shows this entry. Both delays ignore the time scale.
    Tweens::DelayedCall(m_ScrollView, 0.1f, Guard([this, index] { m_ScrollView->GotoCell(index); })).SetUnscaled();
    if (newFloor == 0) return;
    // The windows take no input while the lock opens; the card gives it back even when its animation is cut short.
    CUIManager::Instance().RegisterBackBlockWindow(GetNode());
    Tweens::DelayedCall(m_ScrollView, 0.2f, Guard([this, index] {
                            // The block covers only the wait until here. The before and after
                            // callbacks take over for the length of the animation.
                            CUIManager::Instance().ReleaseBackBlockWindow(GetNode());
                            m_ScrollView->PlayUnlockAnimation(
                                index, [] { CUIManager::Instance().Interactable(false); },
                                [] { CUIManager::Instance().Interactable(true); });
                        }))
        .SetUnscaled();
}

void CUIRemain::OpenMap(int nFloorID, int nContinueNodeID) {
    if (const auto map = CUIManager::Instance().GetUI<CUIRemainMap>()) map->Open(nFloorID, false, nContinueNodeID);
}

void CUIRemain::OpenAreaInfoPopup(int floorID) {
    auto& remains = Remains();
    // A click on a card that is not open does nothing.
    if (!remains.IsOpenArea(floorID)) return;
    const auto popup = CUIManager::Instance().GetUI<CUIRemainInfoPopUp>();
    if (!popup) return;
    // Only the floor of the running game is opened for continuing. Another floor opens as a new
    // start, even while a run is in progress elsewhere.
    const bool continuing = remains.IsRemainsPlaying() && remains.GetPlayingFloorID() == floorID;
    popup->Open(floorID, !continuing, false);
}

void CUIRemain::OnClickTab(FLOOR_TYPE type) {
    m_eCurrentAreaType = type;
    // A floor id of 0 together with a reset scrolls to the last open normal floor instead of
    // keeping the old position.
    UpdateCardList(type, 0, true);
    UpdateRestTimeText();
    if (type == FLOOR_TYPE::FT_LOOP) CTutorialManager::Instance().CheckStartIndependentMenu(MENU_STATE::DMREMAINS_LOOP);
}

void CUIRemain::Reflash() {
    // The lock is read again, since it may have changed since the window was opened.
    ApplyLoopLock(CheckUnLock(CONTENT_LOCK_TYPE::PVE_REMAINS_LOOP));
    UpdateCardList(m_eCurrentAreaType, 0, true);
    UpdateRestTimeText();
}

void CUIRemain::UpdateRestTimeText() {
    // Hides the row around the label and not just the label, on both tabs; the loop cards carry
    // their own countdown.
    if (const auto parent = m_LoopModeRestTimeText->GetNode()->Parent()) parent->SetActive(false);
}

void CUIRemain::OnClickMoveShop() { CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::RESEARCH, 0, 0); }

void CUIRemain::OnLoopLockInfoMessage(int) { CUIContentManager::LockInfoMessage(CONTENT_LOCK_TYPE::PVE_REMAINS_LOOP); }

// ---- The floor's information ----

void CUIRemainInfoPopUp::Open(int floorID, bool newStart, bool currentMap) {
    // The two flags give three modes: newStart for choosing a team, currentMap for starting over
    // from within the map, and neither for continuing a run. If both are set, newStart wins.
    m_nCurrentID = floorID;
    m_bNewStart = newStart;
    m_bCurrentMap = currentMap;
    OpenUI();
}

void CUIRemainInfoPopUp::OnOpen() {
    PopupWindow::OnOpen();
    const char* button = m_bNewStart     ? "SYS_SELECT_DECKINFO"
                         : m_bCurrentMap ? "SYS_PVE_REMAINS_RESET_FLOOR"
                                         : "SYS_DUNGEON_ENTER";
    m_BtnText->SetText(GetML(button));
    // Only the continue mode needs a separate reset button. A new start has nothing to reset, and
    // from the map the main button does it.
    m_ResetBtn->SetActive(!m_bNewStart && !m_bCurrentMap);

    int openedNormal = 0, normal = 0, openedRare = 0, rare = 0;
    Remains().GetBoxItemInfo(m_nCurrentID, openedNormal, normal, openedRare, rare);
    m_AreaCard->UpdateContent(m_nCurrentID);
    // Has to follow UpdateContent, which turns the glow on for the floor being played.
    m_AreaCard->ShowSelectGlow(false);
    const auto floor = RemainsFloor(m_nCurrentID);
    m_DiscText->SetText(floor ? floor->DescID() : std::string());

    const auto showBoxes = [](const Handle<Slider>& slider, const Handle<Text>& text, int opened, int total) {
        // The bar's grandparent holds the whole entry, so a floor without boxes of this kind loses
        // the entry and not just the bar. 3 of 12 fills 0.25 and reads "03/12".
        slider->SetValue(total > 0 ? float(opened) / float(total) : 0.f);
        if (const auto parent = slider->GetNode()->Parent())
            if (const auto grand = parent->Parent()) grand->SetActive(total > 0);
        text->SetText(Format("{0:D2}/{1:D2}", opened, total));
    };
    showBoxes(m_NormalBoxSlider, m_NormalBoxText, openedNormal, normal);
    showBoxes(m_RareBoxSlider, m_RareBoxText, openedRare, rare);

    const size_t curses = floor ? floor->RemainsCurseIDList.size() : 0;
    // A floor without curses has no line for them.
    CExtension::SetActive(m_CurseLine, curses > 0);
    // Slots past the last curse are hidden and get id 0, which hands their sprite back. An empty
    // floor row gives a curse count of 0, so it is never read here.
    for (size_t i = 0; i < m_FieldArtifactIcons.size(); ++i) {
        const auto& icon = m_FieldArtifactIcons[i];
        if (const auto slot = icon->GetNode()->Parent()) slot->SetActive(i < curses);
        UpdateArtifactIcon(icon, i < curses ? floor->RemainsCurseIDList[i] : 0);
    }

    if (!IsLoop(floor)) {
        m_RewardObj->SetActive(false);
        return;
    }
    auto rewards = Remains().GetRemainsWeekReward(m_nCurrentID);
    if (!rewards.empty()) {
        // The height is worked out before the filler is added, since it counts real rewards only.
        // 14 rewards make 2 full lines, and the filler is 6 - 2 = 4 entries, 18 in all. A count of
        // 12 gets a whole line of 6.
        SizeRewardArea(int(rewards.size()) / CHARACTER_PIECE_COUNT_LINE);
        const int filler = CHARACTER_PIECE_COUNT_LINE - int(rewards.size()) % CHARACTER_PIECE_COUNT_LINE;
        for (int i = 0; i < filler; ++i) rewards.push_back(MakeShared<CUIDisplayItem>());
        m_RewardObj->SetActive(true);
    }
    m_ScrollView->SetData(std::move(rewards), false, true);
}

void CUIRemainInfoPopUp::SizeRewardArea(int rows) {
    if (!m_RewardRect) m_RewardRect = RectTransform::Of(m_RewardObj);
    if (!m_ScrollContentGridLayout)
        m_ScrollContentGridLayout = m_ScrollView->ContentLayoutGroup().As<CUIGridLayoutGroup>();
    if (!m_RewardRect || !m_ScrollContentGridLayout) return;
    // Each full line adds a cell and a gap to the base height. With 2 lines, cells of 100 and gaps
    // of 10, that is 200 + 160 + 20 = 380.
    const float height = float(rows) * m_ScrollContentGridLayout->CellSize().y + RewardAreaBaseHeight +
                         float(rows) * m_ScrollContentGridLayout->Spacing().y;
    m_RewardRect->SetSizeDelta({m_RewardRect->SizeDelta().x, height});
    // The area stands in a column, which lays it out at the height it asks for.
    const auto wishes = m_RewardObj->GetOrAddComponent<LayoutElement>();
    wishes->SetPreferredHeight(height);
    wishes->SetMinHeight(height);
}

void CUIRemainInfoPopUp::OnClose() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    PopupWindow::OnClose();
}

void CUIRemainInfoPopUp::Release() {
    PopupWindow::Release();
    m_ScrollView->Release();
}

void CUIRemainInfoPopUp::UpdateArtifactIcon(Handle<Image> icon, int artifactID) {
    const auto artifact = artifactID != 0 ? RemainsTables::Instance().GetArtifactTemplet(artifactID) : nullptr;
    const auto& held = icon->GetSprite();
    if (!artifact) {
        // Each sprite that was fetched is handed back once, and before SetSprite, while held still
        // stands for the old one.
        if (held) CResourceManager::Instance()->ReturnSprite(held);
        icon->SetSprite(nullptr);
        return;
    }
    icon->GetNode()->SetActive(true);
    // The same picture is kept as it is, which saves a return and a new fetch.
    if (held && held->Name() == artifact->IconName) return;
    if (held) CResourceManager::Instance()->ReturnSprite(held);
    icon->SetSprite(CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_ARTIFACT, artifact->IconName));
}

std::string CUIRemainInfoPopUp::GetResetDesc() const {
    return GetML(IsLoop(RemainsFloor(m_nCurrentID)) ? "SYS_REMAINS_LOOP_RESET_ASK_MES" : "SYS_REMAINS_RESET_ASK_MES");
}

void CUIRemainInfoPopUp::AskReset(std::function<void()> onDone) {
    // Copied, so the answer applies to the floor that was asked about even if the popup has since
    // been opened for another. On a no, nothing is sent and onDone is not called.
    const int floorID = m_nCurrentID;
    CUIManager::Instance().MessageBoxQuestion(Wording(GetML("SYS_PVE_REMAINS_RESET_FLOOR")), Wording(GetResetDesc()),
                                              Guard([floorID, onDone](bool yes) {
                                                  if (yes) Remains().RequestRemainsReset(floorID, onDone);
                                              }));
}

void CUIRemainInfoPopUp::OnClickTeamSetting() {
    const auto floor = RemainsFloor(m_nCurrentID);
    // Checked ahead of all three modes, so a loop floor can be neither started, continued nor
    // reset by this button once one is cleared. The id of the cleared floor is not needed here,
    // hence the null.
    if (IsLoop(floor) && Remains().IsClearLoopFloor(nullptr)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_REMAINS_LOOP_PLAY_MAX_MES"), 2);
        return;
    }
    // Taken before Close, so the calls after it do not depend on the popup's state.
    const int floorID = m_nCurrentID;
    if (m_bNewStart) {
        Close();
        if (const auto team = CUIManager::Instance().GetUI<CUIDungeonTeam>()) team->OpenPveRemains(floorID);
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Enter_Team");
        return;
    }
    if (m_bCurrentMap) {
        AskReset(Guard([this] {
            Close();
            // The popups still closing are not what the step back leaves: the map is.
            CUIManager::Instance().Back(true);
        }));
        return;
    }
    Close();
    // The map opens only from the callback, once the start has been dealt with. It captures just
    // the floor id, as the popup is closed by then. The node is 0 unless a battle is under way.
    Remains().RequestRemainsStart(floorID, true, [floorID] {
        auto& remains = Remains();
        const int node = remains.IsRemainsBattle() ? remains.GetCurrentNode(floorID) : 0;
        if (const auto map = CUIManager::Instance().GetUI<CUIRemainMap>()) map->Open(floorID, false, node);
    });
}

void CUIRemainInfoPopUp::OnClickReset() {
    AskReset(Guard([this] {
        Close();
        // The list is redrawn only if it is open; it reads the reset progress afresh.
        if (const auto hub = CUIManager::Instance().FindOpen<CUIRemain>()) hub->Reflash();
    }));
}

void CUIRemainInfoPopUp::OnClickArtifactIcon() {
    if (const auto window = CUIManager::Instance().GetUI<CUIRemainArtifact>())
        window->OpenFieldArtifact(CUIRemainArtifact::FIELD_ARTIFACT, m_nCurrentID, {});
}

void CUIRemainInfoPopUp::OnClickNormalBoxIcon() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIRemainBoxRewardInfo>())
        popup->Open(m_nCurrentID, NODE_TYPE::NT_NORMAL_BOX);
}

void CUIRemainInfoPopUp::OnClickRareBoxIcon() {
    if (const auto popup = CUIManager::Instance().GetUI<CUIRemainBoxRewardInfo>())
        popup->Open(m_nCurrentID, NODE_TYPE::NT_RARE_BOX);
}
