// The ticket purchase popup: which products it offers, how a slot shows its price and goods, and the purchase.

#include "ui/framework/buy_ticket_popup.h"
#include "ui/inventory/item_use_popups.h"

#include "account/ads_manager.h"
#include "account/platform/platform_manager.h"
#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/shop/shop_tables.h"
#include "engine/services/reporting.h"
#include "engine/ui/text.h"
#include "features/event_buffs/buff_system_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "net/wire/collection_records.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "player/user/user_messages.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/asset_names.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_item.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/time_texts.h"
#include "ui/dungeons/challenge_sweep_popup.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <set>

namespace {

using enum PRODUCT_BUY_TYPE;
using BuyCheck = CShopProductData::SHOP_BUY_CHECK;

/// The currency that a product is paid in, as the price slot shows it.
std::optional<UI_REWARD_ITEM_TYPE> PriceItemOf(PRODUCT_BUY_TYPE type) {
    // Has to cover the same currencies as OwnedForPrice: SetSlot shows a price only when both know
    // the currency, and nullopt hides it.
    switch (type) {
        case PBT_GOLD: return UI_REWARD_ITEM_TYPE::UIT_CREDIT;
        case PBT_CRYSTAL: return UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE;
        case PBT_FRIENDSHIP: return UI_REWARD_ITEM_TYPE::UIT_FRIENDSHIP;
        case PBT_PVP: return UI_REWARD_ITEM_TYPE::UIT_PVP;
        case PBT_CRYSTAL_PAID: return UI_REWARD_ITEM_TYPE::UIT_CRISTAL;
        case PBT_CHARACTER_PIECE: return UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE;
        default: return std::nullopt;
    }
}

/// How one kind of goods shows in a goods slot: its reward kind and the id it names.
std::optional<std::pair<UI_REWARD_ITEM_TYPE, int>> GoodsItemOf(PRODUCT_GOODS_TYPE type, int id) {
    // Gold and crystals need no id and give 0, while a ticket's id also decides its reward kind.
    // SetSecondGoods hides its slot on nullopt.
    switch (type) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: return std::pair(UI_REWARD_ITEM_TYPE::UIT_CREDIT, 0);
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: return std::pair(UI_REWARD_ITEM_TYPE::UIT_CRISTAL_FREE, 0);
        case PRODUCT_GOODS_TYPE::PGT_ITEM: return std::pair(UI_REWARD_ITEM_TYPE::UIT_ITEM, id);
        case PRODUCT_GOODS_TYPE::PGT_TICKET: return std::pair(CExtension::ConverToRewardItemType(TICKET_TYPE(id)), id);
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: return std::pair(UI_REWARD_ITEM_TYPE::UIT_CHARACTER_PIECE, id);
        default: return std::nullopt;
    }
}

// Gives an empty name for an item id that has no row, and for goods that are neither tickets nor
// items.
std::string NameOfGoods(const CProductTemplet& product) {
    if (product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_TICKET)
        return CUtilUI::GetTicketName(TICKET_TYPE(product.ProductGoodsID));
    if (product.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_ITEM) {
        const auto item = ItemTables::Instance().GetItemTemplet(product.ProductGoodsID);
        return item ? item->NameIDSymbol.GetText() : std::string();
    }
    return {};
}

/// What the information line says of a ticket on sale.
std::string TicketInfo(TICKET_TYPE ticket) {
    // Every ticket gets the general line; stamina alone gets a second one below it.
    std::string info = GetML("SYS_LACK_ASSET_TOOLTIP", CUtilUI::GetTicketName(ticket));
    if (ticket == TICKET_TYPE::TICKET_STAMINA) info += "\n" + GetML("SYS_PURCHASE_TICKET_TOOLTIP_001");
    return info;
}

}  // namespace

