/*
 * Sells subscriptions in two places: a popup with a cell for each pack, and a page of the shop
 * with fixed slots. Both filter the shop's products, find the one for a subscription ID through
 * FindSubscriptionProduct, and pass purchases to the shop manager or to the ruin-island popup. The
 * popup cells do not call the popup; they send events, which its HandleEvent turns into closing,
 * clearing notice states or reloading. The popup therefore has to be attached to the event system
 * while it is open. The page instead reloads its lists on Open and draws from the refresh
 * callback.
 */
#include "ui/shop/subscribe.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "base/numeric.h"
#include "base/strings.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/io/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/collections.h"
#include "foundation/graphic_helpers.h"
#include "foundation/text.h"
#include "foundation/text_setters.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/ruin_island/ruin_island_entry_popups.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

namespace {

constexpr int FirstSubscriptionID = 900001;
constexpr int LastSubscriptionID = 900007;

// Both ends belong to the range: 900007 is accepted, 900008 is not. A new subscription ID outside
// it cannot be bought from the popup cell until the range is widened.
bool IsKnownSubscription(int id) { return id >= FirstSubscriptionID && id <= LastSubscriptionID; }

// Cuts off the part of a day: 2 days and 20 hours read as 2. Callers use it from one full day up,
// so it does not show 0.
std::string DaysText(TimeSpan remain) { return GetML("SYS_TIME_DAY", std::to_string(int(remain.TotalDays()))); }

void OpenRuinIslandBuyPopup(const Shared<CShopProductData>& product, const CUtils::ShopProductList& list) {
    if (const auto popup = CUIManager::Instance().GetUI<CUIRuinIslandSubScribeBuyPopup>())
        popup->Open(
            CUIRuinIslandSubScribeBuyPopupDataBuilder().SetProductData(product).SetProductListData(list).Build());
}

void ShowDisabled() { CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_DISABLE"), 2); }

void BuyAsPackage(const Shared<CShopProductData>& product, const CUtils::ShopProductList& list) {
    CShopManager::Instance()->OnClickPackageItemSlot(
        CShopBuyDatas::CShopBuyDataForPackageBuilder().SetProductData(product).SetProductList(list).Build());
}

}  // namespace

// The levels of a pack are separate products that share a group, so the group ID names the
// subscription. A product without a group, or without a template, goes by its own product ID.
int SubscriptionIDOf(const CShopProductData& product) {
    const int group = product.Templet ? product.Templet->ProductGroupID : 0;
    return group >= 1 ? group : product.ProductID;
}

// The category alone is not enough; the goods must also be of the daily type.
bool IsSubscriptionProduct(const CShopProductData& product) {
    return product.Templet && product.Templet->ProductCategory == PRODUCT_CATEGORY::PC_SUBSCRIBE &&
           product.Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_DAILY;
}

// The first match in list order wins, so the caller's filter decides which level of a pack is
// found. Null entries are skipped, and no match gives null.
Shared<CShopProductData> FindSubscriptionProduct(const CUtils::ShopProductList& list, int subscriptionID) {
    const auto found = std::ranges::find_if(list, [subscriptionID](const auto& product) {
        return product && SubscriptionIDOf(*product) == subscriptionID;
    });
    return found == list.end() ? nullptr : *found;
}

// Popup cells

std::pair<std::string, std::string> CUISubscribePopupScrollCell::Captions(TimeSpan remain, bool boughtBefore) {
    // Returns string keys, not texts, so callers put them through GetML. Less than a full day left
    // counts as run out: at 20 hours the button already offers a purchase and not an extension,
    // and the description depends on whether the pack was bought before.
    if (remain.TotalDays() < 1)
        return {"SYS_PURCHASE",
                boughtBefore ? "SYS_SUBSCRIBE_POPUP_TIME_EXPIRATION" : "SYS_SUBSCRIBE_POPUP_NEVER_PURCHASED"};
    return {"SYS_SUBSCRIBE_POPUP_EXTEND", "SYS_SUBSCRIBE_POPUP_TIME_INFO"};
}

void CUISubscribePopupScrollCell::SetSubscribeData(const CUISubscribeData& data) {
    // The cell keeps its own copy, because Refresh builds the entries in a local list and the
    // buttons need the data later.
    m_Data = MakeShared<CUISubscribeData>(data);
    const auto product = FindSubscriptionProduct(data.m_ProductList, data.m_TargetProductID);
    if (!product) return;

    // The former texture goes back to the resource manager before it is replaced; afterwards the
    // cell would have no reference left to return it by.
    if (const auto old = m_MainRawImg->GetTexture()) CResourceManager::Instance()->ReturnTexture(old);
    m_MainRawImg->SetTexture(CResourceManager::Instance()->GetTexture(BundleNames::Tex_Shop, data.m_ImgName));

    int boughtBefore = 0;
    // Counts over the wider list, which also holds levels that are not on offer now. A player who
    // bought another level of the pack is thus not told that it was never purchased.
    for (const auto& each : data.m_SubcribeProductList) {
        if (each && SubscriptionIDOf(*each) == data.m_TargetProductID) boughtBefore += each->BuyCount;
    }
    m_ProductTitleText->SetText(product->ProductName());

    const TimeSpan remain = CUtils::GetSubScripbeRemainTime(product);
    const auto [caption, description] = Captions(remain, boughtBefore > 0);
    // Only the description of a running subscription takes the number of days.
    m_ProductDescText->SetText(remain.TotalDays() < 1 ? GetML(description) : GetML(description, DaysText(remain)));
    m_BuyBtn->SetButtonText(GetML(caption));
    // Cells are filled again on each refresh. Without clearing, the handlers would pile up and one
    // click would buy several times.
    m_BuyBtn->OnClick.Clear();
    m_BuyBtn->OnClick.Add(Guard([this] {
        if (m_Data) OnClickBuy(*m_Data);
    }));
    m_InfoBtn->OnClick.Clear();
    m_InfoBtn->OnClick.Add(Guard([this] { OnClickInfo(); }));
}

void CUISubscribePopupScrollCell::Release() {
    // Clearing the image along with the return keeps a second Release, or the next
    // SetSubscribeData, from returning the same texture twice.
    if (const auto texture = m_MainRawImg->GetTexture()) {
        CResourceManager::Instance()->ReturnTexture(texture);
        m_MainRawImg->SetTexture(nullptr);
    }
}

void CUISubscribePopupScrollCell::OnClickBuy(const CUISubscribeData& data) {
    // Looked up again at the click and not taken from the time of drawing. The product may have
    // stopped being valid since then, in which case the player gets a message.
    const auto product = FindSubscriptionProduct(data.m_ProductList, data.m_TargetProductID);
    if (!product) return;
    if (!product->IsValidProduct()) return ShowDisabled();
    const int id = SubscriptionIDOf(*product);
    if (!IsKnownSubscription(id)) return;
    // The ruin-island pack is sold by the island's own popup, which gives the notice event itself once it is bought.
    if (id == CShopManager::m_RuinIslandPackID) return OpenRuinIslandBuyPopup(product, data.m_ProductList);
    OnClickPackageItemSlot(product, data.m_ProductList);
    // The event carries the subscription ID, not the product ID, since SetPrefStateKey picks the
    // notice states by it.
    CUIManager::Instance().Notify(IEventType::UI_SUBSCRIBE_POPUP_BUY, {id});
}

void CUISubscribePopupScrollCell::OnClickInfo() {
    if (!m_Data) return;
    const auto product = FindSubscriptionProduct(m_Data->m_ProductList, m_Data->m_TargetProductID);
    if (!product || !product->IsValidProduct()) return ShowDisabled();
    // The popup answers this event by closing itself, so it is sent before the shop opens on the
    // subscription tab.
    CUIManager::Instance().Notify(IEventType::UI_SUBSCRIBE_POPUP_INFO);
    CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::SUBSCRIBE, 0, 0);
}

