#pragma once

#include "data/enums/mission_enums.h"
#include "features/progression/missions/mission_data.h"
#include "ui/display/reward_info.h"
#include "ui/events/event_pages.h"
#include "ui/events/total_event_popup.h"
#include "ui/missions/mission_main.h"

#include <functional>
#include <vector>

class CUIButton;
class CUITotalEventDetailInfoPopup;
class Image;
class Slider;

// The hub's mission pages: an event's daily missions with their clear-count rewards, the story-clear list, and the
// common page of a festival.

namespace EventMissionRules {
/// The daily gauge: the first three completions fill the first 13 %, the rest share what is left; -1 (nothing
/// running) is full.
float DailyGauge(int progress, int lastGoal);
/// The clear-count tasks that one tap claims: every claimable one up to the tapped one's rank.
std::vector<int> ClearCountClaim(const MissionTasks& group, const CMissionTaskData& tapped);
/// The daily progress shown: that of the last task still running, or -1.
int DailyProgress(const MissionTasks& tasks);
}  // namespace EventMissionRules

namespace RaidMissionRules {
/// The completion missions of a raid's step missions (27 gives 29, 28 gives 30).
MISSION_CATEGORY_TYPE CompleteCategory(MISSION_CATEGORY_TYPE category);
/// The task type that closes a step or a whole dungeon type of the raid.
CONTENT_TASK_TYPE CompleteTaskType(MISSION_CATEGORY_TYPE category);
/// The task of the dungeon type that closes the given step; step 0 is the all-clear task.
Shared<CMissionTaskData> StepCompleteTask(const MissionTasks& tasks, int subType, CONTENT_TASK_TYPE completeType,
                                          int step);
struct RewardCharacter {
    int ID = 0;
    int Count = 0;
};
/// The character that an all-clear reward gives: the first item of the reward's first fixed group.
RewardCharacter RewardCharacterOf(int rewardID);
}  // namespace RaidMissionRules

/// One of the event's daily missions: its goal and reward, claimable once reached.
class CUIEventDailyMissionSlotItem : public CEventMilestoneSlot {
public:
    void SetData(Shared<CMissionTaskData> task, std::function<void(Shared<CMissionTaskData>)> onClick);
    void OnClickRewardButton() { Claim(); }

    REFLECT(CUIEventDailyMissionSlotItem, OnClickRewardButton)
};

/// A reward for the number of days on which all the daily missions were finished.
class CUIEventDailyMissionClearCountSlotItem : public Behaviour {
public:
    void SetData(Shared<CMissionTaskData> task, int index, std::function<void(Shared<CMissionTaskData>, int)> onClick);
    void OnClickRewardButton();
    void Release();

private:
    Handle<Text> m_CountText;
    Handle<Node> m_RedDotObject;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_RewardButtonObject;
    std::function<void(Shared<CMissionTaskData>, int)> m_OnClickReward;
    Shared<CMissionTaskData> m_Data;
    int m_nIndex = 0;

    REFLECT(CUIEventDailyMissionClearCountSlotItem, m_CountText, m_RedDotObject, m_ItemThumbnailSlot,
            m_RewardButtonObject, OnClickRewardButton)
};

/// The reward for finishing every daily mission of the day.
class CUIEventDailyMissionAllMissionSlotItem : public Behaviour {
public:
    void SetData(Shared<CMissionData> data, std::function<void(Shared<CMissionData>)> onClick);
    void OnClickRewardButton();
    void Release();

private:
    Handle<Node> m_RedDotObject;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_RewardButtonObject;
    Handle<Node> m_CompleteObject;
    std::function<void(Shared<CMissionData>)> m_OnClickReward;
    Shared<CMissionData> m_Data;

    REFLECT(CUIEventDailyMissionAllMissionSlotItem, m_RedDotObject, m_ItemThumbnailSlot, m_RewardButtonObject,
            m_CompleteObject, OnClickRewardButton)
};

/// One dungeon type on the raid missions' hub page: its reward character, whether it is being played or done.
class CUIEventRaidMissionSlot : public Behaviour {
public:
    void UpdateUI(const Shared<CMissionTaskData>& task);
    int Type() const { return m_type; }

private:
    int m_type = 0;
    Handle<Node> m_Playing;
    Handle<Node> m_Complete;
    Handle<Node> m_CharacterDim;
    Handle<Image> m_Character;

    REFLECT(CUIEventRaidMissionSlot, m_type, m_Playing, m_Complete, m_CharacterDim, m_Character)
};

/// The hub page of the raid missions: each dungeon type's reward character, red dots for both raids, and the way in.
class CUIEventRaidMissionItem : public CTotalEventPage {
public:
    void Open(MISSION_CATEGORY_TYPE category);
    void InitUI();
    void OnClickRaidMissionPopupOpen();

private:
    Handle<Node> m_Raid1;
    Handle<Node> m_Raid2;
    std::vector<Handle<CUIEventRaidMissionSlot>> m_Raid1Slots;
    std::vector<Handle<CUIEventRaidMissionSlot>> m_Raid2Slots;
    Handle<Node> m_ReddotRaid1;
    Handle<Node> m_ReddotRaid2;
    MISSION_CATEGORY_TYPE m_CategoryType = MISSION_CATEGORY_TYPE::MCT_EVENT_RAID_1;