// Works in three passes: filter and sort by ID, keep one buyable product per group, then sort by
// screen position. It reads nothing from the popup, so it can be called without one.
std::vector<Shared<CShopProductData>> CUIBuyTicketPopup::OfferedProducts(
    const std::vector<Shared<CShopProductData>>& shop, TICKET_TYPE ticket) {
    std::vector<Shared<CShopProductData>> candidates;
    for (const Shared<CShopProductData>& product : shop) {
        // Null entries are expected here, since SetProductList passes on whatever its cast yields.
        // Later code can rely on each offered product having a Templet.
        if (!product || !product->Templet) continue;
        const CProductTemplet& templet = *product->Templet;
        // ChargePopupShop does two jobs: a value above zero admits the product to this popup, and
        // its size gives the place on screen.
        if (templet.ChargePopupShop > 0 && templet.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_TICKET &&
            templet.ProductGoodsID == int(ticket))
            candidates.push_back(product);
    }
    // The order by ID decides which product of a group wins below, so it must come before the
    // group pass.
    std::ranges::stable_sort(candidates, {}, [](const auto& product) { return product->Templet->ID; });

    std::vector<Shared<CShopProductData>> offered;
    std::set<int> groups;
    for (const Shared<CShopProductData>& product : candidates) {
        // This test stands before the group is recorded, so a product that can't be bought doesn't
        // use up its group. With IDs 11, 12 and 13 in group 5 and 11 sold out, 12 is offered and
        // 13 is dropped.
        if (product->IsBuy() != BuyCheck::ENABLE) continue;
        const int group = product->Templet->ProductGroupID;
        // Group 0 means no group, so any number of such products may pass.
        if (group != 0 && !groups.insert(group).second) continue;
        offered.push_back(product);
    }
    // A stable sort keeps products with equal ChargePopupShop in order of ID.
    std::ranges::stable_sort(offered, {}, [](const auto& product) { return product->Templet->ChargePopupShop; });
    return offered;
}

// Expects a product with a Templet. The -1 is distinct from owning 0: SetSlot hides the price for
// the former and shows a stock of 0 for the latter.
int64_t CUIBuyTicketPopup::OwnedForPrice(const CShopProductData& product) {
    switch (product.Templet->ProductBuyType) {
        case PBT_GOLD: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_GOLD);
        case PBT_CRYSTAL: return CPlayer::GetCrystalAssetQuantity();
        case PBT_FRIENDSHIP: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_FRIENDSHIP);
        case PBT_PVP: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_PVP);
        case PBT_CRYSTAL_PAID: return CPlayer::GetAssetQuantity(ASSET_TYPE::AT_CRYSTAL);
        case PBT_CHARACTER_PIECE: return CPlayer::CharacterInventory().GetPieceCount(0);
        default: return -1;
    }
}

// The ticket, the advert state and the callback are all set before SetProductList, because its
// answer leads to OpenOnList, which reads the ticket and the advert count.
void CUIBuyTicketPopup::Open(TICKET_TYPE ticket, std::function<void()> afterPurchase) {
    if (m_ItemUsePopup) m_ItemUsePopup->CloseIfOpen();
    // Hidden for every ticket first; only LoadAdvertState, which runs for stamina alone, can show
    // it again.
    if (m_RootStaminaAD) m_RootStaminaAD->SetActive(false);
    m_eCurrentType = ticket;
    if (ticket == TICKET_TYPE::TICKET_STAMINA) LoadAdvertState();
    m_BuyCallBack = std::move(afterPurchase);
    m_eCurrentType = ticket;
    SetProductList(false, true);
    m_bShowAD = false;
}

// Empties the current ticket's offer at once and refills it when the shop data arrives, so a
// reader in between finds an empty list.
void CUIBuyTicketPopup::SetProductList(bool force, bool thenOpen) {
    m_TicketProductDic[m_eCurrentType].clear();
    // The ticket is copied because m_eCurrentType may change before the answer comes; the products
    // must be filed under the ticket they were asked for.
    const TICKET_TYPE ticket = m_eCurrentType;
    CPlayer::UIDataScheduler().GetData(UI_DATA_SCHEDULE::GENERAL_SHOP, force,
                                       Guard([this, ticket, thenOpen](const SchedulerList& list) {
                                           std::vector<Shared<CShopProductData>> shop;
                                           for (const auto& entry : list) shop.push_back(entry.As<CShopProductData>());
                                           m_TicketProductDic[ticket] = OfferedProducts(shop, ticket);
                                           // The group map describes only the list just built, so
                                           // entries of an earlier ticket are dropped.
                                           m_GroupIDDic.clear();
                                           for (const auto& product : m_TicketProductDic[ticket]) {
                                               if (const int group = product->Templet->ProductGroupID; group != 0)
                                                   m_GroupIDDic[group] = product->ProductID;
                                           }
                                           // An answer for a ticket that is no longer the current
                                           // one still refreshes the stored list but doesn't open
                                           // the popup.
                                           if (thenOpen && ticket == m_eCurrentType) OpenOnList();
                                       }));
}