void CUISubscribePopupScrollCell::OnClickPackageItemSlot(const Shared<CShopProductData>& product,
                                                         const CUtils::ShopProductList& list) {
    BuyAsPackage(product, list);
}

// The popup

Shared<WindowResult<>> CUISubscribePopup::OpenLobby() {
    // Made before OpenUI, so that OnClose finds it to complete. The local copy makes sure the
    // caller gets the result of this very opening, even if m_Result changes in the meantime.
    m_Result = MakeShared<WindowResult<>>();
    const auto result = m_Result;
    OpenUI();
    return result;
}

void CUISubscribePopup::OnOpen() {
    // The flag pairs each attach with one detach in OnClose, so opening twice does not attach the
    // popup twice.
    if (!m_bAttached) CUIManager::Instance().AttachEvent(this);
    m_bAttached = true;
    m_SubscribeNotiPrefStateSet.clear();
    // The saved states are numbers joined by commas, as SetPrefStateKey writes them. Spaces around
    // a number are trimmed, and a part that does not parse is skipped.
    for (const std::string& part : Split(Preferences().GetString(m_SubscribeNotiPrefKey), ',')) {
        if (const auto number = ParseInt(Trim(part)))
            m_SubscribeNotiPrefStateSet.insert(PlayerPrefsSubscribeNotiState(*number));
    }
    // Refresh hands both lists to the cells, so they must be filled first.
    SetProductList();
    Refresh();
    // The subscription popup opens to the closing chime.
    PlayOpenTween(UI_SOUND_TYPE::POPUP_CLOSE);
}

