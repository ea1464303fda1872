/*
 * Fills and runs the purchase popup for one shop product, either as a plain confirmation or with a
 * slider for the count. The Open overloads lead to one private Open, which stores the request in
 * members, picks the layout with IsSoldInQuantities and shows the window last. The layout methods
 * read m_ProductData, m_OpenData and m_bPersonalShop, so these must be set before them.
 * UpdateCount keeps count, price and message together, and OnClickBuy hands product and count to
 * the caller's callback, which does the buying. OnClose drops what the request stored.
 */
#include "ui/shop/product_buy_popup.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/characters/growth_tables.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/home_base/personal_shop_product.h"
#include "features/progression/missions/mission_data.h"
#include "features/progression/missions/mission_manager.h"
#include "features/shop/model/product_data.h"
#include "foundation/common_define.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/controls/character_pictures.h"
#include "ui/display/asset_names.h"
#include "ui/display/description_texts.h"
#include "ui/display/number_texts.h"
#include "ui/display/shop_helpers.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

// Both the category and the goods type must say pieces; such a product is named after its
// character's piece and not by its own row.
bool SellsPiecesOf(const CProductTemplet& row) {
    return row.ProductCategory == PRODUCT_CATEGORY::PC_PIECE &&
           row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE;
}

void SetIcon(const Handle<Image>& image, Row<CProductTemplet> row) {
    const auto icon = CUtilUI::GetProductBuyIcon(row, false);
    // Without an icon the image is hidden, so it cannot go on showing the sprite of the product
    // before.
    image->GetNode()->SetActive(bool(icon));
    if (icon) image->SetSprite(icon);
}

/// The second goods, which a product has when `ProductGoodsID2` is set; the kinds that a second line may be.
std::optional<ItemSlotEntry> SecondGoods(const CProductTemplet& row) {
    using enum UI_REWARD_ITEM_TYPE;
    const int id = row.ProductGoodsID2;
    const int64_t value = row.ProductGoodsValue2;
    switch (row.ProductGoodsType2) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: return ItemSlotEntry{.Type = UIT_CREDIT, .Count = value};
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: return ItemSlotEntry{.Type = UIT_CRISTAL_FREE, .Count = value};
        case PRODUCT_GOODS_TYPE::PGT_ITEM:
            // An item without a table row yields nothing, just as the kinds not listed here do,
            // and the caller then leaves the second slot hidden.
            if (!ItemTables::Instance().GetItemTemplet(id)) return {};
            return ItemSlotEntry{.Type = UIT_ITEM, .TempletID = id, .Count = value};
        case PRODUCT_GOODS_TYPE::PGT_IRREGULAR_INFILTRATE_ITEM:
            return ItemSlotEntry{.Type = UIT_AT_IRREGULAR_ITEM, .TempletID = id, .Count = 1};
        case PRODUCT_GOODS_TYPE::PGT_TICKET:
            // For a ticket the goods id is itself the ticket type, so it is turned into the reward
            // type and no templet id is set.
            return ItemSlotEntry{.Type = CExtension::ConverToRewardItemType(TICKET_TYPE(id)), .Count = value};
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE:
            return ItemSlotEntry{.Type = UIT_CHARACTER_PIECE, .TempletID = id};
        case PRODUCT_GOODS_TYPE::PGT_FRAME: return ItemSlotEntry{.Type = UIT_FRAME, .TempletID = id, .Count = 1};
        case PRODUCT_GOODS_TYPE::PGT_ADVENTURE_TITLE:
            return ItemSlotEntry{.Type = UIT_USER_TITLE, .TempletID = id, .Count = 1};
        default: return {};
    }
}

/// The item of a personal shop's slot, with the options it was drawn with.
Shared<CItem> PersonalShopItem(const CPersonalShopProductData& product, int64_t quantity) {
    WSItemData item;
    item.ItemID = product.ItemID;
    item.Quantity = quantity;
    item.OptionList = product.OptionList;
    item.SubOptionList = product.SubOptionList;
    // The item is built only for display from the slot's id and both option lists, as a plain id
    // and count could not carry those options.
    return MakeShared<CItem>(item);
}