void CUIBuyTicketPopup::OpenOnList() {
    const auto& list = m_TicketProductDic[m_eCurrentType];
    CUIManager& ui = CUIManager::Instance();
    // m_RemainCount keeps its value when another ticket is opened, so the ticket is checked as
    // well.
    const bool advertsLeft = m_eCurrentType == TICKET_TYPE::TICKET_STAMINA && m_RemainCount > 0;
    // With nothing to buy and no advert to watch, the player gets a message and the popup stays
    // shut.
    if (list.empty() && !advertsLeft) {
        ui.SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"));
        return;
    }
    // Only the first two offers have a slot: of three products, list[2] isn't shown.
    m_Product01 = list.empty() ? nullptr : list[0];
    m_Product02 = list.size() > 1 ? list[1] : nullptr;
    SetSlot(0, m_Product01);
    if (m_Product01) OnClickProduct(0);
    SetSlot(1, m_Product02);
    // Only the advert is left, so it becomes the selection. SetSlot returned early for both empty
    // slots and wrote no texts, which is why the title and the information line are set here.
    if (!m_Product01 && !m_Product02) {
        OnClickProduct(2);
        const std::string stamina = CUtilUI::GetTicketName(TICKET_TYPE::TICKET_STAMINA);
        m_InfoText->SetText(GetML("SYS_LACK_ASSET_TOOLTIP", stamina));
        m_titleText->SetText(GetML("SYS_PURCHASE_TITLE", stamina));
    }
    OpenUI();
}

void CUIBuyTicketPopup::OnOpen() {
    PopupWindow::OnOpen();
    // The advert count is the one the last stamina opening loaded.
    if (m_RemainCount > 0) Run(CoAdvertTimer());
}

// Needs the player's view count and the advert rows. Fills the fields that OpenOnList,
// CoAdvertTimer and OnClickConfirm go by later.
void CUIBuyTicketPopup::LoadAdvertState() {
    const WSAdMobData views = CPlayer::GetRemainAdMobCount(STAMINA_ADMOB_ID);
    const int most = ShopTables::Instance().GetAdMobTempletMaxCount(STAMINA_ADMOB_ID);
    // Rows are numbered by view from 1, so after 2 views the next reward is in row 3. When there
    // is no such row, the first one supplies the rewards and the wait.
    auto next = ShopTables::Instance().GetAdMobTemplet(STAMINA_ADMOB_ID, views.Count + 1);
    if (!next) next = ShopTables::Instance().GetAdMobTemplet(STAMINA_ADMOB_ID, 1);

    m_RemainCount = most - views.Count;
    // The count is clamped for display only; m_RemainCount itself may be below zero, and its
    // readers test for more than zero or for zero and less.
    if (m_ResetCountText03) m_ResetCountText03->SetText(GetML("SYS_ADMOB_COUNT", std::max(m_RemainCount, 0), most));
    const bool skipBuff = CBuffSystemManager::Instance().GetIsEnableADSkipBuff();
    // A time that can't be parsed counts as the earliest date.
    const DateTime last = DateTime::Parse(views.UpdateTime).value_or(DateTime::Min());
    // The wait runs from the last view: one at 10:00:00 with an IntervalTime of 600 allows the
    // next at 10:10:00. The skip buff removes the wait altogether.
    m_EnableTime = skipBuff || !next ? DateTime::Min() : last.AddSeconds(next->IntervalTime);

    const DisplayItemList rewards = next ? CUtilUI::GetDisplayItemListFromRewardID(next->RewardID) : DisplayItemList();
    // The index advances before the null check, so a slot that isn't bound still uses up its
    // reward and the other slot keeps its own.
    for (size_t index = 0; const Handle<CUIItemThumbnailSlot>& slot : {m_ADReward, m_ADRewardExtra}) {
        const Shared<CUIDisplayItem> item = index < rewards.size() ? rewards[index] : nullptr;
        ++index;
        if (!slot) continue;
        slot->GetNode()->SetActive(item != nullptr);
        if (item) slot->SetData(item);
    }
    if (m_IntervalTimText) {
        const bool ready = m_RemainCount <= 0 || m_EnableTime <= CPlayer::ServerTime_RealTime();
        m_IntervalTimText->SetText(ready ? AdvertNotice() : CUtilUI::GetRemainTimeText(m_EnableTime));
    }

    // With the skip buff no video plays, so the choice stays open to a platform without adverts.
    const bool offered = CPlatformManager::Platform()->IsSupportAD() || skipBuff;
    // Both conditions are needed: some way to take the advert, and at least one view left.
    if (m_RootStaminaAD) m_RootStaminaAD->SetActive(offered && m_RemainCount > 0);
    if (m_ADShowIconObject) m_ADShowIconObject->SetActive(!skipBuff);
    if (m_ADSkipIconObject) m_ADSkipIconObject->SetActive(skipBuff);
}