void CUISubscribePopup::OnClose() {
    if (m_bAttached) CUIManager::Instance().DetachEvent(this);
    m_bAttached = false;
    // Ends the wait of whoever called OpenLobby; there is no result if the popup was opened
    // another way.
    if (m_Result) m_Result->Done();
    // SetPrefStateKey only sets the string, and this call writes it out.
    Preferences().Save();
}

void CUISubscribePopup::SetProductList() {
    m_GroupsCurrentIDDic.clear();
    const auto all = CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP);
    m_SubcribeProductList.clear();
    m_ProductList.clear();
    for (const auto& product : all) {
        if (!product || !IsSubscriptionProduct(*product)) continue;
        // While the subscription category is locked, products that are not valid are kept too.
        // Otherwise a product has to be valid to enter the list.
        if (product->IsValidProduct() || CShopProductData::IsContentLocked(PRODUCT_CATEGORY::PC_SUBSCRIBE))
            m_SubcribeProductList.push_back(product);
    }
    // The narrower list holds what the cells offer: the current level of each group, and only if
    // it can be bought. The wider one remains for the question of earlier purchases.
    for (const auto& product : m_SubcribeProductList) {
        if (product->IsCurrentProductInGroup() && product->IsBuyable()) m_ProductList.push_back(product);
    }
}

void CUISubscribePopup::Refresh() {
    std::vector<CUISubscribeData> entries;
    // The fixed ID list sets the number and order of the entries, whatever is on sale. Each cell
    // then looks up its own product by the target ID.
    for (const int id : CShopManager::m_SubScribeProductIDs) {
        entries.push_back(CUISubscribeDataBuilder()
                              .SetTargetProductID(id)
                              .SetImgName(CShopManager::GetSubScribeProductImgName(id))
                              .SetProductList(m_ProductList)
                              .SetSubcribeProductList(m_SubcribeProductList)
                              .Build());
    }
    m_ScrollView->SetData(entries, false, true);
}

void CUISubscribePopup::SetPrefStateKey(int id) {
    using enum PlayerPrefsSubscribeNotiState;
    // Several IDs share one pair of states. Buying 900007 erases the adventure pair and leaves the
    // other two pairs alone; an ID named in no branch changes nothing in the set.
    if (IsAnyOf(id, 900001, 900003, 900005, 900006)) {
        m_SubscribeNotiPrefStateSet.erase(PrimiumPack3DayLeft);
        m_SubscribeNotiPrefStateSet.erase(PrimiumPackExpiry);
    } else if (IsAnyOf(id, 900002, 900007)) {
        m_SubscribeNotiPrefStateSet.erase(AdventurePack3DayLeft);
        m_SubscribeNotiPrefStateSet.erase(AdventurePackExpiryt);
    } else if (id == 900004) {
        m_SubscribeNotiPrefStateSet.erase(RuinIslandPack3DayLeft);
        m_SubscribeNotiPrefStateSet.erase(RuinIslandPackExpiryt);
    }
    // Written back in the form that OnOpen reads: states 1 and 4 become "1,4", and an empty set
    // clears the saved text.
    std::vector<std::string> parts;
    for (const auto state : m_SubscribeNotiPrefStateSet) parts.push_back(std::to_string(int(state)));
    Preferences().SetString(m_SubscribeNotiPrefKey, Join(parts, ","));
}

