/*
 * Shows the goods a guild member can buy and carries a purchase from the pressed cell to the
 * redrawn list. CoOpen asks the server for the products and sorts them by category into
 * m_ResetTypeProductDataDic before the window shows, and OnChangeToggle hands one of those lists
 * to the scroll view. A pressed cell goes through RefusalOf, then the buy popup, then
 * BuyProductItem and CoBuy, which updates the product and draws its list again. Lists and cells
 * share the same product objects, so a changed buy count shows without asking the server again.
 */
#include "ui/guild/guild_shop.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/guild/guild.h"
#include "features/guild/guild_info.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "foundation/type_mappings.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/mailbox.h"
#include "player/player.h"
#include "scenes/guild_agit_scene.h"
#include "ui/controls/toggle.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/shop/shop_shortcut.h"
#include "ui/thumbnails/item_slot.h"

namespace {

using GuildShopTab = CUIGuildShop::TAB_TYPE;

// Ties a tab to the product category it lists and to the text key of its notice.
struct GuildShopTabRow {
    GuildShopTab Tab;
    PRODUCT_CATEGORY Category;
    const char* Notice;
};

// The categories here also decide which products CoOpen keeps. ShopList has no row because it
// shows shortcuts instead of products, so OnChangeToggle handles it apart.
constexpr GuildShopTabRow GuildShopTabs[] = {
    {GuildShopTab::Daily, PRODUCT_CATEGORY::PC_GUILD_DAILY, "SYS_SHOP_TOOLTIP_01"},
    {GuildShopTab::Week, PRODUCT_CATEGORY::PC_GUILD_WEEKLY, "SYS_SHOP_TOOLTIP_01"},
    {GuildShopTab::Master, PRODUCT_CATEGORY::PC_GUILD_MASTER, "SYS_GUILD_SHOP_MASTER_DES"},
};

// Without a guild the level is 0, which locks every product whose ProductLevel is 1 or more.
int GuildShopLevel() {
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    return guild ? guild->m_nShopLevel : 0;
}

// Without a guild the position is NORMAL, so RefusalOf turns down the master's goods.
GUILD_MEMBER_POSITION GuildShopPosition() {
    const auto& guild = CPlayer::Guild().m_MyGuildInfo;
    return guild ? guild->m_MyGuildPosition : GUILD_MEMBER_POSITION::NORMAL;
}

}  // namespace

// A product

void CUIGuildShopScrollCell::SetRewardThumbnail(CUIItemThumbnailSlot& slot, const CShopProductData& product) {
    // The template is read unchecked here; UpdateContent has already returned for a product
    // without one.
    const CProductTemplet& row = *product.Templet;
    using enum UI_REWARD_ITEM_TYPE;
    // The slot is switched on each time because a reused cell may have had it hidden by the
    // default case below.
    const auto show = [&slot](UI_REWARD_ITEM_TYPE type, int id, int64_t count) {
        slot.GetNode()->SetActive(true);
        slot.SetData(type, id, count);
    };
    switch (row.ProductGoodsType) {
        case PRODUCT_GOODS_TYPE::PGT_GOLD: return show(UIT_CREDIT, 0, row.ProductGoodsValue);
        case PRODUCT_GOODS_TYPE::PGT_CRYSTAL: return show(UIT_CRISTAL_FREE, 0, row.ProductGoodsValue);
        case PRODUCT_GOODS_TYPE::PGT_ITEM: {
            // Without its item the slot keeps what it showed.
            const auto item = ItemTables::Instance().GetItemTemplet(row.ProductGoodsID);
            if (!item) return CDebug::LogError(Format("Item Templet not Found!! [{0}]", row.ProductGoodsID));
            return show(UIT_ITEM, item->ID, row.ProductGoodsValue);
        }
        case PRODUCT_GOODS_TYPE::PGT_TICKET:
            return show(CExtension::ConverToRewardItemType(TICKET_TYPE(row.ProductGoodsID)), 0, row.ProductGoodsValue);
        case PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE: return show(UIT_CHARACTER_PIECE, row.ProductGoodsID, 0);
        default: slot.GetNode()->SetActive(false);
    }
}

void CUIGuildShopScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet) return;
    const CProductTemplet& row = *product->Templet;
    // The product's own level is enough to open it: with ProductLevel 3, shop level 2 is locked
    // and shop level 3 is not.
    const bool locked = GuildShopLevel() < row.ProductLevel;
    const int remaining = row.MaxBuyCount - product->BuyCount;
    GetNode()->SetName(std::to_string(product->ProductID));
    m_LockObj->SetActive(locked);
    SetRewardThumbnail(*m_ItemThumbnailSlot, *product);
    // The item's name wins; when there is no such item, or its text is empty, the product's own
    // name is used.
    const auto item = ItemTables::Instance().GetItemTemplet(row.ProductGoodsID);
    const std::string itemName = item ? item->NameIDSymbol.GetText() : std::string();
    m_ItemNameText->SetText(itemName.empty() ? row.ProductName() : itemName);
    m_ItemNameText->GetNode()->SetActive(!locked);
    const bool coin = row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_GUILD_COIN;
    const bool medal = row.ProductBuyType == PRODUCT_BUY_TYPE::PBT_GUILD_MEDAL;
    // All three icons are set on every update, since a reused cell still carries the state of its
    // last product. Only the normal icon takes its sprite from the product.
    m_PriceGuildCoinIconImage->GetNode()->SetActive(coin);
    m_PriceGuildMedalIconImage->GetNode()->SetActive(medal);
    m_PriceNormalIconImage->GetNode()->SetActive(!coin && !medal);
    if (!coin && !medal) m_PriceNormalIconImage->SetSprite(product->GetIcon(false));
    m_PriceText->SetText(Format("{0:N0}", product->Price()));
    m_LimitObject->SetActive(!locked);
    m_BuyLimitCountText->SetText(
        locked ? std::string()
               : CUtilUI::GetShopProductResetCountText(row.ProductResetType, remaining, row.MaxBuyCount));
    // A product bought 5 times out of 5 has 0 remaining and is dimmed even when its level is open.
    m_DimImage->SetActive(locked || remaining < 1);
    m_BuyLimitShopLevelText->SetText(locked ? GetML("SYS_GUILD_SHOP_LEVEL_OPEN", row.ProductLevel) : std::string());
}

void CUIGuildShopScrollCell::Release() {
    CUIReuseCell::Release();
    m_ItemThumbnailSlot->Release();
}

// The window

TextHash CUIGuildShop::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_GENERALSHOP"); }

void CUIGuildShop::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_TITLE, TT_CHAT, TT_GUILD_COIN, TT_GUILD_MEDAL};
}

void CUIGuildShop::OnAwake() {
    m_TabToggleGroup->InitToggleGroup(Guard([this](int index) { OnChangeToggle(index); }));
    m_GuildShopScrollView->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickShopScrollCell(product); });
}

Routine CUIGuildShop::CoOpen(Handle<CUIGuildShop> self) {
    if (!self) co_return;
    self->m_MasterTabButtonObject->SetActive(true);
    self->m_ResetTypeProductDataDic.clear();
    // Indexing creates an empty list for each category. The loop over the answer keeps a product
    // only if its category's key already exists, so without this step every product would be
    // dropped.
    for (const auto& tab : GuildShopTabs) self->m_ResetTypeProductDataDic[tab.Category];
    const auto answer = co_await CNetwork::Request(CWebREQ_GuildShopInfo());
    // The window may be gone by the time the answer arrives, so the handle is checked again before
    // any member is touched.
    if (!self) co_return;
    if (!answer) {
        // The request's road has told the player; in the hall the camera leaves the shop that did not open.
        if (const auto scene = CGuildAgitScene::Instance()) scene->ReturnFromClosedPlace();
        co_return;
    }
    for (const auto& state : answer->GuildShopInfo) {
        const auto product = MakeShared<CShopProductData>(state);
        if (!product->Templet) continue;
        // Goods of another shop have no tab here.
        const auto list = self->m_ResetTypeProductDataDic.find(product->Templet->ProductCategory);
        if (list != self->m_ResetTypeProductDataDic.end()) list->second.push_back(product);
    }
    self->OpenUI();
}

void CUIGuildShop::OnOpen() {
    // A flag left set from an earlier visit would make BuyProductItem ignore every purchase.
    m_bBuying = false;
    if (const auto buy = BuyPopup(); buy && buy->IsOpen) buy->Close();
    // The toggle is set silently and the change is then called by hand, so the tab is drawn even
    // when it was already the chosen one.
    m_TabToggleGroup->SetIsOnWithoutNotify(int(m_CurrentTabType));
    OnChangeToggle(int(m_CurrentTabType));
}

void CUIGuildShop::OnChangeToggle(int tab) {
    const auto row = std::ranges::find(GuildShopTabs, GuildShopTab(tab), &GuildShopTabRow::Tab);
    const bool shortcuts = GuildShopTab(tab) == GuildShopTab::ShopList;
    m_CurrentTabType = GuildShopTab(tab);
    m_GuildShopScrollView->GetNode()->SetActive(!shortcuts);
    m_ShopList->SetActive(shortcuts);
    // A tab that is neither in the table nor the shortcut list stops here, because row would then
    // point past the table's end.
    if (row == std::end(GuildShopTabs) && !shortcuts) return;
    if (shortcuts) {
        for (const auto& slot : m_ShortSlots) slot->SetData(SHOP_SHORTCUT_TYPE::GUILD);
        return m_ShopNoticeText->SetText(GetML("SYS_SHOP_BOOKMARK_MES"));
    }
    MakeList(row->Category);
    m_ShopNoticeText->SetText(GetML(row->Notice));
}

