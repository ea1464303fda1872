#include "data/characters/character_tables.h"
#include "data/shop/product_tables.h"
#include "data/shop/shop_tables.h"
#include "engine/services/store.h"
#include "features/progression/unlock/content_manager.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/purchase_limit.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/attendance.h"
#include "player/player.h"
#include "scenes/scene_manager.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/contents_shop.h"
#include "ui/shop/general_shop.h"
#include "ui/shop/package_buy_popup.h"
#include "ui/shop/product_buy_popup.h"

namespace {

constexpr std::string_view GeneralShopWindow = "CUIGeneralShop";
constexpr std::string_view ContentsShopWindow = "CUIContentsShop";

/// On the product if there is one, and otherwise on the tab's page.
void OpenShopWindow(std::string_view windowName, SHOP_TAB_TYPE tab, int subType, int productID) {
    if (windowName == GeneralShopWindow) {
        const auto shop = CUIManager::Instance().GetUI<CUIGeneralShop>();
        if (!shop) return;
        return productID > 0 ? shop->OpenProduct(tab, productID) : shop->Open(tab, subType);
    }
    if (windowName == ContentsShopWindow) {
        const auto shop = CUIManager::Instance().GetUI<CUIContentsShop>();
        if (!shop) return;
        return productID > 0 ? shop->OpenProduct(tab, productID) : shop->Open(tab, subType);
    }
}

/// Empty if nothing is in the way. Whether a product that is held back can be bought is for the server to say.
std::string BuyRefusal(const CShopProductData& product) {
    using enum CShopProductData::SHOP_BUY_CHECK;
    switch (product.IsBuy()) {
        case EXPIRED:
        case DISABLE: return GetML("SYS_PRODUCT_DISABLE");
        case LIMIT_COUNT: return GetML("SYS_PRODUCT_LIMITCOUNT");
        case NEED_CHARACTER: {
            const int id = product.Templet->NeedCharacterID;
            const auto character = CharacterTables::Instance().GetCharacterTemplet(id);
            return GetML("SYS_PRODUCT_NEED_CHARACTER",
                         character ? character->NameIDSymbol.GetText() : std::to_string(id));
        }
        default: return {};
    }
}

}  // namespace

bool CShopManager::CheckBuy(const Shared<CShopProductData>& product) {
    if (!product || !product->IsEnableStoreData()) return false;
    const std::string refusal = BuyRefusal(*product);
    if (!refusal.empty()) CUIManager::Instance().SimpleMessage(refusal);
    return refusal.empty();
}

void CShopManager::OnClickItemSlot(const CShopBuyDatas::CShopBuyDataForItemSlot& data) {
    // The pages have already run the buy check, each by its own rule.
    if (const auto popup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>())
        popup->Open(CUIShopProductBuyPopupDataBuilder()
                        .SetProductData(data.m_ProductData)
                        .SetEndBuyCallBack(data.m_ShopProductBuyPopupBuyEndCallBack)
                        .Build());
}

void CShopManager::OnClickPackageItemSlot(const CShopBuyDatas::CShopBuyDataForPackage& data) {
    if (!CheckBuy(data.m_ProductData)) return;
    m_CoBuyProduct.Stop();
    m_CoBuyProduct = Run(CoBuyProduct(data));
}

Routine CShopManager::CoBuyProduct(CShopBuyDatas::CShopBuyDataForPackage data) {
    const auto popup = CUIManager::Instance().GetUI<CUIPackageBuyPopup>();
    if (!popup) co_return;
    // The popup answers with an id and stays open while the purchase runs.
    const int chosenID = co_await popup->Open({data.m_ProductData});
    if (chosenID <= 0) co_return;

    // A routine of its own, so that stopping this one cannot leave the windows locked.
    co_await Run(CoPurchasePackage(chosenID, data.m_Count, [onEnd = data.m_PackageBuyEndCallBack](bool bought) {
        if (onEnd) onEnd(bought);
    }));
    popup->Close();
}

/// Pays at the store. Empty unless it was paid.
Routine CShopManager::CoPayAtStore(Shared<CShopProductData> product, Shared<std::string> receipt) {
    ConfigureStoreDialog();
    auto answer = MakeShared<std::optional<ServiceResult>>();
    StoreService::Get().Purchase(std::to_string(product->ProductID), product->ProductName(), product->PriceText(),
                                 [answer](const ServiceResult& result) { *answer = result; });
    co_await Until([answer] { return answer->has_value(); });
    if ((*answer)->Succeeded()) {
        *receipt = (*answer)->value;
    } else if ((*answer)->status == ServiceStatus::Failed) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PURCHASE_NOT_AVAILABLE"));
    }
}

