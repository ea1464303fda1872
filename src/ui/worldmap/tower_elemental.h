#pragma once

#include "base/date_time.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/schedule_enums.h"
#include "engine/ui/image.h"
#include "ui/worldmap/tower.h"

#include <vector>

class CUIToggleGroup;
class Text;

/// One mark of the weekday schedule: a day's bonus element, or the mark of a day when every element has its bonus.
class CUITowerElementalScheduleCell : public Behaviour {
public:
    void SetData(Row<CTowerElementalConfigTemplet> row, DAY_OF_WEEK day, bool isAll);
    void Refresh(bool isAll);
    /// The all-element mark, or the element's own; a cell with neither keeps the template's.
    void SetSprites(bool isAll);
    /// Lit, with the arrow, while it stands for today's bonus; faded otherwise.
    void SetActives(bool isAll);
    /// Lit on the day it stands for: an all-element mark then, an element's mark when its row lists that day.
    bool IsOn(DAY_OF_WEEK today, bool isAll) const;

    Handle<Image> Icon() const { return m_Icon; }
    bool ArrowShown() const { return m_Arrow && m_Arrow->IsActive(); }

    DAY_OF_WEEK m_PosDayOfWeek = DAY_OF_WEEK::DOW_SUN;
    Row<CTowerElementalConfigTemplet> m_configTemplet;

private:
    Handle<Image> m_Icon;
    Handle<Node> m_Arrow;
    Shared<Sprite> m_All;
    Shared<Sprite> m_Earth;
    Shared<Sprite> m_Water;
    Shared<Sprite> m_Fire;
    Shared<Sprite> m_Light;
    Shared<Sprite> m_Dark;
    Color m_OnColor{1, 1, 1, 1};
    Color m_OffColor{1, 1, 1, 0};

    REFLECT(CUITowerElementalScheduleCell, m_Icon, m_Arrow, m_All, m_Earth, m_Water, m_Fire, m_Light, m_Dark, m_OnColor,
            m_OffColor)
};

/// The week of the elements' bonus days, Sunday first, with the time to the next change.
class CUITowerElementalSchedule : public Behaviour {
public:
    /// The marks each column shows: the all-element mark alone on an all-element day, else each element whose row
    /// lists the day, in table order.
    static std::vector<Row<CTowerElementalConfigTemplet>> MarksOf(DAY_OF_WEEK day, bool& allDay);
    static bool IsAllDay(DAY_OF_WEEK day);
    /// Today's server date at midnight, `n` + 1 days on.
    static DateTime GetRemainDateTime(int n);

    void SetData();
    void Init(DUNGEON_SUB_MODE element);
    void StopUpdateTimeCoroutine();

    const std::vector<Handle<CUITowerElementalScheduleCell>>& Cells() const { return m_Cells; }

    DUNGEON_SUB_MODE m_CurSubMode = DUNGEON_SUB_MODE::DSM_EARTH;

protected:
    void OnCreated() override;

private:
    /// A cell for every bonus of the week, Sunday first: one all-element cell on an all-element day, else one per
    /// element on bonus that day; days without bonus get none.
    void CreateWeekCells();
    Handle<CUITowerElementalScheduleCell> CreateWeekCell(Handle<CUITowerElementalScheduleCell> source,
                                                         Row<CTowerElementalConfigTemplet> row, DAY_OF_WEEK day,
                                                         bool isAll);
    /// Where a day's cells go: the day's own column when the root has one per day, else the root.
    Handle<Node> DayParent(DAY_OF_WEEK day) const;
    Routine SetTextTime();

    Handle<CUITowerElementalScheduleCell> m_SourceCell;
    Handle<Text> m_WeekBuffTimeText;
    Handle<Node> m_Root;
    std::vector<Handle<CUITowerElementalScheduleCell>> m_Cells;
    DateTime m_NextWeakDateTime;
    RoutineHandle m_UpdateTimeCoroutine;

    REFLECT(CUITowerElementalSchedule, m_SourceCell, m_WeekBuffTimeText, m_Root)
};

/// The elemental tower's row of the challenge hub: today's bonus elements marked, or one mark when all have it; the
/// row's own button opens the tower on today's element.
class CUITowerElementalPVEItem : public Behaviour {
public:
    /// Today's bonus marks, and the element that the row opens: the last on bonus in element order, the first when
    /// all are, and `kept` when none is.
    static DUNGEON_SUB_MODE WeakElement(DAY_OF_WEEK today, DUNGEON_SUB_MODE kept, std::vector<bool>& onBonus,
                                        bool& allDay);

