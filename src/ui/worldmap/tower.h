#pragma once

#include "base/reflect.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/enums/dungeon_enums.h"
#include "engine/scene/behaviour.h"
#include "net/wire/dungeon_records.h"
#include "ui/display/display_item.h"
#include "ui/display/reward_info.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_cell.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <string_view>
#include <vector>

class CUIItemRewardScrollView;
class CUIItemThumbnailSlot;
class CUIToggleGroup;
class CTweenGroupPlayer;
class Image;
class Slider;
class Text;

REFLECT_ENUM(ETOWER_STATE, int, OPEN, CLEAR, LOCK)

/// One floor of the list: which dungeon, its number, whether it has just opened, and its state.
struct CTowerFloorInfo {
    int DungeonID = 0;
    int FloorNum = 0;
    bool IsOpen = false;  ///< Newly opened: plays its opening effect once.
    ETOWER_STATE State = ETOWER_STATE::OPEN;
};

/// A floor of the tower: its number or story mark, its rewards and first-clear piece, dimmed by its state.
class CUITowerFloorCell : public CUIReuseCell<Shared<CTowerFloorInfo>>, public IReuseCellSelect {
public:
    void UpdateContent(const Shared<CTowerFloorInfo>& floor) override;
    void UpdateSelection() override;
    void Release() override;
    void OnClickCell();

    bool IsDirecting = false;
    /// True while the opening effect plays; a cell whose effect was cut off keeps no one waiting.
    bool IsPlayingEffect() const;

protected:
    /// The floor that the battle names as opened by its clear, 0 for none.
    virtual int NewOpenedDungeon() const;
    /// Plays the opening effect of a floor.
    virtual void EntryPlay();
    /// Whether the faded dim is taken away while the opening effect shows; the tower's own floors keep it.
    virtual bool HidesDimDuringEffect() const { return false; }
    const Shared<CTowerFloorInfo>& Floor() const { return m_TowerFloorInfo; }
    Handle<Node> FirstClearRewardRoot() const { return m_FirstClearRewardRootObj; }
    Handle<Node> FirstClearRewardDim() const { return m_FirstClearRewardDimmdObj; }

private:
    void SetTowerState(ETOWER_STATE state);
    void SetBgSlot(ETOWER_STATE state);
    void SetDim(bool shown, float alpha);
    Routine ShowOpenEffectCoroutine();
    void EndDirecting();

    Shared<CTowerFloorInfo> m_TowerFloorInfo;
    bool m_IsGetRewarded = false;
    DisplayItemList m_RewardItemList;
    RoutineHandle m_CoEffect;

    Handle<Image> m_DimObj;
    std::vector<Handle<Node>> m_BGSlots;
    Handle<Text> m_LevelText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardSlots;
    Handle<Node> m_SelectImage;
    Handle<Node> m_StoryIcon;
    Handle<Node> m_FirstClearRewardRootObj;
    Handle<CUIItemThumbnailSlot> m_PieceRewardItemThumbnailSlot;
    Handle<Node> m_FirstClearRewardDimmdObj;
    Handle<Node> m_OpenFX;

    REFLECT(CUITowerFloorCell, m_DimObj, m_BGSlots, m_LevelText, m_RewardSlots, m_SelectImage, m_StoryIcon,
            m_FirstClearRewardRootObj, Optional(m_PieceRewardItemThumbnailSlot), m_FirstClearRewardDimmdObj, m_OpenFX,
            OnClickCell)
};

/// The floors with two empty entries at each end, so that the first and last can reach the middle. It reports the
/// floor at the middle whenever it moves.
class CUITowerFloorScrollView : public CUIReuseScrollView<Shared<CTowerFloorInfo>> {
public:
    std::function<void(const Shared<CTowerFloorInfo>&)> OnSelectAction;

    /// The index of the first entry of that floor, an empty entry counting as floor 0; -1 when there is none.
    int GetFloorIndex(int floor) const;
    int GetSelectedFloor() const;
    /// Marks the entry of that floor as the chosen one; floor 0 changes nothing.
    void SelectItem(int floor);
    void DeSelect();
    /// Until no shown floor plays its opening effect.
    Routine WaitDirecting();
    void Release() override;
    /// Picks the entry whose cell stands nearest the middle of the view.
    virtual void OnValueChanged();
    void SetData(Entries entries, bool fillEmpty = false, bool reset = true) override;
    using CUIReuseScrollView::SetData;

