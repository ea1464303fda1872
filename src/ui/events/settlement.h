#pragma once

#include "base/date_time.h"
#include "data/enums/mission_enums.h"
#include "engine/scene/routine.h"
#include "ui/events/event_attendance_pages.h"
#include "ui/framework/window.h"
#include "ui/lobby/event_buff_popup.h"

#include <functional>
#include <string>
#include <vector>

class CAttendanceData;
class CMissionTaskData;
class CShopProductData;
class ISimpleSchedulerData;
class CTotalEventData;
class CUIButton;
class CUICBTAttendanceSlot;
class CUIEventUseAssetSlotItem;
class CUIItemThumbnailSlot;
class CUIMissionListScrollCell;
class CUIMissionListScrollView;
class CUIShopProductBuyPopup;
class CUIToggleGroup;
class CUIZivodoDemiSlotItem;
class Image;
class RectTransform;
class Slider;
class Text;
struct CAttendanceScheduleTemplet;

/// What the settlement window asks of each of its pages.
class IRureziSettlementItemInterface {
public:
    virtual ~IRureziSettlementItemInterface() = default;
    virtual void Close() = 0;
    virtual void Release() = 0;
    virtual void SetOnChangeData(std::function<void()> onChange) = 0;
    virtual void SetRemainTime(DateTime end) = 0;
};

namespace RureziSettlementRules {
/// "Time left" followed by what is left until `end`, or by " -" once it has passed.
std::string RemainTimeText(DateTime end);
/// Where the demiurge's attendance strip stands: the week of the last day stamped shows its first days at 0, its
/// last days at -320.
float AttendanceStripX(int day);
/// The day of each of the strip's seven slots, and whether it has been received.
struct StripDay {
    int Day = 0;
    bool Received = false;
};
std::vector<StripDay> AttendanceStrip(int day, int maxDay, bool complete);
/// The mission sub type of a day tab of the new players' missions: the first five days, else none.
MISSION_CATEGORY_SUB_TYPE DaySubType(int tab);
/// The one task of that content task type, or none when there is none or more than one.
Shared<CMissionTaskData> SingleTaskOfType(const std::vector<Shared<CMissionTaskData>>& tasks, CONTENT_TASK_TYPE type);
}  // namespace RureziSettlementRules

/// The settlement's own pages share the hub's plain page behaviour.
class CRureziSettlementPage : public Behaviour, public IRureziSettlementItemInterface {
public:
    void Close() override { GetNode()->SetActive(false); }
    void Release() override {}
    void SetOnChangeData(std::function<void()> onChange) override { m_OnChangeData = std::move(onChange); }

protected:
    void NotifyChange() const {
        if (const auto change = m_OnChangeData) change();
    }
    void ShowRemainTime(const Handle<Text>& text, DateTime end);

    std::function<void()> m_OnChangeData;
    DateTime m_EndTime;
};

/// The new players' attendance, as the hub shows it, without the hub's period.
class CUIRureziSettlementAttend : public CUIEventAttendanceItem, public IRureziSettlementItemInterface {
public:
    void Close() override { CUIEventAttendanceItem::Close(); }
    void Release() override { CUIEventAttendanceItem::Release(); }
    void SetOnChangeData(std::function<void()> onChange) override {
        CUIEventAttendanceItem::SetOnChangeData(std::move(onChange));
    }
    void SetRemainTime(DateTime end) override;

protected:
    void UpdateRemainTime(const std::string&) override {}

private:
    DateTime m_EndTime;

    REFLECT(CUIRureziSettlementAttend)
};

/// The event buffs that the settlement grants to new players.
class CUIRureziSettlementBuff : public CRureziSettlementPage {
public:
    void Open(const std::vector<EventBuffEntry>& groups);
    void Release() override;
    void SetRemainTime(DateTime) override {}

private:
    Handle<CUIEventBuffInfoScrollView> m_EventBuffListScrollView;
    Shared<std::vector<EventBuffEntry>> m_BuffGroupDataList = MakeShared<std::vector<EventBuffEntry>>();
    bool m_bInitBuffScroll = false;

    REFLECT(CUIRureziSettlementBuff, m_EventBuffListScrollView)
};

/// The new players' stamina missions: a reward for each amount of stamina used.
class CUIRureziSettlementStamina : public CRureziSettlementPage {
public:
    void Open(Shared<CTotalEventData> data);
    void OnClickRewardButton(Shared<CMissionTaskData> task);
    void Release() override;
    void SetRemainTime(DateTime end) override { ShowRemainTime(m_RemainTimeText, end); }

private:
    Routine CoReward(int taskGroupID);

    Handle<Text> m_RemainTimeText;
    std::vector<Handle<CUIEventUseAssetSlotItem>> m_SlotItems;
    Shared<CTotalEventData> m_Data;
    bool m_bBusy = false;

    REFLECT(CUIRureziSettlementStamina, m_RemainTimeText, m_SlotItems)
};

