/*
 * Lets the player compose a package by choosing one item per line, save that choice and then buy
 * the package. The page lists the packages and opens the popup for a buyable one, then waits for
 * it to close and lists again. In the popup the choices travel upward: a line cell reports to the
 * scroll view, which passes the line to the popup, which records it by line ID and updates the
 * purchase button. Choices count from 1 and 0 means unchosen. Buying needs the edited choices to
 * match the saved ones, so saving has to come first.
 */
#include "ui/shop/custom_package.h"

#include "base/format.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/dialogs/content_schedulers.h"
#include "ui/display/display_lists.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/lists/display_item_scroll_view.h"
#include "ui/shop/buy_count_reward.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>

namespace {

/// The package's rows grouped by line, the lines in the order of their first row.
std::vector<std::pair<int, std::vector<Row<CProductPackageGroupTemplet>>>> LinesOf(const CProductTemplet& product) {
    std::vector<std::pair<int, std::vector<Row<CProductPackageGroupTemplet>>>> lines;
    for (const auto row : ProductTables::Instance().GetProductPackageGroupTemplets(product.ProductGoodsID)) {
        auto line = std::ranges::find(lines, row->LineID, [](const auto& entry) { return entry.first; });
        // The insertion may move the storage, so the iterator it returns replaces the old one.
        if (line == lines.end()) line = lines.insert(lines.end(), {row->LineID, {}});
        line->second.push_back(row);
    }
    return lines;
}

bool MayTake(const Row<CProductPackageGroupTemplet>& row) {
    return row && CShopManager::IsPurchasablePackageGroup(row->ID);
}

}  // namespace

// The package cell

int CUIShopCustomPackageScrollCell::LineCount(const CProductTemplet& product) { return int(LinesOf(product).size()); }

void CUIShopCustomPackageScrollCell::UpdateContent(const Shared<CShopProductData>& product) {
    CUIShopScrollPackageCell::UpdateContent(product);
    // A missing product or record counts as 0 lines and hides all the slots. With 4 slots and 3
    // lines, slots 0 to 2 are shown and slot 3 is hidden; lines beyond the number of slots get no
    // marker.
    const int lines = product && product->Templet ? LineCount(*product->Templet) : 0;
    for (int index = 0; index < std::ssize(m_EmptySlots); ++index)
        m_EmptySlots[size_t(index)]->SetActive(index < lines);
}

// The page

CUtils::ShopProductList CUIGeneralShopCustomPackagePageItem::PageProducts(const CUtils::ShopProductList& all,
                                                                          CUtils::CurrentProductCache& groups) {
    CUtils::ShopProductList listed;
    for (const auto& product : all) {
        if (!product->IsValidProduct() || product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE)
            continue;
        if (CUtils::CheckProductGroupID(groups, all, product->Templet)) listed.push_back(product);
    }
    // False sorts first, which puts buyable before not buyable, then new before older, then the
    // smaller Order. The key (false, false, 8) precedes (false, true, 2), and both precede (true,
    // false, 1).
    std::ranges::stable_sort(listed, {}, [](const auto& product) {
        const bool isNew = std::ranges::count(product->TagImageList, CUIEnums::UI_PACKAGE_TAG::NEW) > 0;
        return std::tuple(!product->IsBuyable(), !isNew, product->Templet->Order);
    });
    return listed;
}

void CUIGeneralShopCustomPackagePageItem::OnCreated() {
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CShopProductData>& product) { OnClickCustomPackage(product); });
}

void CUIGeneralShopCustomPackagePageItem::Open(int targetProductID, bool manual) {
    GetNode()->SetActive(true);
    m_GroupsCurrentIDDic.clear();
    CShopManager::Instance()->RefreshProductList(
        manual, Guard([this, targetProductID] {
            // Emptied first, so that no IDs of an earlier opening remain when there is no
            // scheduler.
            m_ReceivedBonusRewardIDList.clear();
            if (const auto scheduler = CPlayer::UIDataScheduler().GetScheduler<CUIGeneralShopDataScheduler>(
                    UI_DATA_SCHEDULE::GENERAL_SHOP))
                m_ReceivedBonusRewardIDList = scheduler->GetReciveDataList();
            m_CurrentProductList = CShopManager::Instance()->GetProductList();
            m_CurrentPageProductList = PageProducts(m_CurrentProductList, m_GroupsCurrentIDDic);
            SetShopData(targetProductID);
        }));
}

void CUIGeneralShopCustomPackagePageItem::UpdateTop() { CUtils::ShopPopupBasicUpdateTop(); }

