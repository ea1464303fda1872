#pragma once

#include "base/date_time.h"
#include "features/progression/missions/mission_data.h"
#include "ui/events/total_event_popup.h"

#include <functional>
#include <string>
#include <vector>

class CEventGameData;
class CanvasGroup;
class Image;
class Animator;
class CEventGameData_LuckyBox;
class CUIButton;
class CUIEventDungeonInfo;
class CUIEventLuckyBoxItemAnimHandler;
struct CEventTimeRewardTemplet;
struct CEventUITemplet;

// The small pages of the event hub: they show what the model holds and send one claim each.

/// What the event pages draw alike.
namespace EventPageDraw {
/// The first thing that a reward gives, or a hidden thumbnail when it gives nothing that can be shown.
void ShowFirstReward(const Handle<CUIItemThumbnailSlot>& slot, int rewardID);
/// The top bar's counts again, after a reward came.
void RefreshTopBar();
/// A mission's milestone: its first reward, a claim while it is completed, the done mark once it is rewarded.
void DrawMilestone(const CMissionTaskData& task, const Handle<CUIItemThumbnailSlot>& slot, const Handle<Node>& redDot,
                   const Handle<Node>& rewardButton, const Handle<Node>& complete);
}  // namespace EventPageDraw

/// A mission's milestone in a list: its goal, its first reward, a claim while it is completed, the done mark once it
/// is rewarded. The pages' slot kinds differ only in how they word the goal and name the claim.
class CEventMilestoneSlot : public Behaviour {
public:
    void Release();

protected:
    void Bind(Shared<CMissionTaskData> task, std::function<void(Shared<CMissionTaskData>)> onClick,
              const std::string& goal);
    /// Hands the slot's task to the page's claim.
    void Claim();

    Handle<Text> m_CountText;
    Handle<Node> m_RedDotObject;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_RewardButtonObject;
    Handle<Node> m_CompleteObject;
    std::function<void(Shared<CMissionTaskData>)> m_OnClickReward;
    Shared<CMissionTaskData> m_Data;

    REFLECT(CEventMilestoneSlot, m_CountText, m_RedDotObject, m_ItemThumbnailSlot, m_RewardButtonObject,
            m_CompleteObject)
};

/// An event dungeon: its name and period, and a way in.
class CUIEventDungeonItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry);
    void OnClickMove();

private:
    void OnDisable() override;

    Handle<Text> m_TitleText;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_EndTimeText;
    Handle<CUIEventDungeonInfo> m_EventInfo;
    int m_EventID = 0;

    REFLECT(CUIEventDungeonItem, Optional(m_TitleText), m_RemainTimeText, Optional(m_EndTimeText),
            Optional(m_EventInfo), OnClickMove)
};

/// An event shop: its name, what it sells and its period, and a way in.
class CUIEventShopItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry);
    void OnClickMove();

private:
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;
    int m_EventID = 0;
    Row<CEventUITemplet> m_EventUITemplet;

    REFLECT(CUIEventShopItem, m_RemainTimeText, m_TitleText, m_DescText, OnClickMove)
};

/// A mini-game of the hub that has a window of its own.
class CUIEventGameItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry);
    void OnClickMove();
    void SetOnChangeData(std::function<void()>) override {}

private:
    Handle<Text> m_TitleText;
    Handle<Node> m_PointObj;
    Handle<Image> m_PointIconImage;
    Handle<Text> m_PointCountText;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_EndTimeText;
    Handle<Node> m_MoveNotiObject;
    Shared<CEventGameData> m_EventGameData;

    REFLECT(CUIEventGameItem, m_TitleText, m_PointObj, m_PointIconImage, m_PointCountText, m_RemainTimeText,
            m_EndTimeText, m_MoveNotiObject, OnClickMove)
};

/// A day of the limited attendance: what it gives and whether it is taken.
class CUIEventLimitAttendanceSlotItem : public Behaviour {
public:
    void SetData(Shared<CMissionTaskData> task, std::function<void(Shared<CMissionTaskData>)> onClick);
    void OnClickRewardButton();
    void Release();

private:
    Handle<Text> m_DayText;
    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_NormalButtonObject;
    Handle<Node> m_RewardButtonObject;
    Handle<Node> m_CompleteButtonObject;
    std::function<void(Shared<CMissionTaskData>)> m_OnClickReward;
    Shared<CMissionTaskData> m_Data;

