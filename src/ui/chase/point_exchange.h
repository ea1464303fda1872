#pragma once

#include "data/modes/irregular_records.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <array>
#include <functional>
#include <vector>

class CShopProductData;
class CUIButton;
class CUIItemThumbnailSlot;
class Text;

/// One grade of the exchange: a row for each of the four kinds of points (groups 10 to 13). A kind without a row at
/// that grade has none.
struct CIrregularPassRewardData {
    int index = 0;
    std::array<Row<CIrregularChaseExchangeTemplet>, 4> templates{};
    bool Rewardable(int column) const;
};

struct CIrregularPassSpecialRewardData {
    Row<CIrregularChaseExchangeTemplet> template_;
};

class CUIIrregularPassPointScrollCell : public CUIReuseCell<Shared<CIrregularPassRewardData>> {
public:
    void UpdateContent(const Shared<CIrregularPassRewardData>& grade) override;
    void OnClickGetButton(int column);

    std::function<void(std::vector<int>)> OnReceive;

private:
    Handle<Text> TextPointB;
    Handle<Text> TextPointW;
    Handle<Text> TextBuyToolTip;
    Handle<Node> ObjPassTooltip;
    Handle<Node> ObjPassBG;
    std::vector<Handle<CUIItemThumbnailSlot>> thumbnail;
    std::vector<Handle<Node>> m_objRedDot;
    std::vector<Handle<Node>> m_objLock;
    std::vector<Handle<Node>> m_objGetButton;
    std::array<Row<CIrregularChaseExchangeTemplet>, 4> templates{};

    REFLECT(CUIIrregularPassPointScrollCell, TextPointB, TextPointW, TextBuyToolTip, ObjPassTooltip, ObjPassBG,
            thumbnail, m_objRedDot, m_objLock, m_objGetButton, OnClickGetButton)
};

class CUIIrregularPassScrollView : public CUIReuseScrollView<Shared<CIrregularPassRewardData>> {
public:
    std::function<void(std::vector<int>)> OnReceive;

protected:
    void InitializeCell(Handle<CUIReuseCell<Shared<CIrregularPassRewardData>>> cell) override;

    REFLECT(CUIIrregularPassScrollView)
};

class CUIIrregularPassSpecialScrollCell : public CUIReuseCell<Shared<CIrregularPassSpecialRewardData>> {
public:
    void UpdateContent(const Shared<CIrregularPassSpecialRewardData>& row) override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumnailSlot;

    REFLECT(CUIIrregularPassSpecialScrollCell, m_ItemThumnailSlot)
};

class CUIIrregularPassSpecialScrollView : public CUIReuseScrollView<Shared<CIrregularPassSpecialRewardData>> {
    REFLECT(CUIIrregularPassSpecialScrollView)
};

/// Sells the chase's pass, which opens the exchange's pass rewards for the season.
class CUIIrregularPassBuyPopup : public PopupWindow {
public:
    void Open(std::function<void()> bought);
    void OnClickBuy();
    void OnClickCancel() { Close(); }
    /// The closing sound is the one that `OnClose` plays, whichever way the popup goes.
    void Close() override { CloseAfterTween(UI_SOUND_TYPE::NONE); }

    /// The general shop's pass product, if the shop lists one.
    static Shared<CShopProductData> PassProduct();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    Routine CoBuy();

    // Looks of the template that the popup leaves as they are.
    std::vector<Handle<CUIItemThumbnailSlot>> thumbnail;
    Handle<Text> m_TextRemainTime;
    Handle<Text> m_TextPrice;
    Handle<CUIIrregularPassSpecialScrollView> m_ScrollView;
    Handle<Node> m_PremiumProduct;
    std::vector<Shared<CIrregularPassSpecialRewardData>> m_datas;
    std::function<void()> m_BuyCallBack;

    REFLECT(CUIIrregularPassBuyPopup, Optional(thumbnail), m_TextRemainTime, m_TextPrice, m_ScrollView,
            Optional(m_PremiumProduct), OnClickBuy, OnClickCancel)
};

/// The point exchange: each grade a point threshold with one reward for each kind of chase point; the last grades
/// belong to the pass.
class CUIIrregularPointExchange : public CUIWindow {
public:
    void Open();
    void OnClickReward(std::vector<int> ids);
    void OnClickRewardAll();
    void OnClickBuyPass();

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;
    std::string GetBgmGroupSound() override;

    /// Every grade has the same threshold in all four kinds, each above the grade before.
    static bool TableValidation();

protected:
    void OnOpen() override;

private:
    /// The first opening: the template's own background is remembered, and the list's receive taps come here.
    void Initialize();
    void UpdatePage();
    Routine CoReward(std::vector<int> ids);

    std::vector<Handle<Text>> m_TextPointCount;
    Handle<Text> m_TextRemainTime;
    Handle<CUIButton> m_buttonRecieveAll;
    Handle<CUIButton> m_buttonBuyPass;
    Handle<Text> m_TextBuyPass;
    Handle<CUIIrregularPassScrollView> m_ScrollView;
    std::vector<Shared<CIrregularPassRewardData>> m_datas;
    BG_TYPE m_BgTypeInit{};
    bool m_isInit = false;

    REFLECT(CUIIrregularPointExchange, m_TextPointCount, m_TextRemainTime, m_buttonRecieveAll, m_buttonBuyPass,
            m_TextBuyPass, m_ScrollView, OnClickRewardAll, OnClickBuyPass)
};