Routine CShopManager::CoPurchasePackage(int id, int count, std::function<void(bool)> onEnd, bool countPurchase) {
    const auto product = GetProductData(id);
    bool bought = CheckBuy(product);
    const bool forMoney = bought && product->Templet->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CASH;
    if (forMoney) bought = CPlayer::PurchaseLimit().CheckEnablePurchase(product->Templet->PriceValue, true);

    // The money is the store's to take, and the goods the server's to grant on its receipt.
    const auto receipt = MakeShared<std::string>();
    if (bought && forMoney) {
        // The server is asked first, so that the store takes no money for what the server would then refuse.
        CWebREQ_ShopPrePurchaseCheck check;
        check.ProductID = id;
        check.BuyCount = count;
        LockAllWindows();
        bought = bool(co_await CNetwork::Request(check));
        UnLockAllWindows();
    }
    if (bought && forMoney) {
        co_await Run(CoPayAtStore(product, receipt));
        bought = !receipt->empty();
    }
    if (bought) {
        LockAllWindows();
        const auto answer = co_await CNetwork::Request(CWebREQ_ShopPackageBuy(id, count, *receipt));
        UnLockAllWindows();
        bought = bool(answer);
        if (answer && !receipt->empty()) StoreService::Get().Finish(*receipt);
        if (answer && !answer->ResultInfoList.empty())
            co_await CUIManager::Instance()
                .OpenReward(answer->ResultInfoList)
                ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                                  GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()))
                ->RewardResult();
    }
    if (bought) {
        if (countPurchase) product->AddBuyCount(count);
        if (product->Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_DAILY) co_await TakeSubscriptionDay(product);
        // Bought from a popup over the lobby, no page redraws the bar.
        CUITopMenu::UpdateProperties();
        CUIManager::Instance().Notify(IEventType::UI_CUISHOPBUY_END_CALLBACK);
    }
    onEnd(bought);
}

Routine CShopManager::TakeSubscriptionDay(Shared<CShopProductData> product) {
    // The pack's days are counted by the server: its tracks are read again, and the first day is taken at once.
    CAttendance& attendance = CPlayer::Attendance();
    co_await attendance.CoCheckAttendance();
    for (const auto& line :
         ProductTables::Instance().GetProductPackageGroupTemplets(product->Templet->ProductGoodsID)) {
        if (line->Type != REWARD_ITEM_TYPE::RIT_PACKAGE_ATTENDANCE) continue;
        const auto track = attendance.GetAttendanceData(ATTENDANCE_TYPE(line->TypeID));
        if (!track) continue;
        co_await attendance.ReqAttendanceReward(track);
        if (track->IsReceiveReward && !track->ResultInfoList.empty())
            co_await CUIManager::Instance().OpenReward(track->ResultInfoList)->RewardResult();
    }
}

void CShopManager::ConfigureStoreDialog() {
    ConnectStorePayments();
    auto* local = dynamic_cast<LocalStoreService*>(&StoreService::Get());
    if (!local || local->Confirm) return;
    local->Confirm = [](const std::string& title, const std::string& price, std::function<void(bool)> answer) {
        RunDetached([](std::string title, std::string price, std::function<void(bool)> answer) -> Routine {
            const bool yes = co_await CUIMessageBox::QuestionMessage(GetML("SYS_STORE_CONFIRM_TITLE"),
                                                                     GetML("SYS_STORE_CONFIRM", title, price))
                                 ->ResultButton();
            answer(yes);
        }(title, price, std::move(answer)));
    };
}

void CShopManager::ConnectStorePayments() {
    auto* local = dynamic_cast<LocalStoreService*>(&StoreService::Get());
    if (!local || local->Pay) return;
    local->Pay = [](const std::string& productID, std::function<void(std::optional<std::string>)> paid) {
        RunDetached([](int id, std::function<void(std::optional<std::string>)> paid) -> Routine {
            CWebREQ_StorePay request;
            request.ProductID = id;
            request.UseRequestLock = false;
            const auto answer = co_await CNetwork::Request(request);
            paid(answer ? std::optional(answer->Receipt) : std::nullopt);
        }(std::atoi(productID.c_str()), std::move(paid)));
    };
}

