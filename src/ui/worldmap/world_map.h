#pragma once

#include "base/reflect.h"
#include "data/enums/dungeon_enums.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <algorithm>
#include <vector>

class CUIAdventureBg;
class CUIAdventureListMap;
class CUIAdventureMap;
class CUIButton;
class CUISupportSurveyBtn;
class CUIToggle;
class CUIToggleGroup;
class Image;
class RawImage;
class Text;
struct CAreaTemplet;

/// The label of one season or area tab: its name, and its icon, lock and red dot.
class CUISeasonTabCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int&) override {}

    /// A season tab is named by its place among the tabs, not by the season it opens.
    void FindAndSetTextForSeason(int tabIndex);
    void FindAndSetTextForArea(int tabIndex);
    void SetLock(bool locked);
    void SetRedDot(bool shown);

private:
    void SetName(const std::string& name);
    void FindMarks(bool withIcon);

    Handle<Node> m_IconObject;
    Handle<Node> m_LockObject;
    Handle<Node> m_RedDotObject;

    REFLECT(CUISeasonTabCell)
};

/// One area of the world map as a card: episode, names, stars, lock, red dot and guide mark. A newly opened area
/// unlocks before the player's eyes, and every window waits for it.
class CUIAreaScrollCell : public CUIReuseCell<int> {
public:
    /// The dissolve that the dungeon picture wears while its area opens: `Progress` 0 hidden, 1 whole.
    struct CAreaDissolve {
        float Progress = 0;
        REFLECT(CAreaDissolve, Progress)
    };

    void UpdateContent(const int& areaID) override;
    void Release() override;
    void OnClickCard() { OnCellClick(); }

    int AreaID() const { return m_nAreaID; }
    bool IsAnimating() const { return m_Anim; }

protected:
    void OnDisable() override;

private:
    void SetUnlock();
    Routine CoUnlock(int areaID);
    void EndUnlock(bool popup);
    void SetDissolve(float progress);
    void ClearDissolve();

    int m_nAreaID = 0;
    bool m_Anim = false;
    float m_ProgressTime = 2.5f;
    CAreaDissolve m_DissolveMat;
    RoutineHandle m_CoImage;

    Handle<RawImage> m_BGImage;
    Handle<RawImage> m_DungeonImage;
    Handle<Text> m_EpisodeText;
    Handle<Text> m_TitleText;
    Handle<Text> m_NameText;
    Handle<Text> m_StarText;
    Handle<Node> m_StarObject;
    Handle<Image> m_StarImage;
    std::vector<Handle<Node>> m_LockObjects;
    Handle<Node> m_UnlockEffect;
    Handle<Node> m_OpenEffect;
    Handle<Node> m_RedDot;
    Handle<Node> m_GuideQuestMark;
    Handle<Node> m_ResearchMark;

    REFLECT(CUIAreaScrollCell, m_BGImage, m_DungeonImage, m_EpisodeText, m_TitleText, m_NameText, m_StarText,
            m_StarObject, m_StarImage, m_LockObjects, m_UnlockEffect, m_OpenEffect, m_RedDot,
            Optional(m_GuideQuestMark), Optional(m_ResearchMark), m_ProgressTime, m_DissolveMat, OnClickCard)
};

/// The areas of one season and difficulty, in table order.
class CUIAreaScrollView : public CUIReuseScrollView<int> {
public:
    template <class Cell>
    std::vector<Handle<Cell>> ShownCells() const {
        return GetActiveScrollCells<Cell>();
    }

    REFLECT(CUIAreaScrollView)
};

/// The world map: the areas of the old chronicle by season and difficulty. An open area leads to its map, the
/// tactics guide to its list of lessons; closing either comes back to the areas.
class CUIWorld : public CUIWindow, public IEventHandler {
public:
    static constexpr int FIRST_HARD_AREA_ID = 11;
    static constexpr int BATTLE_TUTORIAL_AREA_ID = 999;

    void Open(int dungeonID, bool selectArea, bool manualHard);
    void UpdateRedDot();

    void OnClickWorld(int areaID);
    void OnClickDungeonArea(int areaID);
    void OnClickSeasonTab(int tabIndex);
    void OnClickAreaTab(int tabIndex);
    void OnClickBattleTutorial();
    void OnClickDifficulty(int groupType);
    void UpdateSupportSurveryPoint();
    void OnClickTest() {}
    /// On the way into a team window: the season tabs and the battle tutorial button step aside.
    void OpenDungeonTeam();
    /// Moves to the area tab after the one just closed, once the closing has played out.
    void CloseOpenedAreaNextTab(int areaTab);
    void HandleEvent(IEventType type, const EventArgs& args) override;

