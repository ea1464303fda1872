/*
 * Takes popup offers from a met condition to an open window. Initialize builds one offer per
 * condition row and files it both by row ID and by task type; both dictionaries share the object,
 * so progress set through one is seen through the other. Completed offers are queued, and a single
 * routine registers them with the server one after another. The answer fills in the offer's times,
 * the product enters m_NoticePopupSet, and OpenDue later takes it out again and shows the window.
 * Until Initialize has run, the lookups find nothing.
 */
#include "features/shop/model/popup_package_manager.h"

#include "base/numeric.h"
#include "data/shop/shop_tables.h"
#include "features/progression/missions/mission_messages.h"
#include "features/progression/tasks/content_checker.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/collections.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "foundation/id_lists.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/player.h"
#include "scenes/event_log_manager.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/period.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/character_package_popup.h"
#include "ui/shop/intelligence_package_popup.h"
#include "ui/shop/new_user_package_popup.h"

#include <algorithm>

namespace {

// A missing row is not on sale, and a row with neither date valid is on sale without limit. One
// valid date is enough for the period to be checked.
bool IsOnSale(Row<CProductTemplet> product) {
    if (!product) return false;
    const bool hasPeriod =
        CExtension::IsValidDateTime(product->StartDateTime) || CExtension::IsValidDateTime(product->EndDateTime);
    return !hasPeriod || CUtilUI::IsValidPeriod(product->StartDateTime, product->EndDateTime);
}

bool IsSupportersPackage(Row<CProductTemplet> product) {
    return IsAnyOf(product->ProductCategory, PRODUCT_CATEGORY::PC_RUREZI_SUPPORTERS_PACKAGE_LIGHT,
                   PRODUCT_CATEGORY::PC_RUREZI_SUPPORTERS_PACKAGE_DARK);
}

/// The others are shown by an event's page, by the full-price pack or by their group's lead.
bool PopsUp(const CPopupPackageData& offer) {
    if (const auto product = ProductTables::Instance().GetProductTemplet(offer.ProductID())) {
        // Only level 1 of a real group is held back: a pack with group 0, or one at level 2, goes
        // on to the banner test.
        const bool isDiscountedPack = product->ProductCategory == PRODUCT_CATEGORY::PC_TRANSCENDENT_PACK &&
                                      product->ProductGroupID != 0 && product->ProductGroupLevel == 1;
        if (isDiscountedPack || IsSupportersPackage(product)) return false;
    }
    const auto banner = offer.BannerTemplet;
    // An offer without a banner or a group pops up by itself. In a group only the lead does: with
    // GroupID 12, banner 12 pops up and banner 13 does not.
    return !banner || banner->GroupID < 1 || banner->GroupID == banner->ID;
}

// Opens the window with the given name and waits for it. Both parameters are taken by value
// because the routine can be suspended long after the caller's own objects are gone. An empty name
// shows nothing and an unknown one is logged.
Routine ShowOffer(std::string windowName, Shared<CPopupPackageData> offer) {
    if (windowName == "CUICharacterPackagePopup") {
        const auto popup = CUIManager::Instance().GetUI<CUICharacterPackagePopup>();
        if (!popup || !offer) co_return;
        co_await popup->Open(offer);
    } else if (windowName == "CUIIntelligencePackagePopup") {
        const auto popup = CUIManager::Instance().GetUI<CUIIntelligencePackagePopup>();
        if (!popup || !offer) co_return;
        co_await popup->Open(offer);
    } else if (windowName == "CUINewUserPackagePopup") {
        const auto popup = CUIManager::Instance().GetUI<CUINewUserPackagePopup>();
        if (!popup || !offer) co_return;
        co_await popup->Open(offer);
    } else if (!windowName.empty()) {
        CDebug::LogErrorFormat("There is no offer window {0}", windowName);
    }
    co_return;
}

}  // namespace

// The condition must not be null, as its product is read here to find the banner. The banner
// itself may be missing, so its users test it first.
CPopupPackageData::CPopupPackageData(Row<CProductPopupConditionTemplet> condition)
    : Templet(condition),
      BannerTemplet(ShopTables::Instance().GetProductBannerTempletByProductID(condition->ProductID)) {}

// Ordinary signed addition would be undefined on overflow, hence WrappingAdd.
void CPopupPackageData::AddValue(int64_t value) { Value = WrappingAdd(Value, value); }

