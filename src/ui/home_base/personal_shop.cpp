/*
 * Runs the personal shop window and its slots: draws the product list held by the facility
 * manager's personal shop part, sells single slots and pays for redraws. Both the opening of the
 * window and an answered request end in SetShopPage, which refills the slots, the redraw button
 * and the countdown from that shared part. When the countdown runs out, it asks for new product
 * data itself. Two flags guard the window: m_bRequesting holds back a second purchase or redraw
 * while one is under way, and m_IsRefeshLock stops slot clicks while the draw is out of date.
 */
#include "ui/home_base/personal_shop.h"

#include "account/help_desk_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/modes/home_base_tables.h"
#include "data/shop/product_records.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/home_base/personal_shop_product.h"
#include "features/home_base/personal_shops.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "foundation/text.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "scenes/agit_scene.h"
#include "ui/controls/button.h"
#include "ui/display/asset_names.h"
#include "ui/display/description_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/home_base/personal_shop_goods.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/shop/shop_cells.h"
#include "ui/shop/shop_shortcut.h"
#include "ui/thumbnails/item_slot.h"

namespace {

CFacilityManager::CPersonalShop& PersonalShopPart() { return CFacilityManager::PersonalShop(); }

// The list and the buy popup pass products as the base type, so each caller here checks the result
// before using it.
Shared<CPersonalShopProductData> AsPersonal(const Shared<CShopProductData>& product) {
    return product.As<CPersonalShopProductData>();
}

}  // namespace

// A slot

std::string CUIPersonalShopScrollCell::RequiredEnchantName(int slot) {
    // An expansion step opens the slot three above it, so step 1 answers for slot 4 and step 2 for
    // slot 5. Other shop upgrades are passed over by type, and the first match wins.
    for (const auto row : HomeBaseTables::Instance().GetFacilityTemplets(FACILITY_CATEGORY_TYPE::FCT_SHOP)) {
        if (row->FacilityEnchantType == FACILITY_ENCHANT_TYPE::FET_SHOP_EXPAND && row->FacilityEnchantStep + 3 == slot)
            return row->EnchantName();
    }
    return {};
}

// The list reuses cells, so the three parts go off first and the rest turns on only what this slot
// needs. Without that, a lock or dim from the previous content would stay. Data that is not a
// personal shop product leaves the cell blank.
void CUIPersonalShopScrollCell::UpdateContent(const Shared<CShopProductData>& data) {
    m_Root->SetActive(false);
    m_LockObj->SetActive(false);
    m_DimImage->SetActive(false);
    const auto product = AsPersonal(data);
    if (!product) return;

    // A slot shows the lock when it has no product or no product row, as well as when its number
    // is above the open slot count. With 4 open slots, slot 5 is locked even if the data names a
    // product for it. When no upgrade matches the slot, the lock appears with an empty line.
    if (product->ProductID == 0 || !product->Templet || product->Slot > PersonalShopPart().ShopSlotCount()) {
        const std::string upgrade = RequiredEnchantName(product->Slot);
        m_RequireEnchantText->SetText(upgrade.empty() ? std::string()
                                                      : Format("{0} {1}", GetML("SYS_MENU_FACILITY"), upgrade));
        m_LockObj->SetActive(true);
        return;
    }

    const CProductTemplet& row = *product->Templet;
    m_Root->SetActive(true);
    GetNode()->SetName(std::to_string(product->ProductID));
    PersonalShopGoods::SetThumbnail(*m_ItemThumbnail, product->GetUIItemType(), row);
    if (m_PieceObj) m_PieceObj->SetActive(row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE);
    m_ItemNameText->SetText(PersonalShopGoods::Name(row));
    // With a discount, the row's own PriceValue appears as the list price beside the rate, so a
    // rate of 20 reads "-20%". The price to pay comes from product->Price() below and is set with
    // or without a discount.
    m_DiscountObj->SetActive(product->DiscountRate != 0);
    if (product->DiscountRate != 0) {
        m_DiscountPriceText->SetText(Format("{0:N0}", row.PriceValue));
        m_DiscountRateText->SetText(Format("-{0}%", product->DiscountRate));
    }
    m_PriceIconImage->SetSprite(product->GetIcon(true));
    m_PriceText->SetText(Format("{0:N0}", product->Price()));
    // Any state other than ENABLE dims the slot, not just a used-up purchase count, while
    // OnClickShopItem gives its message for LIMIT_COUNT alone.
    m_DimImage->SetActive(product->IsBuy() != CShopProductData::SHOP_BUY_CHECK::ENABLE);
}

