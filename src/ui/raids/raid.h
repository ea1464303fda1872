#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/menu_enums.h"
#include "engine/scene/behaviour.h"
#include "foundation/observer.h"
#include "net/wire/dungeon_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string>
#include <vector>

class CUIButton;
class CUIItemStatText;
class CUIItemToolTip;
class CUIItemThumbnailSlot;
class CUIRaidCrafting;
class Image;
class Text;

/// One of a boss's two models in the lobby scene: 0 is none.
struct CUIRaidBossModelSetting {
    int m_ModelID = 0;
    Vec3 m_Pos{};
    /// Turned about the vertical to face the camera.
    Vec3 m_Rot{0, 180, 0};
    float m_fScale = 1;
};

/// A boss of a raid, as its tab in the template describes it.
struct CUIRaidBossSetting {
    bool m_bLock = false;
    DUNGEON_MODE m_eMode = DUNGEON_MODE::DM_RAID_1;
    DUNGEON_SUB_MODE m_eSubMode = DUNGEON_SUB_MODE::DSM_EARTH;
    int m_nBossID = 0;
    /// The tab's picture, a sprite of the challenge atlas.
    std::string m_BossImgName;
    std::string m_BossBGName;
    int m_ItemID = 0;
    CUIRaidBossModelSetting m_Model01;
    CUIRaidBossModelSetting m_Model02;
};

namespace RaidRules {

/// The boss's levels, in the table's order (from level 1).
std::vector<int> LevelDungeons(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode);
/// A level is open up to one past the highest cleared; without progress only level 1 is.
bool IsLevelOpen(int level, const WSPveInfo* progress);
/// The group that a request for `asked` leads to: the next level to clear when the asked one is not open yet,
/// else the asked one. Without progress, the asked one too.
Row<CDungeonPVEGroupTemplet> OpenGroupFor(Row<CDungeonPVEGroupTemplet> asked, const WSPveInfo* progress);
/// The level to select: the given dungeon when it is in the list, else the first not cleared, else the last.
int SelectIndex(const std::vector<int>& dungeons, int dungeonID, const WSPveInfo* progress, int maxLevel);
/// The boss's first level needs dungeons cleared that the player has not.
bool IsBossLocked(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode);
/// The server hides that boss for the time being.
bool IsHiddenByServer(CONTENT_LOCK_TYPE lock);
/// "r/M" of the day's bonus, r in the warning colour once it is spent.
std::string DailyBonusText(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode);

}  // namespace RaidRules

/// A boss's tab: its picture, its stars, the day's bonus and the reward it is known for; locked until its story
/// stage is cleared.
class CUIRaidBossTab : public Behaviour {
public:
    void Initialize(const CUIRaidBossSetting& setting) { m_Setting = setting; }
    void InitClickAction(std::function<void(Handle<CUIRaidBossTab>)> onTab,
                         std::function<void(Handle<CUIRaidBossTab>)> onItem);
    void SetSelect(bool selected);
    void Refresh();
    void Relese();

    CUIRaidBossSetting& Setting() { return m_Setting; }
    DUNGEON_MODE Mode() const { return m_Setting.m_eMode; }
    DUNGEON_SUB_MODE SubMode() const { return m_Setting.m_eSubMode; }
    int BossID() const { return m_Setting.m_nBossID; }

    /// The setting as the template writes it on the tab.
    CUIRaidBossSetting TemplateSetting() const;

    void OnClickTabButton();
    void OnClickRewardItem();

private:
    void OnEnable() override { Refresh(); }

    CUIRaidBossSetting m_Setting;
    std::function<void(Handle<CUIRaidBossTab>)> OnClickTab;
    std::function<void(Handle<CUIRaidBossTab>)> OnClickItem;

    // Template data of the boss.
    DUNGEON_MODE m_eMode = DUNGEON_MODE::DM_RAID_1;
    DUNGEON_SUB_MODE m_eSubMode = DUNGEON_SUB_MODE::DSM_EARTH;
    int m_nBossID = 0;
    std::string m_BossImgName;
    std::string m_BossBGName;
    int m_ItemID = 0;
    int m_Model01ID = 0;
    int m_Model02ID = 0;
    /// Where the models stand in the lobby scene, and their size.
    Vec3 m_Model01Pos{-1.2f, 0, 0};
    Vec3 m_Model02Pos{1.2f, 0, 0.6f};
    Vec3 m_Model01Rot{0, 180, 0};
    Vec3 m_Model02Rot{0, 180, 0};
    float m_ModelScale = 1;

