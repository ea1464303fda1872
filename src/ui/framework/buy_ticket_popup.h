#pragma once

#include "base/date_time.h"
#include "data/enums/stage_enums.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

struct CProductTemplet;
class CShopProductData;
class CUIItemUsePopup;
class CUIItemThumbnailSlot;
class Text;

/// Sells tickets of one kind for gold or crystals: up to two products of the general shop, each group offering its
/// first product that can still be bought. The screens that spend tickets open it with what to do after a purchase.
class CUIBuyTicketPopup : public PopupWindow {
public:
    static constexpr int STAMINA_ADMOB_ID = 1;

    void Open(TICKET_TYPE ticket, std::function<void()> afterPurchase = {});
    /// 0 and 1 are the products, 2 the advert.
    void OnClickProduct(int index);
    void OnClickConfirm();
    void OnClickClose() { Close(); }
    /// Does nothing while an advert is showing.
    void Close() override;
    bool OnTopSubMenuBackStep() override;
    bool OnTopMenuBackStep() override;

    /// The products of the general shop that the popup would offer for that ticket, in their order on screen.
    static std::vector<Shared<CShopProductData>> OfferedProducts(const std::vector<Shared<CShopProductData>>& shop,
                                                                 TICKET_TYPE ticket);
    /// What the player holds of the currency that pays for the product; -1 for a currency that is not sold for here.
    static int64_t OwnedForPrice(const CShopProductData& product);

    Handle<Node> m_RootBox01;
    Handle<Node> m_RootBox02;
    Handle<Node> m_RootStaminaAD;
    Handle<Text> m_ProductMaterialCount01;
    Handle<Text> m_ProductMaterialCount02;
    Handle<Text> m_ResetCountText01;
    Handle<Text> m_ResetCountText02;
    Handle<Text> m_ResetCountText03;
    Handle<Text> m_IntervalTimText;
    Handle<Text> m_buyPossibleText01;
    Handle<Text> m_buyPossibleText02;
    Handle<Text> m_titleText;
    Handle<Text> m_InfoText;
    Handle<CUIItemThumbnailSlot> m_MaterialSlot01;
    Handle<CUIItemThumbnailSlot> m_MaterialSlot02;
    Handle<CUIItemThumbnailSlot> m_RewardSlot01;
    Handle<CUIItemThumbnailSlot> m_RewardSlot02;
    Handle<CUIItemThumbnailSlot> m_RewardSlot01Extra;
    Handle<CUIItemThumbnailSlot> m_ADReward;
    Handle<CUIItemThumbnailSlot> m_ADRewardExtra;
    Handle<Node> m_ADShowIconObject;
    Handle<Node> m_ADSkipIconObject;
    /// The count picker of products sold by the count, and of adverts skipped by a buff.
    Handle<CUIItemUsePopup> m_ItemUsePopup;
    Handle<Node> m_Select01;
    Handle<Node> m_Select02;
    Handle<Node> m_Select03;
    Handle<Node> m_UnSelect01;
    Handle<Node> m_UnSelect02;
    Handle<Node> m_UnSelect03;

    int m_nSelectIndex = -1;
    Shared<CShopProductData> m_Product01;
    Shared<CShopProductData> m_Product02;
    std::function<void()> m_BuyCallBack;
    TICKET_TYPE m_eCurrentType = TICKET_TYPE::TICKET_STAMINA;
    std::map<TICKET_TYPE, std::vector<Shared<CShopProductData>>> m_TicketProductDic;
    /// The product offered for each product group.
    std::map<int, int> m_GroupIDDic;
    /// When the next advert may be shown, and how many are left today.
    DateTime m_EnableTime;
    int m_RemainCount = 0;
    bool m_bShowAD = false;
    /// Set by the advertising service's callbacks, and handled in the next frame.
    bool m_bShowComplete = false;
    bool m_bShowFail = false;

protected:
    void OnOpen() override;
    void Update() override;
    void Release() override;

private:
    /// Builds the offer afresh; with `thenOpen`, shows it.
    void SetProductList(bool force, bool thenOpen);
    void OpenOnList();
    void SetSlot(int index, const Shared<CShopProductData>& product);
    /// The second goods of the first offer, where its product has any.
    /// The information line that the second goods give, when they give one.
    std::optional<std::string> SetSecondGoods(const CProductTemplet& templet);
    void Purchase(Shared<CShopProductData> product);
    Routine CoPurchase(Shared<CShopProductData> product);
    /// The stamina advert's count, wait and rewards, and whether it is offered.
    void LoadAdvertState();
    std::string AdvertNotice() const;
    Routine CoAdvertTimer();
    Routine CoSkipAdverts();
    /// Claims `count` advert rewards; `skipped` when the advert-skip buff stood in for watching.
    void GetReward(bool skipped, int count);

    REFLECT(CUIBuyTicketPopup, m_RootBox01, m_RootBox02, Optional(m_RootStaminaAD), m_ProductMaterialCount01,
            m_ProductMaterialCount02, m_ResetCountText01, m_ResetCountText02, Optional(m_ResetCountText03),
            Optional(m_IntervalTimText), m_buyPossibleText01, m_buyPossibleText02, m_titleText, m_InfoText,
            m_MaterialSlot01, m_MaterialSlot02, m_RewardSlot01, m_RewardSlot02, Optional(m_RewardSlot01Extra),
            Optional(m_ADReward), Optional(m_ADRewardExtra), Optional(m_ADShowIconObject), Optional(m_ADSkipIconObject),
            Optional(m_ItemUsePopup), m_Select01, m_Select02, Optional(m_Select03), m_UnSelect01, m_UnSelect02,
            Optional(m_UnSelect03), OnClickProduct, OnClickConfirm, OnClickClose)
};
