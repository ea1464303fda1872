#pragma once

#include "base/reflect.h"
#include "data/enums/mission_enums.h"
#include "features/progression/missions/mission_data.h"
#include "ui/framework/window.h"
#include "ui/missions/mission_main.h"

#include <functional>

class CUIButton;
class CUIToggle;
class CUIToggleGroup;
class CUIToggleState;
class Image;
class Slider;
class Text;
class CUIItemThumbnailSlot;

/// A step mission of a raid: the shared mission row, with the count shown on every reward except equipment.
class CUIEventRaidMissionListScrollCell : public CUIMissionListScrollCell {
public:
    void UpdateContent(const Shared<CMissionTaskData>& task) override;

    REFLECT(CUIEventRaidMissionListScrollCell)
};

/// One dungeon type of a raid: the hero that clearing it recruits, the step being played, a red dot while a reward
/// waits.
class CUIEventRaidMissionDungeonButton : public Behaviour {
public:
    void UpdateUI(const Shared<CMissionTaskData>& allClear);
    void SelectUI(bool on);
    void SetPlayingText(int step);
    void RedDotCheck(bool on);
    void OnClickButton();
    int Type() const { return m_type; }

    std::function<void(int type)> OnSelect;

private:
    int m_type = 0;
    Handle<Node> m_RedDot;
    std::vector<Handle<Node>> m_Select;
    std::vector<Handle<Node>> m_Complete;
    Handle<CUIButton> m_Button;
    Handle<Image> m_RewardCharacter;
    Handle<Text> m_PlayingStep;
    Handle<Node> m_CompleteStep;

    REFLECT(CUIEventRaidMissionDungeonButton, m_type, m_RedDot, m_Select, m_Complete, m_Button, m_RewardCharacter,
            m_PlayingStep, m_CompleteStep, OnClickButton)
};

/// One of a dungeon type's five steps: locked until the step before it has paid its completion reward.
class CUIEventRaidMissionStep : public Behaviour {
public:
    void UpdateUI(const MissionTasks& tasks, int dungeonType, CONTENT_TASK_TYPE completeType);
    int Step() const { return m_Step; }

private:
    int m_Step = 1;
    Handle<Node> m_RedDot;
    Handle<Node> m_Lock;
    Handle<Node> m_Text;
    Handle<CUIToggle> m_Toggle;
    std::vector<Handle<CUIToggleState>> m_ToggleState;

    REFLECT(CUIEventRaidMissionStep, m_Step, m_RedDot, m_Lock, m_Text, m_Toggle, Optional(m_ToggleState))
};

/// The missions of one of the two event raids: a dungeon type's steps, the missions of the chosen step, the task
/// that closes it, and the hero that closing all of them recruits.
class CUIEventRaidMission : public CUIWindow {
public:
    void Open(MISSION_CATEGORY_TYPE category);
    void InitData(MISSION_CATEGORY_TYPE category);
    void UpdateUI();
    void UpdateStepUI();

    void OnClickDungeonType(int type);
    void OnClickStep(int step);
    void OnClickOtherRaid();
    void OnClickAllClearReward();
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickReward(Shared<CMissionTaskData> task);

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    MISSION_CATEGORY_TYPE CategoryType() const { return m_CategoryType; }
    int DungeonType() const { return m_dungeonType; }
    int SelectedStep() const { return m_step; }

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    bool Raid1() const { return m_CategoryType == MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1; }
    CONTENT_TASK_TYPE CompleteType() const;
    Shared<CMissionTaskData> CompleteTaskOf(int type, int step) const;
    void BindButtons();
    Routine CoReward(Shared<CMissionTaskData> task);
    Routine CoReread();

    Handle<Text> m_Title;
    Handle<Text> m_OtherDungeonTitle;
    Handle<Node> m_Type1ButtonObj;
    Handle<Node> m_Type2ButtonObj;
    std::vector<Handle<CUIEventRaidMissionDungeonButton>> m_Type1Button;
    std::vector<Handle<CUIEventRaidMissionDungeonButton>> m_Type2Button;
    Handle<CUIButton> m_OtherDungeonButton;
    Handle<Node> m_ReddotLeftDownObj;
    Handle<CUIMissionListScrollView> m_MissionScrollView;
    Handle<CUIToggleGroup> m_UIToggleGroup;
    Handle<CUIMissionListScrollCell> m_StepMission;
    std::vector<Handle<CUIEventRaidMissionStep>> m_StepToggle;
    Handle<Node> m_AllClearCheckObj;
    Handle<CUIItemThumbnailSlot> m_AllClearRewardItem;
    Handle<Image> m_AllClearRewardImage;
    Handle<Text> m_AllClearRewardText;
    Handle<Text> m_AllClearRewardCount;
    Handle<Slider> m_AllClearRewardSlider;
    Handle<CUIButton> m_AllClearRewardButton;

    MISSION_CATEGORY_TYPE m_CategoryType = MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1;
    int m_dungeonType = 0;
    int m_step = 1;
    MissionTasks m_MissionTaskList;
    bool m_bRequesting = false;

    REFLECT(CUIEventRaidMission, m_Title, m_OtherDungeonTitle, m_Type1ButtonObj, m_Type2ButtonObj, m_Type1Button,
            m_Type2Button, m_OtherDungeonButton, m_ReddotLeftDownObj, m_MissionScrollView, m_UIToggleGroup,
            m_StepMission, m_StepToggle, m_AllClearCheckObj, Optional(m_AllClearRewardItem), m_AllClearRewardImage,
            m_AllClearRewardText, m_AllClearRewardCount, m_AllClearRewardSlider, m_AllClearRewardButton,
            OnClickOtherRaid, OnClickAllClearReward)
};