    int m_CurrentSelectIndex = -1;

protected:
    void OnCreated() override;
    void OnRectChanged() override;
    /// The non-empty entry whose shown cell is nearest the middle of the view, within 1000 units; -1 for none.
    int NearestEntry() const;
    void InitializeCell(Handle<CUIReuseCell<Shared<CTowerFloorInfo>>> cell) override;

private:
    /// The empty entries at both ends let the first and the last floor reach the middle of a view five floors tall;
    /// a taller view keeps the rest of the way as room before and after them, so that they still do.
    void KeepRoomToCentreTheEnds(const std::vector<Shared<CTowerFloorInfo>>& entries);

    REFLECT(CUITowerFloorScrollView)
};

/// Asks how many floors to climb, with what it costs, and confirms. Answers the floors, -1 when cancelled, or 0 when
/// closed otherwise.
class CUITowerClimbingPopup : public PopupWindow, public IWindowResult<int> {
public:
    Shared<WindowResult<int>> Open(DUNGEON_MODE mode);
    /// Closes at once; whoever waits then hears the value held.
    void Close() override { CloseUI(); }
    bool OnTopSubMenuBackStep() override;

    /// The highest floor that a climb of that tower may reach: a share, in thousandths, of the best record.
    static int MaxClimbingFloor(DUNGEON_MODE mode, int bestRecord);
    /// The stamina that a climb of `count` floors above `level` costs, never below 0.
    static int ClimbStamina(DUNGEON_MODE mode, int level, int count, int discountPerFloor);
    /// The slider's value as a count: rounded to the nearest whole, halves to the even one.
    static int CountOf(float value);

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void OnSliderValueChange(float value);
    void OnClickMinusButton();
    void OnClickPlusButton();
    void OnClickConfirm();
    void OnClickCancel();
    void OnClickNoticeConfirm();
    void OnClickNoticeCancel();
    void UpdateCount(int count);
    bool CheckClimbingCondition(bool errorMsg);
    void OpenNoticePopup();

    WSPveInfo m_CurrentPveInfo;
    DUNGEON_MODE m_eDungeonMode = DUNGEON_MODE::DM_TOWER;
    int m_nFloorCount = 1;
    int m_nMaxClimbingFloor = 0;
    int m_nSweepCost = 0;
    int m_nSweepStamina = 0;

    Handle<Text> m_FloorText;
    Handle<Slider> m_FloorSlider;
    Handle<Text> m_PrevFloorRecordText;
    Handle<Text> m_RequireStaminaText;
    Handle<Text> m_RequireCostText;
    Handle<Node> m_NoticePopup;
    Handle<Text> m_NoticeClimbingText;
    Handle<Text> m_NoticeStaminaText;
    Handle<Text> m_NoticeCostText;

    REFLECT(CUITowerClimbingPopup, m_FloorText, m_FloorSlider, m_PrevFloorRecordText, m_RequireStaminaText,
            m_RequireCostText, m_NoticePopup, m_NoticeClimbingText, m_NoticeStaminaText, m_NoticeCostText,
            OnSliderValueChange, OnClickMinusButton, OnClickPlusButton, OnClickConfirm, OnClickCancel,
            OnClickNoticeConfirm, OnClickNoticeCancel)
};

/// What a climb gave: the floor reached and its rewards, revealed one by one.
class CUITowerClimbingRewardPopup : public PopupWindow, public IWindowResult<> {
public:
    Shared<WindowResult<>> Open(int dungeonID, RewardInfoList rewards);
    /// Closes at once, without the closing tweens; the cancel button plays them first.
    void Close() override;
    bool OnTopSubMenuBackStep() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoRewardAction();
    void Skip();
    void TweenClose();
    void OnClickCancel();

    int m_nDungeonID = 0;
    RewardInfoList m_ResultRewardList;
    RoutineHandle m_CoReward;

    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<Text> m_ClimbFloorText;
    Handle<Node> m_CompleteImage;
    Handle<CUIItemRewardScrollView> m_RewardScrollView;

    REFLECT(CUITowerClimbingRewardPopup, Optional(m_TweenGroupPlayer), m_ClimbFloorText, Optional(m_CompleteImage),
            m_RewardScrollView, OnClickCancel)
};

