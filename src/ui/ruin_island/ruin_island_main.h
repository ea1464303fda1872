/*
 * Declares the island screen and the boss marks on it. Opening attaches the window to the UI
 * events, and HandleEvent then leads either to the refresh methods, which re-read the island's
 * data, or to a routine. SetProgress goes on to SettingBtns, which gives each mark its index; from
 * there a mark works on its own and reaches the window only through a notification. The fields are
 * mostly handles to parts of the screen and RoutineHandles, which let a new run replace the one
 * before.
 */
#pragma once

#include "base/ordered_map.h"
#include "data/enums/exploration_enums.h"
#include "foundation/enum_list.h"
#include "foundation/observer.h"
#include "ui/framework/window.h"

// Handles need only these names here; the source that calls through them includes the full types.
class Animator;
class CUIButton;
class CUIRuinIslandLevelReward;
class CUIRuinIslandSweepPopup;
class CUIRuinIslandToolTipGrade;
class CUIRuinIslandToolTipOrder;
class CTweenFade;
class CUIToolTipTexts;
class Image;
class Slider;
class Text;

/// One of the grade's main bosses, which the points open one after another.
class CUIRuinIslandMainBoss : public Behaviour {
public:
    // Called on every refresh of the buttons, so it has to bear repetition. A mark without a boss
    // at this index hides its whole node.
    void SetData(int index);
    void OnClick();

private:
    // Announces a boss that the scene has not recorded yet, waits the warning out, then shows the
    // open effect.
    Routine CoOpenEffect(int index);

    Handle<CUIButton> m_Btn;
    Handle<Node> m_OnImg;
    Handle<Node> m_OffImg;
    Handle<Node> m_ClearImg;
    Handle<Node> m_OpenEffect;
    RoutineHandle m_CoOpenEffect;
    // Position in the grade's boss list; -1 until SetData has run, which OnClick refuses.
    int m_Index = -1;

    REFLECT(CUIRuinIslandMainBoss, m_Btn, m_OnImg, m_OffImg, m_ClearImg, Optional(m_OpenEffect), OnClick)
};

/// The screen over the ruin island: the grade and its gauge, the weather, the main bosses, the level reward, the
/// subscription, and the ways to the explorers, orders, grades and sweep.
class CUIRuinIsland : public CUIWindow, public IEventHandler {
public:
    void Open() { OpenUI(); }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override;
    bool OnBeforeMove(MENU_STATE state) override;
    bool OnTopMenuBackStep() override;
    void HandleEvent(IEventType type, const EventArgs& args) override;

    // Leaves the weather alone, which has its own refresh below.
    void RefreshProgress();
    // Switches every weather effect off, so start an effect after this call, not before it.
    void RefreshWeather();
    void UpdateTopProperty();
    void UpdatePackageUI();

    void OnClickExplorationTeamSetting();
    void OnClickOrder();
    void OnClickGift();
    void OnClickWeatherInfo();
    void OnClickChangeGrade();
    void OnClickBuyPackage();
    void OnClickSweep();
    void OnClickLevelReward();

    /// The gauge of a grade: each of its steps fills an equal part.
    static float GaugeRatio(int points, const std::vector<int>& steps);

    Handle<Node> m_WarningEffectObj;

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void SetProgress();
    void SettingBtns();
    Routine CoExplorationStart(std::vector<int64_t> characterUIDs);
    Routine CoOrderActive(std::vector<int> orderIDs);
    Routine CoWeatherEffect();
    Routine CoWarningEffect(std::string name);
    Routine CoMainBossSetting();
    Routine CoLevelRewardOk();

    Handle<CUIRuinIslandToolTipOrder> m_ToolTipOrder;
    Handle<CUIRuinIslandToolTipGrade> m_ToolTipGrade;
    Handle<CUIToolTipTexts> m_ToolTipWeather;
    Handle<CUIRuinIslandLevelReward> m_LevelReward;
    Handle<CUIRuinIslandSweepPopup> m_SweepPopup;
    Handle<Node> m_ExplorationBtn;
    Handle<Text> m_ExplorationGradeText;
    Handle<Text> m_ExplorationGagueText;
    Handle<Slider> m_GagueSlider;
    Handle<CTweenFade> m_ExplorationFade;
    // An entry's position is its boss index, so reordering the list changes which boss a mark
    // stands for.
    std::vector<Handle<CUIRuinIslandMainBoss>> m_MainBossList;
    Handle<Node> m_RewardBtn;
    Handle<Node> m_RewardBtnOnImg;
    Handle<Node> m_RewardBtnOffImg;
    Handle<Node> m_RewardClearImg;
    EnumList<CEnums::EXPLORATION_WEATHER_TYPE, std::string> m_WeatherIconEnumList;
    EnumList<CEnums::EXPLORATION_WEATHER_TYPE, Handle<Node>> m_WeatherEffectEnumList;
    Handle<Image> m_WeatherIconImg;
    Handle<Text> m_WeatherText;
    Handle<Node> m_WeatherLockObj;
    Handle<Node> m_ExplorationStartEffect;
    Handle<Animator> m_ExplorationStartAnimator;
    Handle<Node> m_Package;
    Handle<Node> m_Sale;
    Handle<Text> m_RemainTime;

    // OnAwake replaces the -1 with the order's ID, or with 0 if the table has no such order.
    int m_BuyExplorationCountOrderTempletID = -1;
    int m_HashStart = 0;
    TextHash m_windowNameID;
    /// How long each weather's effect plays, read once from its particles.
    OrderedMap<CEnums::EXPLORATION_WEATHER_TYPE, float> m_WeatherWaitForSecondDic;
    RoutineHandle m_CoExplorationStart;
    RoutineHandle m_CoOrder;
    // Shared by retry and next, so the later request takes the place of the earlier.
    RoutineHandle m_CoRewardBox;
    RoutineHandle m_CoChanageGrade;
    // Shared by the first visit's effect and the one that follows a weather order.
    RoutineHandle m_CoEffect;
    RoutineHandle m_CoWarningEffect;
    RoutineHandle m_CoMainBossSetting;
    /// The reward that the level-reward button opens: the last of the grade's rewards when the buttons were set.
    int m_LevelRewardID = 0;

    // The optional parts that the code uses are tested first, whereas one such as m_WeatherText is
    // dereferenced directly; making it optional would need a test at each use.
    REFLECT(CUIRuinIsland, m_ToolTipOrder, m_ToolTipGrade, m_ToolTipWeather, m_LevelReward, m_SweepPopup,
            m_ExplorationBtn, m_ExplorationGradeText, m_ExplorationGagueText, m_GagueSlider,
            Optional(m_ExplorationFade), m_MainBossList, Optional(m_RewardBtn), m_RewardBtnOnImg, m_RewardBtnOffImg,
            m_RewardClearImg, Optional(m_WeatherIconEnumList), Optional(m_WeatherEffectEnumList), m_WeatherIconImg,
            m_WeatherText, Optional(m_WeatherLockObj), Optional(m_ExplorationStartEffect),
            Optional(m_ExplorationStartAnimator), Optional(m_WarningEffectObj), m_Package, m_Sale, m_RemainTime,
            OnClickExplorationTeamSetting, OnClickOrder, OnClickGift, OnClickWeatherInfo, OnClickChangeGrade,
            OnClickBuyPackage, OnClickSweep, OnClickLevelReward)
};