void CUISubscribePopup::HandleEvent(IEventType type, const EventArgs& args) {
    switch (type) {
        case IEventType::UI_SUBSCRIBE_POPUP_INFO: return Close();
        case IEventType::UI_SUBSCRIBE_POPUP_BUY:
            if (!args.empty()) SetPrefStateKey(EventArg<int>(args, 0));
            return;
        // A purchase changes counts and which level is on offer, so the lists are rebuilt before
        // the cells are drawn again.
        case IEventType::UI_CUISHOPBUY_END_CALLBACK: SetProductList(); return Refresh();
        default: return;
    }
}

// The shop's page

CUtils::ShopProductList CUIGeneralShopSubscribePageItem::PageProducts(const CUtils::ShopProductList& all) {
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        if (product && product->IsValidProduct() && IsSubscriptionProduct(*product) &&
            product->IsCurrentProductInGroup())
            listed.push_back(product);
    }
    return listed;
}

void CUIGeneralShopSubscribePageItem::Open(bool manual) {
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    // Filling and drawing wait for the refresh callback. Inside it the order matters: the page
    // list is filtered from the full one, and SetData reads the page list.
    CShopManager::Instance()->RefreshProductList(manual, Guard([this] {
                                                     m_CurrentProductList = CShopManager::Instance()->GetProductList();
                                                     m_CurrentPageProductList = PageProducts(m_CurrentProductList);
                                                     SetData();
                                                 }));
}

void CUIGeneralShopSubscribePageItem::OnClose() {
    GetNode()->SetActive(false);
    for (const auto& slot : {m_PrimiumSlot, m_AdventureSlot, m_RuinIslandSlot}) {
        if (slot) slot->Release();
    }
}

void CUIGeneralShopSubscribePageItem::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

void CUIGeneralShopSubscribePageItem::SetData() {
    UpdateTop();
    SetSlotData(m_PrimiumSlot, CShopManager::m_PrimiumPackID);
    SetSlotData(m_RuinIslandSlot, CShopManager::m_RuinIslandPackID);
}

void CUIGeneralShopSubscribePageItem::SetSlotData(const Handle<CUISubscribePageSlot>& slot, int subscriptionID) {
    if (!slot) return;
    const auto product = FindSubscriptionProduct(m_CurrentPageProductList, subscriptionID);
    // A subscription that is not on the page passes null, which makes the slot hide itself.
    slot->SetData(product ? CUISubscribePageSlotDataBuilder()
                                .SetShopProductData(product)
                                .SetCurrentPageProductList(m_CurrentPageProductList)
                                .Build()
                          : nullptr);
}

void CUIGeneralShopSubscribePageItem::OnClickBuy(int index) {
    // Index 0 means 900001 and any other index means 900002. Nothing happens if the page does not
    // list that subscription.
    if (const auto product = FindSubscriptionProduct(m_CurrentPageProductList, index == 0 ? 900001 : 900002))
        OnClickPackageItemSlot(product);
}

void CUIGeneralShopSubscribePageItem::OnClickPackageItemSlot(const Shared<CShopProductData>& product) {
    // Passes the full product list, whereas the slots pass only the page's subscriptions.
    BuyAsPackage(product, m_CurrentProductList);
}

// Page slots

