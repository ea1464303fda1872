#pragma once

#include "base/date_time.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/enums/dungeon_enums.h"
#include "data/enums/schedule_enums.h"
#include "ui/worldmap/tower.h"

#include <vector>

class CUIToggleGroup;
class Image;
class Text;

/// One mark of the weekday schedule: a day's bonus element, or the mark of a day when every element has its bonus.
class CUITowerElementalScheduleCell : public Behaviour {
public:
    void SetData(Row<CTowerElementalConfigTemplet> row, DAY_OF_WEEK day, bool isAll);
    void Refresh(bool isAll);
    /// Lit on the day it stands for: an all-element mark then, an element's mark when its row lists that day.
    bool IsOn(DAY_OF_WEEK today, bool isAll) const;

    DAY_OF_WEEK m_PosDayOfWeek = DAY_OF_WEEK::DOW_SUN;
    Row<CTowerElementalConfigTemplet> m_configTemplet;

private:
    Handle<Image> m_Icon;
    Handle<Node> m_Arrow;
    Color m_OnColor{1, 1, 1, 1};
    Color m_OffColor{1, 1, 1, 0.35f};

    REFLECT(CUITowerElementalScheduleCell, m_Icon, m_Arrow, m_OnColor, m_OffColor)
};

/// The week of the elements' bonus days, Sunday first, with the time to the next change.
class CUITowerElementalSchedule : public Behaviour {
public:
    /// The marks each column shows: the all-element mark alone on an all-element day, else each element whose row
    /// lists the day, in table order.
    static std::vector<Row<CTowerElementalConfigTemplet>> MarksOf(DAY_OF_WEEK day, bool& allDay);
    static bool IsAllDay(DAY_OF_WEEK day);

    void SetData();
    void Init(DUNGEON_SUB_MODE element);
    void StopUpdateTimeCoroutine();

    DUNGEON_SUB_MODE m_CurSubMode = DUNGEON_SUB_MODE::DSM_EARTH;

private:
    Routine SetTextTime();

    DateTime m_NextWeakDateTime;
    RoutineHandle m_UpdateTimeCoroutine;

    /// Seven columns of six marks each: the all-element mark, then a place for each element.
    std::vector<Handle<CUITowerElementalScheduleCell>> m_Cells;
    Handle<Text> m_WeekBuffTimeText;

    REFLECT(CUITowerElementalSchedule, m_Cells, m_WeekBuffTimeText)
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

    /// Earth, water, fire, light and dark, in that order: the plate behind each element and its bonus mark.
    std::vector<Handle<Image>> m_ElementalBGImages;
    std::vector<Handle<Node>> m_ElementalIconImages;
    Handle<Node> m_AllDayWeak;
    Handle<Node> m_WeakTitleImage;

    REFLECT(CUITowerElementalPVEItem, m_ElementalBGImages, m_ElementalIconImages, m_AllDayWeak, m_WeakTitleImage,
            OnClickThis)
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

    REFLECT(CUITowerElementalControll, m_ImgNeutral, m_ImgNeutralWeak, m_ImgEarth, m_ImgEarthWeak, m_ImgWater,
            m_ImgWaterWeak, m_ImgFire, m_ImgFireWeak, m_ImgLight, m_ImgLightWeak, m_ImgDark, m_ImgDarkWeak)
};

/// An elemental floor: as a tower floor, opened by the elemental tower's own key.
class CUITowerElementalFloorCell : public CUITowerFloorCell {
protected:
    std::string_view NewOpenedKey() const override;

    REFLECT(CUITowerElementalFloorCell)
};

class CUITowerElementalFloorScrollView : public CUITowerFloorScrollView {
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
    void OnSelectAction(const Shared<CTowerFloorInfo>& floor);
    void OnClickAction(const Shared<CTowerFloorInfo>& floor);
    void OnClickModeElemental(int index);
    void OnClickWeekSchadule();
    void OnClickMoveCurrentDungeon();
    void OnClickDungeonTeam();
    /// Shows the shown element's background; with `change`, the previous one fades out as it fades in.
    void UpdateBackGround(bool change = false);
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
    Handle<Image> m_NeutralBackGroundImage;
    Handle<Image> m_EarthBackGroundImage;
    Handle<Image> m_WaterBackGroundImage;
    Handle<Image> m_FireBackGroundImage;
    Handle<Image> m_LightBackGroundImage;
    Handle<Image> m_DarkBackGroundImage;
    /// Each element's background at its full strength, as the template gives it, in element order.
    std::vector<float> m_BackGroundAlphas;
    Handle<Node> m_TowerEnterEffect;
    Handle<Node> m_EndRedDotEffect;
    Handle<CUIToggleGroup> m_ElementalToggleGroup;

    REFLECT(CUITowerElemental, m_FloorScrollView, m_ButtonText, m_WeakSchedule, m_WeekBuffTimeText,
            Optional(m_NeutralBackGroundImage), m_EarthBackGroundImage, m_WaterBackGroundImage, m_FireBackGroundImage,
            m_LightBackGroundImage, m_DarkBackGroundImage, m_TowerEnterEffect, m_EndRedDotEffect,
            m_ElementalToggleGroup, OnClickWeekSchadule, OnClickMoveCurrentDungeon, OnClickDungeonTeam)
};