void CPopupPackageData::SetPopupData(const WSProductPopupData& data) {
    IsRegistered = true;
    StartTime = CExtension::ParseDateTime(data.StartTime, true);
    EndTime = CExtension::ParseDateTime(data.EndTime, true);
}

int CPopupPackageData::ID() const { return Templet->ID; }

int CPopupPackageData::ProductID() const { return Templet->ProductID; }

std::string CPopupPackageData::PopupPrefabName() const { return BannerTemplet ? BannerTemplet->PopupPrefab : ""; }

// Reaching the target is enough: with a target of 5, a value of 5 is complete and 4 is not.
bool CPopupPackageData::IsComplete() const { return Value >= Templet->Value; }

TimeSpan CPopupPackageData::RemainTime() const { return CExtension::RemainTime(EndTime); }

bool CPopupPackageData::IsLockedProduct() const { return CNoticeManager::Instance()->IsShopLocked(ProductID()); }

bool CPopupPackageData::IsLobbyDeal() const {
    return BannerTemplet && BannerTemplet->ShowLobbyIcon && BannerTemplet->GroupID <= 0;
}

void CPopupPackageManager::Initialize() {
    // A second call does nothing until Release has cleared the flag, so offers are not filed twice
    // under their task type.
    if (std::exchange(m_isInit, true)) return;
    for (const auto condition : ShopTables::Instance().GetProductConditionTemplets()) {
        const auto offer = MakeShared<CPopupPackageData>(condition);
        m_ContentTaskDic[condition->ContentTaskType()].push_back(offer);
        m_PopupPackageDic.emplace(condition->ID, offer);
    }
}

void CPopupPackageManager::Release() {
    // A request that was cut off never ends, and its routine would keep any other from starting.
    m_CoRegister.Stop();
    m_PopupPackageDic.clear();
    m_ContentTaskDic.clear();
    m_RegisteredPopupPackageList.clear();
    m_NoticePopupSet.clear();
    m_isInit = false;
}

void CPopupPackageManager::SetTaskInfo(const CWebRES_MissionInfo& info) {
    for (const auto& [id, offer] : m_PopupPackageDic) {
        const auto task =
            std::ranges::find(info.ContentTaskInfo, offer->Templet->ContentTaskID, &WSContentTaskData::ContentTaskID);
        // An offer whose task is not in the answer keeps the value it had.
        if (task != info.ContentTaskInfo.end()) offer->SetValue(task->Value);
    }
}

void CPopupPackageManager::CheckMission(CONTENT_TASK_TYPE type, CTaskContents& contents) {
    if (!m_ContentTaskDic.contains(type)) return;
    for (const auto& offer : m_ContentTaskDic.at(type)) {
        // Offers that are complete or registered no longer gather progress, so they cannot be
        // queued again from here.
        if (offer->IsComplete() || offer->IsRegistered) continue;
        if (!CContentTaskManager::CheckContents(type, *offer->Templet, contents)) continue;

        // For types that do not add up, the old value is dropped first and the new result replaces
        // it. From 3, a result of 2 gives 5 for an adding type and 2 for the others. ResultValue
        // is read only after CheckContents has accepted the contents.
        if (!CContentChecker::IsAddValue(type)) offer->SetValue(0);
        offer->AddValue(contents.ResultValue);
        if (offer->IsComplete()) RegisterPopupRequest(offer->ProductID());
    }
    // Started after the loop, so that all the offers completed by this report are in the queue by
    // then.
    StartRegistering();
}

// Queues an offer without sending anything; the caller follows with StartRegistering. An unknown
// or registered offer, one already waiting or one not on sale is passed over.
void CPopupPackageManager::RegisterPopupRequest(int productID) {
    const auto offer = GetPopupPackageData(productID);
    if (!offer || offer->IsRegistered || offer->IsWaitRequest) return;
    if (!IsOnSale(ProductTables::Instance().GetProductTemplet(productID))) return;

    offer->IsWaitRequest = true;
    m_RegisteredPopupPackageList.push_back(offer);
}

void CPopupPackageManager::StartRegistering() {
    // One routine runs at a time. A routine still at work picks up offers queued in the meantime,
    // since its loop looks at the queue again after each answer.
    if (!m_CoRegister) m_CoRegister = CNetwork::Instance()->Run(CoRegisterPopup());
}