// The window

std::string CUIPersonalShop::RefreshButtonText(int remaining, int maximum) {
    // With 2 of 5 redraws left the label ends in " (2/5)"; with a maximum of 100 it carries no
    // count.
    std::string text = GetML("SYS_PERSONALSHOP_REFRESH_COUNT");
    if (maximum <= 99) text += Format(" ({0}/{1})", remaining, maximum);
    return text;
}

// Hours() is the part within the day, not the total, so a span of 1 day, 2 hours, 3 minutes and 4
// seconds reads as 2 hours, 3 minutes and 4 seconds.
std::string CUIPersonalShop::RemainText(TimeSpan remaining) {
    const std::string parts =
        Format("{0} {1} {2} {3}", GetML("SYS_AGIT_SHOP_DATE"), GetML("SYS_HOUR", remaining.Hours()),
               GetML("SYS_MINUTE", remaining.Minutes()), GetML("SYS_SECOND", remaining.Seconds()));
    return GetML("SYS_GUILD_RAID_TIME_INFO", parts);
}

TextHash CUIPersonalShop::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_PERSONALSHOP"); }

void CUIPersonalShop::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_ALL_MENU, TT_TITLE, TT_MAIL, TT_CHAT, TT_FACILITY};
}

// The slots report clicks through the scroll view's action, so it has to be set before the first
// list is shown. SetShopPage disables the redraw button at zero, while OnClickRefresh still has a
// message for that case.
void CUIPersonalShop::OnAwake() {
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickShopItem(product); });
    m_RefreshButton->m_UseDisableClick = true;
}

void CUIPersonalShop::OnOpen() {
    // The limited shop's way here goes through the black panel.
    CUIManager::Instance().SetVisibleBlackPanel(false);
    if (const auto scene = CAgitScene::Instance()) scene->SetFacilityCam(FACILITY_CATEGORY_TYPE::FCT_SHOP, true);
    // The slots stand in one row and never scroll; a purchase left open from the last visit is not taken up again.
    if (const auto popup = CUIManager::Instance().FindLoaded("CUIShopProductBuyPopup"); popup && popup->IsOpen)
        BuyPopup()->Close();
    m_ScrollView->ScrollEnable(false);
    // A flag left true would make ReqBuyItem and the redraw question refuse all requests, so each
    // visit starts with it cleared.
    m_bRequesting = false;
    // A list already held is shown at once without a request. If it has gone out of date, the
    // countdown that SetShopPage starts finds no time left and asks for a new one.
    if (!PersonalShopPart().ProductList.empty())
        SetShopPage();
    else
        ReqProductData();
    PersonalShopPart().SetShowShopDatemTime(CPlayer::ServerTime_RealTime());
    m_LimitedPersonalShopBtn->GetNode()->SetActive(CFacilityManager::LimitedPersonalShop().IsOpen());
}

// Fetches the popup on first need and keeps the handle. OnTopSubMenuBackStep reads the member
// directly instead, so a back step does not fetch a popup that was never used.
Handle<CUIShopProductBuyPopup> CUIPersonalShop::BuyPopup() {
    if (!m_ShopProductBuyPopup) m_ShopProductBuyPopup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    return m_ShopProductBuyPopup;
}