std::string CUIBuyTicketPopup::AdvertNotice() const {
    return GetML(CBuffSystemManager::Instance().GetIsEnableADSkipBuff() ? "SYS_ADVERTISEMENT_DELETE_NOTICE_2"
                                                                        : "SYS_ADMOB_OBTAIN");
}

// Refreshes the countdown once a second and ends by itself when the wait is over. m_EnableTime is
// read anew on each pass, so a reload changes the running countdown.
Routine CUIBuyTicketPopup::CoAdvertTimer() {
    while (m_IntervalTimText) {
        if (m_EnableTime <= CPlayer::ServerTime_RealTime()) {
            m_IntervalTimText->SetText(AdvertNotice());
            co_return;
        }
        m_IntervalTimText->SetText(CUtilUI::GetRemainTimeText(m_EnableTime));
        co_await WaitRealSeconds(1);
    }
}

void CUIBuyTicketPopup::Update() {
    // Exchange clears the flag as it reads it, so one finished advert leads to one claim and not
    // to a claim in every frame.
    if (std::exchange(m_bShowComplete, false)) {
        GetReward(false, 1);
    } else if (std::exchange(m_bShowFail, false)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_ADMOB_FAIL_TO_PLAY"));
        // The failure callback has already cleared m_bShowAD; otherwise this Close would return
        // without effect.
        Close();
    }
}

void CUIBuyTicketPopup::GetReward(bool skipped, int count) {
    // Taken before the request, because the rewards are worked out from the view count as it stood
    // before this claim.
    const int before = CPlayer::GetRemainAdMobCount(STAMINA_ADMOB_ID).Count;
    CWebREQ_UserAdMobReward request;
    request.AdID = STAMINA_ADMOB_ID;
    request.Count = count;
    CNetwork::Request(
        request, Guard([this, before, skipped, count](Shared<CWebRES_UserAdMobReward>) {
            DisplayItemList items;
            // Adds up the rows of the views just claimed: with 2 views before and a count of 3,
            // these are rows 3, 4 and 5. A view without a row adds nothing.
            for (int view = 1; view <= count; ++view) {
                if (const auto row = ShopTables::Instance().GetAdMobTemplet(STAMINA_ADMOB_ID, before + view))
                    CUtilUI::CombineDisplayItems(CUtilUI::GetDisplayItemListFromRewardID(row->RewardID), items);
            }
            RewardInfoList lines = CUtilUI::GetRewardInfosFromDisplayItems(items);
            CUIManager& ui = CUIManager::Instance();
            // Without reward lines no reward popup opens, but the steps after this block still
            // run.
            if (!lines.empty()) {
                const auto popup = ui.OpenReward(std::move(lines), true);
                if (skipped)
                    popup->SetTitleMessage(GetML("SYS_RECEIVED_REWARD"), GetML("SYS_ADVERTISEMENT_DELETE_NOTICE_1"));
            }
            CUITopMenu::UpdateProperties();
            if (const std::function<void()> action = m_BuyCallBack) action();
            CrashReports::Get().AddNote("Complete Get AD reward");
            Close();
        }));
}