    REFLECT(CUIEventRaidMissionItem, m_Raid1, m_Raid2, m_Raid1Slots, m_Raid2Slots, m_ReddotRaid1, m_ReddotRaid2,
            OnClickRaidMissionPopupOpen)
};

/// An event's daily missions, a gauge of those done, the all-mission reward and the clear-count rewards.
class CUIEventDailyMissionItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry, Handle<CUITotalEventDetailInfoPopup> popup);
    void Release() override;
    void OnClickDetailInfo();
    void OnClickRewardButton(Shared<CMissionTaskData> task);
    void OnClickRewardButton(Shared<CMissionTaskData> task, int index);
    void OnClickRewardButton(Shared<CMissionData> data);

private:
    Routine CoComplete(int taskGroupID);
    Routine CoAllReward();
    Routine CoClearCountReward(std::vector<int> taskIDs);
    void AfterClaim(const RewardInfoList& lines);

    Handle<Text> m_RemainTimeText;
    Handle<Text> m_DailyMissionClearCountText;
    Handle<Text> m_DetailInfoButtonText;
    Handle<Slider> m_DailyCountGauge;
    std::vector<Handle<CUIEventDailyMissionSlotItem>> m_MissionSlotItems;
    Handle<CUIEventDailyMissionAllMissionSlotItem> m_AllMissionSlotItem;
    std::vector<Handle<CUIEventDailyMissionClearCountSlotItem>> m_CelarCountMissionSlotItem;
    Handle<CUITotalEventDetailInfoPopup> m_DetailInfoPopup;
    TotalEventEntry m_Data;
    int m_nEventCompleteGroupID = 0;
    bool m_bRequesting = false;

    REFLECT(CUIEventDailyMissionItem, m_RemainTimeText, m_DailyMissionClearCountText, m_DetailInfoButtonText,
            m_DailyCountGauge, m_MissionSlotItems, m_AllMissionSlotItem, m_CelarCountMissionSlotItem, OnClickDetailInfo)
};

/// One entry of the story-clear list. `IsShow` lets the claimable effect play once.
struct MissionIDwithFX {
    MISSION_CATEGORY_TYPE m_eMissionCategoryType{};
    int ID = 0;
    bool IsShow = false;
};

/// A story-clear mission as a row of a fixed column: its reward, and a claim or a way to the area.
class CUIAreaClearEventInfo : public Behaviour {
public:
    void SetInfo(MISSION_CATEGORY_TYPE type, int taskID, std::function<void()> onChange);
    void Release();
    void OnClickReward();
    void OnClickMove();

private:
    Routine CoReward();

    Handle<Text> m_NameText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Handle<CUIButton> m_RewardButton;
    Handle<CUIButton> m_ShortcutButton;
    Handle<Node> m_CompleteButton;
    Handle<Node> m_CompleteObj;
    Shared<CMissionTaskData> m_CurrentData;
    std::function<void()> m_OnChangeData;
    MISSION_CATEGORY_TYPE category = MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR;

    REFLECT(CUIAreaClearEventInfo, m_NameText, m_ItemThumbnailSlots, m_RewardButton, m_ShortcutButton, m_CompleteButton,
            m_CompleteObj, OnClickReward, OnClickMove)
};

/// A story-clear mission as a row of the recycling list: its reward, and a claim or a way to the area.
class CUIAreaClearEventInfoCell : public Behaviour {
public:
    void SetInfo(Shared<MissionIDwithFX> info, std::function<void()> onChange);
    void Release();
    void OnClickReward();
    void OnClickMove();
    static bool CanMoveShortcut(MENU_STATE menu, int value);

private:
    Routine CoReward();

    Handle<Text> m_NameText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Handle<CUIButton> m_RewardButton;
    Handle<CUIButton> m_ShortcutButton;
    Handle<Node> m_CompleteButton;
    Handle<Node> m_CompleteObj;
    Handle<Node> m_FxOnceObj;
    Handle<Node> m_FxLoopObj;  ///< Runs by itself in the template.
    Handle<Image> m_BG;
    std::vector<Shared<Sprite>> m_BGSprite;  ///< By the grade of the task's special reward.
    Shared<CMissionTaskData> m_CurrentData;
    std::function<void()> m_OnChangeData;
    MISSION_CATEGORY_TYPE category = MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR;

    REFLECT(CUIAreaClearEventInfoCell, m_NameText, m_ItemThumbnailSlots, m_RewardButton, m_ShortcutButton,
            m_CompleteButton, m_CompleteObj, Optional(m_FxOnceObj), Optional(m_FxLoopObj), m_BG, m_BGSprite,
            OnClickReward, OnClickMove)
};