void CUIPersonalShop::ReqProductData() { Run(CoReqProductData()); }

Routine CUIPersonalShop::CoReqProductData() {
    co_await PersonalShopPart().CoCheckInfo();
    SetShopPage();
}

// Rebuilds the page from the shop part alone, so that part must be up to date before the call. It
// asks the server for nothing itself.
void CUIPersonalShop::SetShopPage() {
    std::vector<Shared<CShopProductData>> products(PersonalShopPart().ProductList.begin(),
                                                   PersonalShopPart().ProductList.end());
    m_ScrollView->SetData(std::move(products));
    const int maximum = PersonalShopPart().MaxRefreshCount();
    // RefreshCount counts the redraws used: 3 used of 5 leaves 2, and the button is disabled once
    // none are left.
    const int remaining = maximum - PersonalShopPart().RefreshCount;
    m_RefreshButtonText->SetText(RefreshButtonText(remaining, maximum));
    m_RefreshButton->SetInteractable(remaining > 0);
    // The lock is lifted only when there is time left again. If the data still has no time left,
    // the restarted countdown waits before it asks again.
    if (PersonalShopPart().RefreshRemainTime() > TimeSpan::Zero()) m_IsRefeshLock = false;
    // Stopping the old countdown first keeps a single one running, however often the page is
    // rebuilt.
    CExtension::StopAndStartCoroutine(this, m_CoRefresh, CheckRefreshTime());
}

// Runs until it is stopped, in three states: time left, so the text is updated each frame; time
// just up, so the lock is set and data requested; locked, so it waits 3 seconds, unlocks and, if
// there is still no time left, asks again. An answer that brings a new time reaches SetShopPage,
// which starts this routine afresh.
Routine CUIPersonalShop::CheckRefreshTime() {
    while (true) {
        const TimeSpan remaining = PersonalShopPart().RefreshRemainTime();
        if (remaining > TimeSpan::Zero()) {
            m_RefreshRemainText->SetText(RemainText(remaining));
            co_await EndOfFrame();
        } else if (m_IsRefeshLock) {
            co_await WaitSeconds(3);
            m_IsRefeshLock = false;
        } else {
            m_RefreshRemainText->SetText(GetML("SYS_AGIT_SHOP_UPDATE"));
            // The lock is set before the loop comes round, since this branch has no wait of its
            // own: the next pass then takes the 3-second wait instead of requesting again at once.
            m_IsRefeshLock = true;
            ReqProductData();
        }
    }
}

// Clicks are ignored while the lock is set, because the slots may still show the old draw. A
// product with its count used up gets a message; the others go to the buy popup, which hands the
// chosen product and count back to ReqBuyItem.
void CUIPersonalShop::OnClickShopItem(Shared<CShopProductData> product) {
    if (m_IsRefeshLock || !product || !product->Templet) return;
    if (product->IsBuy() == CShopProductData::SHOP_BUY_CHECK::LIMIT_COUNT)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT")));
    const auto personal = AsPersonal(product);
    if (!personal) return;
    BuyPopup()->Open(personal,
                     Guard([this](Shared<CShopProductData> chosen, int count) { ReqBuyItem(chosen, count); }));
}

void CUIPersonalShop::ReqBuyItem(Shared<CShopProductData> data, int count) {
    const auto product = AsPersonal(data);
    if (!product || !product->Templet || count < 1 || m_bRequesting) return;
    if (!product->IsPurchasable(1)) return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));
    // Only equipment is held back by a full bag; other goods go on to the request.
    if (PersonalShopGoods::IsEquipment(*product->Templet) && CPlayer::ItemInventory().IsInventoryFull()) return;
    Run(CoBuy(product, count));
}

