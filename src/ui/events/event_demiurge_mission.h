#pragma once

#include "features/progression/missions/mission_data.h"
#include "ui/events/total_event_popup.h"

#include <functional>
#include <vector>

class CUIButton;
struct CProductTemplet;
class CUIItemThumbnailSlot;
class Text;

// The hub page of the demiurge missions: a slot for each mission with its claim, shortcut and paid change, and the
// slot for clearing them all, bought at a price that falls with the missions cleared or claimed once all are paid.

namespace DemiurgeMissionPage {
/// The price of completing every mission: the product's price less the share of the missions already cleared.
int64_t CompletePrice(int64_t price, int cleared, int total);
/// Whether the player holds the price of the product in what it is sold for.
bool IsAffordable(Row<CProductTemplet> product, int64_t price);
}  // namespace DemiurgeMissionPage

/// One demiurge mission, or the slot for clearing them all.
class CUIEventDemiMissionSlotItem : public Behaviour {
public:
    using TaskAction = std::function<void(Shared<CMissionTaskData>)>;
    using ChangeAction = std::function<void(Shared<CMissionTaskData>, int)>;

    void SetData(Shared<CMissionTaskData> task, int index);
    void SetClickEvent(TaskAction onReward, TaskAction onMove, ChangeAction onChange);
    void SetTotalComplete(std::function<void()> onBuyComplete, std::function<void()> onTotalReward);
    void OnClickReward();
    void OnClickMove();
    void OnClickChange();
    void Release();

private:
    Handle<Text> m_TitleText;
    Handle<CUIItemThumbnailSlot> m_RewardItemSlot;
    Handle<Node> m_RedDot;
    Handle<Node> m_CompleteObject;
    Handle<Node> m_RewardButtonObject;
    Handle<CUIButton> m_MoveButtonObject;
    Handle<Node> m_NotClearButtonObject;
    Handle<Node> m_ChangeButtonObject;
    Shared<CMissionTaskData> m_CurrentData;
    int m_nIndex = -1;
    TaskAction m_OnClickReward;
    ChangeAction m_OnClickChange;
    std::function<void()> m_OnClickTotalComplete;
    std::function<void()> m_OnClickBuyComplete;
    TaskAction m_OnClickMove;

    REFLECT(CUIEventDemiMissionSlotItem, m_TitleText, m_RewardItemSlot, m_RedDot, m_CompleteObject,
            m_RewardButtonObject, m_MoveButtonObject, m_NotClearButtonObject, m_ChangeButtonObject, OnClickReward,
            OnClickMove, OnClickChange)
};

class CUIEventDemiMissionItem : public CTotalEventPage {
public:
    void Open(const TotalEventEntry& entry);
    void Release() override;
    void InitSlots();
    void OnClickReward(Shared<CMissionTaskData> task);
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickChange(Shared<CMissionTaskData> task, int index);
    void OnClickTotalReward();
    void OnClickBuyComplete();
    void OnClickMoveRecurit();

private:
    Routine CoReward(Shared<CMissionTaskData> task);
    Routine CoTotalReward();
    Routine CoChange(Row<CProductTemplet> product, Shared<CMissionTaskData> task, int index);
    Routine CoBuyComplete(Row<CProductTemplet> product, int64_t price);

    std::vector<Handle<CUIEventDemiMissionSlotItem>> m_MissionSlotItems;
    Handle<CUIEventDemiMissionSlotItem> m_TotalMissionSlotItem;
    Handle<Text> m_RemainTimeText;
    bool m_bRequesting = false;

    REFLECT(CUIEventDemiMissionItem, m_MissionSlotItems, m_TotalMissionSlotItem, m_RemainTimeText, OnClickMoveRecurit)
};
