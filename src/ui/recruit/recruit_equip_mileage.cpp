/*
 * Sells single pieces of the saved equipment pick-up for mileage. The shop popup joins the mileage
 * products with the saved pick-up records, hands the resulting entries to the scroll view and
 * shows the selected one in the tooltip. Selection is held as a product ID: a click on a cell
 * reaches the popup, which stores the entry and passes the ID to the view, whose cells then ask
 * whether they match it. Buying runs as a routine that checks, waits for the confirmation popup,
 * sends the request, shows the reward and rebuilds the list. The routine also holds back notice
 * popups from the request until its end.
 */
#include "ui/recruit/recruit_equip_mileage.h"

#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/items/item_records.h"
#include "data/items/item_tables.h"
#include "data/shop/product_records.h"
#include "data/shop/recruit_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/recruit/recruit_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/items/item_option.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/controls/tween_group.h"
#include "ui/display/shop_helpers.h"
#include "ui/display/stat_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/progression/notice_popup.h"
#include "ui/thumbnails/common_sprites.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

constexpr ASSET_TYPE EquipMileage = ASSET_TYPE::AT_EQUIP_MILEAGE;

// Both conditions must hold: the pick-up is marked as selected and `IsAllSelected` agrees.
bool IsEquipPickupSaved() {
    const CRecruitEquipmentPickup& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
    return pickup.IsSelected && pickup.IsAllSelected();
}

/// Reports whether the saved pick-up allows a mileage purchase; says why not when it does not.
bool EnsureEquipmentPickupSaved(const Shared<CUIRecruitData>& banner) {
    // Without a banner the answer is no, and no message appears.
    if (!banner) return false;
    if (IsEquipPickupSaved()) return true;
    CUIMessageBox::NotifyMessage(GetML("SYS_EQUIP_GACHA_CUSTOM_DESC_05"));
    return false;
}

}  // namespace

// The list

void CUIRecruitEquipMileageGoodsScrollCell::UpdateContent(const EquipMileageGoods& goods) {
    // Cells are reused for other entries as the list scrolls, so each part is either set again or
    // cleared here. A null entry leaves the cell with no thumbnail, name or options.
    m_Data = goods;
    const Shared<CItem> item = goods ? goods->Item : nullptr;
    m_ItemThumbnail->GetNode()->SetActive(bool(item));
    if (item) m_ItemThumbnail->SetData(item);
    if (goods && goods->ProductData) GetNode()->SetName(std::to_string(goods->ProductData->ProductID));
    m_ItemNameText->SetText(item && item->Templet ? item->Name() : std::string());

    // Clear every option row first, as the new piece may fill fewer rows than the last one did.
    for (const auto& object : m_MainOptionObjects) object->SetActive(false);
    for (const auto& text : m_MainOptionNameTexts) text->SetText("");
    for (const auto& text : m_MainOptionValueTexts) text->SetText("");
    if (item) {
        const auto& mains = item->m_MainOptionList;
        // Row k shows main option k, with no closing of gaps: if option 1 is null, row 1 stays
        // hidden and option 2 still goes to row 2. The three widget lists are bounded one by one
        // below, so they may differ in length.
        for (size_t k = 0; k < mains.size() && k < size_t(MAX_MAIN_OPTION_COUNT); ++k) {
            const auto& option = mains[k];
            if (!option || !option->Templet) continue;
            const CItemOptionTemplet& record = *option->Templet;
            if (k < m_MainOptionObjects.size()) m_MainOptionObjects[k]->SetActive(true);
            if (k < m_MainOptionNameTexts.size())
                m_MainOptionNameTexts[k]->SetText(CUtilUI::GetStatTypeText(record.StatType, record.ApplyingType));
            if (k < m_MainOptionValueTexts.size())
                m_MainOptionValueTexts[k]->SetText(
                    CUtilUI::GetStatValue(record.StatType, record.ApplyingType, option->OptionValue()));
        }
    }
    // Comes last because the selection test reads the `m_Data` stored above.
    UpdateSelection();
}

void CUIRecruitEquipMileageGoodsScrollCell::UpdateSelection() {
    // `IsSelectFunc` is tested before `IsSelected()`, so a cell that the view has not yet set up
    // counts as not selected.
    const bool selected = m_Data && m_Data->ProductData && IsSelectFunc && IsSelected();
    m_ItemThumbnail->SetSelect(selected);
    m_SelectObject->SetActive(selected);
}

void CUIRecruitEquipMileageGoodsScrollCell::OnCellClick() {
    // A cell without an entry swallows the click, so the list's click action does not run with a
    // null entry.
    if (m_Data) ReuseCell::OnCellClick();
}

