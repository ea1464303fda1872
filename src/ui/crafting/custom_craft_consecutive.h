#pragma once

#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "net/wire/item_records.h"

#include <functional>
#include <vector>

class CItemSubOptionData;
class CUIButton;
class CUICustomCraftSelectSubOption;
class CUIPowerSavingMode;
class Dropdown;
class Slider;
class Text;
struct CItemOptionTemplet;

namespace ConsecutiveRules {

inline constexpr int ActiveMaxItem = 4;
inline constexpr int MaxLevel = 3;

/// Whether sub options at these levels may sit on one item: within the level group's highest level, and no more at
/// a level than its count allows. A group without rows allows anything.
bool LevelsAssignable(const std::vector<int>& levels, int levelGroupID);
/// Whether the rolled set meets every target: the same stat, applied the same way, at least as high.
bool TargetsMet(const std::vector<WSSubOption>& targets, const std::vector<WSSubOption>& rolled);
/// The value of a sub option at a level: its base value and a factor a level, up to its highest.
int ValueAt(const CItemOptionTemplet& option, int level);

}  // namespace ConsecutiveRules

/// One candidate stat of the target popup: marked or not, and the level it is to reach.
class CUICustomCraftConsecutivelyMainItem : public Behaviour {
public:
    /// The highest level a target may ask for, shown as Lv.4.
    static constexpr int m_MaxLevel = ConsecutiveRules::MaxLevel;

    void SetEvent(std::function<bool()> checkActiveMaxItem, std::function<void()> onChangeCount,
                  std::function<bool(CUICustomCraftConsecutivelyMainItem*, int)> checkLevelAssignable);
    void Init(Row<CItemOptionTemplet> option);
    void UpdateUI();
    void OnClickSelectStat();
    void OnClickIncreaseLevel();
    void OnClickDecreaseLevel();
    void ClampLevel();
    bool IsLevelAssignable(int level);

    bool GetActiveCheckButton() const;
    int GetCrtLevel() const { return m_CrtLevel; }
    WSSubOption GetCItemSubOptionData() const;

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_ValueText;
    Handle<Text> m_LevelText;
    Handle<Node> m_OffRightButton;
    Handle<Node> m_OffLeftButton;
    Handle<Node> m_ActiveCheckButton;
    std::function<bool()> m_CheckActiveMaxItem;
    Row<CItemOptionTemplet> m_CItemOptionTemplet;
    std::function<void()> m_OptionChangeCount;
    std::function<bool(CUICustomCraftConsecutivelyMainItem*, int)> m_CheckLevelAssignable;
    int m_CrtLevel = 0;

    REFLECT(CUICustomCraftConsecutivelyMainItem, m_TitleText, m_ValueText, Optional(m_LevelText), m_OffRightButton,
            m_OffLeftButton, m_ActiveCheckButton, OnClickSelectStat, OnClickIncreaseLevel, OnClickDecreaseLevel)
};

/// The targets of the consecutive roll: up to four stats with their levels, and the idle time before the sleep screen.
class CUICustomCraftConsecutivelyMainPopup : public Behaviour {
public:
    /// The most targets a run may hold.
    static constexpr int m_ActiveMaxItem = ConsecutiveRules::ActiveMaxItem;

    void Open(int craftedItemID, const std::vector<int>& mainOptionIDs);
    bool IsShown() const;
    void Hide();
    std::vector<WSSubOption> GetOptionList() const;
    bool CheckOptionSetting() const;
    bool CheckActiveMaxItem() const;
    bool CheckLevelAssignable(CUICustomCraftConsecutivelyMainItem* row, int level) const;
    static int GetSubOptionLevelGroupID();
    void SetDropBox();
    void SetTopLevelNotice();
    void UpdatemButtonOption();
    void OnClickOptionSelect();
    void OnClickClose() { Hide(); }
    void OnSelectDropBox(int index);

    bool SelectOptionChange = false;

private:
    int MarkedCount() const;

    Handle<Text> m_ButtonOption;
    Handle<Node> m_Content;
    Handle<Node> m_CUICustomCraftConsecutivelyMainItem;
    Handle<Dropdown> m_SleepModeTimeDropdown;
    Handle<CUIButton> m_OptionSelectButton;
    Handle<Text> m_TopLevelNoticeText;
    std::vector<std::string> m_optionList;
    std::vector<Handle<CUICustomCraftConsecutivelyMainItem>> m_CUICustomCraftConsecutivelyMainItemList;

    REFLECT(CUICustomCraftConsecutivelyMainPopup, m_ButtonOption, m_Content, m_CUICustomCraftConsecutivelyMainItem,
            m_SleepModeTimeDropdown, m_OptionSelectButton, Optional(m_TopLevelNoticeText), OnClickOptionSelect,
            OnClickClose, OnSelectDropBox)
};

/// The targets once more, before the rolls begin.
class CUICustomCraftConsecutivelyNoticePopup : public Behaviour {
public:
    void Open(const std::vector<WSSubOption>& targets);
    bool IsShown() const;
    void Hide();
    void OnClickNext();
    void OnClickClose();

    bool Next = false;

private:
    Handle<Text> m_OptionStat;

    REFLECT(CUICustomCraftConsecutivelyNoticePopup, m_OptionStat, OnClickNext, OnClickClose)
};

/// The rolls themselves, one after a wait, until the targets are met, effection runs short or the player stops; the
/// sleep screen dims the device after the chosen idle time.
class CUICustomCraftConsecutivelyAfootPopup : public Behaviour {
public:
    void Open(std::vector<WSSubOption> targets, Handle<CUICustomCraftSelectSubOption> panel);
    bool IsShown() const;
    void Hide();
    void UpdateUI();
    Routine CoOptionPicking();
    bool CheckOption() const;
    bool CheckSleepMode() const;
    void OnClickStop() { Hide(); }
    /// How long the rolls run unwatched before the sleep screen comes.
    float IdleSeconds() const { return m_fPowerSavingModeTime; }

protected:
    void Update() override;

private:
    void CloseSleepScreen();

    Handle<CUIButton> m_StopButton;
    std::vector<Handle<Text>> m_LeftStatOptionItems;
    std::vector<Handle<Text>> m_RightStatOptionItems;
    Handle<Node> m_RightStatUI;
    Handle<Node> m_Arrow;
    Handle<Text> m_NoticeText;
    Handle<Text> m_CraftCostText;
    Handle<Slider> m_Timer;
    Handle<Node> m_ChangeEffect;
    float m_fColorAlpha = 0;
    std::vector<WSSubOption> m_ItemSubOptionDatas;
    /// The set of the last roll: an empty roll meets no target, whatever the craft held before.
    std::vector<WSSubOption> m_RolledSubOptions;
    Handle<CUICustomCraftSelectSubOption> m_CustomCraftSelectSubOption;
    float m_fPowerSavingModeTime = 60;
    float m_fPowerSavingModeCrtTime = 0;
    Handle<CUIPowerSavingMode> cUIPowerSavingMode;

    REFLECT(CUICustomCraftConsecutivelyAfootPopup, m_StopButton, m_LeftStatOptionItems, m_RightStatOptionItems,
            m_RightStatUI, m_Arrow, m_NoticeText, m_CraftCostText, m_Timer, m_ChangeEffect, OnClickStop)
};
