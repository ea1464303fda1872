/*
 * Declares a window whose public entry points and click handlers lead to the separate dungeon
 * modes, while its private updates refresh the tickets, floors, cards and reset time on display.
 * The last opened mode, the current dungeon and the state of the remains are plain fields, so
 * other code can ask about them without touching the scene. A jump to a dungeon has its own chain
 * of private methods, one of them a routine. The scene parts are handles, named in the REFLECT
 * list at the end together with the click handlers.
 */
#pragma once

#include "base/color.h"
#include "base/reflect.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "data/enums/remains_enums.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

struct CDungeonPVEGroupTemplet;
class CUIAdventureBg;
class CUIEventBuffIconItem;
class CTweenFade;
class Text;

/// The hub of the resource dungeons, raids, towers, remains and the piece dungeon: one card a mode with its lock, guide
/// marker and tickets. Opened with a target, it hides its cards and opens that mode's window over itself, so that the
/// back key comes back here.
class CUIPVE : public CUIWindow {
public:
    void Open(int dungeonID = 0);
    void OpenPveMode(DUNGEON_MODE mode);
    // Compares with a field that starts as `DM_NORMAL`, so a hub that has opened no mode yet
    // answers true for `DM_NORMAL` and false for the others.
    bool IsSameMode(DUNGEON_MODE mode) const { return mode == m_eLastOpenedPveMode; }
    void RemainsOpen(MENU_STATE menu, FLOOR_TYPE floorType, int floorID);
    // A floor ID of 0 means no floor: with 0 and both flags false the answer is false, while floor
    // 12 alone makes it true. The map flag takes no part in the test.
    bool IsMoveRemains() const { return m_CurrentRemainsFloorID > 0 || m_IsOpenRemainsLoop || m_IsOpenRemainsList; }

    void UpdateTicketInfo();
    /// A challenge's window stands in the hub's place while it is open.
    void ShowRoot(bool shown);
    void UpdateSweepRedDot();
    void UpdateTowerSpawnInfo();
    static bool CanTowerClimbing(DUNGEON_MODE mode);

    void OnClickGold();
    void OnClickExp();
    void OnClickFarming();
    void OnClickDayOfWeek();
    void OnClickRaidA();
    void OnClickRaidB();
    void OnClickTower();
    // Needs the element as an argument, so the scene's buttons reach it through the five private
    // wrappers below.
    void OnClickTowerElemental(DUNGEON_SUB_MODE element);
    void OnClickRemain();
    void OnClickPieceDungeon();
    void OnClickSweep();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_PVE"; }

    /// Set by `RemainsOpen`; the window framework reads and clears it once the hub is open.
    bool m_bMoveRemainsShotcut = false;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void UpdateTowerFloors();
    void UpdateCards();
    void UpdateEventBuffs();
    void UpdateInfiniteCorrider();
    /// False when the pending jump failed and the opening ends there.
    bool MovePending();
    void MoveToDungeon(DUNGEON_MODE mode, Row<CDungeonPVEGroupTemplet> templet, int floorID, int continueNode);
    // The arguments are taken by value because a routine can be suspended: its own copies stay
    // valid after the caller has returned, where references might not.
    Routine CoMoveToDungeonSafely(DUNGEON_MODE mode, Row<CDungeonPVEGroupTemplet> templet, int floorID,
                                  int continueNode);
    void DoMoveToDungeon(DUNGEON_MODE mode, Row<CDungeonPVEGroupTemplet> templet, int floorID, int continueNode);
    void MoveToDungeonTowerElemental(DUNGEON_MODE mode, DUNGEON_SUB_MODE element, Row<CDungeonPVEGroupTemplet> templet);
    static bool CheckUnLock(CONTENT_LOCK_TYPE type);
    Routine UpdateResetTime();
    void OnResetTimeUpdate(const std::string& text, bool locked);
    void SetBg();