void CUIRecruitEquipMileageGoodsScrollCell::Release() {
    m_ItemThumbnail->Release();
    m_Data = nullptr;
}

void CUIRecruitEquipMileageGoodsScrollView::InitializeCell(Handle<CUIReuseCell<EquipMileageGoods>> cell) {
    CUIReuseScrollView<EquipMileageGoods>::InitializeCell(cell);
    if (const auto goods = cell.As<CUIRecruitEquipMileageGoodsScrollCell>()) {
        // The predicate gets an index into the view's entries and compares product IDs. It reads
        // `m_nSelectedProductID` at each call, so a change of selection needs no new predicate.
        // Indices out of range and entries without a product answer false.
        goods->IsSelectFunc = Guard([this](int index) {
            const auto& entries = *CellData();
            return index >= 0 && index < int(entries.size()) && entries[size_t(index)] &&
                   entries[size_t(index)]->ProductData &&
                   entries[size_t(index)]->ProductData->ProductID == m_nSelectedProductID;
        });
    }
}

// Store the ID first, since the cells compare against it while they refresh. Zero stands for no
// selection.
void CUIRecruitEquipMileageGoodsScrollView::SetSelectedProductID(int productID) {
    m_nSelectedProductID = productID;
    UpdateCellsSelection();
}

void CUIRecruitEquipMileageGoodsScrollView::Release() {
    m_nSelectedProductID = 0;
    ReuseList::Release();
}

// The confirmation

Shared<WindowResult<bool>> CUIRecruitEquipMileageBuyConfirmPopup::Open(EquipMileageGoods goods) {
    const auto result = NewResult();
    // Cleared before the window opens, so that clearing cannot wipe an answer given afterwards.
    result->Clear();
    // Must be set before `OpenUI`, because `Fill` reads the entry when the window opens.
    m_Data = std::move(goods);
    OpenUI();
    return result;
}

void CUIRecruitEquipMileageBuyConfirmPopup::OnOpen() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    Fill();
    if (m_TweenGroupPlayer) m_TweenGroupPlayer->Play("Open");
}

void CUIRecruitEquipMileageBuyConfirmPopup::Fill() {
    if (!m_Data || !m_Data->ProductData) return;
    if (m_Data->Item) m_ItemThumbnailSlot->SetData(m_Data->Item);
    if (const auto icon = CUICommonSprites::GetIcon(EquipMileage)) m_MileageIconImage->SetSprite(icon);
    // With 250 held and a price of 100, the cost line reads "100P (...)", where the brackets hold
    // the mileage text built around "250P".
    const std::string held = Format("{0}P", CPlayer::GetAssetQuantity(EquipMileage));
    // The shared caption of that key reads as a countdown here, so the held amount gets the mileage's own words.
    m_CostText->SetText(Format("{0}P ({1})", m_Data->ProductData->Price(), GetML("SYS_RECRUIT_MILEAGE_HELD", held)));
}

// Calls `Done` without a value, which covers a window closed by neither button.
void CUIRecruitEquipMileageBuyConfirmPopup::OnClose() {
    m_Data = nullptr;
    m_Result->Done();
}

void CUIRecruitEquipMileageBuyConfirmPopup::OnClickConfirm() {
    // The answer is given before `Close`, as closing leads to the `Done` without a value in
    // `OnClose`.
    m_Result->Done(true);
    Close();
}

void CUIRecruitEquipMileageBuyConfirmPopup::OnClickCancel() {
    m_Result->Done(false);
    Close();
}

void CUIRecruitEquipMileageBuyConfirmPopup::Release() { m_ItemThumbnailSlot->Release(); }

// The shop

void CUIRecruitEquipMileageGoodsPopup::Open(Shared<CUIRecruitData> banner, std::function<void()> onResult) {
    // A null banner leaves the popup unopened and its fields untouched. Otherwise the banner has
    // to be stored before `OpenUI`, since `SetData` takes the group ID from it.
    if (!banner) return;
    m_CurrentRecruitData = std::move(banner);
    m_Result = std::move(onResult);
    OpenUI();
}

void CUIRecruitEquipMileageGoodsPopup::OnOpen() {
    // A confirmation still open from an earlier visit would refer to an entry of the old list.
    if (const auto confirm = CUIManager::Instance().FindOpen<CUIRecruitEquipMileageBuyConfirmPopup>()) confirm->Close();
    PopupWindow::OnOpen();
    // The click handler is attached once, however often the popup opens.
    if (!m_bInit) {
        m_bInit = true;
        m_ScrollView->OnClickAction = Guard([this](const EquipMileageGoods& goods) { OnClickItem(goods); });
    }
    SetData();
}

