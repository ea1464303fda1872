#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/story_records.h"
#include "data/modes/monad_gate_records.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "ui/lists/reuse_scroll_view.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class CUIButton;
class CUIToggleGroup;
class RawImage;
class Text;

/// One entry of the story grid: a main-story area or an event's area.
struct CArchiveStoryAreaScrollData {
    REFLECT_NESTED_ENUM(StoryTabType, int, Normal, Hard, Side, Tower, Event, Monad, Irregular, NewNormal)

    StoryTabType m_eTabType = StoryTabType::Normal;
    Row<CAreaTemplet> m_AreaTemplet;
    Row<CSideStoryTemplet> m_SideStoryTemplet;
    Row<CMonadGateThemeTemplet> m_MonadGateThemeTemplet;
    Row<CEventDungeonTemplet> m_eventTemplet;
    Row<CDungeonTemplet> m_IrregularTemplet;
    int m_nNumber = 0;  ///< Orders the entries: the area's running number, or the event's place in the archive.

    int GetID() const;
    std::string GetTitleString() const;
    bool IsLock() const;
    /// An event entry whose event is over, so that its stories are bought rather than played there.
    bool IsEventEnded() const;
};

/// One story dungeon: played again once reached, or, for an ended event, bought.
class CUIArchiveStoryScrollCell : public CUIReuseCell<int> {
public:
    void UpdateContent(const int& nDungeonID) override;
    void OnClickPlay();
    void OnClickPlayCutScene();
    void OnClickLockButton();

    std::function<void(std::vector<CScenarioActionTemplet>)> OnClickCutScene;
    std::function<void(int dungeonID)> OnClickLock;
    bool IsLocked() const { return m_LockObj->IsActive(); }
    const std::vector<CScenarioActionTemplet>& CutScenes() const { return m_ScenarioActionTempletList; }

    /// Stories that a finished tutorial step opens as well as a clear.
    static const std::map<int, int> TutorialCheckDungeonIDDic;
    /// Whether the player has come so far that the archive plays the dungeon's stories again.
    static bool IsReached(const CDungeonTemplet& dungeon);
    /// For the opening story of an infiltration floor, whether the player has reached it: before the current floor's,
    /// or the current floor's once it has been seen. Nothing for any other dungeon.
    static std::optional<bool> IsReachedFloorStory(const CDungeonTemplet& dungeon);

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_LockTitleText;
    Handle<Node> m_OnObj;
    Handle<Node> m_LockObj;
    Handle<CUIButton> m_ButtonPlay;
    Handle<CUIButton> m_ButtonCutScene;
    int m_nCurrentDungeonID = 0;
    std::vector<CScenarioActionTemplet> m_ScenarioActionTempletList;

    REFLECT(CUIArchiveStoryScrollCell, m_TitleText, m_LockTitleText, m_OnObj, m_LockObj, m_ButtonPlay, m_ButtonCutScene,
            OnClickPlay, OnClickPlayCutScene, OnClickLockButton)
};

class CUIArchiveStoryScrollView : public CUIReuseScrollView<int> {
public:
    void SetOnClickLock(std::function<void(int dungeonID)> action);

    std::function<void(std::vector<CScenarioActionTemplet>)> OnClickCutScene;
    std::function<void(int dungeonID)> OnClickLock;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUIArchiveStoryScrollView)
};

/// The stories of one grid entry, each of its story dungeons a row.
class CUIArchiveStoryListPopup : public Behaviour {
public:
    void Open(const CArchiveStoryAreaScrollData& _Data, std::function<void(int dungeonID)> _OnClickStoryPlay,
              std::function<void(std::vector<CScenarioActionTemplet>)> _OnClickStoryPlayCutScene);
    void OnCickConfirm();
    void OnClickAllOpen();
    void BuyArchiveEventStory(int dungeonID);

    bool IsShown() const { return GetNode()->IsActive(); }
    const std::vector<int>& Rows() const { return m_Rows; }
    /// Whether the stories are on sale: the event has ended and its last story is still closed.
    bool IsOnSale() const { return m_AllOpenButtonObject->IsActive(); }

private:
    void SetRows();
    Routine CoBuy(int areaID, int dungeonID);
    Routine CoTellTooPoor();

    Handle<Text> m_TitleText;
    Handle<CUIArchiveStoryScrollView> m_StoryScrollView;
    Handle<Node> m_AllOpenButtonObject;
    std::optional<CArchiveStoryAreaScrollData> m_Data;
    std::vector<int> m_DungeonTemplets;
    std::vector<int> m_Rows;

    REFLECT(CUIArchiveStoryListPopup, m_TitleText, m_StoryScrollView, m_AllOpenButtonObject, OnCickConfirm,
            OnClickAllOpen)
};

class CUIArchiveStoryAreaScrollCell : public CUIReuseCell<CArchiveStoryAreaScrollData> {
public:
    void UpdateContent(const CArchiveStoryAreaScrollData& data) override;

private:
    Handle<Text> m_AreaNumberText;
    Handle<Text> m_AreaNameText;
    Handle<Text> m_SideStoryNameText;
    Handle<RawImage> m_RawImage;
    Handle<Node> m_LockDimObject;
    Handle<Node> m_LockIconObject;
    Handle<CUIButton> m_Button;