void CShopManager::FinishStorePurchases() {
    // A payment whose grant was not heard of is sent again; the server grants each receipt once. One that the server
    // refuses stays unfinished, so that the store does not count it as delivered.
    if (m_FinishingStorePurchases) return;
    for (const std::string& receipt : StoreService::Get().UnfinishedReceipts()) {
        const int id = std::atoi(StoreReceiptProduct(receipt).c_str());
        if (id <= 0) {
            StoreService::Get().Finish(receipt);
            continue;
        }
        m_FinishingStorePurchases = true;
        Run(CoFinishStorePurchase(id, receipt));
        return;
    }
}

Routine CShopManager::CoFinishStorePurchase(int id, std::string receipt) {
    CWebREQ_ShopPackageBuy request(id, 1, receipt);
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    m_FinishingStorePurchases = false;
    if (!answer) co_return;
    StoreService::Get().Finish(receipt);
    if (!answer->ResultInfoList.empty()) CUIManager::Instance().OpenReward(answer->ResultInfoList);
}

Shared<WindowResult<bool>> CShopManager::PurchaseProduct(int id) {
    const auto result = MakeShared<WindowResult<bool>>();
    // The buyer counts the purchase in the shop's list itself.
    Run(CoPurchasePackage(id, 1, [result](bool bought) { result->Done(bought); }, false));
    return result;
}

void CShopManager::PurchaseBattlePass(const CShopBuyDatas::CShopBuyDataForBattlePass& data) {
    // The holder hears whether the pass was bought: a refused or cancelled payment is no purchase.
    Run(CoPurchasePackage(data.m_ProductID, 1, [onEnd = data.m_BuyEndCallBack](bool bought) {
        if (onEnd) onEnd(bought);
    }));
}

void CShopManager::LockAllWindows() { CUIManager::Instance().LockWindows(true); }

void CShopManager::UnLockAllWindows() { CUIManager::Instance().LockWindows(false); }

void CShopManager::OpenShopPopup(SHOP_TAB_TYPE tab, int subType, int productID) {
    const PRODUCT_MAIN_CATEGORY main = GetMainCatergoryType(tab);
    const auto window = ShopTables::Instance().GetProductCategoryGroupTemplet(main);
    if (!window) return CDebug::LogErrorFormat("ProductCategoryGroupTemplet null : {0}", main);
    if (IsShopUnLock(window->PopupName, true)) OpenShopWindow(window->PopupName, tab, subType, productID);
}

void CShopManager::OpenShopPopup(Row<CProductCategoryGroupTemplet> window) {
    if (!window || !IsShopUnLock(window->PopupName, true)) return;

    const auto open = [name = window->PopupName] {
        const bool isGeneral = name == GeneralShopWindow;
        OpenShopWindow(name, isGeneral ? SHOP_TAB_TYPE::PACKAGE : SHOP_TAB_TYPE::FRIENDSHIP, 0, 0);
    };
    CSceneManager& scenes = CSceneManager::Instance();
    const SCENE_TYPE needed = CUIManager::SceneCheck(MENU_STATE::SHOP);
    if (scenes.CheckCurrentScene(needed)) return open();

    // The shop lives in another scene: that one is loaded first, and back returns to the window that was left.
    const SCENE_TYPE left = scenes.CurrentScene;
    scenes.LoadScene(needed);
    scenes.AddSceneLoadAfterAction(needed, {}, [open, left](const std::string&) {
        CUIManager::Instance().CheckQuickBeforeWindow(left);
        open();
    });
}

void CShopManager::MoveToShop(const Shared<CShopProductData>& product) {
    if (!product) return;
    CUIManager::Instance().CloseAllNotification();
    OpenShopPopup(SHOP_TAB_TYPE::POPUP, 0, product->ProductID);
}

bool CShopManager::IsShopUnLock(std::string_view windowName, bool showMessage) {
    if (windowName != GeneralShopWindow && windowName != ContentsShopWindow) return true;
    const auto lock =
        windowName == GeneralShopWindow ? CONTENT_LOCK_TYPE::SHOP_GENERAL : CONTENT_LOCK_TYPE::SHOP_CONTENT;
    if (CUIContentManager::IsUnLock(lock)) return true;
    if (showMessage) CUIContentManager::LockInfoMessage(lock);
    return false;
}