/// The settlement's demiurge: the choice among the configured ones, the contract, and then the demiurge's
/// attendance, missions with their all-clear, and its product.
class CUIRureziSettlementDemiurge : public CRureziSettlementPage {
public:
    void Open();
    void SetRemainTime(DateTime end) override;
    /// The slots by their place in `m_DemiSlotItems`.
    void OnClickDemiSelectSlot(int slot);
    void OnLongClickSlot(int slot);
    void OnClickSelectConfirm();
    void OnClickSelectCancel();
    void OnClickSignButton();
    void OnClickBuyButton();
    void BuyProductItem(Shared<CShopProductData> product, int count);
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickReward(Shared<CMissionTaskData> task);

private:
    void SetSelectedView(int id);
    void OnProducts(int id);
    void ShowProduct(const std::vector<Shared<ISimpleSchedulerData>>& shop, int id);
    Routine CoSign(int characterID, bool owned);
    Routine CoReward(Shared<CMissionTaskData> task);
    Routine CoBuy(Shared<CShopProductData> product, int count);

    Handle<Node> m_NotSelectObject;
    Handle<Node> m_SignObject;
    Handle<Node> m_SelectedObject;
    std::vector<Handle<CUIZivodoDemiSlotItem>> m_DemiSlotItems;
    std::vector<Handle<Node>> m_CharactgerImages;
    Handle<Node> m_DemiInfoRoot;
    Handle<Text> m_DemiInfoNickNameText;
    Handle<Text> m_DemiInfoNameText;
    Handle<Image> m_DemiInfoElementImage;
    Handle<Image> m_DemiInfoClassImage;
    std::vector<Handle<Image>> m_StarImage;
    Handle<Text> m_DemiNameText;
    Handle<Text> m_DemiDescText;
    Handle<Text> m_PlayerNameText;
    Handle<Node> m_SignedObject;
    std::vector<Handle<CUICBTAttendanceSlot>> m_AttendanceSlots;
    Handle<RectTransform> m_AttendanceRewardContentRectTransform;
    Handle<CUIMissionListScrollView> m_MissionScrollView;
    Handle<CUIMissionListScrollCell> m_MissionAllReward;
    Handle<Node> m_MissionAllClearObject;
    Handle<CUIItemThumbnailSlot> m_BuyItemThumbnailslot;
    Handle<Text> m_BuyLimitCountText;
    Handle<Text> m_CostText;
    Handle<CUIButton> m_BuyButton;
    Handle<Node> m_BuyNotiObject;
    Handle<Text> m_RemainTimeText;
    Handle<Text> m_RemainTimeText2;
    Row<CAttendanceScheduleTemplet> m_ScheduleTemplet;
    bool m_bShowSignObject = false;
    Handle<CUIZivodoDemiSlotItem> m_SelectSlotItem;
    Shared<CShopProductData> m_ProductData;
    Handle<CUIShopProductBuyPopup> m_ShopProductBuyPopup;
    bool m_bBusy = false;

    REFLECT(CUIRureziSettlementDemiurge, m_NotSelectObject, m_SignObject, m_SelectedObject, m_DemiSlotItems,
            m_CharactgerImages, m_DemiInfoRoot, m_DemiInfoNickNameText, m_DemiInfoNameText, m_DemiInfoElementImage,
            m_DemiInfoClassImage, m_StarImage, m_DemiNameText, m_DemiDescText, m_PlayerNameText, m_SignedObject,
            m_AttendanceSlots, m_AttendanceRewardContentRectTransform, m_MissionScrollView, m_MissionAllReward,
            m_MissionAllClearObject, m_BuyItemThumbnailslot, m_BuyLimitCountText, m_CostText, m_BuyButton,
            m_BuyNotiObject, m_RemainTimeText, m_RemainTimeText2, OnClickDemiSelectSlot, OnLongClickSlot,
            OnClickSelectConfirm, OnClickSelectCancel, OnClickSignButton, OnClickBuyButton)
};

/// The heritage equipment: the stamina mission that earns picks, and the equipment the picks buy.
class CUIRureziSettlementEquip : public CRureziSettlementPage {
public:
    void Open();
    void Close() override;
    void SetRemainTime(DateTime end) override { ShowRemainTime(m_RemainTimeText, end); }
    void OnClickMoveDungeon();
    void OnClickOpenHeritage();
    void OnClickHeritageRewardInfoButton() { OnClickOpenHeritage(); }

private:
    void Fill();

    Handle<Node> ContentObject;
    Handle<Text> m_UseStaminaCountText;
    Handle<Text> m_HeritageSlotCountText;
    Handle<Text> m_GetEqpCountText;
    Handle<Text> m_RemainTimeText;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemThumbnailSlots;

    REFLECT(CUIRureziSettlementEquip, ContentObject, m_UseStaminaCountText, m_HeritageSlotCountText, m_GetEqpCountText,
            m_RemainTimeText, m_RewardItemThumbnailSlots, OnClickMoveDungeon, OnClickOpenHeritage,
            OnClickHeritageRewardInfoButton)
};