    /// The boss's picture; while the boss is locked its greyed copy with the lock over it stands in its place.
    Handle<Image> m_BossImage;
    Handle<Image> m_LockImage;
    /// Clicks while locked too, to say which stage opens the boss.
    Handle<CUIButton> m_ImageButton;
    Handle<Node> m_SelectObject;
    Handle<Node> m_RewardObject;
    Handle<CUIItemThumbnailSlot> m_RewardItem;
    Handle<Text> m_LockText;
    Handle<Text> m_StarText;
    Handle<Text> m_BonusText;

    REFLECT(CUIRaidBossTab, m_eMode, m_eSubMode, m_nBossID, m_BossImgName, m_BossBGName, m_ItemID, m_Model01ID,
            m_Model02ID, m_Model01Pos, m_Model02Pos, m_Model01Rot, m_Model02Rot, m_ModelScale, m_BossImage, m_LockImage,
            m_ImageButton, m_SelectObject, m_RewardObject, m_RewardItem, m_LockText, m_StarText, m_BonusText,
            OnClickTabButton, OnClickRewardItem)
};

/// One level of a boss: locked or open, its stars and the day's plays.
class CUIRaidLevelCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& dungeonID) override;
    void UpdateSelection() override;
    /// The effect of a level that the last clear opened; input is held while it plays and given back however it
    /// ends.
    void EntryPlay();
    void OnLockClick();
    void OnClickCell() { OnCellClick(); }

    int DungeonID = 0;

private:
    Routine CoEntryPlay();
    void OnDisable() override;

    bool m_HoldsInput = false;
    Handle<Node> m_NormalObject;
    Handle<Node> m_SelectObject;
    Handle<Node> m_LockObject;
    Handle<Node> m_OpenEffect;
    std::vector<Handle<Text>> m_LevelTexts;
    Handle<Node> m_StarRoot;
    std::vector<Handle<Node>> m_StarImages;
    std::vector<Handle<Text>> m_PlayCountTexts;

    REFLECT(CUIRaidLevelCell, m_NormalObject, m_SelectObject, m_LockObject, m_OpenEffect, m_LevelTexts, m_StarRoot,
            m_StarImages, m_PlayCountTexts, OnLockClick, OnClickCell)
};

/// The levels of a boss, one selected.
class CUIRaidLevelScrollView : public CUIReuseScrollView<int> {
public:
    void SelectItem(int dungeonID);
    void DeSelect();
    void Release() override;
    void PlayOpenLevelEffect(int index, int dungeonID);
    int m_CurrentSelectIndex = -1;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUIRaidLevelScrollView)
};

/// An equipment range that the level may give: its lowest to its highest item.
class CUIRaidLevelRewardCell : public CUIReuseCell<int>, public IReuseCellSelect {
public:
    void UpdateContent(const int& rewardViewID) override;
    void UpdateSelection() override;
    void OnClickCell() { OnCellClick(); }

private:
    Handle<CUIItemThumbnailSlot> m_ItemSlot;
    Handle<Text> m_NameText;
    /// The main options, from the lowest item's to the highest's.
    std::vector<Handle<CUIItemStatText>> m_StatLines;
    Handle<Node> m_SelectImage;
    std::vector<Handle<Image>> m_SetOptionIcons;

    REFLECT(CUIRaidLevelRewardCell, m_ItemSlot, m_NameText, m_StatLines, m_SelectImage, Optional(m_SetOptionIcons),
            OnClickCell)
};

class CUIRaidLevelRewardScrollView : public CUIReuseScrollView<int> {
public:
    void SelectItem(int rewardViewID);
    void DeSelect();
    void Release() override;
    int m_CurrentSelectIndex = -1;

protected:
    void InitializeCell(Handle<CUIReuseCell<int>> cell) override;

    REFLECT(CUIRaidLevelRewardScrollView)
};

/// The levels of the chosen boss, what the chosen level gives, and the way to its team.
class CUIRaidDungeonList : public Behaviour {
public:
    void OpenDungeonList(DUNGEON_MODE mode, DUNGEON_SUB_MODE subMode, int dungeonID);
    void OnClickLevel(int dungeonID);
    void SetRewardViewScrollView(int rewardViewGroupID);
    void CloseToolTip();
    void OnClickItemSlot(int rewardViewID);
    void OnClickSetRewardItemSlot(int rewardViewID);

    std::function<void(int)> OnSelectDungeonLevel;
    int MaxLevel = 0;
    DUNGEON_MODE m_eMode = DUNGEON_MODE::DM_RAID_1;