    DUNGEON_SUB_MODE m_eWeakDungeonSubMode = DUNGEON_SUB_MODE::DSM_NONE;

protected:
    void OnEnable() override;

private:
    void SetWeaks();
    Routine UpdateWeaks();
    void OnClickThis();

    DateTime m_preDateTime;
    RoutineHandle m_CoUpdateWeaks;

    /// Earth, water, fire, light and dark, in that order: the plate behind each element and its bonus mark.
    std::vector<Handle<Image>> m_ElementalBGImages;
    std::vector<Handle<Node>> m_ElementalIconImages;
    Handle<Node> m_AllDayWeak;
    Handle<Node> m_WeakTitleImage;
    /// Whether the plates are drawn grey while the elemental tower is closed.
    bool m_MatLockGray = true;

    REFLECT(CUITowerElementalPVEItem, m_ElementalBGImages, m_ElementalIconImages, m_AllDayWeak, m_WeakTitleImage,
            m_MatLockGray, OnClickThis)
};

/// Six element icons, neutral first, each with a mark while its floors are on bonus today; all grey and unmarked
/// while the elemental tower is still closed.
class CUITowerElementalControll : public Behaviour {
public:
    /// Whether the element's row lists today among its bonus days.
    static bool IsWeakToday(DUNGEON_SUB_MODE element, DAY_OF_WEEK today);

protected:
    void OnEnable() override;

private:
    void SetWeaks();
    Routine UpdateWeaks();

    DateTime m_preDateTime;
    RoutineHandle m_CoUpdateWeaks;

    Handle<Image> m_ImgNeutral;
    Handle<Node> m_ImgNeutralWeak;
    Handle<Image> m_ImgEarth;
    Handle<Node> m_ImgEarthWeak;
    Handle<Image> m_ImgWater;
    Handle<Node> m_ImgWaterWeak;
    Handle<Image> m_ImgFire;
    Handle<Node> m_ImgFireWeak;
    Handle<Image> m_ImgLight;
    Handle<Node> m_ImgLightWeak;
    Handle<Image> m_ImgDark;
    Handle<Node> m_ImgDarkWeak;
    /// Whether the icons are drawn grey while the elemental tower is closed.
    bool m_MatLockGray = true;

    REFLECT(CUITowerElementalControll, m_ImgNeutral, m_ImgNeutralWeak, m_ImgEarth, m_ImgEarthWeak, m_ImgWater,
            m_ImgWaterWeak, m_ImgFire, m_ImgFireWeak, m_ImgLight, m_ImgLightWeak, m_ImgDark, m_ImgDarkWeak,
            m_MatLockGray)
};

/// An elemental floor: as a tower floor, opened by the elemental tower's own key.
class CUITowerElementalFloorCell : public CUITowerFloorCell {
public:
    CUITowerElementalFloorCell();

    /// As a tower floor, but with the floor's first two rewards, each checked once the floor is cleared, and the
    /// first of its first-clear rewards whatever it is.
    void UpdateContent(const Shared<CTowerFloorInfo>& floor) override;
    /// A chosen floor that the last clear opened plays its opening, once.
    void UpdateSelection() override;
    void Release() override;

    /// The dungeon of the floor shown, 0 for an empty entry.
    int DungeonID() const { return Floor() ? Floor()->DungeonID : 0; }

protected:
    /// The elemental tower's key is kept for the device, not for the player.
    int NewOpenedDungeon() const override;
    void EntryPlay() override;
    bool HidesDimDuringEffect() const override { return true; }

private:
    std::string m_PrefabName;

    Handle<CUIItemThumbnailSlot> m_Reward01;
    Handle<CUIItemThumbnailSlot> m_Reward02;
    Handle<Node> m_Check01;
    Handle<Node> m_Check02;
    Handle<CUIItemThumbnailSlot> m_FirstRewardItemThumbnailSlot;

    REFLECT(CUITowerElementalFloorCell, m_Reward01, m_Reward02, m_Check01, m_Check02, m_FirstRewardItemThumbnailSlot)
};

class CUITowerElementalFloorScrollView : public CUITowerFloorScrollView {
public:
    /// Every floor redraws its mark first, also when none is near the middle; the window hears of a chosen one only.
    void OnValueChanged() override;
    /// Where the floor of that dungeon stands in the list; -1 when it is not listed.
    int IndexOfDungeon(int dungeonID) const;
    /// Marks the floor of that dungeon as chosen; 0 changes nothing.
    void SelectItem(int dungeonID);