/// The undiscounted price beside a discounted one, which goes with the discount marks.
void ShowFullPrice(const Handle<Text>& text, bool shown, int price = 0) {
    // The full-price label may be absent from a layout, so callers need not test for it.
    if (!text) return;
    text->GetNode()->SetActive(shown);
    text->SetText(shown ? CUtilUI::GetNumberText(price) : std::string());
}

/// How many more bingo point purchases are worth making: enough to reach the last point target, or nothing to say
/// when the board has no point missions.
std::optional<int64_t> BingoPointsLeft(const CProductTemplet& row) {
    const auto mission = CMissionManager::Instance().GetMissionData(MISSION_CATEGORY_TYPE::MCT_BINGO_POINT);
    if (!mission || mission->MissionTaskList.empty()) return {};
    Shared<CMissionTaskData> last;
    // The task with the highest target counts as the last one, wherever it stands in the list.
    for (const auto& task : mission->MissionTaskList)
        if (task && task->Templet && (!last || task->Templet->Value > last->Templet->Value)) last = task;
    // A product of no points can never reach the target: it is held to its limit alone.
    if (!last || last->Templet->Value == 0 || row.ProductGoodsValue <= 0) return {};
    // Points past the target would make this negative, so it stops at zero and the result is then
    // 0 purchases.
    const int64_t missing = std::max<int64_t>(0, last->Templet->Value - last->CurrentValue);
    // Rounds up, as a part of a purchase cannot be bought. With a target of 100, 45 points held
    // and 20 per purchase, 55 are missing and (55 + 19) / 20 gives 3.
    return (missing + row.ProductGoodsValue - 1) / row.ProductGoodsValue;
}

}  // namespace

bool CUIShopProductBuyPopup::IsSoldInQuantities(const CShopProductData& product) {
    const CProductTemplet& row = *product.Templet;
    if (row.QuantityType != 1) return false;
    // A slider needs at least two purchases to choose between. With a limit of 5, three bought
    // leaves 2 and qualifies, while four bought leaves 1 and gets the plain layout. A limit of 0
    // means no limit.
    return row.MaxBuyCount == 0 || (row.MaxBuyCount >= 2 && row.MaxBuyCount - product.BuyCount >= 2);
}

int64_t CUIShopProductBuyPopup::GetLimitCount(const CShopProductData& product) {
    const CProductTemplet& row = *product.Templet;
    // Pieces are limited by what the character can still take: the most for its present star, less
    // the pieces already held. A character that is not owned gives 0.
    if (row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CHARACTER_PIECE) {
        const auto owned = CPlayer::CharacterInventory().GetCharacterByID(row.ProductGoodsID);
        if (!owned) return 0;
        return int64_t(GrowthTables::Instance().GetCharacterPieceMaxCountWithCharacterID(
                   row.ProductGoodsID, owned->Star(), row.MaxBuyCount)) -
               CPlayer::CharacterInventory().GetPieceCount(row.ProductGoodsID);
    }
    // Can be zero or negative, for instance when MaxBuyCount is 0 and some were bought; MaxCount
    // deals with that.
    return int64_t(row.MaxBuyCount) - product.BuyCount;
}

int CUIShopProductBuyPopup::MaxCount(const CShopProductData& product, bool bingoPoints) {
    const CProductTemplet& row = *product.Templet;
    int64_t most = GetLimitCount(product);
    // A product without a limit of its own offers the game's usual most.
    if (most < 1 && row.MaxBuyCount == 0) most = CCommonDefine::BASIC_MAX_BUY_COUNT();
    if (bingoPoints && row.ProductCategory == PRODUCT_CATEGORY::PC_EVENT_MINI_GAME_BINGO_POINT) {
        // The points past the last target are worth nothing; a limit still holds over them.
        if (const auto left = BingoPointsLeft(row)) most = *left;
        most = std::min<int64_t>(most, row.MaxBuyCount) - product.BuyCount;
    }
    // Free products skip this step, which also keeps the division from meeting a zero price.
    if (row.PriceValue > 0) {
        const int64_t held = CUtilUI::GetQuantityWithProductBuyType(product.Templet);
        // Cuts the count to what can be paid for. With 1000 held, a price of 300 and up to 10 on
        // offer, 1000 is below 3000 and the result is 3.
        if (held < most * row.PriceValue) most = held / row.PriceValue;
    }
    // At least 1 is returned even when nothing can be afforded, so the slider has a valid range;
    // the price colour then tells whether the purchase is possible.
    return int(std::clamp<int64_t>(most, 1, INT32_MAX));
}

