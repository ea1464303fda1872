/*
 * Applies the shop's answers to the player's state and sends the shop's requests. A purchase
 * answer first turns what was granted into result lines, then writes the new totals into the
 * inventories, and along the way reports the purchase to the missions. The lines need the old
 * totals to compare with, so the order of reading and writing matters throughout. The request
 * builders come in a callback form and, for the two purchases, also in a form that returns the
 * pending request.
 */
#include "features/shop/messages/shop_messages.h"

#include "data/shop/product_tables.h"
#include "features/events/event_game_manager.h"
#include "features/guild/guild.h"
#include "features/guild/guild_messages.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/battle_pass/battle_pass.h"
#include "features/progression/unlock/notice_manager.h"
#include "features/shop/model/condition_package_checker.h"
#include "features/shop/model/popup_package_manager.h"
#include "features/shop/model/purchase_limit.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/collections.h"
#include "net/network.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "player/ticket_manager.h"
#include "ui/display/reward_lines.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/ui_manager.h"

namespace {

// Writes the gained and the used item into the inventory. A gained item is updated when its UID is
// already held and created otherwise, and a UID below 1 counts as no item.
void ApplyBoughtItems(const CWebRES_ShopBuy& answer) {
    CItemInventory& inventory = CPlayer::ItemInventory();
    if (const auto& gained = answer.GetItem; gained && gained->ItemUID >= 1) {
        if (inventory.GetItem(gained->ItemUID)) {
            inventory.UpdateItem(*gained);
        } else {
            inventory.CreateItem(*gained);
        }
    }
    // A used item is updated only while it is held. One that the inventory does not know is left
    // out, since creating it would add an item that was just spent.
    if (const auto& used = answer.UseItem; used && used->ItemUID >= 1 && inventory.GetItem(used->ItemUID))
        inventory.UpdateItem(*used);
}

}  // namespace

void ReloadGuildAfterPurchase() {
    if (CPlayer::Guild().m_MyGuildInfo) ReloadGuild();
}

void CWebRES_ShopInfo::OnApply(const CWebRequestBase&) {
    // The offers go in before the product list: the shop marks a product as new when it takes it
    // in, and by then the offer's start time has to be set.
    CPopupPackageManager::Instance().SetPopupPackageData(ProductList, PopupList);
    CPlayer::PurchaseLimit().Init(PurchaseMonthlyPrice);
    // Without a list in the answer the shop keeps the products it has, while the custom packages
    // are set in any case.
    if (ProductList) CShopManager::Instance()->SetProductList(*ProductList);
    CShopManager::Instance()->SetCustomPackage(ShopCustomPackageList);
    CShopManager::Instance()->FinishStorePurchases();
}