void CUIGeneralShopCustomPackagePageItem::SetShopData(int targetProductID) {
    // The page list is already filtered at this point, so clearing the group cache does not change
    // what is drawn.
    m_GroupsCurrentIDDic.clear();
    UpdateTop();
    m_ScrollView->SetData(m_CurrentPageProductList, false, true);
    if (targetProductID != 0) {
        const auto target = std::ranges::find(m_CurrentPageProductList, targetProductID,
                                              [](const auto& product) { return product->ProductID; });
        if (target != m_CurrentPageProductList.end())
            m_ScrollView->GotoCell(int(target - m_CurrentPageProductList.begin()));
    }
    m_GeneralShopBuyCountReward->Init(SHOP_TAB_TYPE::CUSTOM);
}

void CUIGeneralShopCustomPackagePageItem::OnClickCustomPackage(const Shared<CShopProductData>& product) {
    if (!product || !product->Templet) return;
    // A package at its purchase limit gets a message; the remaining states that bar buying ignore
    // the tap silently.
    switch (product->IsBuy()) {
        case CShopProductData::SHOP_BUY_CHECK::ENABLE: Run(CoCompose(product)); return;
        case CShopProductData::SHOP_BUY_CHECK::LIMIT_COUNT:
            CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"));
            return;
        default: return;
    }
}

// The coroutine resumes when the popup completes its result, whichever way it was closed. The
// product is held by value across that wait, as its ID is needed afterwards to scroll back to the
// same package.
Routine CUIGeneralShopCustomPackagePageItem::CoCompose(Shared<CShopProductData> product) {
    const auto popup = CUIManager::Instance().GetUI<CUICustomPackagePopup>();
    if (!popup) co_return;
    co_await popup->Open(product);
    // Saved or bought, the list is drawn again around the package.
    Open(product->ProductID, false);
}

void CUIGeneralShopCustomPackagePageItem::OnClose() {
    GetNode()->SetActive(false);
    m_GeneralShopBuyCountReward->Release();
    m_ScrollView->Release();
}

// A line

void CUICustomPackageScrollCell::Initialize() {
    m_ItemScrollView->OnClickAction = Guard([this](const Shared<CUIDisplayItem>& item) { OnSelectItem(item); });
    m_ItemScrollView->OnLongPressAction = Guard([this](const Shared<CUIDisplayItem>& item) { OnLongPress(item); });
}

// Clears what the cell kept from its previous line, builds the pairs of shown item and choice
// number, and ends by applying the line's choice. That last step also reports the choice to the
// popup, so filling a cell with a chosen line has an effect beyond drawing.
void CUICustomPackageScrollCell::UpdateContent(const CShopCustomPackageData& line) {
    m_CurrentSlot = line;
    m_GroupDisplayItems.clear();
    m_PackageIdxDic.clear();
    GetNode()->SetName(Format("Line{0}", line.LineID));

    // A line with one row has nothing to choose, so a fixed item replaces the list.
    const bool fixed = line.TempletList.size() == 1;
    m_FixedItem->SetActive(fixed);
    m_ItemScrollView->GetNode()->SetActive(!fixed);
    if (fixed) {
        m_TempDisplayItems.clear();
        CUtilUI::GetDisplayItemsFromPackageGroup(line.TempletList.front(), m_TempDisplayItems);
        if (!m_TempDisplayItems.empty()) {
            m_GroupDisplayItems.push_back(m_TempDisplayItems.front());
            m_PackageIdxDic.emplace_back(m_TempDisplayItems.front(), 1);
        }
        // A single choice is always taken.
        m_CurrentSlot.SelectedPackageIndex = 1;
    } else {
        // The choice number is the row's place in the line, not the item's place in the list. If
        // the second of three rows yields no item, the two items shown still stand for choices 1
        // and 3, which keeps saved choices valid.
        for (int index = 1; index <= std::ssize(line.TempletList); ++index) {
            const auto& row = line.TempletList[size_t(index - 1)];
            m_TempDisplayItems.clear();
            CUtilUI::GetDisplayItemsFromPackageGroup(row, m_TempDisplayItems);
            if (m_TempDisplayItems.empty()) continue;
            const Shared<CUIDisplayItem> item = m_TempDisplayItems.front();
            // A row that may not be taken stays visible but dimmed; a tap on it is turned down in
            // the selection handler.
            item->m_bDim = !MayTake(row);
            m_PackageIdxDic.emplace_back(item, index);
            m_GroupDisplayItems.push_back(item);
        }
        // The selection of the previous line is dropped before the new items arrive; the choice of
        // this line is marked again at the end.
        m_ItemScrollView->ClearSelectItems();
        m_ItemScrollView->SetData(m_GroupDisplayItems, false, true);
        m_ItemScrollView->CancelDragIfFits();
    }
    SetSelectedItem(m_CurrentSlot.SelectedPackageIndex);
}

