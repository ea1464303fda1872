/*
 * Shows what a recruit draw costs before it is made and reports the player's yes or no. The banner
 * is looked up by id; opening then works out the payment, fills the ticket and cash rows, and only
 * after that writes the title and the explaining line, whose crystal warning depends on the price
 * just found. That price is read again when the player confirms, so display and check share one
 * figure. The ticket helpers read an id as an asset type or as an item id, according to the
 * banner's ticket type.
 */
#include "ui/recruit/recruit_confirm_popup.h"

#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/shop/recruit_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/text.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "ui/display/asset_names.h"
#include "ui/framework/message_box.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/common_sprites.h"

namespace {

using enum RECRUIT_BUY_TYPE;

// Both ends belong to the range, which maps in order onto the RECRUIT_ITEM_ICON values 1 to 8;
// widening it needs icons for the new values too.
constexpr int FirstTicketItem = 1000001;
constexpr int LastTicketItem = 1000008;
constexpr int CrystalShopTab = 7;

bool IsAssetTicket(const CRecruitGroupTemplet& group) { return group.RecruitTicketType == RTT_ASSET::RTT_ASSET; }

}  // namespace

int64_t RecruitTickets::Held(const CRecruitGroupTemplet& group, int ticketID) {
    // Ids of zero or below are turned away before the cast, so they are never looked up as an
    // asset or an item.
    if (ticketID <= 0) return 0;
    if (IsAssetTicket(group)) return CPlayer::GetAssetQuantity(ASSET_TYPE(ticketID));
    // A ticket type that is neither names nothing the player holds.
    if (group.RecruitTicketType != RTT_ASSET::RTT_ITEM) return 0;
    const auto item = CPlayer::ItemInventory().GetItemFromTempleteID(ticketID);
    return item ? item->Quantity : 0;
}

// Both held amounts are handed over whatever the buy type, the free ticket's first; a ticket the
// banner lacks counts as 0.
RecruitPayment RecruitTickets::PlanFor(const CRecruitGroupTemplet& group, RECRUIT_BUY_TYPE type) {
    return RecruitPayments::Plan(group, type, Held(group, group.RecruitTicketID_FREE),
                                 Held(group, group.RecruitTicketID));
}

Shared<Sprite> RecruitTickets::Icon(const CRecruitGroupTemplet& group, int ticketID) {
    if (IsAssetTicket(group)) return CUICommonSprites::GetIcon(ASSET_TYPE(ticketID));
    // Outside the range there is no sprite, and SetTicketRow then leaves the picture as it was.
    if (ticketID < FirstTicketItem || ticketID > LastTicketItem) return nullptr;
    // Item 1000003 gives 1000003 - 1000001 + 1 = 3.
    return CUICommonSprites::GetIcon(RECRUIT_ITEM_ICON(ticketID - FirstTicketItem + 1));
}

std::string RecruitTickets::Name(const CRecruitGroupTemplet& group, int ticketID) {
    if (IsAssetTicket(group)) return CUtilUI::GetAssetName(ASSET_TYPE(ticketID));
    const auto item = ItemTables::Instance().GetItemTemplet(ticketID);
    return item ? GetML(item->NameIDSymbol) : "";
}

Shared<WindowResult<bool>> CUIRecruitConfirmPopUp::Open(int nGroupID, RECRUIT_BUY_TYPE eType) {
    const auto result = NewResult();
    m_nGroupID = nGroupID;
    m_eRecruitBuyType = eType;
    m_Templet = RecruitTables::Instance().GetRecruitGroupTemplet(nGroupID);
    // Figures of an earlier opening are cleared before the banner is tested, so Payment() does not
    // give the old plan when the banner is not found.
    m_Payment = {};
    m_AssetPrice = 0;
    if (!m_Templet) {
        // An unknown banner never opens the window: the caller gets a result already answered with
        // false.
        result->Done(false);
        return result;
    }
    OpenUI();
    return result;
}

bool CUIRecruitConfirmPopUp::IsCrystalBanner() const {
    // Reads the banner without a test, so it may be called only after Open has found one.
    return m_Templet->AssetType == ASSET_TYPE::AT_CRYSTAL || m_Templet->AssetType == ASSET_TYPE::AT_CRYSTAL_FREE;
}

std::string CUIRecruitConfirmPopUp::CurrencyName() const { return CUtilUI::GetAssetName(m_Templet->AssetType); }

