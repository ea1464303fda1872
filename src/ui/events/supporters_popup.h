#pragma once

#include "base/date_time.h"
#include "base/reflect.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "features/progression/missions/mission_data.h"
#include "player/rewards.h"
#include "ui/framework/window.h"
#include "ui/framework/window_result.h"
#include "ui/lobby/event_buff_popup.h"

#include <functional>
#include <string>
#include <vector>

class CShopProductData;
class CUIButton;
class CUIMissionListScrollCell;
class CUIMissionListScrollView;
class CUIRewardScrollView;
class CUIShopScrollPopupCell;
class CUIToggleGroup;
class RawImage;
class Text;

namespace SupportersRules {
/// The side picture's number for a step: 1 to 4 for light, 5 to 8 for dark when a side has four steps.
int PictureNumber(bool dark, int step, int maxStep);
/// The side picture's caption: the last step of a side has its own.
const char* PictureCaption(int pictureNumber, int maxStep);
/// "hh:mm:ss", the hours running past two digits.
std::string Countdown(TimeSpan left);
}  // namespace SupportersRules

/// The side choice: both sides' reward previews, and a countdown while the account is too young to choose.
class CUIRureziSupprotersSelectPopup : public Behaviour {
public:
    void UpdateUI();
    void OnClickChoice(bool dark);
    void OnClickLightChoiceButton() { OnClickChoice(false); }
    void OnClickDarkChoiceButton() { OnClickChoice(true); }
    void OnClickLightRewardButton();
    void OnClickDarkRewardButton();
    void StopCountdown() { m_CoCountdown.Stop(); }

    std::function<void()> m_Open;
    std::function<void(bool dark, std::function<void()> onSelect)> m_EventRewardPopup;

private:
    Routine CoCountdown();
    Routine CoChoice(bool dark);

    Handle<Node> m_TimeInfo;
    Handle<CUIButton> m_LightRewardButton;
    Handle<CUIButton> m_DarkRewardButton;
    Handle<Node> m_Desc1;
    Handle<Text> m_Desc2;
    Handle<Text> m_RemainTime;
    DateTime m_OpenDataTime;
    RoutineHandle m_CoCountdown;
    bool m_bRequesting = false;

    REFLECT(CUIRureziSupprotersSelectPopup, m_TimeInfo, m_LightRewardButton, m_DarkRewardButton, m_Desc1, m_Desc2,
            m_RemainTime, OnClickLightChoiceButton, OnClickDarkChoiceButton, OnClickLightRewardButton,
            OnClickDarkRewardButton)
};

/// What a side gives, with the button that chooses it.
class CUIRureziSupprotersSelectRewardPopup : public Behaviour {
public:
    void Open(bool dark, std::function<void()> onSelect);
    void OnClickSelect();
    void OnClickClose();
    void OnClickCharacter(int characterID);

private:
    Handle<Text> m_TitleText;
    Handle<Node> m_LightCharacterObject;
    Handle<Node> m_DarkCharacterObject;
    Handle<CUIRewardScrollView> m_RewardScrollView;
    Handle<CUIButton> m_SelectButton;
    std::function<void()> m_OnClickSelect;

    REFLECT(CUIRureziSupprotersSelectRewardPopup, m_TitleText, m_LightCharacterObject, m_DarkCharacterObject,
            m_RewardScrollView, m_SelectButton, OnClickSelect, OnClickClose, OnClickCharacter)
};

class CUIRureziSupprotersMainPopup;

/// The side's event buffs that run now.
class CUIRureziSupprotersBuffPageItem : public Behaviour {
public:
    void Open();

private:
    Handle<CUIEventBuffInfoScrollView> m_ScrollView;
    Handle<Node> m_EmptyObject;
    bool m_bIsInit = false;
    Shared<std::vector<EventBuffEntry>> m_BuffGroupDataList = MakeShared<std::vector<EventBuffEntry>>();

    REFLECT(CUIRureziSupprotersBuffPageItem, m_ScrollView, m_EmptyObject)
};

/// The side's missions, one tab a step, the later steps locked, with the mission that completes the step.
class CUIRureziSupprotersMissionPageItem : public Behaviour {
public:
    void Open(CUIRureziSupprotersMainPopup* main);
    void InitUI(int step);
    void OnClickToggle(int index) { InitUI(index); }
    void OnClickMove(Shared<CMissionTaskData> task);
    void OnClickReward(Shared<CMissionTaskData> task);

