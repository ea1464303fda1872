#pragma once

#include "features/recruit/recruit_data.h"
#include "features/shop/model/product_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CTweenGroupPlayer;
class CUIButton;
class CUIItemThumbnailSlot;
class Image;
class Text;
struct WSAssetConvertData;

using MileageGoods = Shared<CShopProductData>;

/// The mileage of a kind of banner: the asset whose icon is shown, the one whose amount is held, what it buys and the
/// notice under the list. The custom banner shows the elemental icon beside its own amount.
struct RecruitMileageKind {
    ASSET_TYPE Icon{};
    ASSET_TYPE Held{};
    PRODUCT_BUY_TYPE BuyType{};
    const char* Notice = "";
};

namespace RecruitMileage {
RecruitMileageKind KindOf(RECRUIT_TYPE type);
/// The heroes that a banner's mileage buys: for the standard and featured banners those of every running featured
/// banner, this one first; every demiurge's; every running festival's; otherwise the banner's own, or the custom
/// banner's chosen three.
std::vector<int> PickupIDsOf(const CUIRecruitData& banner, const RecruitBanners& all);
}  // namespace RecruitMileage

/// One hero for sale: the hero, or its pieces and the public pieces of its grade once owned, with its price.
class CUIRecruitMileageGoodsScrollCell : public CUIReuseCell<MileageGoods> {
public:
    void UpdateContent(const MileageGoods& goods) override;
    void Release() override;
    /// The buy button: the row's index goes to the list, which knows its product.
    void OnClickBuyButton() {
        if (const auto action = OnClickBuy) action(DataIndex);
    }

    std::function<void(int row)> OnClickBuy;

private:
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Handle<Text> m_RemainMileageText;
    Handle<Text> m_ProductNameText;
    MileageGoods m_Data;
    Handle<Image> m_MileageIconImage;
    bool m_bHaveCharacter = false;

    REFLECT(CUIRecruitMileageGoodsScrollCell, m_ItemThumbnailSlots, m_RemainMileageText, m_ProductNameText,
            m_MileageIconImage, OnClickBuyButton)
};

class CUIRecruitMileageGoodsScrollView : public CUIReuseScrollView<MileageGoods> {
public:
    std::function<void(const MileageGoods&)> OnClickBuy;

protected:
    void InitializeCell(Handle<CUIReuseCell<MileageGoods>> cell) override;

    REFLECT(CUIRecruitMileageGoodsScrollView)
};

/// Asks before a hero is bought with mileage: what comes, what it costs and what is held. True to buy.
class CUIRecruitMileageBuyConfirmPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(MileageGoods goods);

    void OnClickConfirm();
    void OnClickCancel();
    /// The hero at full power.
    void OnClickCharInfo();
    void ReleaseSlots();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<CUIButton> m_CharInfoButton;
    std::vector<Handle<CUIItemThumbnailSlot>> m_ItemThumbnailSlots;
    Handle<Node> m_CharacterTextObject;
    Handle<Node> m_PieceTextObject;
    Handle<Text> m_PieceTextWarning;
    Handle<Image> m_MileageIconImage;
    Handle<Text> m_CostText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    MileageGoods m_ShopProductData;
    int m_CharacterID = 0;

    REFLECT(CUIRecruitMileageBuyConfirmPopup, m_CharInfoButton, m_ItemThumbnailSlots, m_CharacterTextObject,
            m_PieceTextObject, Optional(m_PieceTextWarning), m_MileageIconImage, m_CostText, m_TweenGroupPlayer,
            OnClickConfirm, OnClickCancel, OnClickCharInfo)
};

/// The heroes that the current banner's mileage buys, with the balance, and the purchase with its show and reward.
class CUIRecruitMileageGoodsPopup : public PopupWindow {
public:
    /// `onDone` runs after each purchase, while the popup is open.
    void Open(Shared<CUIRecruitData> banner, std::function<void()> onDone);
    void OnClickBuy(const MileageGoods& goods);
    void Close() override;
    void Release() override;

    /// Whether a product belongs in the list: a hero the tables know, that this mileage buys now.
    bool CanRecruitProduct(const CShopProductData& goods) const;
    const std::vector<int>& PickupIDList() const { return m_PickupIDList; }

protected:
    void OnAwake() override;
    void OnOpen() override;

private:
    void SetData();
    /// The heroes that this banner's mileage buys, into `m_PickupIDList`.
    void SetPickupIDList();
    Routine RequestShopBuy(MileageGoods goods);

    Handle<CUIRecruitMileageGoodsScrollView> m_ScrollView;
    Handle<Text> m_MileageText;
    Handle<Text> m_NoticeOneText;
    Handle<Image> m_MileageIconImage;
    Handle<Node> m_EmptyObject;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    Shared<CUIRecruitData> m_CurrentRecruitData;
    std::vector<int> m_PickupIDList;
    std::vector<MileageGoods> m_MileageProductDatas;
    Handle<CUIRecruitMileageBuyConfirmPopup> m_MileageConfirmPopup;
    std::function<void()> m_Result;
    RoutineHandle m_CoBuy;

    REFLECT(CUIRecruitMileageGoodsPopup, m_ScrollView, m_MileageText, m_NoticeOneText, m_MileageIconImage,
            m_EmptyObject, m_TweenGroupPlayer)
};

/// What the left-over mileage of an ended period was exchanged for, shown by the lobby one at a time.
class CUIMileagePopup : public PopupWindow, public IWindowResult<> {
public:
    /// Done at once, showing nothing, for a kind of exchange that it does not know.
    Shared<WindowResult<>> Open(const WSAssetConvertData& convert);

    /// The notice comes and goes with its tweens alone, without the popup sounds.
    void Close() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Handle<Text> m_TimeEndMsgText;
    Handle<Text> m_PeriodText;
    Handle<Text> m_TitleText;
    Handle<Text> m_DescText;
    Handle<CUIItemThumbnailSlot> m_MileageSlot;
    Handle<CUIItemThumbnailSlot> m_MemoryStarSlot;
    Handle<Text> m_CountText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;

    REFLECT(CUIMileagePopup, m_TimeEndMsgText, Optional(m_PeriodText), m_TitleText, m_DescText, m_MileageSlot,
            m_MemoryStarSlot, m_CountText, m_TweenGroupPlayer)
};