    REFLECT(CUIEventLimitAttendanceSlotItem, m_DayText, m_ItemThumbnailSlot, m_CompleteObject, m_NormalButtonObject,
            m_RewardButtonObject, m_CompleteButtonObject, OnClickRewardButton)
};

/// Attendance as missions: each day's reward is taken as soon as the page opens.
class CUIEventLimitAttendanCellItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry);
    void Release() override;
    static bool isReceivedAllRewards();
    void OnClickRewardButton(Shared<CMissionTaskData> task);

    bool IsRequesting() const { return m_bRequesting; }

private:
    Routine CoReward(std::vector<int> taskIDs);

    Handle<Text> m_RemainTimeText;
    std::vector<Handle<CUIEventLimitAttendanceSlotItem>> m_SlotItems;
    TotalEventEntry m_Data;
    bool m_bRequesting = false;

    REFLECT(CUIEventLimitAttendanCellItem, m_RemainTimeText, m_SlotItems)
};

namespace TimeRewardRules {
/// The hour as the device's clock shows it: the server's hour moved by the whole hours of the zone's offset, less a
/// day past 24; an hour below 0 shows as it is.
int ShownHour(int serverHour, int offsetHours);
/// Today's window of a time reward, by the server's date; an end of 24 is the next midnight.
std::pair<DateTime, DateTime> TodaysWindow(const CEventTimeRewardTemplet& row, DateTime now);
}  // namespace TimeRewardRules

/// One daily time window of the hot-time rewards.
class CUIEventTimeRewardSlotItem : public Behaviour {
public:
    void SetData(Row<CEventTimeRewardTemplet> row, bool alreadyTaken, std::function<void(int)> onClick);
    void OnClickThisSlot();
    void Release();

private:
    Handle<Text> m_TimeText;
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    Handle<Node> m_RedDotObject;
    Handle<Node> m_CompleteObject;
    Handle<CanvasGroup> m_ThisCanvasGroup;
    Row<CEventTimeRewardTemplet> m_Templet;
    bool m_bAlreadyGetReward = false;
    DateTime m_StartDateTime;
    DateTime m_EndDateTime;
    std::function<void(int)> m_OnClickItem;

    REFLECT(CUIEventTimeRewardSlotItem, m_TimeText, m_RewardItemSlot, m_RedDotObject, m_CompleteObject, OnClickThisSlot)
};

class CUIEventTimeRewardItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry);
    void Release() override;
    void OnClickSlotItem(int id);

private:
    Routine CoReward(int id);

    Handle<Text> m_RemainTimeText;
    std::vector<Handle<CUIEventTimeRewardSlotItem>> m_SlotItems;
    TotalEventEntry m_Data;

    REFLECT(CUIEventTimeRewardItem, m_RemainTimeText, m_SlotItems)
};

/// A milestone of the count-reward page.
class CUIEventUseAssetSlotItem : public CEventMilestoneSlot {
public:
    void SetData(Shared<CMissionTaskData> task, std::function<void(Shared<CMissionTaskData>)> onClick);
    void OnClickReward() { Claim(); }

    REFLECT(CUIEventUseAssetSlotItem, OnClickReward)
};

/// Rewards for counts of a mission category, one milestone each.
class CUIEventUseAsset : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry);
    void Release() override;
    void OnClickRewardButton(Shared<CMissionTaskData> task);
    /// What the page counts now: the progress of the last task still running, else the target of the last task.
    static int64_t CurrentCount(const MissionTasks& tasks);

private:
    Routine CoReward(int taskGroupID);

    Handle<Text> m_RemainTimeText;
    Handle<Text> m_CurrentCountText;
    std::vector<Handle<CUIEventUseAssetSlotItem>> m_SlotItems;
    TotalEventEntry m_Data;

    REFLECT(CUIEventUseAsset, m_RemainTimeText, m_CurrentCountText, m_SlotItems)
};