    REFLECT(CUIArchiveStoryAreaScrollCell, m_AreaNumberText, m_AreaNameText, Optional(m_SideStoryNameText), m_RawImage,
            m_LockDimObject, m_LockIconObject, m_Button)
};

class CUIArchiveStoryAreaScrollView : public CUIReuseScrollView<CArchiveStoryAreaScrollData> {
    REFLECT(CUIArchiveStoryAreaScrollView)
};

/// The grid of entries of one sub-tab, and the story list that an entry opens.
class CUIArchiveStoryScrollTabItem : public Behaviour {
public:
    void Open(const std::vector<CArchiveStoryAreaScrollData>& entries);
    void Release();
    void UpdateCells();
    void OnClickStoryPlay(int dungeonID);
    void OnClickStoryPlayCutScene(std::vector<CScenarioActionTemplet> actions);
    void BuyArchiveEventStory(const CArchiveStoryAreaScrollData& entry);

    Handle<CUIArchiveStoryListPopup> ListPopup() const { return m_StoryListPopup; }
    void OnClickCellAction(const CArchiveStoryAreaScrollData& entry);

private:
    Routine CoBuy(int areaID);
    Routine CloseScenarioNode();

    Handle<CUIArchiveStoryListPopup> m_StoryListPopup;
    Handle<CUIArchiveStoryAreaScrollView> m_ScrollView;
    bool m_IsInit = false;

    REFLECT(CUIArchiveStoryScrollTabItem, m_StoryListPopup, m_ScrollView)
};

/// The story rows of a mode without areas, the tower or the infiltration, played straight from the tab.
class CUIArchiveStoryNameTabItem : public Behaviour {
public:
    void Open(DUNGEON_MODE mode);
    void OnClickStoryPlay(int dungeonID);
    void OnClickStoryPlayCutScene(std::vector<CScenarioActionTemplet> actions);
    void UpdateCells();
    void Release();

    const std::vector<int>& Rows() const { return m_Rows; }

private:
    Handle<CUIArchiveStoryScrollView> m_StoryScrollView;
    Handle<Node> m_EmptyObject;
    std::vector<int> m_Rows;
    bool m_IsInit = false;

    REFLECT(CUIArchiveStoryNameTabItem, m_StoryScrollView, Optional(m_EmptyObject))
};

/// The story tab: the main story's areas and the events' areas, whose stories are played again.
class CUIArchiveStoryTab : public Behaviour {
public:
    using StoryTabType = CArchiveStoryAreaScrollData::StoryTabType;

    /// The sub-tabs that show areas, and those that list their stories by name.
    static constexpr std::array NORMAL_TAB_LIST = {StoryTabType::NewNormal, StoryTabType::Normal, StoryTabType::Hard,
                                                   StoryTabType::Side,      StoryTabType::Event,  StoryTabType::Monad};
    static constexpr std::array NAME_TAB_LIST = {StoryTabType::Tower, StoryTabType::Irregular};

    void Open();
    void Close();
    void ChangeTab(int nIndex);
    void OnToggle(int nIndex);
    StoryTabType GetDefaultStoryTabType() const;
    void UpdateCells();

    Handle<CUIArchiveStoryScrollTabItem> GridItem() const { return m_ScrollTabItem; }
    Handle<CUIArchiveStoryNameTabItem> NameItem() const { return m_ScrollNameTabItem; }
    const std::vector<CArchiveStoryAreaScrollData>& SideEntries() const { return m_SideDatas; }
    const std::vector<CArchiveStoryAreaScrollData>& MonadEntries() const { return m_MonadDatas; }
    StoryTabType CurrentTab() const { return m_CurrentStoryTabType; }
    const std::vector<CArchiveStoryAreaScrollData>& EventEntries() const { return m_EventDatas; }

private:
    const std::vector<CArchiveStoryAreaScrollData>* EntriesOf(StoryTabType type) const;

    Handle<CUIToggleGroup> m_Toggle;
    Handle<CUIArchiveStoryScrollTabItem> m_ScrollTabItem;
    Handle<CUIArchiveStoryNameTabItem> m_ScrollNameTabItem;
    std::vector<CArchiveStoryAreaScrollData> m_NormalDatas;
    std::vector<CArchiveStoryAreaScrollData> m_HardDatas;
    std::vector<CArchiveStoryAreaScrollData> m_NewNormalDatas;
    std::vector<CArchiveStoryAreaScrollData> m_EventDatas;
    std::vector<CArchiveStoryAreaScrollData> m_SideDatas;
    std::vector<CArchiveStoryAreaScrollData> m_MonadDatas;
    StoryTabType m_CurrentStoryTabType = StoryTabType::Normal;
    bool m_IsToggleHooked = false;

    REFLECT(CUIArchiveStoryTab, m_Toggle, m_ScrollTabItem, Optional(m_ScrollNameTabItem))
};