// Returns 0, the number for unchosen, when the item is not one of this line.
int CUICustomPackageScrollCell::ChoiceOf(const Shared<CUIDisplayItem>& item) const {
    const auto found = std::ranges::find(m_PackageIdxDic, item, [](const auto& entry) { return entry.first; });
    return found == m_PackageIdxDic.end() ? 0 : found->second;
}

// Shows the choice in the slot, stores it and reports it upward. A choice of 0, or one without a
// shown item, hides the slot and returns before the report, so the popup's entry for the line
// stays as it was.
void CUICustomPackageScrollCell::SetSelectedItem(int choice) {
    const auto shown = std::ranges::find_if(
        m_PackageIdxDic, [choice](const auto& entry) { return choice > 0 && entry.second == choice; });
    if (shown == m_PackageIdxDic.end()) return m_SelectedItemSlot->GetNode()->SetActive(false);
    m_SelectedItemSlot->GetNode()->SetActive(true);
    m_SelectedItemSlot->SetData(shown->first, 1);
    m_SelectedItemSlot->SetShowCount(false);
    // The slot shows the item undimmed, whatever the state of its cell in the list.
    m_SelectedItemSlot->SetDim(false);
    m_CurrentSlot.SelectedPackageIndex = choice;
    // The list is hidden for a line with a single row, so there is no cell to mark then.
    if (m_ItemScrollView->GetNode()->IsActiveInTree()) m_ItemScrollView->SelectItem(shown->first);
    if (const auto action = SelectItemAction) action(m_CurrentSlot);
}

void CUICustomPackageScrollCell::OnSelectItem(const Shared<CUIDisplayItem>& item) {
    if (!item) return;
    const int choice = ChoiceOf(item);
    // The range test guards the index: choice 1 reads row 0, and a choice outside the line passes
    // through without a lookup. Such a choice then hides the slot. Whether a row may be taken is
    // asked again at the tap, not read from the dimming.
    const bool mayTake = choice < 1 || choice > std::ssize(m_CurrentSlot.TempletList) ||
                         MayTake(m_CurrentSlot.TempletList[size_t(choice - 1)]);
    if (mayTake) return SetSelectedItem(choice);
    // The line keeps its choice.
    CUIManager::Instance().SimpleMessage(GetML("SYS_DUPLICATE_COSTUME"));
}

void CUICustomPackageScrollCell::OnLongPress(const Shared<CUIDisplayItem>& item) {
    if (item) m_ItemScrollView->LongPressItem(item);
}

void CUICustomPackageScrollView::InitializeCell(Handle<CUIReuseCell<CShopCustomPackageData>> cell) {
    CUIReuseScrollView::InitializeCell(cell);
    // The view's handler is read when a choice is reported, not when the cell is set up, so it may
    // be assigned after the cells exist.
    if (const auto line = cell.As<CUICustomPackageScrollCell>())
        line->SelectItemAction = Guard([this](const CShopCustomPackageData& data) {
            if (const auto action = OnSelectItem) action(data);
        });
}

// The composition

std::vector<CShopCustomPackageData> CUICustomPackagePopup::Lines(const CProductTemplet& product,
                                                                 const std::vector<int>* saved) {
    std::vector<CShopCustomPackageData> lines;
    for (auto& [lineID, rows] : LinesOf(product)) {
        int choice = saved && lineID >= 0 && lineID < std::ssize(*saved) ? (*saved)[size_t(lineID)] : 0;
        // A saved choice is dropped when its row no longer exists or may no longer be taken, so
        // the line opens unchosen. This has to run before the rows are moved into the result.
        if (choice > 0 && (choice > std::ssize(rows) || !MayTake(rows[size_t(choice - 1)]))) choice = 0;
        lines.push_back({.GroupID = product.ProductGoodsID,
                         .LineID = lineID,
                         .TempletList = std::move(rows),
                         .SelectedPackageIndex = choice});
    }
    return lines;
}

