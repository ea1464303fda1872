/*
 * Declares the popup where a player picks how many battles a run plays or how many sweeps are
 * made, and a smaller panel with a run's options. The popup shows one of two pages, repeat
 * settings or automatic play, and hands its choice back through an integer window result instead
 * of starting anything itself. Whether a dungeon record is held decides if it behaves as a setup
 * window or as one opened during a battle. Clicks, slider moves and toggles arrive through the
 * handlers named in the REFLECT lists. The option panel is no window of its own: it depends on a
 * host for its data.
 */
#pragma once

#include "data/dungeons/dungeon_records.h"
#include "data/enums/stage_enums.h"
#include "ui/framework/window.h"

#include <string>
#include <vector>

// These types appear below only inside Shared and Handle, so a forward declaration is enough and
// the header stays light to include. Code that reaches into them needs their full headers.
class CDungeonData;
class CShopProductData;
class CUIAutoBattle;
class CUIButton;
class CUIToggleGroup;
class Dropdown;
class Image;
class Slider;
class Text;

/// Which page the repeat settings show.
REFLECT_ENUM(REPEATBATTLE_TAB_TYPE, int, REPEAT_BATTLE, AUTO_BATTLE)

/// How many battles a run plays, or how many times a dungeon is swept, and the team's automatic play. It only
/// chooses: 0 nothing, 1 start a run, 2 sweep; the team window does the rest.
class CUIRepeatBattleSettingPopup : public PopupWindow, public IWindowResult<int> {
public:
    // The bounds are whole numbers, while the slider reports a float to OnSliderChangeValue, so a
    // count has to be converted on the way. An ordinary run spans 1 to 20 and a raid 1 to 50, both
    // from the same minimum.
    static constexpr int SLIDER_MIN = 1;
    static constexpr int SLIDER_MAX = 20;
    static constexpr int RAID_SLIDER_MAX = 50;

    // The caller keeps the returned result to learn the choice. The battle banner passes the
    // dungeon's ID, or 0 when it has no scene or no dungeon row, so 0 has to be accepted as an ID
    // here.
    Shared<WindowResult<int>> Open(REPEATBATTLE_TAB_TYPE tab, int dungeonID);
    /// Opened from inside a battle, without a dungeon.
    bool m_bIsBattle() const { return !m_CurrentDungeonData; }

    void OnClickBattleSettingTab(int index);
    void OnClickMinus();
    void OnClickPlus();
    void OnSliderChangeValue(float value);
    void OnClickRepeatBattleBtn();
    void OnClickSweepBtn();
    void OnClickTicket();
    void OnSelectDropBox(int index);
    void OnToggleSkillSkip(int index);
    void OnToggleStorySkip(int index);
    // Being const, the check cannot alter the popup, so it can be asked repeatedly; the flag lets
    // a caller ask without a message.
    bool CheckSweepable(bool showReason) const;
    void Close() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void Release() override;

private:
    void SetPage(REPEATBATTLE_TAB_TYPE tab);
    void SetRepeatBattlePage();
    void SetDailyLimit(const CDungeonTemplet& dungeon);
    void SetDailyAddReward(const CDungeonTemplet& dungeon);
    void SetEventBossPoint();
    void RefreshTicket();
    void RefreshSweep();
    void SetStartSlider(const CDungeonTemplet& dungeon);
    void SetSlideCount();
    void SetDropBox();
    // A routine instead of a plain call, so its work can be spread over several frames and may
    // still be pending when the caller moves on.
    Routine RestoreTab();
    int ModeBound() const;
    Row<CDungeonTemplet> Dungeon() const;

    // Null is a meaningful state and not just an unset one: m_bIsBattle reads it as being opened
    // from a battle. Code that uses the record must allow for that case.
    Shared<CDungeonData> m_CurrentDungeonData;
    REPEATBATTLE_TAB_TYPE m_eRepectBattlelTabType = REPEATBATTLE_TAB_TYPE::REPEAT_BATTLE;
    TICKET_TYPE m_eRequireTicketType{};
    int m_nRequireQulity = 0;
    // This and m_nRequireRepeatQulity start at -1, which cannot be a real count, while the
    // neighbouring numbers start at 0. A zero found here has therefore been set on purpose.
    int m_nRepeatMaxValue = -1;
    int m_nRequireRepeatQulity = -1;
    int m_nCurrentTowerFloor = 0;
    int m_nMinCount = 0;
    bool m_bIsInit = false;
    bool m_bIsRepeatInit = false;
    bool m_bIsShowSweepButton = false;
    std::vector<std::string> m_optionList;
    std::vector<Shared<CShopProductData>> m_TicketProductList;