void CWebRES_ShopBuy::OnApply(const CWebRequestBase& request) {
    const auto& asked = request.As<CWebREQ_ShopBuy>();
    const auto product = ProductTables::Instance().GetProductTemplet(ProductID);
    ResultInfoList.clear();
    if (AdditionalEntriresList) CPlayer::m_AdditionalEntriresList = *AdditionalEntriresList;

    // The lines come first, since they compare the new totals with what is held: assets, the three kinds of piece,
    // ticket, item, guild medal, character, costume, title, infiltrate item and event points.
    CUtilUI::GetRewardInfoAsset(AssetList, ResultInfoList);
    // The loop holds pointers to the optionals, so the first star reaches the optional for the
    // test and the second its value.
    for (const auto* piece : {&UsePiece, &GetPiece, &GetPublicPiece}) {
        if (*piece) CUtilUI::GetRewardInfoCharacterPiece(**piece, ResultInfoList);
    }
    if (GetTicket) CUtilUI::GetRewardInfoTicket(*GetTicket, ResultInfoList);
    if (GetItem) CUtilUI::GetRewardInfoItem(*GetItem, ResultInfoList);
    if (GetGuildMedal) CUtilUI::GetGuildMedal(*GetGuildMedal, ResultInfoList);
    if (GetCharacter) CUtilUI::GetRewardInfoCharacter(*GetCharacter, ResultInfoList);
    if (GetCostume != 0) CUtilUI::GetCosutme(GetCostume, ResultInfoList);
    if (SlotInfo) CPlayer::SetSlotData(*SlotInfo);
    if (GetTitle != 0) CUtilUI::GetTitle(GetTitle, ResultInfoList);
    if (GetIrregularItemData) CUtilUI::GetIrregularItem(*GetIrregularItemData, ResultInfoList);
    if (GetEventGamePoint) CUtilUI::GetEventGamePoint({*GetEventGamePoint}, ResultInfoList);

    CTaskContents contents;
    if (GetCharacter) {
        // When CreateCharacter returns null the tasks get no character, but the package checker is
        // still told the ID.
        if (const auto character = CPlayer::CharacterInventory().CreateCharacter(*GetCharacter))
            contents.GetCharacterList = {character};
        CConditionPackageChecker::Instance().CheckPackageShowLobbyCharacterGet(GetCharacter->CharID);
    }
    CCharacterInventory& pieces = CPlayer::CharacterInventory();
    // A character's own pieces, with a CharID of 1 or more, are stored here. Pieces with a CharID
    // of 0 wait for the check of the product's buy type further down, so the two conditions never
    // store the same pieces twice.
    if (GetPiece && GetPiece->CharID >= 1) pieces.CreateCharacterPiece(*GetPiece);
    ApplyBoughtItems(*this);
    if (UsePiece) pieces.CreateCharacterPiece(*UsePiece);
    if (GetPublicPiece) pieces.CreateCharacterPiece(*GetPublicPiece);
    // This replaces the held totals, so the asset lines above must have been made already. The
    // result is kept for the mission report.
    contents.SetAsset(CPlayer::SetAssetList(AssetList));
    // Those of character 0 are the public pieces, for which a character's own are exchanged.
    if (GetPiece && GetPiece->CharID == 0 && product &&
        product->ProductBuyType == PRODUCT_BUY_TYPE::PBT_CHARACTER_PIECE)
        pieces.CreateCharacterPiece(*GetPiece);
    if (GetTicket) {
        CPlayer::SetTicket(*GetTicket);
        // The ticket manager is initialised again after the new ticket is set, so that it starts
        // from the new state.
        CTicketManager::Instance()->Initialize();
    }
    if (GetEventGamePoint) {
        contents.EventGamePointList = {*GetEventGamePoint};
        CEventGameManager::Instance().SetEventGamePoint(contents.EventGamePointList);
    }

    contents.ProductID = asked.ProductID;
    // The answer has no buy count, so it is taken from the request: a purchase of 3 reports 3
    // here.
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_STORE_BUY] = asked.BuyCount;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_PID] = ProductID;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_PRODUCT_CATEGORY_BUY_COUNT] = ProductID;
    if (GetCostume > 0) contents.CostumeList = {GetCostume};
    // One report covers all that was gathered above. The costume itself is stored only afterwards,
    // which is why the tasks get it through CostumeList.
    CContentTaskManager::Instance().ProcessMission(contents);

    CPlayer::Guild().SetGuildMedal(GetGuildMedal);
    if (GetCostume != 0) CPlayer::CharacterCostume().AddCostume(GetCostume);
    if (GetTitle != 0) CPlayer::AddUserTitle(GetTitle);
    // The answer has no field for a frame, so the grant is derived from the product's row. The
    // ownership test keeps a frame that is already held from being added and listed again.
    if (product && product->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_FRAME &&
        !CPlayer::IsHaveUserFrame(product->ProductGoodsID)) {
        CPlayer::AddUserFrame(product->ProductGoodsID);
        ResultInfoList.push_back(
            CUIRewardInfo::OfType(UI_REWARD_ITEM_TYPE::UIT_FRAME, product->ProductGoodsID, 1, false));
    }
    if (BattlePassInfo) CBattlePassMissionManager::Instance().UpdateInfo(*BattlePassInfo);
    if (GetIrregularItemData) CPlayer::Infiltrate().BuyItem(*GetIrregularItemData);
}

