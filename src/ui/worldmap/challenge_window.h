#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_records.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CDungeonData;
class CUIAdventureDungeonRewardInfoPopup;
class CUICharacterThumbnailSlot;
class CUIItemThumbnailSlot;
class CUIRewardItemSlotData;
class CUIToggleGroup;
class Text;

/// The label of one line of a challenge: its name, and when it opens or closes.
class CUIChallengeTabItem : public Behaviour {
public:
    void SetData(DUNGEON_MODE mode, Row<CDungeonPVEGroupTemplet> record);
    bool IsOpenToday() const { return m_bOpneDay; }
    DateTime TargetDateTime() const { return m_TargetDateTime; }

    /// When a trial that is open today by its days closes, or when one that is closed opens, counted from `now`.
    static DateTime NextChange(const std::vector<DAY_OF_WEEK>& days, DateTime now, bool& openToday);

private:
    Routine SetTextTime();

    DUNGEON_MODE m_Mode = DUNGEON_MODE::DM_NORMAL;
    Row<CDungeonPVEGroupTemplet> m_Templet;
    DateTime m_TargetDateTime;
    bool m_bOpneDay = false;
    Color m_OpenColor{0x38 / 255.0f, 0xB0 / 255.0f, 0xF4 / 255.0f, 1};
    Color m_UnopenColor{0xF7 / 255.0f, 0x7A / 255.0f, 0x36 / 255.0f, 1};
    std::vector<Handle<Text>> m_NameTexts;
    Handle<Text> m_TimeText;

    REFLECT(CUIChallengeTabItem, m_NameTexts, m_TimeText, m_OpenColor, m_UnopenColor)
};

/// One level of a challenge line: cleared, locked or open, and selected.
class CUIChallengeDungeonScrollCell : public CUIReuseCell<Row<CDungeonTemplet>>, public IReuseCellSelect {
public:
    void UpdateContent(const Row<CDungeonTemplet>& dungeon) override;
    void UpdateSelection() override;
    void OnCellClick() override;
    void OnClickCell() { OnCellClick(); }
    void ShowOpenEffect(std::function<void()> onEnd);

    bool IsLock() const { return m_IsLock; }
    bool IsClear() const { return m_IsClear; }

private:
    Routine CoOpenEffect(std::function<void()> onEnd);

    Row<CDungeonTemplet> m_DungeonTemplet;
    bool m_IsClear = false;
    bool m_IsLock = false;

    Handle<Node> m_OpenObject;
    Handle<Node> m_ClearObject;
    Handle<Node> m_LockObject;
    Handle<Node> m_SelectObject;
    Handle<Node> m_OpenEffect;
    std::vector<Handle<Text>> m_NameTexts;

    REFLECT(CUIChallengeDungeonScrollCell, m_OpenObject, m_ClearObject, m_LockObject, m_SelectObject, m_OpenEffect,
            m_NameTexts, OnClickCell)
};

/// The levels of one challenge line.
class CUIChallengeDungeonScrollView : public CUIReuseScrollView<Row<CDungeonTemplet>> {
public:
    int m_SelectID = 0;
    void ShowOpenEffect(int index, std::function<void()> onEnd);

protected:
    void InitializeCell(Handle<CUIReuseCell<Row<CDungeonTemplet>>> cell) override;

    REFLECT(CUIChallengeDungeonScrollView)
};

/// The chosen level: its number and name, its bosses, its rewards with the day's bonus, and the way to the team.
class CUIChallengeDungeonInfoItem : public Behaviour {
public:
    void Open(Row<CDungeonTemplet> dungeon, std::function<void(Shared<CDungeonData>)> onClickTeamSetting);
    void OnClickTeamSetting();
    void OnClickDungeonInfo();
    void OnClickRewardInfo();
    bool CloseRewardInfo();

    /// The rewards in the order shown: the level's own, then its early-clear and daily bonuses.
    static std::vector<Shared<CUIRewardItemSlotData>> Rewards(Row<CDungeonTemplet> dungeon);

private:
    Row<CDungeonTemplet> m_DungeonTemplet;
    Shared<CDungeonData> m_CurrentDungeonData;
    std::function<void(Shared<CDungeonData>)> m_OnClickTeamSetting;

    Handle<Text> m_StageNumberText;
    Handle<Text> m_StageNameText;
    /// The bosses' heading and row, shut for a level that has none (the fields).
    Handle<Node> m_BossesObject;
    std::vector<Handle<CUICharacterThumbnailSlot>> m_MonsterSlots;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;
    Handle<CUIAdventureDungeonRewardInfoPopup> m_RewardInfoPopup;

    REFLECT(CUIChallengeDungeonInfoItem, m_StageNumberText, m_StageNameText, m_BossesObject, m_MonsterSlots,
            m_RewardSlots, m_RewardInfoPopup, OnClickTeamSetting, OnClickDungeonInfo, OnClickRewardInfo)
};

/// The levels of the gold, experience, day-of-week and farming challenges, with a tab for each line of the last two.
/// A level opens the team window; the team window comes back here.
class CUIChallengeWindow : public CUIWindow {
public:
    void Open(DUNGEON_MODE mode, int targetDungeonID);
    DUNGEON_MODE GetDungeonMode() const { return m_eDungeonMode; }
    int SelectedDungeonID() const;

    void SetOnWeekDungeonToggle(int subMode);
    void OnClickDungeonCell(Row<CDungeonTemplet> dungeon);
    void OnClickTeamSetting(Shared<CDungeonData> data);
    void OnClickWeekLockButton(int subMode);

    /// The line that the window opens on: the target's, else the first open one, else the first.
    int GetInitialChallengeSubType() const;
    bool IsChallengeSubTypeOpen(int subMode) const;
    /// The level, from 1, that the window selects among `count` levels.
    int GetDisplayedCurrentLevel(int subMode, int count) const;
    /// The highest level cleared in any farming line: the farming levels open one after another across the lines.
    int GetFarmingSharedClearLevel() const;

    void MakeTopMenuMask() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    /// The modes whose own ticket joins the top bar.
    static bool HasModeTicket(DUNGEON_MODE mode);
    void UpdateTop();
    void UpdateChallengeSubTypeTabs();
    Routine OnWeekDungeonToggle(int subMode);
    void UnlockInput();

    DUNGEON_MODE m_eDungeonMode = DUNGEON_MODE::DM_NORMAL;
    int m_nTargetID = 0;
    int m_nOpenID = 0;
    bool m_bWeek = false;
    bool m_bIgnoreTutorialContinue = false;
    bool m_InputLocked = false;
    Handle<CUIChallengeDungeonScrollView> m_TargetScrollView;

    Handle<Node> m_OtherRootObject;
    Handle<CUIChallengeDungeonScrollView> m_DungeonScrollView;
    Handle<Node> m_WeekRootObject;
    Handle<CUIChallengeDungeonScrollView> m_WeekDungeonScrollView;
    Handle<CUIToggleGroup> m_WeekDungeonToggleGroup;
    std::vector<Handle<Node>> m_WeekDungeonLockButtons;
    std::vector<Handle<CUIChallengeTabItem>> m_WeekDungeonTabItems;
    Handle<CUIChallengeDungeonInfoItem> m_DungeonInfoItem;

    REFLECT(CUIChallengeWindow, m_OtherRootObject, m_DungeonScrollView, m_WeekRootObject, m_WeekDungeonScrollView,
            m_WeekDungeonToggleGroup, m_WeekDungeonLockButtons, m_WeekDungeonTabItems, m_DungeonInfoItem,
            OnClickWeekLockButton)
};
