#include "ui/infiltrate/infiltrate_sanctum.h"

#include "assets/sound_manager.h"
#include "data/modes/irregular_tables.h"
#include "engine/ui/text.h"
#include "features/irregular/infiltrate.h"
#include "features/irregular/irregular_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/collections.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/player.h"
#include "scenes/infiltrate/infiltrate_node_item.h"
#include "scenes/infiltrate/infiltrate_scene.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/reward_text_popup.h"
#include "ui/framework/ui_manager.h"
#include "ui/infiltrate/infiltrate_main.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/shop/shop_cells.h"

namespace {

std::vector<CInfiltrateSacntumScrollData> HeldSanctums(
    Handle<CUIInfiltrateSanctumScrollView> list, std::function<void(Handle<CUIInfiltrateSanctumScrollCell>)> onClick) {
    std::vector<CInfiltrateSacntumScrollData> entries;
    for (const auto& sanctum : CPlayer::Infiltrate().GetSanctumTempletList())
        entries.push_back({.m_Templet = sanctum, .m_ScrollView = list, .m_OnClickAction = onClick});
    return entries;
}

}  // namespace

// Cells

void CUIInfiltrateSanctumScrollCell::UpdateContent(const CInfiltrateSacntumScrollData& entry) {
    m_Data = entry;
    if (!entry.m_Templet) return;
    m_ItemSlot->SetData(MakeShared<CInfiltrateItem>(entry.m_Templet->ID, 1));
    m_NameText->SetText(GetML(entry.m_Templet->NameID));
    m_DescText->SetText(GetML(entry.m_Templet->DescID));
    SetActiveSelect(entry.m_ScrollView && entry.m_ScrollView->m_SelectID == entry.m_Templet->ID);
}

void CUIInfiltrateSanctumScrollCell::SetActiveSelect(bool selected) { m_SelectObject->SetActive(selected); }

void CUIInfiltrateSanctumScrollCell::OnClickCell() {
    if (const auto action = m_Data.m_OnClickAction) action(this);
}

// The held list

void CUIInfiltrateSanctumHaveListPopup::Open() {
    GetNode()->SetActive(true);
    const auto entries = HeldSanctums(m_ScrollView, {});
    m_EmptyListObject->SetActive(entries.empty());
    m_ScrollView->SetData(entries, false, true);
}

// Placing

void CUIInfiltrateSanctumUseListPopup::Open(Handle<CInfiltrateNodeItem> node, std::function<void()> onClose) {
    m_NodeItem = node;
    m_OnClose = std::move(onClose);
    m_SelectCell = nullptr;
    GetNode()->SetActive(true);
    m_ScrollView->m_SelectID = 0;
    const auto entries =
        HeldSanctums(m_ScrollView, Guard([this](Handle<CUIInfiltrateSanctumScrollCell> cell) { OnClickCell(cell); }));
    m_EmptyListObject->SetActive(entries.empty());
    m_ScrollView->SetData(entries, false, true);
}

void CUIInfiltrateSanctumUseListPopup::OnClickCell(Handle<CUIInfiltrateSanctumScrollCell> cell) {
    if (m_SelectCell) m_SelectCell->SetActiveSelect(false);
    m_SelectCell = cell;
    if (!cell) return;
    m_ScrollView->m_SelectID = cell->ItemID();
    cell->SetActiveSelect(true);
}

void CUIInfiltrateSanctumUseListPopup::OnClickUseButton() {
    if (m_ScrollView->m_SelectID == 0 || !m_NodeItem) return;
    Run(CoPlace(m_ScrollView->m_SelectID));
}

