#pragma once

#include "data/enums/event_enums.h"
#include "data/enums/shop_enums.h"
#include "engine/scene/routine.h"
#include "player/rewards.h"
#include "ui/framework/window.h"

#include <functional>
#include <vector>

class CAttendanceData;
class CMissionTaskData;
class CShopProductData;
class ISimpleSchedulerData;
class CUIButton;
class CUICBTAttendanceSlot;
class CUIDisplayItem;
class CUIDisplayItemScrollView;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class CUIMissionListScrollView;
class CUIShopProductBuyPopup;
class CUIZivodoDemiSlotItem;
class Image;
class RectTransform;
class Text;
struct CAttendanceScheduleTemplet;

/// The seven days of a demiurge's attendance strip: which days it shows and which of them are taken.
struct DemiAttendanceWeek {
    int FirstDay = 1;
    bool Taken[7] = {};
    /// The festival's strip: the week being played, or the last one once complete.
    static DemiAttendanceWeek Of(int day, int maxDay, bool complete);
};

/// The festival's demiurge: the choice among the configured ones, the contract, and then the demiurge's attendance,
/// missions and daily product.

/// The demiurge's contract as an event's page offers it: a slot picked, the contract read, then signed. The pages of
/// the festival and of the settlement keep the state; these are the steps they share.
namespace DemiurgeContract {
/// Marks the slot at that place and unmarks the one picked before.
void SelectSlot(const std::vector<Handle<CUIZivodoDemiSlotItem>>& slots, int index,
                Handle<CUIZivodoDemiSlotItem>& selected);
/// The hero of the slot at that place: the player's own, or the record at level 1.
void ShowCharacter(const std::vector<Handle<CUIZivodoDemiSlotItem>>& slots, int index);
/// Moves the picked slot's hero to the contract; false, with the message, when no slot is picked.
bool ReadContract(const Handle<CUIZivodoDemiSlotItem>& selected, bool& showSign, int& picked);
/// Asks to sign with that hero; on yes, once its bundles are there, `sign` gets it and whether the player owns it.
void AskSign(int characterID, std::function<void(int characterID, bool owned)> sign);
/// The hero that a signed contract brings: the reward popup for one already owned, else its recruit presentation.
Routine PresentSigned(RewardInfoList rewards, int characterID, bool owned);
/// The demiurge's own product among the shop's: the first of that category whose goods are that hero.
Shared<CShopProductData> ProductOf(const std::vector<Shared<ISimpleSchedulerData>>& shop, PRODUCT_CATEGORY category,
                                   int characterID);
/// The buy popup of the contract's product; `buy` gets the count chosen.
Handle<CUIShopProductBuyPopup> OpenBuy(const Shared<CShopProductData>& product,
                                       std::function<void(Shared<CShopProductData>, int)> buy);
/// Whether that many may be bought; a count the player cannot pay for is told.
bool CanBuy(const Shared<CShopProductData>& product, int count);
/// Buys through the shop while `busy` holds, and tells what came; `bought` runs after a purchase the server took.
Routine Buy(Shared<CShopProductData> product, int count, Handle<CUIShopProductBuyPopup> popup, bool& busy,
            std::function<void()> bought);
}  // namespace DemiurgeContract

class CUIZivodoDemiMission : public Behaviour {
public:
    void Open();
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

    /// The week label's number: the weeks begun.
    static int AttendWeek(int day) { return day / 7 + (day % 7 != 0 ? 1 : 0); }

protected:
    void OnCreated() override;

private:
    void SetSelectedView();
    void SetProduct(int characterID);
    void ShowProduct(const std::vector<Shared<ISimpleSchedulerData>>& shop, int characterID);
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
    Handle<Text> m_DemiNameText;
    Handle<Text> m_DemiDescText;
    Handle<Text> m_PlayerNameText;
    Handle<Node> m_SignedObject;
    std::vector<Handle<CUICBTAttendanceSlot>> m_AttendanceSlots;
    Handle<RectTransform> m_AttendanceRewardContentRectTransform;
    Handle<Text> m_AttendWeekText;
    Handle<CUIMissionListScrollView> m_MissionScrollView;
    Handle<CUIItemThumbnailSlot> m_BuyItemThumbnailslot;
    Handle<Text> m_BuyLimitCountText;
    Handle<Text> m_CostText;
    Handle<CUIButton> m_BuyButton;
    Handle<Node> m_BuyNotiObject;
    Row<CAttendanceScheduleTemplet> m_ScheduleTemplet;
    bool m_bShowSignObject = false;
    Handle<CUIZivodoDemiSlotItem> m_SelectSlotItem;
    Shared<CShopProductData> m_ProductData;
    Handle<CUIShopProductBuyPopup> m_ShopProductBuyPopup;
    bool m_bBusy = false;