    /// Wires the lists; the window calls it once.
    void Init();

private:
    DUNGEON_SUB_MODE m_eSubMode = DUNGEON_SUB_MODE::DSM_EARTH;
    Handle<CUIRaidLevelScrollView> m_LevelScrollView;
    void OpenRewardToolTip(Handle<CUIRaidLevelRewardScrollView> list, int rewardViewID);

    Handle<CUIItemToolTip> m_RewardItemToolTip;
    Handle<Node> m_ToolTipBG;
    Handle<CUIRaidLevelRewardScrollView> m_RewardScrollView;
    Handle<CUIRaidLevelRewardScrollView> m_SetRewardScrollView;
    Handle<Text> m_LevelNameText;
    Handle<Text> m_RewardEmptyText;

    REFLECT(CUIRaidDungeonList, m_LevelScrollView, m_RewardItemToolTip, m_ToolTipBG, m_RewardScrollView,
            m_SetRewardScrollView, m_LevelNameText, m_RewardEmptyText, CloseToolTip)
};

/// A raid of the challenges: the boss tabs over the boss in the lobby scene, then the boss's levels with their
/// rewards and the crafting of the boss's materials.
class CUIRaid : public CUIWindow, public IEventHandler {
public:
    void OpenDungeonMode(DUNGEON_MODE eMode, Row<CDungeonPVEGroupTemplet> templet);
    void OpenDungeonMode(DUNGEON_MODE eMode, int dungeonID);
    bool IsSameMode(DUNGEON_MODE eMode, int dungeonID) const;
    void TeamBack(int dungeonID);
    void HandleEvent(IEventType type, const EventArgs& args) override;

    DUNGEON_SUB_MODE CurrentSubMode() const;
    DUNGEON_MODE CurrentMode() const { return m_eCurrentMode; }
    int CurrentDungeonID() const { return m_nCurrentDungeonID; }
    bool IsDungeonListShown() const;
    /// Redraws every tab, whose bonus and stars a sweep changes.
    void RefreshTabs();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    bool OnTopMenuBackStep() override;
    bool OnTopSubMenuBackStep() override;

    void OnClickShowDungeonList();
    void OnClickDungeonTeam();
    void OnClickSweep();
    void OnClickEventRaidMission();

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    DUNGEON_SUB_MODE& CurrentSubModeField();
    void OnClickTab(Handle<CUIRaidBossTab> tab);
    void OnClickItem(Handle<CUIRaidBossTab> tab);
    void PlaceModel(int slot, const CUIRaidBossModelSetting& model, int& currentID);
    void UpdateTopMenu();
    void ShowDungeonList(int dungeonID);
    void ShowBossModels(bool shown);
    void UpdateEventMissionButton();

    std::vector<CUIRaidBossSetting> m_SettingList;
    std::vector<Handle<CUIRaidBossTab>> m_TabButtonList;
    DUNGEON_SUB_MODE m_eTabIndexRaid01 = DUNGEON_SUB_MODE::DSM_NONE;
    DUNGEON_SUB_MODE m_eTabIndexRaid02 = DUNGEON_SUB_MODE::DSM_NONE;
    DUNGEON_MODE m_eCurrentMode = DUNGEON_MODE::DM_RAID_1;
    int m_nCurrentBossID_01 = 0;
    int m_nCurrentBossID_02 = 0;
    int m_nCurrentDungeonID = 0;
    std::string m_CurrentBGName;
    bool m_bDirectListMove = false;
    Handle<CUIRaidBossTab> m_CurrentRaidTab;

    Handle<Node> m_CategoryRoot;
    Handle<CUIRaidDungeonList> m_DungeonListRoot;
    std::vector<Handle<CUIRaidBossTab>> m_TabButtonListRaid1Pool;
    std::vector<Handle<CUIRaidBossTab>> m_TabButtonListRaid2Pool;
    Handle<Node> m_BossNameRoot;
    Handle<Text> m_BossNameText;
    Handle<Text> m_BossNickText;
    Handle<CUIRaidCrafting> m_RaidCrafting;
    Handle<Text> m_EventRaidMissionButtonText;
    Handle<Node> m_EventRaidMissionRedDot;

    REFLECT(CUIRaid, m_CategoryRoot, m_DungeonListRoot, m_TabButtonListRaid1Pool, m_TabButtonListRaid2Pool,
            m_BossNameRoot, m_BossNameText, m_BossNickText, m_RaidCrafting, m_EventRaidMissionButtonText,
            m_EventRaidMissionRedDot, OnClickShowDungeonList, OnClickDungeonTeam, OnClickSweep, OnClickEventRaidMission)
};