void CUIShopProductBuyPopup::Open(const Shared<CUIShopProductBuyPopupData>& data) {
    // The shops' road: keeping the data itself, and not just its product and callback, is what
    // later marks the request as one with opening data.
    if (data) Open(data->m_ProductData, data->m_BuyEndCallBack, data, false);
}

void CUIShopProductBuyPopup::Open(Shared<CShopProductData> product, BuyCallback onBuy) {
    Open(std::move(product), std::move(onBuy), nullptr, false);
}

void CUIShopProductBuyPopup::Open(Shared<CPersonalShopProductData> product, BuyCallback onBuy) {
    // The product is stored under its base type, so the flag is passed along and the layout
    // methods get the personal type back with As.
    Open(Shared<CShopProductData>(std::move(product)), std::move(onBuy), nullptr, true);
}

void CUIShopProductBuyPopup::Open(Shared<CShopProductData> product, BuyCallback onBuy,
                                  Shared<CUIShopProductBuyPopupData> data, bool personalShop) {
    // Checked before any member changes, so a refused call leaves the earlier request as it was.
    if (!product || !product->Templet) return;
    m_bPersonalShop = personalShop;
    m_OpenData = std::move(data);
    m_BuyCallBack = std::move(onBuy);
    m_ProductData = std::move(product);
    // Both counts start at 1, and the plain layout leaves them there, so OnClickBuy then reports a
    // single purchase.
    m_nCurrentCount = 1;
    m_nMaxCount = 1;
    // A personal shop's product carries its own discounted price and item, and is bought one at a time.
    if (!m_bPersonalShop && IsSoldInQuantities(*m_ProductData)) {
        SetCountPopup();
    } else {
        for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(false);
        SetNormalPopup();
        // Must follow SetNormalPopup, which writes the row's price and hides the discount marks;
        // SetPrice replaces these with the slot's own price and rate.
        if (m_bPersonalShop) SetPrice();
    }
    // Shown last, when all texts and slots already belong to the new product.
    OpenUI();
}