void CUISubscribePageSlot::SetData(const Shared<CUISubscribePageSlotData>& data) {
    if (!data || !data->m_ShopProductData || !data->m_ShopProductData->Templet) {
        // Dropping the data along with hiding the slot leaves the buy handlers nothing to act on
        // from an earlier product.
        m_Data.Reset();
        GetNode()->SetActive(false);
        return;
    }
    m_Data = data;
    const auto& product = data->m_ShopProductData;
    const CProductTemplet& row = *product->Templet;
    GetNode()->SetActive(true);
    GetNode()->SetName(std::to_string(row.ID));
    m_PackageNameText->SetText(product->ProductName());
    // The picture belongs to the slot and not to the product, so it is loaded once: not again
    // while a texture is set or a load is already held in m_CoPicture.
    if (m_PictureImage && !m_PictureImage->GetTexture() && !m_CoPicture)
        m_CoPicture =
            CExtension::SetTextureOffFrame(*this, m_PictureImage, std::string(BundleNames::Tex_Shop), m_PictureName);

    // Hidden first, so a slot filled again does not keep the time of an earlier product. It comes
    // back only from one full day on, which matches the limit in Captions.
    if (m_RemainTimeObj) m_RemainTimeObj->SetActive(false);
    const TimeSpan remain = CUtils::GetSubScripbeRemainTime(product);
    if (remain.TotalDays() >= 1) {
        if (m_RemainTimeObj) m_RemainTimeObj->SetActive(true);
        m_RemainTimeText->SetText(GetML("SYS_GUILD_RAID_TIME_INFO", DaysText(remain)));
    }

    m_ShopBuyButton->Setup(product);

    // A lower level of a pack shows the highest level's price as its regular one.
    if (m_DiscountMsgObj) m_DiscountMsgObj->SetActive(false);
    m_DiscountPriceText->GetNode()->SetActive(false);
    if (row.ProductGroupID > 0) {
        Row<CProductTemplet> highest;
        // Finds the top level of the group. With levels 1 to 3, a level 1 product shows the price
        // of level 3, while the level 3 product itself shows no second price.
        for (const auto level : ProductTables::Instance().GetProductTempletGroups(row.ProductGroupID)) {
            if (!highest || level->ProductGroupLevel > highest->ProductGroupLevel) highest = level;
        }
        const std::string price =
            highest && row.ProductGroupLevel < highest->ProductGroupLevel ? StorePriceText(highest->ID) : std::string();
        // The price text may be empty, and then both the price and the discount mark stay hidden.
        if (!price.empty()) {
            m_DiscountPriceText->SetText(price);
            m_DiscountPriceText->GetNode()->SetActive(true);
            if (m_DiscountMsgObj) m_DiscountMsgObj->SetActive(true);
        }
    }

    m_SlotDimObject->SetActive(!product->IsBuyable());

    DisplayItemList items;
    CUtilUI::GetPackageGroupDisplayItemList(row.ProductGoodsID, items);
    // Runs over the text fields, not the items: with 3 fields and 2 items the third field is
    // hidden, and items beyond the last field are not shown.
    for (size_t line = 0; line < m_RewardTexts.size(); ++line) {
        const bool shown = line < items.size();
        m_RewardTexts[line]->GetNode()->SetActive(shown);
        if (shown) m_RewardTexts[line]->SetText(CExtension::ToCurrency(items[line]->m_nCount));
    }

    for (size_t tag = 0; tag < m_TagImages.size(); ++tag) {
        // The bounds check comes first, as a product may have fewer tags than the slot has images.
        // A missing tag and a tag without an icon both hide the image.
        const auto sprite =
            tag < product->TagImageList.size() ? CUICommonSprites::GetIcon(product->TagImageList[tag], false) : nullptr;
        m_TagImages[tag]->GetNode()->SetActive(bool(sprite));
        if (sprite) m_TagImages[tag]->SetSprite(sprite);
    }
    m_DescriptionText->SetText(GetML(m_DescriptionStrKey));
}

void CUISubscribePageSlot::OnClickBuy() {
    if (!m_Data || !m_Data->m_ShopProductData) return;
    if (m_Data->m_ShopProductData->ProductID == CShopManager::m_RuinIslandPackID)
        return OpenRuinIslandBuyPopup(m_Data->m_ShopProductData, m_Data->m_CurrentPageProductList);
    BuyPackageItemSlot();
}

void CUISubscribePageSlot::BuyPackageItemSlot() {
    // Checks the data itself, so it does not depend on OnClickBuy having done so.
    if (!m_Data || !m_Data->m_ShopProductData) return;
    BuyAsPackage(m_Data->m_ShopProductData, m_Data->m_CurrentPageProductList);
}