/// One world boss mission: its goal with the progress, its reward, and a claim or a way to where it is played.
class CUIEventWorldBossMissionSlotItem : public Behaviour {
public:
    using TaskAction = std::function<void(Shared<CMissionTaskData>)>;
    void SetData(Shared<CMissionTaskData> task, int index);
    void SetClickEvent(TaskAction onReward, TaskAction onMove);
    void OnClickReward();
    void OnClickMove();
    void Release();

private:
    Handle<Text> m_TitleText;
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    Handle<Node> m_RedDot;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_RewardButtonObject;
    Handle<CUIButton> m_MoveButtonObject;
    Shared<CMissionTaskData> m_CurrentData;
    int m_nIndex = -1;
    TaskAction m_OnClickReward;
    TaskAction m_OnClickMove;

    REFLECT(CUIEventWorldBossMissionSlotItem, m_TitleText, m_RewardItemSlot, m_RedDot, m_CompleteObject,
            m_RewardButtonObject, m_MoveButtonObject, OnClickReward, OnClickMove)
};

/// The world boss's missions, until the season's battles end; then the hub closes by itself.
class CUIEventWorldBossMissionItem : public CTotalEventPage {
public:
    void Open();
    void Release() override;
    void OnClickReward(Shared<CMissionTaskData> task);
    void OnClickMove(Shared<CMissionTaskData> task);

private:
    Routine CoReward(int taskID);
    Routine SetRemainTime();

    std::vector<Handle<CUIEventWorldBossMissionSlotItem>> m_SlotItems;
    Handle<Text> m_RemainTimeText;
    MissionTasks m_MissionTaskDatas;
    RoutineHandle m_RemainTime;
    bool m_bRequesting = false;

    REFLECT(CUIEventWorldBossMissionItem, m_SlotItems, m_RemainTimeText)
};

/// Plays the box's animation event that shows the grade.
class CUIEventLuckyBoxItemAnimHandler : public Behaviour {
public:
    void OnClickShowEffect() {
        if (const auto show = m_ShowEffect) show();
    }
    std::function<void()> m_ShowEffect;

    REFLECT(CUIEventLuckyBoxItemAnimHandler, OnClickShowEffect)
};

namespace LuckyBoxRules {
inline constexpr int BOX_ONE_COUNT = 1;
inline constexpr int BOX_MULTI_MIN_COUNT = 3;
inline constexpr int BOX_MULTI_MAX_COUNT = 10;
/// The number that the multi button shows and opens.
inline int MultiCount(int boxes) {
    return boxes >= BOX_MULTI_MIN_COUNT && boxes < BOX_MULTI_MAX_COUNT ? boxes : BOX_MULTI_MAX_COUNT;
}
}  // namespace LuckyBoxRules

/// Boxes earned by spending stamina, opened one or several at once; the server rolls what is inside.
class CUIEventLuckyBoxItem : public CTotalEventPage {
public:
    void Open();
    void UpdateUI();
    void OnClickOneBoxOpen();
    void OnClickMultiBoxOpen();

    bool IsOpening() const { return m_bOpening; }

protected:
    void OnCreated() override;

private:
    Routine CoOpen(int count);
    void ShowGrade();

    Handle<Text> m_RemainTimeText;
    Handle<Text> m_SteminaCount;
    Handle<Text> m_BoxCount;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardList;
    std::vector<Handle<Node>> m_ActiveObjectList;
    Handle<CUIButton> m_OneBoxOpenButton;
    Handle<CUIButton> m_MultiBoxOpenButton;
    Handle<Text> m_OneBoxText;
    Handle<Text> m_MultiBoxText;
    Handle<Animator> m_Animator;  ///< Its states "Idle" and "Luckybox"; the second shows the grade as the box opens.
    std::vector<Handle<Node>> m_GradeEffectList;
    Handle<CUIEventLuckyBoxItemAnimHandler> m_AnimHanlder;
    int m_Grade = 0;
    bool m_bOpening = false;
    Shared<CEventGameData_LuckyBox> m_EventGameData;

    REFLECT(CUIEventLuckyBoxItem, m_RemainTimeText, m_SteminaCount, m_BoxCount, m_RewardList, m_ActiveObjectList,
            m_OneBoxOpenButton, m_MultiBoxOpenButton, m_OneBoxText, m_MultiBoxText, Optional(m_Animator),
            m_GradeEffectList, Optional(m_AnimHanlder), OnClickOneBoxOpen, OnClickMultiBoxOpen)
};