// Shows the first goods by their type. Cases that return have dealt with the slot; those that
// break fall to the end, where the type is logged and the slot hidden. Whether opening data came
// along decides some cases: an effection is drawn only with it, event game points only without it.
void CUIShopProductBuyPopup::SetItemThumbnail(const Handle<CUIItemThumbnailSlot>& slot) {
    const CShopProductData& product = *m_ProductData;
    const CProductTemplet& row = *product.Templet;
    const bool builder = m_OpenData != nullptr;
    const int id = row.ProductGoodsID;
    const int64_t value = row.ProductGoodsValue;
    const auto show = [&slot](UI_REWARD_ITEM_TYPE type, int templetID, int64_t count) {
        slot->GetNode()->SetActive(true);
        slot->SetData(type, templetID, count);
    };
    using enum UI_REWARD_ITEM_TYPE;
    switch (row.ProductGoodsType) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: return show(UIT_CREDIT, 0, value);
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: return show(UIT_CRISTAL_FREE, 0, value);
        case PRODUCT_GOODS_TYPE::PGT_EFFECTION:
            if (!builder) break;
            return show(UIT_EFFECTION, id, 1);
        case PRODUCT_GOODS_TYPE::PGT_ITEM: {
            if (!ItemTables::Instance().GetItemTemplet(id)) return Log::Error("Item Templet not Found!! [{}]", id);
            slot->GetNode()->SetActive(true);
            // The shops' road may name the very item on sale; a personal shop's slot carries its drawn options.
            const auto personal = m_ProductData.As<CPersonalShopProductData>();
            // The exact item from the opening data goes first, then the personal shop's item with
            // its options, and last a plain item by id and amount.
            if (builder && m_OpenData->m_CItem)
                slot->SetData(m_OpenData->m_CItem);
            else if (m_bPersonalShop && personal)
                slot->SetData(PersonalShopItem(*personal, value));
            else
                slot->SetData(UIT_ITEM, id, value);
            slot->SetRewardExpansion(row.RewardGroupExpansionID);
            return;
        }
        case PRODUCT_GOODS_TYPE::PGT_IRREGULAR_INFILTRATE_ITEM:
            show(UIT_AT_IRREGULAR_ITEM, id, 1);
            if (!builder) slot->ProductTempletID = row.ID;
            return;
        case PRODUCT_GOODS_TYPE::PGT_TICKET:
            show(CExtension::ConverToRewardItemType(TICKET_TYPE(id)), 0, value);
            slot->SetRewardItem(true);
            return;
        // Pieces are drawn with a count of 0, unlike the goods that pass their value.
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: return show(UIT_CHARACTER_PIECE, id, 0);
        case PRODUCT_GOODS_TYPE::PGT_EVENT_GAME_POINT:
            if (builder) break;
            show(UIT_EVENT_GAME_POINT, id, value);
            slot->SetRewardItem(true);
            return;
        case PRODUCT_GOODS_TYPE::PGT_COSTUME: return show(UIT_COSTUME, id, 1);
        case PRODUCT_GOODS_TYPE::PGT_FRAME: return show(UIT_FRAME, id, 1);
        case PRODUCT_GOODS_TYPE::PGT_ADVENTURE_TITLE: return show(UIT_USER_TITLE, id, 1);
        // A package has no single picture here, so its slot is hidden on purpose and nothing is
        // logged.
        case PRODUCT_GOODS_TYPE::PGT_PACKAGE: return slot->GetNode()->SetActive(false);
        default: break;
    }
    CDebug::Log("Not implemented. type : " + EnumName(row.ProductGoodsType));
    slot->GetNode()->SetActive(false);
}

void CUIShopProductBuyPopup::SetItemThumbnail2(const Handle<CUIItemThumbnailSlot>& slot) {
    const CProductTemplet& row = *m_ProductData->Templet;
    // Hidden first, so each early return below leaves no second slot from an earlier product.
    slot->GetNode()->SetActive(false);
    // The id decides for every kind, even gold and crystal, whose entries do not use it otherwise.
    if (row.ProductGoodsID2 <= 0) return;
    const bool item = row.ProductGoodsType2 == PRODUCT_GOODS_TYPE::PGT_ITEM;
    if (item && !ItemTables::Instance().GetItemTemplet(row.ProductGoodsID2))
        return Log::Error("Item Templet not Found!! [{}]", row.ProductGoodsID2);
    // A personal shop's slot shows its own item, with the options it was drawn with, on every road.
    if (const auto personal = m_ProductData.As<CPersonalShopProductData>(); item && personal) {
        slot->GetNode()->SetActive(true);
        slot->SetData(PersonalShopItem(*personal, row.ProductGoodsValue2));
    } else {
        const auto entry = SecondGoods(row);
        if (!entry) return;
        slot->GetNode()->SetActive(true);
        slot->SetData(entry->Type, entry->TempletID, entry->Count);
    }
    if (item) slot->SetRewardExpansion(row.RewardGroupExpansionID);
}

void CUIShopProductBuyPopup::SetPrice() {
    const auto product = m_ProductData.As<CPersonalShopProductData>();
    // For a product that is not a personal shop's, the price that SetNormalPopup wrote stands.
    if (!product) return;
    m_BuyCostText->SetText(CUtilUI::GetNumberText(product->Price()));
    for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(product->DiscountRate != 0);
    if (product->DiscountRate == 0) return;
    m_DiscountRateText->SetText(Format("-{0}%", int(product->DiscountRate)));
    // The row keeps the undiscounted price, while Price() above gives the one to pay. A rate of 20
    // is written as -20%.
    ShowFullPrice(m_DiscountPriceText, true, product->Templet->PriceValue);
}