// Builds one entry for each mileage product whose recipe yields a piece of the pick-up. The order
// is that of the product list, not of the pick-up slots. Products that lack a template, a recipe,
// a matching record or a creatable item are left out, so the entries returned hold a product and
// an item.
std::vector<EquipMileageGoods> CUIRecruitEquipMileageGoodsPopup::CollectGoods(int recruitGroupID) {
    std::vector<EquipMileageGoods> goods;
    const CRecruitEquipmentPickup& pickup = CRecruitManager::Instance()->RecruitEquipmentPickup;
    for (const auto& product : CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_MILEAGE_EQUIP)) {
        if (!product || !product->Templet) continue;
        const CProductTemplet& row = *product->Templet;
        if (row.ProductCategory != PRODUCT_CATEGORY::PC_MILEAGE_EQUIP ||
            row.ProductBuyType != PRODUCT_BUY_TYPE::PBT_EQUIP_MILEAGE)
            continue;
        const auto recipe = RecruitTables::Instance().GetRecruitItemRecipeTemplet(row.ProductGoodsID);
        if (!recipe) continue;
        // The recipe turns the product's goods ID into an item ID, and that ID finds the record.
        // Should two records name the same item, the first one is used.
        const auto record = std::ranges::find_if(
            pickup.EquipmentPickupList, [&](const auto& choice) { return choice && choice->ItemID == recipe->ItemID; });
        if (record == pickup.EquipmentPickupList.end()) continue;
        // The item is made from the player's record, so the list and tooltip show the piece with
        // the chosen options.
        const auto item = CRecruitEquipmentPickup::CreateTempItem(record->Get(), recruitGroupID, true);
        if (!item) continue;
        goods.push_back(MakeShared<CRecruitEquipMileageGoodsData>(product, item, *record));
    }
    return goods;
}

void CUIRecruitEquipMileageGoodsPopup::SetData() {
    if (const auto icon = CUICommonSprites::GetIcon(EquipMileage)) m_MileageIconImage->SetSprite(icon);
    m_MileageText->SetText(Format("{0:N0}", CPlayer::GetAssetQuantity(EquipMileage)));
    m_MileageGoodsDataList =
        m_CurrentRecruitData ? CollectGoods(m_CurrentRecruitData->GroupID) : std::vector<EquipMileageGoods>{};
    // The selection is carried over by product ID, because `CollectGoods` makes new entry objects
    // each time and the old pointer would match none of them. With products 11 and 12 listed and
    // 12 selected, 12 stays selected; if 12 has gone, the first entry, 11, takes over. An empty
    // list gives 0.
    const int kept = m_SelectedData && m_SelectedData->ProductData ? m_SelectedData->ProductData->ProductID : 0;
    const bool stillListed = std::ranges::any_of(m_MileageGoodsDataList, [&](const auto& goods) {
        return goods->ProductData && goods->ProductData->ProductID == kept;
    });
    int productID = stillListed ? kept : 0;
    if (!stillListed && !m_MileageGoodsDataList.empty() && m_MileageGoodsDataList.front()->ProductData)
        productID = m_MileageGoodsDataList.front()->ProductData->ProductID;
    m_EmptyObject->SetActive(m_MileageGoodsDataList.empty());
    // The view needs the new entries before the selection is set, as its cells look up their
    // product by index in them.
    m_ScrollView->SetData(m_MileageGoodsDataList, false, true);
    SetSelectedData(productID);
}

// An ID that is not listed, 0 included, clears the selection and closes the tooltip.
void CUIRecruitEquipMileageGoodsPopup::SetSelectedData(int productID) {
    const auto found = std::ranges::find_if(m_MileageGoodsDataList, [&](const auto& goods) {
        return goods->ProductData && goods->ProductData->ProductID == productID;
    });
    m_SelectedData = found != m_MileageGoodsDataList.end() ? *found : nullptr;
    m_ScrollView->SetSelectedProductID(m_SelectedData ? productID : 0);
    const bool shown = m_SelectedData && m_SelectedData->Item;
    if (!shown) {
        m_ItemToolTip->Close();
        return;
    }
    m_ItemToolTip->GetNode()->SetActive(true);
    m_ItemToolTip->Open(m_SelectedData->Item, nullptr, false);
    // The piece's buttons show what it can do, but none of them acts on a piece not yet bought.
    m_ItemToolTip->ChangeInteractable(false, true);
    if (m_SelectedData->ProductData)
        m_ItemToolTip->SetPrice(EquipMileage, m_SelectedData->ProductData->Price());
    else
        m_ItemToolTip->SetPriceActive(false);
}