Routine CPopupPackageManager::CoRegisterPopup() {
    while (!m_RegisteredPopupPackageList.empty()) {
        // Copied, not referenced, because pop_front destroys the queue's own entry.
        const auto offer = m_RegisteredPopupPackageList.front();
        m_RegisteredPopupPackageList.pop_front();
        if (offer->ProductID() == 0) continue;

        CWebREQ_ShopPopupRegister request;
        request.UseRequestLock = false;
        request.ProductID = offer->ProductID();
        // A failed request moves on to the next offer and gives this one no notice. IsWaitRequest
        // stays set, so RegisterPopupRequest does not queue the offer again.
        if (!co_await CNetwork::Request(request)) continue;

        offer->IsWaitRequest = false;
        if (PopsUp(*offer)) AddId(m_NoticePopupSet, offer->ProductID());
    }
    // An open window is updated once, after the queue has run empty, and not for each offer.
    Handle<CUINewUserPackagePopup> popup;
    if (CUIManager::Instance().IsOpen(popup)) popup->UpdateSetPopupPage();
}

void CPopupPackageManager::SetPopupPackageData(const std::optional<std::vector<WSProductSimpleData>>& products,
                                               const std::optional<std::vector<WSProductPopupData>>& popups) {
    if (!popups) return;
    // The offers that the server already has are marked as registered first, so that the check
    // below does not ask for them again.
    for (const WSProductPopupData& popup : *popups) AddPopupPackageData(popup);
    if (products) CheckUnregistedPopup(*products);
}

void CPopupPackageManager::AddPopupPackageData(const WSProductPopupData& popup) {
    const auto row = ProductTables::Instance().GetProductTemplet(popup.ProductID);
    // The offer is found through the product's condition row. A product without a condition, or
    // with one that was not loaded, has no offer and is ignored.
    const auto offer = row && row->PopupConditionID > 0 ? m_PopupPackageDic.ValueOr(row->PopupConditionID) : nullptr;
    if (!offer) return;

    offer->SetPopupData(popup);
    // The shop's list as the pages last had it: a product that they have not been given yet is marked when the shop
    // takes it in.
    for (const auto& product :
         CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP)) {
        if (product && product->ProductID == popup.ProductID) product->SetNewProduct(offer->StartTime);
    }
}

// Queues offers that are complete but not yet registered, such as those whose progress came from
// SetTaskInfo and not from CheckMission.
void CPopupPackageManager::CheckUnregistedPopup(const std::vector<WSProductSimpleData>& products) {
    for (const WSProductSimpleData& product : products) {
        const auto row = ProductTables::Instance().GetProductTemplet(product.ProductID);
        // IsOnSale refuses a null row, so the row may be read in the rest of the condition.
        if (!IsOnSale(row) || (row->ProductCategory != PRODUCT_CATEGORY::PC_POPUP && !IsSupportersPackage(row)))
            continue;

        const auto offer = m_PopupPackageDic.ValueOr(row->PopupConditionID);
        if (offer && offer->IsComplete()) RegisterPopupRequest(offer->ProductID());
    }
    StartRegistering();
}

void CPopupPackageManager::ReleaseAddRequest(int productID) {
    // For an unknown product the lookup gives null, which removes nothing, as null is never
    // queued.
    std::erase(m_RegisteredPopupPackageList, GetPopupPackageData(productID));
}

Shared<CPopupPackageData> CPopupPackageManager::GetPopupPackageData(int productID) const {
    // The dictionary is keyed by condition ID, so a product has to be searched for. The first
    // match is returned, or null.
    for (const auto& [id, offer] : m_PopupPackageDic) {
        if (offer->ProductID() == productID) return offer;
    }
    return nullptr;
}

bool CPopupPackageManager::IsPurchasable(int productID) const {
    const auto offer = GetPopupPackageData(productID);
    return offer && offer->IsShowPopup();
}

// True while the product is still in the queue to be sent and has no notice yet. This is not the
// offer's own IsRegistered flag, which is set once the server's data has arrived.
bool CPopupPackageManager::IsRegistered(int productID) const {
    return !HasId(m_NoticePopupSet, productID) &&
           std::ranges::any_of(m_RegisteredPopupPackageList,
                               [&](const auto& offer) { return offer->ProductID() == productID; });
}