void CUIShopProductBuyPopup::SetNormalPopup() {
    const CShopProductData& product = *m_ProductData;
    const CProductTemplet& row = *product.Templet;
    m_NormalInfo->SetActive(true);
    m_MultiInfo->SetActive(false);

    const bool pieces = SellsPiecesOf(row);
    std::string name = pieces ? CUtilUI::GetPieceName(row.ProductGoodsID) : row.ProductName();
    // The name of the item in the slot replaces the row's name, but only when the item has a row
    // and a text that is not empty; pieces keep their piece name.
    if (const auto personal = m_bPersonalShop && !pieces ? m_ProductData.As<CPersonalShopProductData>() : nullptr) {
        const auto item = ItemTables::Instance().GetItemTemplet(personal->ItemID);
        if (item && !item->NameIDSymbol.GetText().empty()) name = item->NameIDSymbol.GetText();
    }
    m_NameText->SetText(name);
    SetItemThumbnail(m_ItemThumbnailSlot);
    SetItemThumbnail2(m_ItemThumbnailSlot2);
    // Comes after the slot is filled and concerns the first slot alone; the second keeps its
    // count.
    m_ItemThumbnailSlot->SetShowCount(false);

    SetIcon(m_BuyIconImages, product.Templet);
    m_BuyCostText->SetText(row.PriceValue == 0 ? GetML("SYS_SHOP_PRICE_FREE") : CUtilUI::GetNumberText(row.PriceValue));
    m_MessageText->SetText(GetML("SYS_PRODUCT_BUY_MSG"));
    m_BuyCostText->SetColor(CUtilUI::GetAssetValueColor(product.IsPurchasable(1)));

    // The popup is used again for other products, so buttons, marks and full price go back to the
    // undiscounted state before the branches below turn any of them on.
    m_DiscountButton->GetNode()->SetActive(false);
    m_OkButton->GetNode()->SetActive(true);
    for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(false);
    ShowFullPrice(m_DiscountPriceText, false);
    // A shop that grants a discount of its own hands in a product with its own price: that one is paid.
    const int grantedRate = m_OpenData ? m_OpenData->m_DiscountRate : 0;
    if (grantedRate != 0 && row.PriceValue != 0) m_BuyCostText->SetText(CUtilUI::GetNumberText(product.Price()));
    // The row's own discount goes before one granted by the shop and holds only for the first
    // purchases. With a limit of 3 and one bought, the text gets 2 of 3; after the third, the
    // ordinary button is back.
    if (row.DiscountRate > 0 && product.BuyCount < row.DiscountLimitCount) {
        // The two buttons stand in for each other, so just one is active at a time.
        m_OkButton->GetNode()->SetActive(false);
        m_DiscountButton->GetNode()->SetActive(true);
        SetIcon(m_DiscountBuyIconImage, product.Templet);
        m_DiscountBeforePriceText->SetText(CUtilUI::GetNumberText(row.PriceValue));
        m_DiscountAfterPriceText->SetText(CUtilUI::GetNumberText(CUIShopScrollCell::DiscountedPrice(row)));
        m_DiscountAfterPriceText->SetColor(CUtilUI::GetAssetValueColor(product.IsPurchasable(1)));
        m_DiscountRemainCountText->SetText(
            GetML("SYS_DISCOUNT_PURCHASE_COUNT", row.DiscountLimitCount - product.BuyCount, row.DiscountLimitCount));
        for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(true);
        m_DiscountRateText->SetText(Format("{0}%", row.DiscountRate));
    } else if (grantedRate != 0) {
        // The opening shop's own discount: the full price beside the one paid.
        for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(true);
        m_DiscountRateText->SetText(Format("-{0}%", grantedRate));
        ShowFullPrice(m_DiscountPriceText, true, row.PriceValue);
    }
    // Only a crystal purchase that can be paid replaces the plain question set above, and it names
    // Price(), not the row's price.
    if (product.IsPurchasable(1) && row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL)
        m_MessageText->SetText(CUtilUI::GetUseCristalDesc(product.Price(), GetML("SYS_PRODUCT_BUY_MSG")));
}