    REFLECT(CUIZivodoDemiMission, m_NotSelectObject, m_SignObject, m_SelectedObject, m_DemiSlotItems,
            m_CharactgerImages, m_DemiInfoRoot, m_DemiInfoNickNameText, m_DemiInfoNameText, m_DemiInfoElementImage,
            m_DemiInfoClassImage, m_DemiNameText, m_DemiDescText, m_PlayerNameText, m_SignedObject, m_AttendanceSlots,
            m_AttendanceRewardContentRectTransform, m_AttendWeekText, m_MissionScrollView, m_BuyItemThumbnailslot,
            m_BuyLimitCountText, m_CostText, m_BuyButton, m_BuyNotiObject, OnClickDemiSelectSlot, OnLongClickSlot,
            OnClickSelectConfirm, OnClickSelectCancel, OnClickSignButton, OnClickBuyButton)
};

enum class HeritageSlotState { Empty = 0, Have = 1, Used = 2 };

class CUIZivodoHeritageSlotItem : public Behaviour {
public:
    void SetData(HeritageSlotState state);

private:
    Handle<Node> m_EmptyImage;
    Handle<Node> m_HaveImage;
    Handle<Node> m_UsedImage;

    REFLECT(CUIZivodoHeritageSlotItem, m_EmptyImage, m_HaveImage, m_UsedImage)
};

/// The festival's heritage: the mission that earns picks, the picks earned and spent, and the rewards they buy.
class CUIZivodoHeritage : public Behaviour {
public:
    void Open();
    void OnClickMoveDungeon();
    void OnClickOpenHeritage();
    void OnClickHeritageRewardInfoButton() { OnClickOpenHeritage(); }

    /// The state of each of `slots` slots with `have` picks held and `used` spent.
    static std::vector<HeritageSlotState> SlotStates(int have, int used, int slots);

private:
    void Fill();

    Handle<Text> m_UseStaminaCountText;
    Handle<Text> m_HeritageSlotCountText;
    std::vector<Handle<CUIZivodoHeritageSlotItem>> m_HeritageSlotItems;
    std::vector<Handle<CUIItemThumbnailSlot>> m_RewardItemThumbnailSlots;

    REFLECT(CUIZivodoHeritage, m_UseStaminaCountText, m_HeritageSlotCountText, m_HeritageSlotItems,
            m_RewardItemThumbnailSlots, OnClickMoveDungeon, OnClickOpenHeritage, OnClickHeritageRewardInfoButton)
};

/// Spends heritage picks, of the festival or of the settlement, on rewards not yet taken.
class CUIZivodoHeritageOpenWindow : public PopupWindow {
public:
    void Open(std::function<void()> onOpen, EVENT_TYPE type);
    void OnClickScrollCell(Shared<CUIDisplayItem> item);
    void OnClickConfirm();
    void OnClickClose() { Close(); }

    int PickedCount() const { return int(m_SelectDisplayItems.size()); }
    int SelectMaxCount() const { return m_nSelectMaxCount; }

protected:
    void OnOpen() override;

private:
    void SetCountText();
    Routine CoConfirm();

    Handle<CUIDisplayItemScrollView> m_ScrollView;
    Handle<Text> m_SelectCountText;
    Handle<CUIItemToolTip> m_ItemToolTip;
    std::vector<Shared<CUIDisplayItem>> m_SelectDisplayItems;
    int m_nSelectMaxCount = 0;
    std::function<void()> m_OnOpen;
    EVENT_TYPE m_eEventType = EVENT_TYPE::ET_ZIVODO;
    bool m_bBusy = false;

    REFLECT(CUIZivodoHeritageOpenWindow, m_ScrollView, m_SelectCountText, m_ItemToolTip, OnClickConfirm, OnClickClose)
};
