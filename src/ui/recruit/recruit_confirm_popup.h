#pragma once

#include "features/recruit/recruit_payment.h"
#include "ui/framework/window.h"

class CUIButton;
class Image;
class Text;

/// What a paid draw will cost: the free and paid tickets it spends and what is left to pay. The answer is true once the
/// player has confirmed and can pay.
class CUIRecruitConfirmPopUp : public PopupWindow, public IWindowResult<bool> {
public:
    Shared<WindowResult<bool>> Open(int nGroupID, RECRUIT_BUY_TYPE eType);

    void OnClickConfirm();
    void OnClickCancel();

    const RecruitPayment& Payment() const { return m_Payment; }

protected:
    void OnOpen() override;
    void OnClose() override { m_Result->Done(); }

private:
    void InitTickets();
    void SetTicketRow(Handle<Node> row, Handle<Image> icon, Handle<Text> name, Handle<Text> count, int ticketID,
                      int64_t amount);
    std::string CurrencyName() const;
    bool IsCrystalBanner() const;
    Routine CoNotEnough();

    Handle<CUIButton> m_DimButton;
    Handle<Text> m_TitleText;
    Handle<Text> m_ExplainText;
    Handle<CUIButton> m_CancelButton;
    Handle<CUIButton> m_ConfirmButton;
    Handle<Node> m_CashObj;
    Handle<Text> m_CashPriceText;
    Handle<Image> m_CashAssetImage;
    Handle<Text> m_CashNameText;
    Handle<Text> m_DescText;
    Handle<Text> m_NotiOneText;
    Handle<Text> m_NotiTwoText;
    Handle<Node> m_TicketObj;
    Handle<Text> m_TicketPriceText;
    Handle<Image> m_TicketItemImage;
    Handle<Text> m_TicketNameText;
    Handle<Node> m_TicketNoMileageObj;
    Handle<Text> m_TicketNoMileagePriceText;
    Handle<Image> m_TicketNoMileageItemImage;
    Handle<Text> m_TicketNoMileageNameText;

    RECRUIT_BUY_TYPE m_eRecruitBuyType{};
    int m_nGroupID = 0;
    /// What is left to pay in the banner's currency once the tickets are spent.
    int64_t m_AssetPrice = 0;
    Row<CRecruitGroupTemplet> m_Templet;
    RecruitPayment m_Payment;

    REFLECT(CUIRecruitConfirmPopUp, m_DimButton, m_TitleText, m_ExplainText, m_CancelButton, m_ConfirmButton, m_CashObj,
            m_CashPriceText, m_CashAssetImage, m_CashNameText, m_DescText, m_NotiOneText, m_NotiTwoText, m_TicketObj,
            m_TicketPriceText, m_TicketItemImage, m_TicketNameText, m_TicketNoMileageObj, m_TicketNoMileagePriceText,
            m_TicketNoMileageItemImage, m_TicketNoMileageNameText, OnClickConfirm, OnClickCancel)
};

namespace RecruitTickets {
/// What the player holds of a banner's ticket: an item's quantity or an asset's amount. 0 for no ticket.
int64_t Held(const CRecruitGroupTemplet& group, int ticketID);
/// The plan for the player's own tickets.
RecruitPayment PlanFor(const CRecruitGroupTemplet& group, RECRUIT_BUY_TYPE type);
/// The icon of a ticket: the recruit ticket of an item from 1000001 to 1000008, or an asset's own.
Shared<Sprite> Icon(const CRecruitGroupTemplet& group, int ticketID);
std::string Name(const CRecruitGroupTemplet& group, int ticketID);
}  // namespace RecruitTickets