void CUIRecruitConfirmPopUp::OnOpen() {
    PopupWindow::OnOpen();
    // Must come before the texts below: it sets m_AssetPrice, which the free crystal warning
    // reads.
    InitTickets();

    const bool equipment = m_Templet->RecruitType == RECRUIT_TYPE::EQUIPMENT_SELECTION;
    const bool ten = m_eRecruitBuyType == RBT_RECRUIT_10;
    const bool draw = m_eRecruitBuyType == RBT_CRYSTAL || m_eRecruitBuyType == RBT_RECRUIT_1 || ten;
    // What the popup is not opened for keeps what it shows.
    std::string explain = m_ExplainText->GetText();
    // Equipment is tested first, so a paid crystal draw on an equipment banner gets the equipment
    // wording for one draw.
    if (draw && equipment) {
        m_TitleText->SetText(GetML(ten ? "SYS_EQUIP_GACHA_10" : "SYS_EQUIP_GACHA_01"));
        explain = GetML("SYS_EQUIP_GACHA_CUSTOM_DESC_06", ten ? 10 : 1);
    } else if (m_eRecruitBuyType == RBT_CRYSTAL) {
        // The single draw's line names what it spends: here the paid crystals.
        m_TitleText->SetText(GetML("SYS_GACHA_ONE_RECRUIT"));
        explain = GetML("SYS_GACHA_ONE_RECRUIT_DESC", CUtilUI::GetAssetName(ASSET_TYPE::AT_CRYSTAL));
    } else if (draw) {
        m_TitleText->SetText(GetML(ten ? "SYS_GACHA_TEN_RECRUIT" : "SYS_GACHA_ONE_RECRUIT"));
        explain = GetML(ten ? "SYS_GACHA_TEN_RECRUIT_DESC" : "SYS_GACHA_ONE_RECRUIT_DESC", CurrencyName());
    }

    // Free crystals are spent first; the player is warned before paid ones go.
    if (m_eRecruitBuyType != RBT_CRYSTAL && IsCrystalBanner()) {
        // With a price of 300 and 120 free crystals the shortage is 180 and the warning is put
        // before the text; with 300 free ones it is 0 and nothing is added.
        const int64_t shortOfFree = m_AssetPrice - CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL_FREE);
        if (shortOfFree >= 1)
            explain = "<color=#CF1C1C>" + GetML("SYS_GEM_FREE_USE", shortOfFree) + "</color>\n" + explain;
    }
    m_ExplainText->SetText(explain);
}

void CUIRecruitConfirmPopUp::SetTicketRow(Handle<Node> row, Handle<Image> icon, Handle<Text> name, Handle<Text> count,
                                          int ticketID, int64_t amount) {
    // Nothing spent means the row stays hidden, as InitTickets left it, and the description is not
    // touched.
    if (amount <= 0) return;
    row->SetActive(true);
    count->SetText(std::to_string(amount));
    name->SetText(RecruitTickets::Name(*m_Templet, ticketID));
    if (const auto sprite = RecruitTickets::Icon(*m_Templet, ticketID)) icon->SetSprite(sprite);
    // Both rows write this same line. InitTickets fills the free row first, so when both kinds are
    // spent the other ticket's name is the one that stays.
    m_DescText->SetText(
        GetML("SYS_GACHA_RECRUIT_POPUP_NOTICE_2", RecruitTickets::Name(*m_Templet, ticketID), CurrencyName()));
}

