#pragma once

#include "player/rewards.h"
#include "ui/framework/window.h"
#include "ui/missions/mission_main.h"

class CUIButton;
class CMissionTaskData;
class Text;

/// A weekly task of the monad gate: its count never above the goal.
class CUIMonadGateWeeklyMissionScrollCell : public CUIMissionListScrollCell {
public:
    void UpdateContent(const Shared<CMissionTaskData>& task) override;

    REFLECT(CUIMonadGateWeeklyMissionScrollCell)
};

/// The weekly missions of the singularity, whatever face the hall shows, with the last reward for finishing them
/// all and the time left until they reset; one reward, all reached rewards or the last one can be taken.
class CUIMonadGateWeeklyMissionPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }
    void UpdateUI();
    void OnClickMove(const Shared<CMissionTaskData>& task);
    void OnClickReward(const Shared<CMissionTaskData>& task);
    void OnClickAllReward();
    void OnClickAllCompleteMission();
    void RewardItem(const RewardInfoList& lines);

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    Routine CoReward(MISSION_CATEGORY_TYPE category, std::vector<int> taskIDs);

    Handle<Text> m_RemainMissionTime;
    Handle<Text> m_ThemeName;
    Handle<CUIMissionListScrollView> m_Scroll;
    Handle<CUIMissionListScrollCell> m_AllCompleteMission;
    Handle<CUIButton> m_AllReward;
    bool m_bRequesting = false;

    REFLECT(CUIMonadGateWeeklyMissionPopup, m_RemainMissionTime, m_ThemeName, m_Scroll, m_AllCompleteMission,
            m_AllReward, OnClickAllReward, OnClickAllCompleteMission)
};