/// The tower of trials, the hard and the very hard tower: a floor list of one difficulty that moves to the floor due,
/// with the month's reset countdown, the way into a floor and the climb past floors already within reach.
class CUITower : public CUIWindow {
public:
    REFLECT_NESTED_ENUM(Tower_Difficult, int, Normal, Hard, VeryHard)
    static constexpr int SIGMA_PIECE_ID = 2000052;

    void OpenDungeonMode(Row<CDungeonPVEGroupTemplet> templet);
    void TeamBack(int dungeonID);

    static DUNGEON_MODE ModeOf(Tower_Difficult difficult);
    static bool IsOpenMode(Tower_Difficult difficult, bool errorMsg);
    static float MoveSpeed(int diffFloor);
    /// The floor due: the one after the month's level, never above the top.
    static int CurrentFloor(const WSPveInfo* info, int maxFloor);
    /// The entries of a difficulty's list, empty ones at both ends.
    static std::vector<Shared<CTowerFloorInfo>> BuildFloors(DUNGEON_MODE mode, const WSPveInfo* info, int newOpened,
                                                            bool newOpenedPlays, int dayOfMonth);

    Tower_Difficult CurrentDifficult() const { return m_eCurrentDifficult; }
    int CurrentFloor() const { return m_nCurrentFloor; }
    int SelectedFloor() const { return m_nSelectedFloor; }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetPage(Tower_Difficult difficult);
    void SetTowerFloor(int floor);
    void PlayMoveTowerFloor();
    void StartMove(int floor, float delay, float speed);
    Routine CoMoveFloor(int floor, float delay, float speed);
    Routine CoClimbing();
    Routine UpdateResetTime();
    void OnResetTimeUpdate(const std::string& text, bool locked);
    /// The month's new spawns have come: the countdown starts over on them.
    void UpdateTowerSpawnInfo();
    void UpdateBackGround(Tower_Difficult prev, Tower_Difficult next);

    void OnSelectFloor(const Shared<CTowerFloorInfo>& floor);
    void OnClickFloor(const Shared<CTowerFloorInfo>& floor);
    void OnClickDifficultTab(int index);
    void OnClickTowerClimbingPopup();
    void OnClickMoveCurrentDungeon();
    void OnClickMoveShop();
    void OnClickDungeonTeam();
    void OnClickSigmaPreview();

    Row<CDungeonPVEGroupTemplet> m_PveTemplet;
    WSPveInfo m_CurrentPveInfo;
    bool m_bTowerResetLock = false;
    Tower_Difficult m_eCurrentDifficult = Tower_Difficult::Normal;
    DUNGEON_MODE m_eDungeonMode = DUNGEON_MODE::DM_TOWER;
    int m_nCurrentFloor = 1;
    int m_nSelectedFloor = 0;
    int m_nLastEnterFloor = 0;
    int m_nMaxFloor = 0;
    RoutineHandle m_CoMoveFloor;
    RoutineHandle m_CoResetTime;

    /// The climbing popups, found on the first climb and kept.
    Handle<CUITowerClimbingPopup> m_TowerClimbingPopup;
    Handle<CUITowerClimbingRewardPopup> m_TowerClimbingRewardPopup;
    Handle<CUITowerFloorScrollView> m_FloorScrollView;
    std::vector<Handle<Image>> m_BGImages;
    Handle<CUIToggleGroup> m_DifficultToggleGroup;
    Handle<Node> m_PrevRecordObject;
    Handle<Text> m_ResetTimeText;
    Handle<Text> m_PrevMaxLevelText;
    Handle<Text> m_ButtonText;
    Handle<Node> m_TowerEnterEffect;
    Handle<Node> m_EndRedDotEffect;
    Handle<Node> m_SigmaItemObject;
    Handle<CUIItemThumbnailSlot> m_SigmaPieceItem;
    Handle<Text> m_SigmaInfoText;

    REFLECT(CUITower, m_FloorScrollView, m_BGImages, m_DifficultToggleGroup, m_PrevRecordObject, m_ResetTimeText,
            m_PrevMaxLevelText, m_ButtonText, m_TowerEnterEffect, m_EndRedDotEffect, m_SigmaItemObject,
            m_SigmaPieceItem, m_SigmaInfoText, OnClickTowerClimbingPopup, OnClickMoveCurrentDungeon, OnClickMoveShop,
            OnClickDungeonTeam, OnClickSigmaPreview)
};