void CUIRecruitConfirmPopUp::InitTickets() {
    // The rows are only ever switched on further down, so each opening has to hide them all first.
    m_TicketObj->SetActive(false);
    m_TicketNoMileageObj->SetActive(false);
    m_CashObj->SetActive(false);
    m_DescText->SetText("");

    const RECRUIT_TYPE type = m_Templet->RecruitType;
    m_NotiOneText->GetNode()->SetActive(m_eRecruitBuyType == RBT_RECRUIT_10);
    m_NotiOneText->SetText(
        GetML(type == RECRUIT_TYPE::EQUIPMENT_SELECTION ? "SYS_EQUIP_GACHA_DESC_01" : "SYS_RECRUIT_CONFIRM_TOOLTIP"));
    m_NotiTwoText->SetText(GetML(type == RECRUIT_TYPE::TELVA_FES             ? "SYS_RECRUIT_TOOLTIP_03"
                                 : type == RECRUIT_TYPE::EQUIPMENT_SELECTION ? "SYS_EQUIP_GACHA_CUSTOM_DESC_07"
                                                                             : "SYS_RECRUIT_TOOLTIP_02"));

    m_Payment = RecruitTickets::PlanFor(*m_Templet, m_eRecruitBuyType);
    m_AssetPrice = m_Payment.Price;
    // A paid crystal draw shows the plan's price as it stands and returns before any ticket row is
    // filled.
    if (m_eRecruitBuyType == RBT_CRYSTAL) {
        m_CashObj->SetActive(true);
        m_DescText->SetText(GetML("SYS_RECRUIT_PAID_CRYSTAL_USE"));
        m_CashNameText->SetText(CUtilUI::GetAssetName(ASSET_TYPE::AT_CRYSTAL));
        if (const auto sprite = CUICommonSprites::GetIcon(ASSET_TYPE::AT_CRYSTAL)) m_CashAssetImage->SetSprite(sprite);
        m_CashPriceText->SetText(Format("{0:N0}", m_AssetPrice));
        return;
    }

    SetTicketRow(m_TicketNoMileageObj, m_TicketNoMileageItemImage, m_TicketNoMileageNameText,
                 m_TicketNoMileagePriceText, m_Templet->RecruitTicketID_FREE, m_Payment.FreeTickets);
    SetTicketRow(m_TicketObj, m_TicketItemImage, m_TicketNameText, m_TicketPriceText, m_Templet->RecruitTicketID,
                 m_Payment.PaidTickets);
    if (m_Payment.Covered() <= 0) m_DescText->SetText(IsCrystalBanner() ? GetML("SYS_GACHA_RECRUIT_POPUP_NOTICE") : "");
    const int covered = m_Payment.Covered();
    const int draws = m_Payment.Draws;
    // With 10 draws and 4 covered, 6 times Price_1 is left to pay; with none covered it is 10
    // times. When the tickets cover everything the cash row stays hidden and m_AssetPrice keeps
    // the plan's price, which OnClickConfirm still compares.
    if (covered >= draws) return;

    // The draws that the tickets leave are priced one by one, a whole ten included.
    m_AssetPrice = int64_t(m_Templet->Price_1) * (covered < 1 ? draws : draws - covered);
    m_CashObj->SetActive(true);
    m_CashNameText->SetText(CurrencyName());
    if (const auto sprite = CUICommonSprites::GetIcon(m_Templet->AssetType)) m_CashAssetImage->SetSprite(sprite);
    m_CashPriceText->SetText(Format("{0:N0}", m_AssetPrice));
}

void CUIRecruitConfirmPopUp::OnClickConfirm() {
    int64_t means = 0;
    if (m_eRecruitBuyType == RBT_CRYSTAL) {
        means = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
    } else if (m_eRecruitBuyType == RBT_RECRUIT_1 || m_eRecruitBuyType == RBT_RECRUIT_10) {
        means =
            IsCrystalBanner() ? CPlayer::GetCrystalAssetQuantity() : CPlayer::GetAssetQuantity(m_Templet->AssetType);
    } else {
        // Other buy types get -1, which falls short of any price from 0 up and so leads to the
        // question instead of a yes.
        means = -1;
    }
    if (means >= m_AssetPrice) {
        // The answer is given before closing, because OnClose finishes the result without a value.
        m_Result->Done(true);
        Close();
        return;
    }
    Run(CoNotEnough());
}

Routine CUIRecruitConfirmPopUp::CoNotEnough() {
    const auto box =
        CUIMessageBox::QuestionMessage(GetML("SYS_ASSET_NOTENOUGH_TITLE"), GetML("SYS_ETHER_NOTENOUGH_MSG"))
            ->SetMove(GetML("SYS_MENU_GENERALSHOP"));
    // A refusal leaves the popup open and its result unanswered, so the player can still cancel or
    // try again.
    if (!co_await box->ResultButton()) co_return;
    m_Result->Done(false);
    Close();
    CUIManager::MoveWindow(MENU_STATE::SHOP, CrystalShopTab, false);
}

// The caller sees the same false here as when the player leaves for the shop.
void CUIRecruitConfirmPopUp::OnClickCancel() {
    m_Result->Done(false);
    Close();
}
