#pragma once

#include "features/recruit/equipment_pickup.h"
#include "features/recruit/recruit_data.h"
#include "ui/framework/window.h"
#include "ui/lists/reuse_scroll_view.h"

#include <functional>
#include <vector>

class CTweenGroupPlayer;
class CUIItemThumbnailSlot;
class CUIItemToolTip;
class Image;
class Text;

using EquipMileageGoods = Shared<CRecruitEquipMileageGoodsData>;

/// One piece of the saved pick-up that equipment mileage buys, with its main options.
class CUIRecruitEquipMileageGoodsScrollCell : public CUIReuseCell<EquipMileageGoods>, public IReuseCellSelect {
public:
    static constexpr int MAX_MAIN_OPTION_COUNT = 2;

    void UpdateContent(const EquipMileageGoods& goods) override;
    void UpdateSelection() override;
    void OnCellClick() override;
    void Release() override;

private:
    Handle<CUIItemThumbnailSlot> m_ItemThumbnail;
    Handle<Text> m_ItemNameText;
    std::vector<Handle<Node>> m_MainOptionObjects;
    std::vector<Handle<Text>> m_MainOptionNameTexts;
    std::vector<Handle<Text>> m_MainOptionValueTexts;
    Handle<Node> m_SelectObject;
    EquipMileageGoods m_Data;

    REFLECT(CUIRecruitEquipMileageGoodsScrollCell, m_ItemThumbnail, m_ItemNameText, m_MainOptionObjects,
            m_MainOptionNameTexts, m_MainOptionValueTexts, m_SelectObject)
};

class CUIRecruitEquipMileageGoodsScrollView : public CUIReuseScrollView<EquipMileageGoods> {
public:
    void SetSelectedProductID(int productID);
    int SelectedProductID() const { return m_nSelectedProductID; }
    void Release() override;

protected:
    void InitializeCell(Handle<CUIReuseCell<EquipMileageGoods>> cell) override;

private:
    int m_nSelectedProductID = 0;

    REFLECT(CUIRecruitEquipMileageGoodsScrollView)
};

/// Asks before a piece is bought with equipment mileage: the piece, its price and what is held. True to buy.
class CUIRecruitEquipMileageBuyConfirmPopup : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(EquipMileageGoods goods);
    void OnClickConfirm();
    void OnClickCancel();
    void Release() override;

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    void Fill();

    Handle<CUIItemThumbnailSlot> m_ItemThumbnailSlot;
    Handle<Image> m_MileageIconImage;
    Handle<Text> m_CostText;
    Handle<CTweenGroupPlayer> m_TweenGroupPlayer;
    EquipMileageGoods m_Data;

    REFLECT(CUIRecruitEquipMileageBuyConfirmPopup, m_ItemThumbnailSlot, m_MileageIconImage, m_CostText,
            Optional(m_TweenGroupPlayer), OnClickConfirm, OnClickCancel)
};

/// The pieces of the saved pick-up, each with the options chosen for it, that equipment mileage buys outright.
class CUIRecruitEquipMileageGoodsPopup : public PopupWindow {
public:
    /// `onResult` runs after each finished purchase.
    void Open(Shared<CUIRecruitData> banner, std::function<void()> onResult);
    void Close() override;
    void Release() override;

    void OnClickConfirm();
    void OnClickClose() { Close(); }
    void OnClickItem(const EquipMileageGoods& goods);
    void SetSelectedData(int productID);

    /// The mileage goods of the saved pick-up, in the shop's order: a product of the equipment mileage whose recipe
    /// gives one of the three chosen pieces.
    static std::vector<EquipMileageGoods> CollectGoods(int recruitGroupID);
    const std::vector<EquipMileageGoods>& Goods() const { return m_MileageGoodsDataList; }
    const EquipMileageGoods& Selected() const { return m_SelectedData; }

protected:
    void OnOpen() override;

private:
    void SetData();
    Routine CoBuy(EquipMileageGoods goods);

    Handle<CUIRecruitEquipMileageGoodsScrollView> m_ScrollView;
    Handle<CUIItemToolTip> m_ItemToolTip;
    Handle<Text> m_MileageText;
    Handle<Image> m_MileageIconImage;
    Handle<Node> m_EmptyObject;
    std::vector<EquipMileageGoods> m_MileageGoodsDataList;
    Handle<CUIRecruitEquipMileageBuyConfirmPopup> m_MileageConfirmPopup;
    Shared<CUIRecruitData> m_CurrentRecruitData;
    EquipMileageGoods m_SelectedData;
    std::function<void()> m_Result;
    bool m_bInit = false;
    RoutineHandle m_CoBuy;

    REFLECT(CUIRecruitEquipMileageGoodsPopup, m_ScrollView, m_ItemToolTip, m_MileageText, m_MileageIconImage,
            m_EmptyObject, OnClickConfirm, OnClickClose)
};