void CWebRES_ShopPackageBuy::OnApply(const CWebRequestBase&) {
    ResultInfoList.clear();
    // The price first: what the package holds may add to the same currency.
    CPlayer::SetAssetList(AssetList);
    CItemInventory& inventory = CPlayer::ItemInventory();
    if (UseItem && inventory.GetItem(UseItem->ItemUID)) inventory.UpdateItem(*UseItem);
    // The purchase counts for the buy-count rewards of its tab, as the server counts it.
    CTaskContents contents;
    contents.ProductID = ProductID;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_PRODUCT_CATEGORY_BUY_COUNT] = 1;
    contents.CustomTask[CONTENT_TASK_TYPE::CTT_BUY_PRODUCT_CASH] = 1;
    CContentTaskManager::Instance().ProcessMission(contents);
    // The return comes after the mission report, so a package without reward data still counts as
    // a purchase.
    if (!RewardData) return;
    // The lines have to be made before SetRewardList changes the holdings that they are compared
    // with.
    CUtilUI::GetRewardInfoList(*RewardData, ResultInfoList);
    CPlayer::SetRewardList(*RewardData);
}

void CWebRES_ShopCustomPackageUpdate::OnApply(const CWebRequestBase&) {
    if (ShopCustomPackageData) CShopManager::Instance()->SetCustomPackage(*ShopCustomPackageData);
}

void CWebRES_ShopIgnore::OnApply(const CWebRequestBase&) { CNoticeManager::Instance()->SetShopIgnore(ShopIgnoreList); }

void CWebRES_ShopPopupRegister::OnApply(const CWebRequestBase&) {
    if (PopupData) CPopupPackageManager::Instance().AddPopupPackageData(*PopupData);
}

bool CWebRES_ShopPopupRegister::OnError(const CWebRequestBase& request) {
    // The offer is taken out of the queue whatever the error code is. The three codes below then
    // count as handled here, and any other goes on to the base class.
    CPopupPackageManager::Instance().ReleaseAddRequest(request.As<CWebREQ_ShopPopupRegister>().ProductID);
    return IsAnyOf(ErrorCode(), SYSTEM_LOG::SL_SHOP_POPUP_2, SYSTEM_LOG::SL_SHOP_POPUP_3,
                   SYSTEM_LOG::SL_SHOP_POPUP_4) ||
           CWebResponseBase::OnError(request);
}

void CWebRES_ShopRecommendBuyReward::OnApply(const CWebRequestBase&) {
    // The lines are read before the bundles are applied, since they show the gains.
    RewardInfoList lines;
    for (const WSRewardData& reward : RewardList) {
        RewardInfoList bundle;
        CUtilUI::GetRewardInfoList(reward, bundle);
        CUtilUI::CombineRewardInfo(bundle, lines);
    }
    for (const WSRewardData& reward : RewardList) CPlayer::SetRewardList(reward);
    if (!lines.empty()) CUIManager::Instance().OpenReward(std::move(lines));
    // Sent even when there were no lines and no reward window was opened, so listeners can rely on
    // it for each applied answer.
    CUIManager::Instance().Notify(IEventType::WEB_SHOP_BUY_BONUS_REWARD_RECIVED);
}

void RequestBuilders::RequestShopInfo(OnAnswer<CWebRES_ShopInfo> callback) {
    CWebREQ_ShopInfo request;
    // The shop's list is fetched without the request lock, while the purchases below leave that
    // setting at its default.
    request.UseRequestLock = false;
    CNetwork::Request(request, std::move(callback));
}

void RequestBuilders::RequestShopBuy(const CWebREQ_ShopBuy& request, OnAnswer<CWebRES_ShopBuy> callback) {
    CNetwork::Request(request, std::move(callback));
}

NetworkRequest<CWebRES_ShopBuy> RequestBuilders::RequestShopBuy(const CWebREQ_ShopBuy& request) {
    return CNetwork::Request(request);
}

void RequestBuilders::RequestShopPackageBuy(const CWebREQ_ShopPackageBuy& request,
                                            OnAnswer<CWebRES_ShopPackageBuy> callback) {
    CWebREQ_ShopPrePurchaseCheck check;
    check.ProductID = request.ProductID;
    check.BuyCount = request.BuyCount;
    // The purchase is sent from the callback of the check. Both the request and the callback are
    // captured by value, because the reference and the parameter are gone once this function
    // returns.
    CNetwork::Request(check, [request, callback](auto) { CNetwork::Request(request, callback); });
}

// Sends the purchase at once, without the check that the callback form makes first. A caller that
// wants it has to send CWebREQ_ShopPrePurchaseCheck itself.
NetworkRequest<CWebRES_ShopPackageBuy> RequestBuilders::RequestShopPackageBuy(const CWebREQ_ShopPackageBuy& request) {
    return CNetwork::Request(request);
}