/// The end of a closed test's missions: thanks the player and leads to the survey. It opens once the last
/// story-clear mission is claimed.
class CUICBTMissionEndPopup : public PopupWindow {
public:
    /// Opens the survey's page in the browser.
    void OnClickSurvay();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    REFLECT(CUICBTMissionEndPopup, OnClickSurvay)
};

class CUIEventAreaClearItemScrollCell : public CUIReuseCell<Shared<MissionIDwithFX>> {
public:
    void UpdateContent(const Shared<MissionIDwithFX>& entry) override;

    std::function<void()> onDataChange;

private:
    Handle<CUIAreaClearEventInfoCell> info;

    REFLECT(CUIEventAreaClearItemScrollCell, info)
};

class CUIEventAreaClearItemScrollView : public CUIReuseScrollView<Shared<MissionIDwithFX>> {
public:
    std::function<void()> onChangeData;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<MissionIDwithFX>>> cell) override;

    REFLECT(CUIEventAreaClearItemScrollView)
};

/// The story-clear event: one category's missions, scrolled to the first that can be claimed.
class CUIEventAreaClearItemScroll : public CTotalEventPage {
public:
    void Open(MISSION_CATEGORY_TYPE type);
    static bool IsReceivedAllRewards(MISSION_CATEGORY_TYPE type);

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;
    Handle<CUIEventAreaClearItemScrollView> m_ScrollView;
    MISSION_CATEGORY_TYPE category = MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR;

    REFLECT(CUIEventAreaClearItemScroll, m_TitleText, m_DescText, m_ScrollView)
};

/// The story-clear event without recycling: a row made from the row template for each mission, kept for the next
/// opening.
class CUIEventAreaClearItem : public CTotalEventPage {
public:
    void Open();
    void Release() override;
    bool isReceivedAllRewards() const;

private:
    MISSION_CATEGORY_TYPE category = MISSION_CATEGORY_TYPE::MCT_AREA_CLEAR;
    Handle<Node> m_ListParentTransform;
    Handle<CUIAreaClearEventInfo> m_AreaClearEventInfoPrefab;
    std::vector<Handle<CUIAreaClearEventInfo>> m_InfoItemList;

    REFLECT(CUIEventAreaClearItem, m_ListParentTransform, m_AreaClearEventInfoPrefab)
};

/// A festival: its name, the time left and its last day, and a way into its window.
class CUIEventCommonItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry);
    void OnClickMove();

private:
    Handle<Text> m_TitleText;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_EndTimeText;
    TotalEventEntry m_EventData;

    REFLECT(CUIEventCommonItem, m_TitleText, m_RemainTimeText, m_EndTimeText, OnClickMove)
};

/// One real-time battle mission: its goal and reward, claimable once reached.
class CUIEventRealTimePVPSlotItem : public CEventMilestoneSlot {
public:
    void SetData(Shared<CMissionTaskData> task, std::function<void(Shared<CMissionTaskData>)> onClick);
    void OnClickReward() { Claim(); }

    REFLECT(CUIEventRealTimePVPSlotItem, OnClickReward)
};

/// The missions of the real-time battles against players, each with a goal count, and the count so far.
class CUIEventRealTimePVP : public CTotalEventPage {
public:
    void Open(MISSION_CATEGORY_TYPE category, const TotalEventEntry& entry);
    void Release() override;
    void OnClickRewardButton(Shared<CMissionTaskData> task);

private:
    Routine CoReward(int taskGroupID);

    Handle<Text> m_RemainTimeText;
    Handle<Text> m_CurrentCountText;
    std::vector<Handle<CUIEventRealTimePVPSlotItem>> m_SlotItems;
    TotalEventEntry m_Data;
    MISSION_CATEGORY_TYPE m_eMissionCategoryType = MISSION_CATEGORY_TYPE::MCT_PVP_REALTIME_DAILY;
    bool m_bRequesting = false;

    REFLECT(CUIEventRealTimePVP, m_RemainTimeText, m_CurrentCountText, m_SlotItems)
};

/// The singularity's weekly missions, with the mission that completes them and a claim of all that are reached.
class CUIMonadGateWeeklyItem : public CTotalEventPage {
public:
    void OnCreated() override;
    void Open();
    void Release() override;
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickReward(Shared<CMissionTaskData> task);
    void OnClickAllReward();
    void OnClickAllCompleteMission();

private:
    Routine CoReward(MISSION_CATEGORY_TYPE category, std::vector<int> taskIDs);
    void RewardItem(const RewardInfoList& lines);

    Handle<CUIMissionListScrollView> m_Scroll;
    Handle<CUIMissionListScrollCell> m_AllCompleteMission;
    Handle<CUIButton> m_AllReward;
    bool m_bRequesting = false;

    REFLECT(CUIMonadGateWeeklyItem, m_Scroll, m_AllCompleteMission, m_AllReward, OnClickAllReward,
            OnClickAllCompleteMission)
};