    // These wrappers have no parameters and each fixes one element, so that they can stand in the
    // REFLECT list beside the other click handlers.
    void OnClickTowerEarth() { OnClickTowerElemental(DUNGEON_SUB_MODE::DSM_EARTH); }
    void OnClickTowerWater() { OnClickTowerElemental(DUNGEON_SUB_MODE::DSM_WATER); }
    void OnClickTowerFire() { OnClickTowerElemental(DUNGEON_SUB_MODE::DSM_FIRE); }
    void OnClickTowerLight() { OnClickTowerElemental(DUNGEON_SUB_MODE::DSM_LIGHT); }
    void OnClickTowerDark() { OnClickTowerElemental(DUNGEON_SUB_MODE::DSM_DARK); }

    int m_CurrentDungeonID = 0;
    DUNGEON_MODE m_eLastOpenedPveMode = DUNGEON_MODE::DM_NORMAL;
    // Positive while a remains floor is the target; `IsMoveRemains` treats 0 as none.
    int m_CurrentRemainsFloorID = 0;
    bool m_IsOpenRemainsMap = false;
    bool m_IsOpenRemainsLoop = false;
    bool m_IsOpenRemainsList = false;
    bool m_bTowerResetLock = false;
    Color m_ActiveCorriderTextColor = Color::White;
    Color m_DeActiveCorriderTextColor = Color::Gray;

    Handle<Node> m_RootObject;
    Handle<Text> m_GoldTicketText;
    Handle<Text> m_ExpTicketText;
    Handle<Text> m_FarmingTicketText;
    Handle<Text> m_PieceDungeonCountText;
    Handle<Text> m_TowerFloorText;
    Handle<Text> m_TowerHardFloorText;
    Handle<Text> m_TowerVeryHardFloorText;
    Handle<Node> m_TowerHardObject;
    Handle<Node> m_TowerVeryHardObject;
    Handle<Text> m_TowerResetTimeText;
    Handle<Node> m_TowerElementalRoot;
    Handle<Node> m_TowerRedDot;
    Handle<Node> m_SweepRedDot;
    Handle<Node> m_CorriderObject;
    Handle<Text> m_CorriderText;
    // Optional in the REFLECT list, like the event buff icons and the background, so code that
    // uses it must allow for its absence.
    Handle<CTweenFade> m_CorriderTween;
    std::vector<Handle<Node>> m_NormalImages;
    std::vector<Handle<Node>> m_GuideQuestMarkers;
    std::vector<Handle<Node>> m_LockImages;
    std::vector<Handle<CUIEventBuffIconItem>> m_EventBuffIcons;
    Handle<CUIAdventureBg> m_AdventureBg;

    // A new scene handle or button handler has to be added here as well as declared above. Plain
    // run-time state, such as the current dungeon and the remains flags, stays out of the list.
    REFLECT(CUIPVE, m_ActiveCorriderTextColor, m_DeActiveCorriderTextColor, m_RootObject, m_GoldTicketText,
            m_ExpTicketText, m_FarmingTicketText, m_PieceDungeonCountText, m_TowerFloorText, m_TowerHardFloorText,
            m_TowerVeryHardFloorText, m_TowerHardObject, m_TowerVeryHardObject, m_TowerResetTimeText,
            m_TowerElementalRoot, m_TowerRedDot, m_SweepRedDot, m_CorriderObject, m_CorriderText,
            Optional(m_CorriderTween), m_NormalImages, m_GuideQuestMarkers, m_LockImages, Optional(m_EventBuffIcons),
            Optional(m_AdventureBg), OnClickGold, OnClickExp, OnClickFarming, OnClickRaidA, OnClickRaidB, OnClickTower,
            OnClickRemain, OnClickPieceDungeon, OnClickSweep, OnClickTowerEarth, OnClickTowerWater, OnClickTowerFire,
            OnClickTowerLight, OnClickTowerDark, OnClickDayOfWeek)
};