// Any index other than 0 means the second box. A null product or one without a Templet hides the
// box and leaves the shared texts alone.
void CUIBuyTicketPopup::SetSlot(int index, const Shared<CShopProductData>& product) {
    const Handle<Node> root = index == 0 ? m_RootBox01 : m_RootBox02;
    if (!product || !product->Templet) {
        root->SetActive(false);
        return;
    }
    const CProductTemplet& templet = *product->Templet;
    const Handle<Text> owned = index == 0 ? m_ProductMaterialCount01 : m_ProductMaterialCount02;
    const Handle<Text> remaining = index == 0 ? m_ResetCountText01 : m_ResetCountText02;
    const Handle<Text> possible = index == 0 ? m_buyPossibleText01 : m_buyPossibleText02;
    const Handle<CUIItemThumbnailSlot> price = index == 0 ? m_MaterialSlot01 : m_MaterialSlot02;
    const Handle<CUIItemThumbnailSlot> goods = index == 0 ? m_RewardSlot01 : m_RewardSlot02;

    // The purchase limit and the can-buy notice exclude each other: exactly one of the two texts
    // is active.
    const bool limited = templet.ProductResetType != PRODUCT_RESET_TYPE::PRT_NONE;
    possible->GetNode()->SetActive(!limited);
    remaining->GetNode()->SetActive(limited);
    if (limited) remaining->SetText(CUtilUI::GetShopProductLimitText(*product));

    const int64_t have = OwnedForPrice(*product);
    // The notice, the stock and the price are filled only for a currency that both helpers know.
    if (const auto priceItem = PriceItemOf(templet.ProductBuyType); priceItem && have >= 0) {
        if (!limited)
            possible->SetText(
                GetML(have < templet.PriceValue ? "SYS_PURCHASE_NOT_AVAILABLE" : "SYS_PURCHASE_AVAILABLE"));
        owned->SetText(GetML("SYS_STOCK") + FormatValue(have, "N0"));
        price->GetNode()->SetActive(true);
        price->SetData(*priceItem, 0, templet.PriceValue);
    } else {
        // The slot is released as well as hidden, since it may still hold the price of a product
        // shown earlier.
        price->Release();
        price->GetNode()->SetActive(false);
    }

    // Reading the goods id as a ticket type holds because OfferedProducts admits only ticket
    // goods. A product from elsewhere would need its own conversion.
    const auto ticket = TICKET_TYPE(templet.ProductGoodsID);
    goods->SetData(CExtension::ConverToRewardItemType(ticket), templet.ProductGoodsID, templet.ProductGoodsValue);
    std::string info = TicketInfo(ticket);
    // The second goods speak last, as they are filled last.
    if (index == 0 && m_RewardSlot01Extra) {
        if (std::optional<std::string> second = SetSecondGoods(templet)) info = std::move(*second);
    }
    // QuantityType 1 is left out because CoPurchase asks for a count there, so the total isn't
    // known yet. For other products the price is the whole cost and can be stated here.
    if (templet.ProductBuyType == PBT_CRYSTAL && templet.QuantityType != 1)
        info += "\n" + CUtilUI::GetUseCristalDesc(templet.PriceValue);
    m_InfoText->SetText(info);
    m_titleText->SetText(GetML("SYS_PURCHASE_TITLE", NameOfGoods(templet)));
    root->SetActive(true);
}