void CUIShopProductBuyPopup::SetCountPopup() {
    const CShopProductData& product = *m_ProductData;
    const CProductTemplet& row = *product.Templet;
    m_NormalInfo->SetActive(false);
    m_MultiInfo->SetActive(true);
    m_OkButton->GetNode()->SetActive(true);
    m_DiscountButton->GetNode()->SetActive(false);
    for (const auto& mark : m_PriceDiscountObjs) mark->SetActive(false);

    const bool pieces = SellsPiecesOf(row);
    m_MultiNameText->SetText(pieces ? CUtilUI::GetPieceName(row.ProductGoodsID) : row.ProductName());
    const std::string description = pieces ? GetML("SYS_SHOP_PIECE_TOOLTIP") : row.ProductSubText();
    m_MultiDiscriptionText->SetText(description);
    // A product without a line of its own leaves its name alone beside the goods.
    m_MultiDiscriptionText->GetNode()->SetActive(!description.empty());
    SetItemThumbnail(m_MultiThumbnailSlot);
    SetIcon(m_MultiBuyIconImages, product.Templet);
    // Written here because UpdateCount returns before touching the price when it is below 1; a
    // priced product gets its text there.
    if (row.PriceValue == 0) m_MultiCurrentPriceText->SetText(GetML("SYS_SHOP_PRICE_FREE"));

    m_nCurrentCount = 1;
    m_MultiCurrentPriceText->SetColor(CUtilUI::GetAssetValueColor(product.IsPurchasable(1)));
    // Only the point purchase of a bingo board, which opens the popup without the shops' data, is held to its points.
    m_nMaxCount = MaxCount(product, !m_OpenData);
    // The greatest count and the unit price must be set before UpdateCount below, which checks the
    // one and multiplies by the other.
    m_nPriceValue = row.PriceValue;
    m_MultiCountSlider->SetMinValue(1);
    m_MultiCountSlider->SetMaxValue(float(m_nMaxCount));
    // The slider is placed without its change notice, since UpdateCount is called directly on the
    // next line.
    m_MultiCountSlider->SetValueWithoutNotify(1);
    UpdateCount(1);
}

void CUIShopProductBuyPopup::UpdateCount(int count) {
    // A count outside 1 to m_nMaxCount is ignored and not clamped, so the last valid count, its
    // texts and the slider stay as they are.
    if (count < 1 || count > m_nMaxCount || !m_ProductData) return;
    m_nCurrentCount = count;
    m_MultiCurrentCountText->SetText(CUtilUI::GetNumberText(count));
    // Set without notice, so that moving the slider from here does not call back into this method.
    m_MultiCountSlider->SetValueWithoutNotify(float(count));

    const CShopProductData& product = *m_ProductData;
    m_MultiMessageText->SetText(GetML("SYS_PRODUCT_BUY_MSG"));
    if (m_nPriceValue < 1) return;
    // The count layout shows no discount: the full unit price times the count.
    const int64_t total = int64_t(m_nPriceValue) * count;
    m_MultiCurrentPriceText->SetText(CUtilUI::GetNumberText(total));
    // Asked for the whole count, so the colour can change as the slider moves although the unit
    // price does not.
    m_MultiCurrentPriceText->SetColor(CUtilUI::GetAssetValueColor(product.IsPurchasable(count)));
    if (product.Templet->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CRYSTAL)
        m_MultiMessageText->SetText(CUtilUI::GetUseCristalDesc(total, GetML("SYS_PRODUCT_BUY_MSG")));
}

void CUIShopProductBuyPopup::OnClickBuy() {
    // Local copies keep the callback and the product alive through the call, even if it closes the
    // popup and OnClose clears the members.
    const auto callback = m_BuyCallBack;
    const auto product = m_ProductData;
    const int count = m_nCurrentCount;
    if (callback) callback(product, count);
    Close();
}

void CUIShopProductBuyPopup::OnClose() {
    PopupWindow::OnClose();
    // The callback and both data pointers are released, so a closed popup keeps neither the
    // product nor anything held by the callback alive. UpdateCount does nothing while
    // m_ProductData is null.
    m_BuyCallBack = nullptr;
    m_ProductData = nullptr;
    m_OpenData = nullptr;
    CUIFaceIcon::Return(m_FaceIcon);
    m_strLoadedIcon.clear();
}