int CPopupPackageManager::PopupPackageCount() const {
    return int(std::ranges::count_if(m_PopupPackageDic, [](const auto& entry) { return entry.second->IsShowPopup(); }));
}

CUtils::ShopProductList CPopupPackageManager::CheckLoginDealShopDataList(CUtils::ShopProductList products) const {
    // The order of the tests matters: IsPurchasable is true only when the product has an offer, so
    // the lookup in the last test cannot give null. The list was passed by value, and the caller's
    // own stays as it was.
    std::erase_if(products, [this](const auto& product) {
        return !product->IsValidProduct() || product->Templet->ProductCategory != PRODUCT_CATEGORY::PC_POPUP ||
               product->IsBoughtOut() || !IsPurchasable(product->ProductID) ||
               !GetPopupPackageData(product->ProductID)->IsLobbyDeal();
    });
    return products;
}

CPopupPackageManager::Offers CPopupPackageManager::CheckLoginDeal(const CUtils::ShopProductList& products) const {
    std::vector<int> dealIDs;
    for (const auto& product : CheckLoginDealShopDataList(products)) dealIDs.push_back(product->ProductID);

    Offers deals;
    // The deals come in the order of the dictionary, not in that of the products passed in.
    for (const auto& [id, offer] : m_PopupPackageDic) {
        if (!HasId(dealIDs, offer->ProductID())) continue;
        CDebug::LogFormat("LOGINHOTDEAL : {0} v{1} >= c{2}{3}", offer->ProductID(), offer->Value, offer->Templet->Value,
                          offer->IsComplete() ? " SHOW" : "");
        deals.push_back(offer);
    }
    return deals;
}

// The kinds overlap: an offer with neither an icon nor a window name is both Character and
// WithoutIcon. Whichever kind is opened first takes the notice, so it is not shown twice.
bool CPopupPackageManager::IsOfKind(const CPopupPackageData& offer, OfferKind kind) {
    const auto banner = offer.BannerTemplet;
    const bool hasIcon = banner && banner->ShowLobbyIcon;
    switch (kind) {
        case OfferKind::Character: return !hasIcon && offer.PopupPrefabName().empty();
        case OfferKind::WithoutIcon: return !hasIcon;
        case OfferKind::Grouped: return banner && banner->GroupID >= 1;
        default: return offer.IsLobbyDeal();
    }
}

Routine CPopupPackageManager::OpenDue(OfferKind kind) {
    for (const auto& offer : m_PopupPackageDic.Values()) {
        if (offer->IsLockedProduct()) continue;
        const int productID = offer->ProductID();
        while (IsRegistered(productID)) co_await EndOfFrame();
        // The kind is tested before the erase, so an offer of another kind keeps its notice for
        // its own call. Erasing before the window opens means that one notice shows the offer
        // once.
        if (!IsOfKind(*offer, kind) || std::erase(m_NoticePopupSet, productID) == 0) continue;

        if (kind == OfferKind::LobbyDeal) {
            CEventLogManager::Event(Format("intelligence_open_{0}", productID));
            // The shop answers at once with its current list, or only once a due refresh has come back; until then
            // the product is not known and the offer opens.
            const auto product = MakeShared<Shared<CShopProductData>>();
            // The result lies in a shared holder that the callback owns too, so a late answer
            // still has somewhere to write after this routine has gone on.
            CShopManager::Instance()->RefreshProductList(
                false, [product, productID] { *product = CShopManager::Instance()->GetProductData(productID); });
            const Shared<CShopProductData> known = *product;
            // Ends the whole pass and not just this turn, so the offers after this one keep their
            // notices for a later call.
            if (known && (!known->IsBuyable() || !known->IsPurchasable(1) || !offer->IsRegistered)) co_return;
            co_await ShowOffer("CUIIntelligencePackagePopup", offer);
        } else if (kind == OfferKind::Character) {
            co_await ShowOffer("CUICharacterPackagePopup", offer);
        } else {
            co_await CoOpenPopup(offer);
        }
    }
}

Routine CPopupPackageManager::CoOpenPopup(Shared<CPopupPackageData> offer) {
    // Hands back ShowOffer's routine directly and is no coroutine itself. An offer without a
    // banner has an empty window name, so nothing opens.
    return ShowOffer(offer->PopupPrefabName(), offer);
}