// Expects m_RewardSlot01Extra to be bound; SetSlot checks that before calling. A nullopt answer
// means the information line of the first goods stays.
std::optional<std::string> CUIBuyTicketPopup::SetSecondGoods(const CProductTemplet& templet) {
    const auto goods = GoodsItemOf(templet.ProductGoodsType2, templet.ProductGoodsID2);
    // A known kind isn't enough: the amount must also be above zero, or the slot is hidden.
    const bool shown = goods && templet.ProductGoodsValue2 > 0;
    m_RewardSlot01Extra->GetNode()->SetActive(shown);
    if (!shown) return std::nullopt;
    const int64_t count =
        templet.ProductGoodsType2 == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE ? 0 : templet.ProductGoodsValue2;
    m_RewardSlot01Extra->SetData(goods->first, goods->second, count);
    switch (templet.ProductGoodsType2) {
        case PRODUCT_GOODS_TYPE::PGT_TICKET: return TicketInfo(TICKET_TYPE(templet.ProductGoodsID2));
        case PRODUCT_GOODS_TYPE::PGT_ITEM:
            if (const auto item = ItemTables::Instance().GetItemTemplet(templet.ProductGoodsID2))
                return GetML("SYS_LACK_ASSET_TOOLTIP", item->NameIDSymbol.GetText());
            return std::nullopt;
        default: return std::nullopt;
    }
}

// Stores the choice that OnClickConfirm acts on and turns on one selected marker at most. The null
// checks matter because the third pair is optional.
void CUIBuyTicketPopup::OnClickProduct(int index) {
    m_nSelectIndex = index;
    const Handle<Node> selects[] = {m_Select01, m_Select02, m_Select03};
    const Handle<Node> unselects[] = {m_UnSelect01, m_UnSelect02, m_UnSelect03};
    for (int i = 0; i < 3; ++i) {
        if (selects[i]) selects[i]->SetActive(i == index);
        if (unselects[i]) unselects[i]->SetActive(i != index);
    }
}

void CUIBuyTicketPopup::OnClickConfirm() {
    if (m_nSelectIndex == 2) {
        // A second click is ignored while an advert or the skip choice is under way, so neither
        // can start twice.
        if (m_bShowAD) return;
        // While this flag is set, Close does nothing. Each way out of this branch therefore has to
        // clear it: the two refusals here, both advert callbacks and CoSkipAdverts. A new path
        // that forgets it would keep the popup open.
        m_bShowAD = true;
        CUIManager& ui = CUIManager::Instance();
        if (m_RemainCount <= 0) {
            ui.SimpleMessage(GetML("SYS_ADMOB_NO_COUNT"));
            // The wait is over at the very second of m_EnableTime, as in CoAdvertTimer.
            m_bShowAD = false;
        } else if (m_EnableTime > CPlayer::ServerTime_RealTime()) {
            ui.SimpleMessage(GetML("SYS_ADMOB_INTERVAL_TIME"));
            m_bShowAD = false;
        } else if (CBuffSystemManager::Instance().GetIsEnableADSkipBuff()) {
            Run(CoSkipAdverts());
        } else {
            AdsManager::Instance()->ShowRewardedAd(
                Guard([this](const std::string& placement, int error, const std::string& message) {
                    // Both callbacks only log and set flags; the message, the claim and the
                    // closing are left to Update.
                    CDebug::LogWarning(Format("advert {0} failed: {1} {2}", placement, error, message));
                    m_bShowFail = true;
                    m_bShowAD = false;
                }),
                Guard([this](const std::string& placement, ServiceStatus) {
                    CDebug::LogWarning(Format("advert {0} is over", placement));
                    m_bShowAD = false;
                    m_bShowComplete = true;
                }));
        }
        return;
    }
    const Shared<CShopProductData> product = m_nSelectIndex == 0 ? m_Product01 : m_Product02;
    if (!product) return;
    CUIManager& ui = CUIManager::Instance();
    // The limit is tested first so that a sold-out product gets its own message and isn't reported
    // as a lack of money. The second test covers one unit; a larger count is chosen later, in
    // CoPurchase.
    if (product->IsBuy() == BuyCheck::LIMIT_COUNT) {
        ui.SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"));
    } else if (!product->IsPurchasable(1)) {
        ui.SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
    } else {
        Purchase(product);
    }
}