void CUIRecruitEquipMileageGoodsPopup::OnClickItem(const EquipMileageGoods& goods) {
    // An incomplete entry leaves the present selection as it is.
    if (goods && goods->Item && goods->ProductData) SetSelectedData(goods->ProductData->ProductID);
}

void CUIRecruitEquipMileageGoodsPopup::OnClickConfirm() {
    // While the handle of a purchase is set, a further click starts no second one.
    if (!m_SelectedData || m_CoBuy) return;
    m_CoBuy = Run(CoBuy(m_SelectedData));
}

// Takes the entry by value, so the routine keeps its own reference while the selection changes or
// the popup closes during a wait.
Routine CUIRecruitEquipMileageGoodsPopup::CoBuy(EquipMileageGoods goods) {
    const Shared<CShopProductData> product = goods->ProductData;
    if (!product || !product->Templet) co_return;
    // A maximum of 0 means no limit. With a maximum of 3, a count of 2 may still buy and a count
    // of 3 is refused.
    if (product->Templet->MaxBuyCount != 0 && product->BuyCount >= product->Templet->MaxBuyCount) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"), 2);
        co_return;
    }
    if (!IsEquipPickupSaved()) {
        CUIMessageBox::NotifyMessage(GetML("SYS_EQUIP_GACHA_CUSTOM_DESC_05"));
        co_return;
    }
    if (!EnsureEquipmentPickupSaved(m_CurrentRecruitData)) co_return;
    m_MileageConfirmPopup = CUIManager::Instance().GetUI<CUIRecruitEquipMileageBuyConfirmPopup>();
    if (!m_MileageConfirmPopup) {
        CDebug::LogError("CUIRecruitEquipMileageBuyConfirmPopup is not connected.");
        co_return;
    }
    if (!co_await m_MileageConfirmPopup->Open(goods)) co_return;
    const ASSET_TYPE paid = CUtilUI::GetAssetTypeByProductBuyType(product->Templet->ProductBuyType);
    // Checked after the confirmation, so the balance is the one held when the player agreed. A
    // price of 100 passes with 100 held and fails with 99.
    if (CPlayer::GetAssetQuantity(paid) < product->Price()) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        co_return;
    }
    if (CPlayer::ItemInventory().IsInventoryFull(true)) co_return;

    // From here on, every way out has to set this back to false, or notices would stay delayed
    // after the purchase.
    CUINoticePopup::DelayOpen = true;
    CWebREQ_ShopBuy request;
    request.ProductID = product->ProductID;
    request.BuyCount = 1;
    request.SelectIndex = 0;
    const auto answer = co_await CNetwork::RequestShopBuy(request);
    if (!answer) {
        CUINoticePopup::DelayOpen = false;
        co_return;
    }
    // Raises the local count once the request has succeeded, even when the result list is empty,
    // so the limit check above sees this purchase next time.
    if (const auto bought = CShopManager::Instance()->GetProductData(product->ProductID)) bought->AddBuyCount(1);
    const CWebRES_ShopBuy& result = *answer.Result();
    if (!result.ResultInfoList.empty()) {
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
        const std::string name = goods->Item && goods->Item->Templet ? goods->Item->Name() : std::string();
        // The routine waits for the reward popup's result before it refreshes the top menu and the
        // shop.
        co_await CUIManager::Instance()
            .GetUI<CUIRewardPopup>()
            ->Open(result.ResultInfoList, true)
            ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"), GetML("SYS_PRODUCT_BUY_COMPLETE", name))
            ->RewardResult();
        if (const auto top = CUIManager::Instance().m_UITopMenu) top->Refresh();
    }
    // Shows the new balance and rebuilds the goods. If the popup was closed during a wait, the
    // banner is null and the list comes out empty.
    SetData();
    // Calls a copy, because the callback may close this popup, and `Close` empties `m_Result`.
    if (const auto action = m_Result) action();
    // Reset after the callback, so notices stay held until it has returned.
    CUINoticePopup::DelayOpen = false;
}

void CUIRecruitEquipMileageGoodsPopup::Close() {
    m_CurrentRecruitData = nullptr;
    m_SelectedData = nullptr;
    m_Result = nullptr;
    m_MileageGoodsDataList.clear();
    PopupWindow::Close();
}

void CUIRecruitEquipMileageGoodsPopup::Release() {
    if (m_MileageConfirmPopup) {
        // A confirmation left open would ask about a piece whose shop has gone.
        if (m_MileageConfirmPopup->IsOpen) m_MileageConfirmPopup->OnClickCancel();
        m_MileageConfirmPopup->Release();
    }
    m_ScrollView->Release();
    m_ItemToolTip->Close();
}