// The product is taken by value so that the shared data outlives the wait for the answer; its row
// is read again for the reward title.
Routine CUIPersonalShop::CoBuy(Shared<CPersonalShopProductData> product, int count) {
    m_bRequesting = true;
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, count, product->Num));
    // Cleared before the answer is checked, so a failed request does not block the next one. On
    // failure the routine ends here and the buy popup stays open.
    m_bRequesting = false;
    if (!answer) co_return;
    CUIManager& ui = CUIManager::Instance();
    BuyPopup()->Close();
    if (!answer->ResultInfoList.empty())
        ui.OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(
                GetML("SYS_PURCHASE_COMPLETE"),
                GetML("SYS_PRODUCT_BUY_COMPLETE", PersonalShopGoods::ItemOrProductName(*product->Templet)));
    ui.UpdateTopMenuProperty();
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    // The answer is not drawn directly: the shop data is checked again and the page rebuilt from
    // it, which updates the slot just bought.
    ReqProductData();
}

// Checks the redraw count first and the crystals second, so a player with neither is told about
// the count. Nothing is sent until the question is answered with yes.
void CUIPersonalShop::OnClickRefresh() {
    CUIManager& ui = CUIManager::Instance();
    const int maximum = PersonalShopPart().MaxRefreshCount();
    if (PersonalShopPart().RefreshCount >= maximum)
        return void(ui.SimpleMessage(GetML("SYS_PERSONALSHOP_REFRESH_MAX")));
    const int cost = PersonalShopPart().GetRefreshCost();
    if (CPlayer::GetCrystalAssetQuantity() < cost) return void(ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));

    std::string text = GetML("SYS_PERSONALSHOP_REFRESH_TOOLTIP_01");
    // Uses the same limit of 99 as the button label, so the question and the button agree on
    // whether to show the count.
    if (maximum <= 99)
        text +=
            "\\n" + GetML("SYS_PERSONALSHOP_REFRESH_TOOLTIP_02", maximum - PersonalShopPart().RefreshCount, maximum);
    const auto box = CUIMessageBox::QuestionMessage("", CUtilUI::GetUseCristalDesc(cost, text));
    if (!box) return;
    box->SetPrice(ASSET_TYPE::AT_CRYSTAL_FREE, cost);
    box->SetButton(Guard([this, cost](bool yes) {
        // The flag is read when the player answers, not when the question opens, since a request
        // may have started in between.
        if (yes && !m_bRequesting) Run(CoRefresh(cost));
    }));
}

Routine CUIPersonalShop::CoRefresh(int /*cost*/) {
    m_bRequesting = true;
    const auto answer = co_await CNetwork::Request(CWebREQ_PersonalShopRefresh());
    m_bRequesting = false;
    if (!answer) co_return;
    // Unlike CoBuy, this rebuilds the page with no further request, so it relies on the shop part
    // holding the new draw and count once the answer has arrived.
    SetShopPage();
    CUIManager::Instance().UpdateTopMenuProperty();
}

void CUIPersonalShop::OnClickFacility() {
    if (const auto scene = CAgitScene::Instance()) scene->OpenFacilityMain(FACILITY_CATEGORY_TYPE::FCT_SHOP);
}

void CUIPersonalShop::OnClickShopShortcut() {
    if (const auto shortcut = CUIManager::Instance().GetUI<CUIShopShortcut>()) shortcut->Open(SHOP_SHORTCUT_TYPE::AGIT);
}

void CUIPersonalShop::OnClickProb() {
    if (CHelpDeskManager::Instance()->IsInit()) CHelpDeskManager::Instance()->OpenSingleFaq("34");
}

void CUIPersonalShop::OnClickMoveLimitedPersonalShop() { CUIManager::MoveWindow(MENU_STATE::LIMITED_PERSONAL_SHOP); }

// An open buy popup takes the back step for itself: it closes and the step ends here. Only with no
// popup open does the window's own back step run.
bool CUIPersonalShop::OnTopSubMenuBackStep() {
    if (m_ShopProductBuyPopup && m_ShopProductBuyPopup->IsOpen) {
        m_ShopProductBuyPopup->Close();
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}