    /// Told the dungeon of the floor that has come to the middle.
    std::function<void(int)> m_OnSelectAction;

    REFLECT(CUITowerElementalFloorScrollView)
};

/// The elemental tower: one floor ladder per element under the element tabs, the week's bonus days and the day's
/// entries that all elements share.
class CUITowerElemental : public CUIWindow {
public:
    static constexpr std::string_view PrefasName = "NewOpenedTowerElementalDungeonID";

    void OpenDungeonMode(DUNGEON_MODE mode, DUNGEON_SUB_MODE element, Row<CDungeonPVEGroupTemplet> templet);
    void TeamBack();

    DUNGEON_SUB_MODE CurrentElemental() const { return m_eCurrentElemental; }
    /// The element shown, with its tab index.
    void m_CurrentElemental(DUNGEON_SUB_MODE element) {
        m_eCurrentElemental = element;
        m_curSubModeInt = int(element);
    }
    static constexpr DUNGEON_MODE m_eCurrentDungeonMode() { return DUNGEON_MODE::DM_TOWER_ELEMENT; }
    /// The background of an element; none for anything else.
    Handle<Image> GetBackImageBySubMode(DUNGEON_SUB_MODE element) const;
    int CurrentIndex() const { return m_nCurrentIndex; }
    /// The backgrounds are twice as wide as high: on a screen narrower than that they keep the interface's height and
    /// run off the sides, on a wider one they keep its width. A notch at the top pushes them out by its depth.
    static Vec2 BackGroundSize(Vec2 root, float screenRatio, float safeAreaY);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void InitUI(bool changeBackground = false);
    void UpdateTop();
    void UpdateWeakSchedule();
    /// Fades the image in when it is the shown element's, out otherwise.
    void FadeBackGroundImage(Handle<Image> image, float duration, DUNGEON_SUB_MODE element);
    void EndEffect();
    Routine MoveCurrentDungeon(bool moveTween, bool open);
    Routine MoveNewOpenDungeon();
    void OnSelectAction(int dungeonID);
    void OnClickAction(int dungeonID);
    void OnClickModeElemental(int index);
    void OnClickWeekSchadule();
    void OnClickMoveCurrentDungeon();
    void OnClickDungeonTeam();
    /// Shows the shown element's background; with `change`, the previous one fades out as it fades in.
    void UpdateBackGround(bool change = false);
    void LayOutBackGround();

    int Level() const;

    bool m_bMoveTween = false;
    bool m_bOpen = true;
    int m_nCurrentIndex = 2;
    int m_ScrollSelectIndex = 2;
    DUNGEON_SUB_MODE m_ePreElemental = DUNGEON_SUB_MODE::DSM_EARTH;
    DUNGEON_SUB_MODE m_eCurrentElemental = DUNGEON_SUB_MODE::DSM_EARTH;
    int m_curSubModeInt = int(DUNGEON_SUB_MODE::DSM_EARTH);
    Row<CDungeonPVEGroupTemplet> m_PveTemplet;
    RoutineHandle m_CoMove;

    Handle<CUITowerElementalFloorScrollView> m_FloorScrollView;
    Handle<Text> m_ButtonText;
    Handle<CUITowerElementalSchedule> m_WeakSchedule;
    Handle<Text> m_WeekBuffTimeText;
    Handle<RectTransform> m_BackGroundRect;
    Handle<Image> m_NeutralBackGroundImage;
    Handle<Image> m_EarthBackGroundImage;
    Handle<Image> m_WaterBackGroundImage;
    Handle<Image> m_FireBackGroundImage;
    Handle<Image> m_LightBackGroundImage;
    Handle<Image> m_DarkBackGroundImage;
    Handle<Node> m_TowerEnterEffect;
    Handle<Node> m_EndRedDotEffect;
    Handle<CUIToggleGroup> m_ElementalToggleGroup;

    REFLECT(CUITowerElemental, m_FloorScrollView, m_ButtonText, m_WeakSchedule, m_WeekBuffTimeText, m_BackGroundRect,
            Optional(m_NeutralBackGroundImage), m_EarthBackGroundImage, m_WaterBackGroundImage, m_FireBackGroundImage,
            m_LightBackGroundImage, m_DarkBackGroundImage, m_TowerEnterEffect, m_EndRedDotEffect,
            m_ElementalToggleGroup, OnClickWeekSchadule, OnClickMoveCurrentDungeon, OnClickDungeonTeam)
};