Handle<CUIShopProductBuyPopup> CUIGuildShop::BuyPopup() {
    if (!m_ShopProductBuyPopup) m_ShopProductBuyPopup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    return m_ShopProductBuyPopup;
}

void CUIGuildShop::MakeList(PRODUCT_CATEGORY category) {
    m_GuildShopScrollView->SetData(m_ResetTypeProductDataDic[category]);
}

// Gives the text key of the first reason against buying, or an empty string when there is none.
// Position comes before level, and level before count: a NORMAL member pressing a master product
// that is also locked is told about the position.
std::string CUIGuildShop::RefusalOf(const CShopProductData& product, GUILD_MEMBER_POSITION position, int shopLevel) {
    const CProductTemplet& row = *product.Templet;
    if (row.ProductCategory == PRODUCT_CATEGORY::PC_GUILD_MASTER && position != GUILD_MEMBER_POSITION::MASTER)
        return "SYS_GUILD_SHOP_NO_MASTER_MES";
    if (shopLevel < row.ProductLevel) return "SYS_GUILD_SHOP_LEVEL_FAIL";
    if (product.BuyCount >= row.MaxBuyCount) return "SYS_PRODUCT_LIMITCOUNT";
    return {};
}

void CUIGuildShop::OnClickShopScrollCell(Shared<CShopProductData> product) {
    if (!product || !product->Templet) return;
    CUIManager& ui = CUIManager::Instance();
    const std::string refusal = RefusalOf(*product, GuildShopPosition(), GuildShopLevel());
    // The kind of message is chosen by comparing the key itself, so this literal must stay the
    // same as the one RefusalOf returns.
    if (refusal == "SYS_GUILD_SHOP_NO_MASTER_MES") return void(ui.SimplePositiveMessage(GetML(refusal)));
    if (!refusal.empty()) return void(ui.SimpleMessage(GetML(refusal)));
    BuyPopup()->Open(product,
                     Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }));
}

void CUIGuildShop::BuyProductItem(Shared<CShopProductData> product, int count) {
    // While a request is waiting, m_bBuying drops further confirmations, so one purchase isn't
    // sent twice.
    if (count == 0 || !product || m_bBuying) return;
    if (!product->IsPurchasable(count))
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));
    Run(CoBuy(product, count));
}

Routine CUIGuildShop::CoBuy(Shared<CShopProductData> product, int count) {
    m_bBuying = true;
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, count));
    // Cleared before the answer is looked at, so that a failed purchase can be tried again.
    m_bBuying = false;
    // A failed purchase keeps the popup open and the count as it was; the request's road has told the player.
    if (!answer) co_return;
    CUIManager& ui = CUIManager::Instance();
    if (const auto top = ui.m_UITopMenu) top->UpdateProperty();
    if (const auto buy = BuyPopup()) buy->Close();
    if (const auto sounds = CSoundManager::Instance()) sounds->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    const PRODUCT_CATEGORY category = product->Templet->ProductCategory;
    // The master's goods are confirmed by a message with name and count instead of the reward
    // window, and the mailbox's refresh is reset.
    if (category == PRODUCT_CATEGORY::PC_GUILD_MASTER) {
        ui.SimplePositiveMessage(GetML("SYS_GUILD_SHOP_MASTER_BUY_MES", product->ProductName(), count));
        CPlayer::Mailbox().ResetRefresh();
    } else if (!answer->ResultInfoList.empty()) {
        ui.OpenReward(answer->ResultInfoList)
            ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                              GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
    }
    // The count must rise before the list is drawn: with 2 of 3 bought, buying 1 more leaves 0
    // remaining, and the redrawn cell is dimmed.
    product->AddBuyCount(count);
    MakeList(category);
}

void CUIGuildShop::OnClickShopShortcut() {
    if (const auto shortcut = CUIManager::Instance().GetUI<CUIShopShortcut>())
        shortcut->Open(SHOP_SHORTCUT_TYPE::GUILD);
}

bool CUIGuildShop::OnTopSubMenuBackStep() {
    // Back puts the buy popup away first.
    if (const auto buy = BuyPopup(); buy && buy->IsOpen) {
        buy->Close();
        // True reports the back step as used up, so the window's own handling is skipped while the
        // popup was open.
        return true;
    }
    return CUIWindow::OnTopSubMenuBackStep();
}

void CUIGuildShop::Release() {
    CUIWindow::Release();
    m_GuildShopScrollView->Release();
}