    int GroupID() const { return m_nGroupID; }

protected:
    void Start() override;

private:
    Routine CoReward(Shared<CMissionTaskData> task);
    Routine CoPresent(Shared<CMissionTaskData> task, RewardInfoList lines, int64_t uid);

    Handle<CUIToggleGroup> m_ToggleGroup;
    std::vector<Handle<Node>> m_LockObjects;
    Handle<CUIMissionListScrollView> m_ScrollView;
    Handle<CUIMissionListScrollCell> m_CompleteMissionScrollCell;
    CUIRureziSupprotersMainPopup* m_MainPopup = nullptr;
    int m_nGroupID = 0;
    Shared<CMissionTaskData> m_CompleteMissionTaskData;
    bool m_bInit = false;
    bool m_bRequesting = false;

    REFLECT(CUIRureziSupprotersMissionPageItem, m_ToggleGroup, m_LockObjects, m_ScrollView, m_CompleteMissionScrollCell)
};

/// The side's packages, one tab a step, the later steps locked.
class CUIRureziSupprotersPackagePageItem : public Behaviour {
public:
    void Open(CUIRureziSupprotersMainPopup* main);
    void InitUI(int step);
    void OnClickToggle(int index) { InitUI(index); }
    void OnClickPackageItemSlot(Shared<CShopProductData> product);

    int ShownCount() const { return int(m_ProductDataList.size()); }

protected:
    void Start() override;

private:
    Handle<CUIToggleGroup> m_ToggleGroup;
    std::vector<Handle<CUIShopScrollPopupCell>> m_ProductItems;
    std::vector<Handle<Node>> m_LockObjects;
    CUIRureziSupprotersMainPopup* m_MainPopup = nullptr;
    int m_nInitGroupID = 0;
    std::vector<Shared<CShopProductData>> m_CurrentProductList;
    std::vector<Shared<CShopProductData>> m_ProductDataList;
    bool m_bInit = false;

    REFLECT(CUIRureziSupprotersPackagePageItem, m_ToggleGroup, m_ProductItems, m_LockObjects)
};

/// The chosen side's buffs, step missions and step packages, with the side's picture for the step shown.
class CUIRureziSupprotersMainPopup : public Behaviour {
public:
    /// Draws the view each time the popup shows it.
    void Show();
    void InitNoti();
    void OnClickToggle(int page);
    void UpdateLeftRawImageCharacter(int step);

    int CurrentPage() const { return m_nPage; }

protected:
    void Start() override;

private:
    void ShowMissionPage();

    Handle<CUIToggleGroup> m_ToggleGroup;
    Handle<CUIRureziSupprotersBuffPageItem> m_BuffPageItem;
    Handle<CUIRureziSupprotersMissionPageItem> m_MissionPageItem;
    Handle<CUIRureziSupprotersPackagePageItem> m_PackagePageItem;
    Handle<RawImage> m_LeftCharacterRawImage;
    Handle<Node> m_BuffInfoLabelObject;
    Handle<Node> m_RewardInfoObejct;
    Handle<Node> m_MissionNotiObject;
    Handle<Node> m_ShopNotiObject;
    Handle<Text> m_LeftRewardDescText;
    int m_nMaxStep = 4;
    int m_nPage = 1;
    bool m_bInit = false;
    RoutineHandle m_CoAgain;

    REFLECT(CUIRureziSupprotersMainPopup, m_ToggleGroup, m_BuffPageItem, m_MissionPageItem, m_PackagePageItem,
            m_LeftCharacterRawImage, m_BuffInfoLabelObject, m_RewardInfoObejct, m_MissionNotiObject, m_ShopNotiObject,
            Optional(m_LeftRewardDescText), Optional(m_nMaxStep))
};

/// The supporters event: the side choice for a new account, then the chosen side's main view.
class CUIRureziSupprotersPopup : public PopupWindow {
public:
    /// Done once the popup has closed.
    Shared<WindowResult<>> Open();
    void Close() override { CloseAfterTween(); }
    void OnClickClose() { Close(); }

protected:
    void OnAwake() override;
    void OnOpen() override;
    void OnClose() override;
    bool OnTopSubMenuBackStep() override;

private:
    Handle<CUIRureziSupprotersSelectPopup> m_UnSelectObject;
    Handle<CUIRureziSupprotersSelectRewardPopup> m_RewardPopup;
    Handle<CUIRureziSupprotersMainPopup> m_MainPopup;

    REFLECT(CUIRureziSupprotersPopup, m_UnSelectObject, m_RewardPopup, m_MainPopup, OnClickClose)
};