// True when each edited line is chosen and equals the saved choice. Edited {2, 1} passes against
// saved {2, 1}, but not against {2, 3} or the shorter {2}; edited {2, 0} fails against any saved
// list. Without a saved list nothing can be bought.
bool CUICustomPackagePopup::IsPurchasable(const std::vector<int>& edited, const std::vector<int>* saved) {
    if (!saved) return false;
    for (size_t line = 0; line < edited.size(); ++line) {
        if (edited[line] == 0 || line >= saved->size() || (*saved)[line] != edited[line]) return false;
    }
    return true;
}

bool CUICustomPackagePopup::IsPurchasable() const {
    if (!m_ProductData) return false;
    return IsPurchasable(m_TempRewardList, CShopManager::Instance()->GetCustomPacakge(m_ProductData->ProductID));
}

void CUICustomPackagePopup::SetButton() { m_PurchaseButton->SetInteractable(IsPurchasable()); }

Shared<WindowResult<int>> CUICustomPackagePopup::Open(Shared<CShopProductData> product) {
    // The result is made before the window opens, because opening without a usable product closes
    // at once and closing completes the result.
    const auto result = NewResult();
    m_ProductData = std::move(product);
    OpenUI();
    return result;
}

void CUICustomPackagePopup::OnAwake() {
    PopupWindow::OnAwake();
    m_ScrollView->OnSelectItem = Guard([this](const CShopCustomPackageData& line) { OnSelectItem(line); });
}

void CUICustomPackagePopup::OnOpen() {
    PopupWindow::OnOpen();
    m_CustomPackageDataList.clear();
    m_TempRewardList.clear();
    if (!m_ProductData || !m_ProductData->Templet) return Close();
    m_TitleText->SetText(GetML("SYS_CUSTOM_PACKAGE_TITLE", m_ProductData->ProductName()));

    m_CustomPackageDataList =
        Lines(*m_ProductData->Templet, CShopManager::Instance()->GetCustomPacakge(m_ProductData->ProductID));
    // Each line reports its choice as its cell comes into view; until then it counts as unchosen.
    m_TempRewardList.assign(m_CustomPackageDataList.size(), 0);
    // The choices must have their full size before the list is filled: cells may report while it
    // fills, and a report for a line without an entry is ignored.
    m_ScrollView->SetData(m_CustomPackageDataList, false, true);
    m_PurchaseButton->SetButtonText(GetML("SYS_CUSTOM_PACKAGE_BUY", m_ProductData->PriceText()));
    SetButton();
}

void CUICustomPackagePopup::OnSelectItem(const CShopCustomPackageData& line) {
    // The line ID is the index into the choices, so with 3 lines the IDs 0 to 2 are accepted.
    if (line.LineID < 0 || line.LineID >= std::ssize(m_TempRewardList)) return;
    m_TempRewardList[size_t(line.LineID)] = line.SelectedPackageIndex;
    SetButton();
}

void CUICustomPackagePopup::OnClickSave() {
    // A choice with a line left open is saved too: the package is bought only once every line is chosen.
    if (m_ProductData) Run(CoSave(m_ProductData->ProductID, m_TempRewardList));
}

// The choices are a copy taken at the tap, so edits made during the request do not change what is
// sent.
Routine CUICustomPackagePopup::CoSave(int productID, std::vector<int> choices) {
    CWebREQ_ShopCustomPackageUpdate request;
    request.ProductID = productID;
    request.RewardList = std::move(choices);
    // A failed request leaves the button and the edited choices as they are.
    if (!co_await CNetwork::Request(std::move(request))) co_return;
    // The answer has stored the saved choice, so buying may now be open.
    CUIManager::Instance().SimplePositiveMessage(GetML("SYS_CUSTOM_PACKAGE_SAVE"));
    // Compares the present edits with the stored choice, so a line changed during the request
    // keeps the button disabled.
    SetButton();
}

void CUICustomPackagePopup::Close() {
    CloseAfterTween(UI_SOUND_TYPE::NONE);
    // The page rebuilds itself while the popup fades.
    m_Result->Done();
}

void CUICustomPackagePopup::OnClickBuy() {
    // The condition behind the button is tested again at the tap, so an unsaved choice cannot
    // start a purchase.
    if (!IsPurchasable()) return;
    CShopManager::Instance()->OnClickPackageItemSlot(
        CShopBuyDatas::CShopBuyDataForPackageBuilder()
            .SetProductData(m_ProductData)
            .SetProductList(CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_CUSTOM_PACKAGE))
            .SetPackageBuyEndCallBack(Guard([this] { Close(); }))
            .Build());
}