Routine CUIBuyTicketPopup::CoSkipAdverts() {
    // The buff skips the adverts themselves; the player says how many of those left to take, and until then the popup
    // stays as it is.
    const int count = m_ItemUsePopup ? co_await m_ItemUsePopup->AdRewardOpen(STAMINA_ADMOB_ID) : 0;
    // Cleared on cancelling too, and before GetReward, whose Close would otherwise be turned away.
    m_bShowAD = false;
    if (count <= 0) co_return;
    CrashReports::Get().AddNote("ADSkipBuff skip AD");
    GetReward(true, count);
}

void CUIBuyTicketPopup::Purchase(Shared<CShopProductData> product) { Run(CoPurchase(std::move(product))); }

// Takes the product by value, so the coroutine holds it through the wait for the picker even if
// the popup's own pointers are reset.
Routine CUIBuyTicketPopup::CoPurchase(Shared<CShopProductData> product) {
    // Stays 1 for products that aren't sold by the count, and when no picker is bound.
    int count = 1;
    // A product sold by the count asks how many first; none is no purchase.
    if (product->Templet->QuantityType == 1 && m_ItemUsePopup) {
        // Stamina is bought by the most the player can pay for; other tickets one at a time.
        count = co_await m_ItemUsePopup->Open(*product, m_eCurrentType == TICKET_TYPE::TICKET_STAMINA);
        // Cancelling ends here, before any request is sent.
        if (count < 1) co_return;
    }
    RequestBuilders::RequestShopBuy(
        CWebREQ_ShopBuy(product->ProductID, count, 0), Guard([this, product](Shared<CWebRES_ShopBuy> answer) {
            CUITopMenu::UpdateProperties();
            if (const auto sweep = CUIManager::Instance().FindOpen<CUIChallengeSweapPopup>()) sweep->UpdatePropertys();
            // Copied before the call, so the action may open this popup again and replace
            // m_BuyCallBack while it is still running.
            if (const std::function<void()> action = m_BuyCallBack) action();
            // The purchase may have used up a limit, so the offer is rebuilt, but without showing
            // the popup again as it is about to close.
            SetProductList(true, false);
            if (const auto rewards = CUIManager::Instance().OpenReward(answer->ResultInfoList, true))
                rewards->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                                         Format(GetML("SYS_PRODUCT_BUY_COMPLETE"), product->ProductName()));
            Close();
        }));
}

bool CUIBuyTicketPopup::OnTopSubMenuBackStep() {
    // The base class isn't asked while an advert is under way, so its own back handling doesn't
    // run.
    if (m_bShowAD) return true;
    return PopupWindow::OnTopSubMenuBackStep();
}

// An open count picker takes the back step for itself: it is cancelled and the answer is false. In
// every other case the answer is true.
bool CUIBuyTicketPopup::OnTopMenuBackStep() {
    if (!m_ItemUsePopup || !m_ItemUsePopup->IsOpen()) return true;
    m_ItemUsePopup->OnClickCancel();
    return false;
}

void CUIBuyTicketPopup::Close() {
    if (m_bShowAD) return;
    // A count still being chosen is no purchase.
    if (m_ItemUsePopup && m_ItemUsePopup->IsOpen()) m_ItemUsePopup->OnClickCancel();
    PopupWindow::Close();
    // The team screen is refreshed only if it is open, after this popup has closed.
    if (CUIManager::Instance().IsOpen("CUIDungeonTeam")) CUIManager::Instance().GetUI<CUIDungeonTeam>()->UpdateUI();
}

void CUIBuyTicketPopup::Release() {
    // Dropping the callback also frees whatever the opening screen captured in it.
    m_BuyCallBack = {};
    m_Product01 = m_Product02 = nullptr;
    for (const Handle<CUIItemThumbnailSlot>& slot :
         {m_MaterialSlot01, m_MaterialSlot02, m_RewardSlot01, m_RewardSlot02})
        if (slot) slot->Release();
}