    int CurrentAreaID() const { return m_CurrentAreaID; }
    int CurrentSeasonID() const { return m_CurrentSeasonID; }
    AREA_GROUP_TYPE CurrentAreaGroupType() const { return m_CurrentAreaGroupType; }
    int CurrentDungeonID() const { return m_CurrentDungeonID; }
    bool IsWorldmap() const { return m_IsWorldmap; }

    // Tabs: seasons 2 and 3 share the second season tab.
    static int GetDisplaySeason(int season) { return season <= 3 ? season / 2 : season - 2; }
    static int GetToggleIndex(int season) { return GetDisplaySeason(std::max(season, 1)); }
    static int SeasonOfTab(int tabIndex) { return tabIndex <= 1 ? tabIndex + 1 : tabIndex + 2; }
    static int GetToggleIndexSubTab(AREA_GROUP_TYPE group, int season) {
        return group == AREA_GROUP_TYPE::AGT_NORMAL ? 2 * season - 2 : 2 * season - 1;
    }
    static int FirstAreaTabOfSeasonTab(int tabIndex) { return tabIndex <= 1 ? 2 * tabIndex : 2 * tabIndex + 2; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetWindowEnterSound() override { return "UI_Enter_WorldMap"; }
    void OnEnter() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    int ResolveDungeon(int& entranceTarget);
    void OpenAreaList(int areaID);
    void OpenDungeonList(int areaID);
    void TakeArea(const CAreaTemplet& area);
    void RefreshTabs();
    bool IsSeasonTab(const CUIToggle& toggle) const;
    void ShowSeasonTabs(bool shown);
    void ShowOnlyAreaTabGroup(int seasonTab);
    bool EnableChangeAreaGroup(AREA_GROUP_TYPE group, int season);
    void ChekOpenSupportSurveryShop(const CAreaTemplet* area);
    void SetBg(AREA_GROUP_TYPE group);
    Routine WaitCloseNoticePopup();
    Routine CoOpenAreaTab(int areaTab);

    int m_OpenDungeonID = 0;
    bool m_bIsSelectArea = false;
    bool m_bManulModeHard = false;
    int m_CurrentDungeonID = 0;
    int m_CurrentAreaID = 0;
    AREA_GROUP_TYPE m_CurrentAreaGroupType = AREA_GROUP_TYPE::AGT_NORMAL;
    int m_CurrentSeasonID = 0;
    bool m_IsWorldmap = false;
    bool m_IsNewAreaOpen = false;
    int64_t m_LastAreaLockMessageFrame = -1;
    bool m_IsCloseClearOpenDungeonID = true;

    std::vector<Handle<CUIToggle>> m_SeasonTabToggles;
    std::vector<Handle<CUIToggle>> m_AreaTabToggles;
    std::vector<Handle<CUISeasonTabCell>> m_SeasonCells;
    std::vector<Handle<CUISeasonTabCell>> m_AreaCells;
    Handle<CUIAdventureMap> m_AdventureMap;
    Handle<CUIAdventureListMap> m_AdventureListMap;

    Handle<CUIAreaScrollView> m_AreaScrollView;
    Handle<CUIToggleGroup> m_SeasonTabToggleGroup;
    std::vector<Handle<CUIToggleGroup>> m_SeasonAreaTabToggleGroups;
    Handle<Node> m_SeasonTabObject;
    Handle<Node> m_DifficultyToggleGroup;
    Handle<Node> m_HardDisableObject;
    Handle<CUIButton> m_BattleTutorialButton;
    Handle<Node> m_BattleTutorialRedDot;
    Handle<CUIAdventureBg> m_AdventureBg;
    Handle<CUISupportSurveyBtn> m_SupportSurveyBtn;

    REFLECT(CUIWorld, m_AreaScrollView, m_SeasonTabToggleGroup, m_SeasonAreaTabToggleGroups, m_SeasonTabObject,
            m_BattleTutorialButton, m_BattleTutorialRedDot, Optional(m_AdventureBg), Optional(m_SupportSurveyBtn),
            Optional(m_DifficultyToggleGroup), Optional(m_HardDisableObject), OnClickBattleTutorial, OnClickSeasonTab,
            OnClickAreaTab, OnClickDifficulty, OnClickTest)
};