/// The new players' missions: one tab for each of the first days, each with its day's completion, and the mission
/// for finishing them all.
class CUIRureziSettlementMission : public CRureziSettlementPage {
public:
    void Open();
    void SetRemainTime(DateTime end) override { ShowRemainTime(m_MissionRemainTImeText, end); }
    void SetMissionPage(int tab);
    void OnClickMissionTab(int tab);
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickReward(Shared<CMissionTaskData> task);
    void OnClickAllReward();

    int CurrentTab() const { return m_CurrentMissionTabType; }

private:
    Routine CoReward(Shared<CMissionTaskData> task);

    Handle<CUIToggleGroup> m_MissionToggleGroup;
    std::vector<Handle<Text>> m_MissionTabTexts;
    std::vector<Handle<Node>> m_MissionRedDotObjs;
    std::vector<Handle<Node>> m_MissionLockObjs;
    Handle<CUIMissionListScrollView> m_MissionScrollView;
    Handle<CUIMissionListScrollCell> m_MissionAllReward;
    Handle<Text> m_MissionRemainTImeText;
    Handle<Text> m_MissionProgressCountText;
    Handle<Slider> m_MissionProgressSlider;
    Handle<CUIButton> m_MissionRewardButton;
    Handle<Node> m_MissionCompleteButton;
    int m_CurrentMissionTabType = 0;
    int m_CurrentDayCount = 0;
    bool m_bFirstOpen = true;
    bool m_bBusy = false;

    REFLECT(CUIRureziSettlementMission, m_MissionToggleGroup, Optional(m_MissionTabTexts), m_MissionRedDotObjs,
            m_MissionLockObjs, m_MissionScrollView, m_MissionAllReward, m_MissionRemainTImeText,
            m_MissionProgressCountText, m_MissionProgressSlider, m_MissionRewardButton, m_MissionCompleteButton,
            OnClickMissionTab, OnClickAllReward)
};

/// The settlement: a demiurge contract for everyone, and for new players their attendance, heritage equipment,
/// missions, stamina missions and buffs, one tab each. It sends the player back to the lobby once it is over.
class CUIRureziSettlementMain : public CUIWindow {
public:
    enum class MAIN_MENU { DEMIURGE = 0, EQUIP = 1, ATTEND = 2, MISSION = 3, STAMINA = 4, BUFF = 5 };

    void Open(int nValue);
    void RefreshUI();
    void CheckEquipOpen();
    void OnToggle(int index);
    void UpdateTopMenu(MAIN_MENU page);
    void CloseAllPage();
    void NotiUpdate();
    void NotiUpdateDemiurge();
    void NotiUpdateEquip();
    void NotiUpdateAttend();
    void NotiUpdateMission();
    void NotiUpdateStamina();
    void SetAttendance(Handle<CUIEventAttendanceItem> page, ATTENDANCE_TYPE type);
    void CheckBuff();

    MAIN_MENU CurrentPage() const { return m_eMainMenu; }
    /// An opening asked for has not happened yet: the window waits for the attendance, or for its template.
    bool IsOpenPending() const { return m_bOpenPending; }
    /// The page that an opening shows: today's new-player attendance first, then the demiurge until one is chosen
    /// and its day is stamped, then the page asked for.
    static MAIN_MENU PageOf(int value, bool newAttendance, bool demiurgeChosen, bool demiurgeAttendDue);

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    void Release() override;
    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

private:
    void SetNoti(MAIN_MENU page, bool on);
    Routine TimmeChecker();
    Routine CoAttendance(Handle<CUIEventAttendanceItem> page, Shared<CAttendanceData> track,
                         Shared<CTotalEventData> entry);
    Routine CoSettlementOver();

    Handle<CUIRureziSettlementDemiurge> m_Demiurge;
    Handle<CUIRureziSettlementEquip> m_Equip;
    Handle<CUIRureziSettlementAttend> m_Attend;
    Handle<CUIRureziSettlementMission> m_Mission;
    Handle<CUIRureziSettlementStamina> m_Stamina;
    Handle<CUIRureziSettlementBuff> m_Buff;
    Handle<CUIToggleGroup> m_MainToggleGroup;
    std::vector<Handle<Node>> m_MainTapObject;
    std::vector<Handle<Node>> m_NotiObjects;
    std::vector<IRureziSettlementItemInterface*> m_AllItems;
    MAIN_MENU m_eMainMenu = MAIN_MENU::DEMIURGE;
    int m_nValue = 0;
    std::vector<EventBuffEntry> m_BuffGroupDataList;
    RoutineHandle m_CoAttendance;
    RoutineHandle m_CoTimmeChecker;
    bool m_bOpenPending = false;

    REFLECT(CUIRureziSettlementMain, m_Demiurge, m_Equip, m_Attend, m_Mission, m_Stamina, m_Buff, m_MainToggleGroup,
            m_MainTapObject, m_NotiObjects, OnToggle)
};