    Handle<Node> m_RepeatBattleRootObject;
    Handle<Node> m_AutoBattleRootObject;
    Handle<CUIToggleGroup> m_BattleSettingTabToggleGroup;
    std::vector<Handle<Text>> m_RepectTabText;
    Handle<Node> m_AutoBattleTitleObject;
    Handle<Node> m_TowerTitleObject;
    Handle<Node> m_ElementalTowerTitleObject;
    Handle<Node> m_SweepTitleObject;
    Handle<Node> m_SweepDescObject;
    Handle<Text> m_SweepDescText;
    Handle<Text> m_TicketTitleText;
    Handle<Text> m_TicketText;
    Handle<Image> m_TicketImage;
    Handle<Text> m_NeedTicketTitleText;
    Handle<Text> m_NeedTicketText;
    Handle<Image> m_NeedTicketImage;
    Handle<Node> m_TeamSettingCharacterItem;
    Handle<Text> m_RepeatCountText;
    Handle<Slider> m_RepeatCountSlider;
    Handle<Node> m_SliderGroupObject;
    Handle<Node> m_limitGroupObject;
    Handle<Text> m_DailyLimitText;
    Handle<Text> m_DailyAddRewardText;
    Handle<Text> m_TowerElementalCountText;
    Handle<Text> m_EventBossPoint;
    Handle<Node> m_PieceDungeonObjects;
    Handle<Text> m_PieceDungeonCountText;
    Handle<Text> m_PieceDailyLimitText;
    Handle<Node> m_RequireGroupObject;
    Handle<Node> m_TowerNoticeObject;
    Handle<Node> m_RepeatBattleOptionObject;
    Handle<Node> m_RepeatSettingGroupObject;
    Handle<CUIToggleGroup> m_SkillSkipToggleGroup;
    Handle<CUIToggleGroup> m_StorySkipToggleGroup;
    Handle<Dropdown> m_SleepModeTimeDropdown;
    Handle<CUIButton> m_BattleEnterButton;
    Handle<CUIButton> m_SweepButton;
    Handle<CUIButton> m_CancelButton;
    Handle<CUIButton> m_ConfirmButton;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Handle<CUIAutoBattle> m_AutoBattle;

    // The macro takes the member names themselves, so renaming or removing a field or handler
    // means changing this list too. Optional marks the one handle that may be left unbound; test
    // it before use.
    REFLECT(CUIRepeatBattleSettingPopup, m_RepeatBattleRootObject, m_AutoBattleRootObject,
            m_BattleSettingTabToggleGroup, m_RepectTabText, m_AutoBattleTitleObject, m_TowerTitleObject,
            m_ElementalTowerTitleObject, m_SweepTitleObject, m_SweepDescObject, m_SweepDescText, m_TicketTitleText,
            m_TicketText, m_TicketImage, m_NeedTicketTitleText, m_NeedTicketText, m_NeedTicketImage,
            Optional(m_TeamSettingCharacterItem), m_RepeatCountText, m_RepeatCountSlider, m_SliderGroupObject,
            m_limitGroupObject, m_DailyLimitText, m_DailyAddRewardText, m_TowerElementalCountText, m_EventBossPoint,
            m_PieceDungeonObjects, m_PieceDungeonCountText, m_PieceDailyLimitText, m_RequireGroupObject,
            m_TowerNoticeObject, m_RepeatBattleOptionObject, m_RepeatSettingGroupObject, m_SkillSkipToggleGroup,
            m_StorySkipToggleGroup, m_SleepModeTimeDropdown, m_BattleEnterButton, m_SweepButton, m_CancelButton,
            m_ConfirmButton, m_TweenGroupPlayer, m_AutoBattle, OnClickBattleSettingTab, OnClickMinus, OnClickPlus,
            OnSliderChangeValue, OnClickRepeatBattleBtn, OnClickSweepBtn, OnClickTicket, OnSelectDropBox,
            OnToggleSkillSkip, OnToggleStorySkip)
};

/// The two options of a run, and the idle time before the power-saving screen. A host window fills it.
class CUIRepeatBattleOption : public Behaviour {
public:
    // The panel shares ownership of the record, so it stays alive for as long as the panel holds
    // it.
    void SetData(Shared<CDungeonData> dungeon);
    void OnSelectDropBox(int index);
    void OnSelectDefeatRestart(int index);
    void OnSelectMaxLvRepeatEnd(int index);
    void Release();

private:
    Handle<CUIToggleGroup> m_SelectBattleDefeatRestartToggleGroup;
    Handle<CUIToggleGroup> m_SelectMaxLvRepeatEndToggleGroup;
    Handle<Dropdown> m_SleepModeTimeDropdown;
    Shared<CDungeonData> m_CurrentDungeonData;
    std::vector<std::string> m_optionList;

    // The three handlers receive only an index, so the order of the entries in the dropdown and
    // toggle groups is part of their meaning.
    REFLECT(CUIRepeatBattleOption, m_SelectBattleDefeatRestartToggleGroup, m_SelectMaxLvRepeatEndToggleGroup,
            m_SleepModeTimeDropdown, OnSelectDropBox, OnSelectDefeatRestart, OnSelectMaxLvRepeatEnd)
};