Routine CUIInfiltrateSanctumUseListPopup::CoPlace(int sanctumID) {
    const bool yes = co_await CUIMessageBox::QuestionMessage(GetML("SYS_IRR_INFILTREATE_SANCTUM_POPUP_BUTTON"),
                                                             GetML("SYS_IRR_INFILTREATE_SANCTUM_POPUP_DESC_02"))
                         ->ResultButton();
    if (!yes || !m_NodeItem) co_return;

    const Handle<CInfiltrateNodeItem> node = m_NodeItem;
    CWebREQ_IrregularInfiltrateGetNode request;
    request.NodeID = node->Templet()->ID;
    request.InfiltrateItemID = sanctumID;
    request.UseRequestLock = false;
    const auto answer = co_await CNetwork::Request(request);
    if (!answer) co_return;

    const Handle<CInfiltrateScene> scene = CInfiltrateScene::Instance();
    if (scene) scene->LockTouch(true);
    node->ShowIcon(false);
    node->ShowEffect(true);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::EFFECT, "SK_Common_Whoosh_13");
    co_await WaitRealSeconds(0.1f);

    CInfiltrate& board = CPlayer::Infiltrate();
    node->ShowEffect(false);
    const auto state = board.GetNodeData(node->Templet()->ID, true);
    state->m_nSelectSanctumID = sanctumID;
    // Under every area that the node covers, as the board's next information answer lists it.
    for (const int area : node->Templet()->SanctumAreaIDList) board.m_UsedSanctumDic[area].push_back(sanctumID);
    node->InitSanctumData(state, false, true);
    co_await WaitRealSeconds(0.5f);

    if (scene) scene->LockTouch(false);
    const auto item = IrregularTables::Instance().GetInfiltrateItemTemplet(sanctumID);
    const Handle<CUIRewardTextPopup> popup = CUIManager::Instance().GetUI<CUIRewardTextPopup>();
    popup->Open(GetML("SYS_IRR_INFILTREATE_SANCTUM_POPUP_DESC_03"), item ? GetML(item->DescID) : std::string(),
                Guard([this, scene] {
                    OnClickClose();
                    if (scene) scene->OnCheckClearNode();
                }));
}

void CUIInfiltrateSanctumUseListPopup::OnClickClose() {
    GetNode()->SetActive(false);
    if (const auto close = m_OnClose) close();
}

// The shop

void CUIInfiltrateShopPopup::Open(std::function<void()> onHide) {
    m_OnDisable = std::move(onHide);
    GetNode()->SetActive(true);
    m_ScrollView->OnClickAction = Guard([this](const Shared<CShopProductData>& product) { OnClickItemSlot(product); });
    m_ScrollView->SetData(CShopManager::Instance()->GetProductList(PRODUCT_CATEGORY::PC_INFILTRATE), false, true);
}

void CUIInfiltrateShopPopup::OnDisable() {
    if (const auto hidden = m_OnDisable) hidden();
}

void CUIInfiltrateShopPopup::OnClickClose() { GetNode()->SetActive(false); }

void CUIInfiltrateShopPopup::OnClickItemSlot(const Shared<CShopProductData>& product) {
    if (!product) return;
    if (product->IsBuy() == CShopProductData::SHOP_BUY_CHECK::LIMIT_COUNT) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT"));
        return;
    }
    m_ShopProductBuyPopup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    if (m_ShopProductBuyPopup)
        m_ShopProductBuyPopup->Open(
            product, Guard([this](Shared<CShopProductData> bought, int count) { BuyProductItem(bought, count); }));
}

void CUIInfiltrateShopPopup::BuyProductItem(const Shared<CShopProductData>& product, int count) {
    if (count == 0 || !product) return;
    if (!product->IsPurchasable(count)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"));
        return;
    }
    if (product->Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_IRREGULAR_INFILTRATE_ITEM &&
        !CPlayer::Infiltrate().BuyEnable(product->Templet->ProductGoodsID))
        return;
    Run(CoBuy(product, count));
}

Routine CUIInfiltrateShopPopup::CoBuy(Shared<CShopProductData> product, int count) {
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, count));
    if (!answer) co_return;

    CUIManager::Instance().UpdateTopMenuProperty();
    if (m_ShopProductBuyPopup && m_ShopProductBuyPopup->IsOpen) m_ShopProductBuyPopup->Close();
    Handle<CUIInfiltrateMain> main;
    const bool mainOpen = CUIManager::Instance().IsOpen(main);
    const bool serum = answer->GetIrregularItemData && INFILTRATE_ITEM_TYPE(answer->GetIrregularItemData->ItemType) ==
                                                           INFILTRATE_ITEM_TYPE::IIT_ANTIBODY;
    if (answer->GetIrregularItemData && !serum) {
        CUIManager::Instance().UpdateTopMenuProperty();
        CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
        if (!answer->ResultInfoList.empty()) {
            CUIManager::Instance()
                .OpenReward(answer->ResultInfoList)
                ->SetTitleMessage(GetML("SYS_PURCHASE_COMPLETE"),
                                  GetML("SYS_PRODUCT_BUY_COMPLETE", product->ProductName()));
        }
    }
    if (serum && mainOpen) main->OnClickRecoveryAntiBody(nullptr);
    product->AddBuyCount(count);
    CSoundManager::Instance()->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    // Opened again with the same hide action, the list shows the new counts.
    Open(std::function(m_OnDisable));
}
