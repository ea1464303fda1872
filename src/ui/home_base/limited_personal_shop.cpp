/*
 * Runs a home base shop whose offers change with time and with the shop's grade. Opening it either
 * shows the list that the shop part of CFacilityManager already holds or asks for a new one; both
 * ways end in SetShopPage, which sets up the keeper, the list, the countdown and the grade. The
 * list and its expiry time live in the shop part, while the window keeps the current rows and two
 * flags. m_IsRefeshLock blocks clicks on goods while an expired list is being replaced, and
 * m_bRequesting keeps purchases and paid refreshes from overlapping. A purchase goes from a slot
 * through the buy popup to CoBuy, which reloads the page after the reward.
 */
#include "ui/home_base/limited_personal_shop.h"

#include "account/help_desk_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/shop/product_records.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "features/home_base/personal_shops.h"
#include "features/lobby/lobby_character_controller.h"
#include "features/shop/messages/feature_shop_messages.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/product_data.h"
#include "foundation/bundle_readiness.h"
#include "foundation/text.h"
#include "foundation/time_helpers.h"
#include "foundation/waits.h"
#include "net/network.h"
#include "net/request_builders.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/player.h"
#include "presentation/camera/lobby_camera_controller.h"
#include "scenes/agit_scene.h"
#include "ui/controls/button.h"
#include "ui/display/description_texts.h"
#include "ui/display/time_texts.h"
#include "ui/framework/message_box.h"
#include "ui/framework/reward_popup.h"
#include "ui/framework/top_menu.h"
#include "ui/framework/ui_manager.h"
#include "ui/home_base/personal_shop_goods.h"
#include "ui/ruin_island/ruin_island_tool_tips.h"
#include "ui/shop/product_buy_popup.h"
#include "ui/shop/shop_shortcut.h"
#include "ui/thumbnails/item_slot.h"

namespace {

/// How far in front of the camera the keeper stands.
constexpr float KeeperDistance = 5;

CFacilityManager::CLimitedPersonalShop& LimitedShopPart() { return CFacilityManager::LimitedPersonalShop(); }

}  // namespace

// A slot

std::string CUILimitedPersonalShopScrollCell::LockText(int slot) {
    std::string name;
    for (const auto grade : ProductTables::Instance().GetLimitedProductLevelOrderByLevel()) {
        // The first grade with enough slots gives the name, which relies on the grades coming in
        // rising order. With grades of 3, 5 and 8 slots, slot 4 names the second. A slot beyond
        // the last grade leaves the name empty.
        if (grade->AddProductSlot < slot) continue;
        name = grade->Name();
        break;
    }
    return GetML("SYS_LOBBY_LIMITED_PERSONAL_SHOP_LOCK_INFO", name);
}

// An empty result covers a missing row, a missing group and a group without a note. Callers take
// it as the sign to hide the info button or to open nothing.
std::string CUILimitedPersonalShopScrollCell::SubText(const CShopProductData& product) {
    if (!product.Templet) return {};
    const auto group = ProductTables::Instance().GetPersonalProductTempletByGroupID(product.Templet->ProductGroupID);
    return group && !group->ProductItemSubText.empty() ? GetML(group->ProductItemSubText) : std::string();
}

void CUILimitedPersonalShopScrollCell::UpdateContent(const Shared<CLimitedPersonalShopProductData>& product) {
    m_Data = product;
    // The three parts are switched off first and each path below turns on what it needs, so
    // nothing stays from the product shown before. A null product leaves them all off.
    m_Root->SetActive(false);
    m_LockObj->SetActive(false);
    m_DimImage->SetActive(false);
    if (!product) return;

    const auto grade = LimitedShopPart().CurLevelTemplet();
    // Without a grade no slot is open. With 4 open slots, slot 4 shows its product and slot 5
    // shows the lock text, even if it carries a product.
    const int openSlots = grade ? grade->AddProductSlot : 0;
    m_InfoBtn->GetNode()->SetActive(!SubText(*product).empty());
    if (product->ProductID == 0 || !product->Templet || product->m_Slot > openSlots) {
        m_RequireEnchantText->SetText(LockText(product->m_Slot));
        m_LockObj->SetActive(true);
        return;
    }

    const CProductTemplet& row = *product->Templet;
    m_Root->SetActive(true);
    GetNode()->SetName(std::to_string(product->ProductID));
    PersonalShopGoods::SetThumbnail(*m_ItemThumbnailSlot, product->GetUIItemType(), row);
    if (m_PieceObj) m_PieceObj->SetActive(row.ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_CHARACTER_PIECE);
    m_ItemNameText->SetText(PersonalShopGoods::Name(row));
    m_DiscountObj->SetActive(product->DiscountRate != 0);
    if (product->DiscountRate != 0) {
        // This is the table's price before the discount; the price to pay comes from Price()
        // below. A rate of 20 is shown as -20%, and a rate of 0 hides the whole block.
        m_DiscountPriceText->SetText(Format("{0:N0}", row.PriceValue));
        m_DiscountRateText->SetText(Format("-{0}%", product->DiscountRate));
    }
    m_PriceIconImage->SetSprite(product->GetIcon(true));
    m_PriceText->SetText(Format("{0:N0}", product->Price()));
    // Dimming does not block the click: OnClickShopItem makes its own check and answers a used-up
    // limit with a message.
    m_DimImage->SetActive(product->IsBuy() != CShopProductData::SHOP_BUY_CHECK::ENABLE);
}

void CUILimitedPersonalShopScrollCell::OnClickInfo() {
    if (!m_Data) return;
    // The text is worked out again from the product the cell holds now, by the same rule that
    // decided whether the button shows.
    const std::string text = SubText(*m_Data);
    if (text.empty()) return;
    // The note hangs from the info button it explains.
    const auto popup = CUIManager::Instance().GetUI<CUIToolTipTextsPopup>();
    if (!popup) return;
    const Vec3 at = m_InfoBtn->GetNode()->Position();
    popup->Open(CUIToolTipTextsDataBuilder().SetInfoStrs({text}).SetUIPos(at.x, at.y).Build());
}

// The grades

void CUILimitedPersonalShopDetailInfoScrollCell::UpdateContent(const Row<CLimitedProductLevelTemplet>& grade) {
    if (!grade) return;
    m_TitleText->SetText(grade->Name());
    m_DescText->SetText(grade->Desc());
}

void CUILimitedPersonalShopDetailInfoPopup::OnOpen() {
    PopupWindow::OnOpen();
    const auto grades = ProductTables::Instance().GetLimitedProductLevelTemplets().All();
    m_ScrollView->SetData(std::vector<Row<CLimitedProductLevelTemplet>>(grades.begin(), grades.end()));
}

// The shop

std::string CUILimitedPersonalShopPopup::RefreshQuestion(int remaining, int maximum) {
    return GetML("SYS_PERSONALSHOP_REFRESH_TOOLTIP_01") + "\\n" +
           GetML("SYS_PERSONALSHOP_REFRESH_TOOLTIP_02", remaining, maximum);
}

TextHash CUILimitedPersonalShopPopup::GetWindowNameID() { return Symbol::GetCustomHashCode("SYS_MENU_PERSONALSHOP"); }

void CUILimitedPersonalShopPopup::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_CREDIT, TT_ALL_CRISTAL, TT_TITLE, TT_FACILITY, TT_ALL_MENU, TT_CHAT, TT_MAIL};
}

void CUILimitedPersonalShopPopup::OnAwake() {
    m_ScrollView->OnClickAction =
        Guard([this](const Shared<CLimitedPersonalShopProductData>& product) { OnClickShopItem(product); });
}

void CUILimitedPersonalShopPopup::OnOpen() {
    m_bRequesting = false;
    // Read before the comparison below, which needs the grade of this opening. OnClose drops it,
    // so it has to be fetched again each time.
    m_CurLimiteProductLevelTemplet = LimitedShopPart().CurLevelTemplet();
    // A buy popup left open could still offer a product from an earlier list.
    if (const auto popup = BuyPopup(); popup && popup->IsOpen) popup->Close();
    LimitedShopPart().SetShowShopDatemTime(CPlayer::ServerTime_RealTime());
    const int level = m_CurLimiteProductLevelTemplet ? m_CurLimiteProductLevelTemplet->LimitedProductLevel : 0;
    // The held list is reused only if it has goods, has not expired and was asked for at the same
    // level. If m_Level is 2 and the shop has since reached 3, a new list is requested even with
    // hours left. No grade counts as level 0.
    if (!LimitedShopPart().ProductList.empty() && LimitedShopPart().RefreshTime > CPlayer::ServerTime_RealTime() &&
        m_Level == level)
        return SetShopPage();
    m_Level = level;
    ReqProductData();
}

void CUILimitedPersonalShopPopup::OnClose() {
    // The keeper belongs to the scene, not to this window, so closing the window would not hide
    // him by itself.
    if (const auto scene = CAgitScene::Instance(); scene && scene->LimitedShopCharacter())
        scene->LimitedShopCharacter()->GetNode()->SetActive(false);
    // The countdown is an endless loop that also sends requests, so it has to be stopped when the
    // window closes.
    m_CoTimer.Stop();
    m_CoTimer = {};
    m_CurLimitedProductTemplet = nullptr;
    m_CurLimiteProductLevelTemplet = nullptr;
}

// The request runs as a routine of its own. SetShopPage restarts the countdown, and a request
// awaited inside the countdown would be cut off by that.
void CUILimitedPersonalShopPopup::ReqProductData() { Run(CoReqProductData()); }

Routine CUILimitedPersonalShopPopup::CoReqProductData() {
    co_await LimitedShopPart().CoCheckInfo();
    SetShopPage();
}

// Draws from what the shop part holds at this moment and fetches nothing itself, so callers update
// the shop part first. If the shop is not open, the window closes instead of showing a page.
void CUILimitedPersonalShopPopup::SetShopPage() {
    if (!LimitedShopPart().IsOpen()) return BackClose();
    m_CurLimitedProductTemplet = LimitedShopPart().GetShowLimitedProductTemplet();
    if (const auto scene = CAgitScene::Instance()) scene->SetCraftingNPC(false);
    if (m_CurLimitedProductTemplet) {
        ShowKeeper(m_CurLimitedProductTemplet->LimitedShopCharID);
        // Within the opening hours of the current row the goods may be clicked again at once.
        // Outside them the lock is left to the countdown to lift.
        if (CUtils::IsTimeOfDayInRange(CPlayer::ServerTime_RealTime(),
                                       m_CurLimitedProductTemplet->LimitedShopOpenDateTime(),
                                       m_CurLimitedProductTemplet->LimitedShopEndDateTime()))
            m_IsRefeshLock = false;
    }
    // Restarted rather than started, because this method runs again after each reload and two
    // countdowns would both write the time and send requests.
    CExtension::StopAndStartCoroutine(this, m_CoTimer, CoSetTextTime());
    m_ScrollView->SetData(LimitedShopPart().ProductList);
    RefreshGrade();
}

void CUILimitedPersonalShopPopup::ShowKeeper(int characterID) {
    const auto scene = CAgitScene::Instance();
    if (!scene) return;
    const auto& keeper = scene->LimitedShopCharacter();
    if (!keeper || characterID == 0) return;
    // The model is loaded only when the character changes and its bundles are ready. Otherwise the
    // one already loaded is shown, which spares a reload on each page refresh.
    if (keeper->GetID() != characterID && CUtils::IsCharacterTestBundlesReady(characterID)) {
        keeper->LoadCharacterByID(characterID, ANIMATION_TYPE::LOBBY_STAND);
        // He stands where the window puts him, not where a fall through the floorless base would take him.
        keeper->CharacterColliderEnable(false);
        keeper->PlayAnimation(std::string_view("Lobby_Store_Stand"));
    }
    keeper->GetNode()->SetActive(true);
    // Unseen until the window's layout tells where he stands.
    keeper->SetActiveAndPos(false, nullptr, KeeperDistance);
    if (m_RootNPCRectTrans) Run(CoPlaceKeeper());
}

Routine CUILimitedPersonalShopPopup::CoPlaceKeeper() {
    // The window may close or the scene may go during this frame, so the scene, the keeper and the
    // open state are checked after the wait instead of being carried over it.
    co_await NextFrame();
    const auto scene = CAgitScene::Instance();
    const Handle<CLobbyCharacterController> keeper = scene ? scene->LimitedShopCharacter() : nullptr;
    if (!keeper || !IsOpen || !m_RootNPCRectTrans) co_return;
    keeper->SetActiveAndPos(true, m_RootNPCRectTrans, KeeperDistance);
    // Under his place, on his feet on the yard.
    const Handle<Node> node = keeper->GetNode();
    // Placement sets all three coordinates, so the height is corrected after it, and the turn
    // towards the camera is worked out from the corrected position.
    node->SetPosition(Vec3(node->Position().x, 0, node->Position().z));
    const auto& camera = scene->CameraController();
    if (!camera || !camera->m_Camera) co_return;
    Vec3 toCamera = camera->m_Camera->GetNode()->Position() - node->Position();
    // Dropping the height makes him turn about the vertical axis without leaning. With the camera
    // at (3, 1.5, 4) and him at the origin, (3, 0, 4) has length 5 and the direction is (0.6, 0,
    // 0.8).
    toCamera.y = 0;
    // A vector of almost no length has no usable direction and would break the normalisation, so
    // he then keeps his rotation.
    if (glm::length(toCamera) > 0.01f) node->SetRotation(LookRotation(glm::normalize(toCamera)));
}

void CUILimitedPersonalShopPopup::RefreshGrade() {
    const auto& grade = m_CurLimiteProductLevelTemplet;
    m_GradeText->SetText(GetML("SYS_LOBBY_LIMITED_PERSONAL_SHOP_LEVEL_INFO", grade ? grade->Name() : std::string()));
    m_GradeLevelText->SetText(GetML("SYS_COMMON_LEVELTXT", grade ? grade->LimitedProductLevel : 0));
}

// Moves between three states. With time left it rewrites the text each second. Once the time is up
// it sets the lock and sends a request. The next pass finds the lock, waits three seconds and
// lifts it, and the pass after that asks again if the time is still past.
Routine CUILimitedPersonalShopPopup::CoSetTextTime() {
    while (true) {
        if (LimitedShopPart().IsOpen() && LimitedShopPart().RefreshTime > CPlayer::ServerTime_RealTime()) {
            m_TimeText->SetText(
                GetML("SYS_GUILD_RAID_TIME_INFO",
                      GetML("SYS_AGIT_SHOP_DATE") + " " + CUtilUI::GetRemainTimeText(LimitedShopPart().RefreshTime)));
            co_await WaitSeconds(1);
        } else if (m_IsRefeshLock) {
            co_await WaitSeconds(3);
            m_IsRefeshLock = false;
        } else {
            m_TimeText->SetText(GetML("SYS_AGIT_SHOP_UPDATE"));
            // The lock also paces this loop: this branch has no wait of its own, and without the
            // lock the next pass would send another request straight away.
            m_IsRefeshLock = true;
            ReqProductData();
        }
    }
}

void CUILimitedPersonalShopPopup::OnClickShopItem(Shared<CLimitedPersonalShopProductData> product) {
    // While the lock is set the list is about to be replaced, so a click could pick an offer that
    // is already gone.
    if (m_IsRefeshLock || !product || !product->Templet) return;
    if (product->IsBuy() == CShopProductData::SHOP_BUY_CHECK::LIMIT_COUNT)
        return void(CUIManager::Instance().SimpleMessage(GetML("SYS_PRODUCT_LIMITCOUNT")));
    // The popup shows the shop's own discount and the very item on sale, with the options it was drawn with.
    WSItemData item;
    item.ItemID = product->Templet->ProductGoodsID;
    item.Quantity = product->Templet->ProductGoodsValue;
    item.OptionList = product->OptionList;
    item.SubOptionList = product->SubOptionList;
    const auto popup = BuyPopup();
    if (!popup) return;
    // The popup only settles the count. The purchase itself comes back through the callback to
    // ReqBuyItem, which checks the product again because time may have passed.
    popup->Open(
        CUIShopProductBuyPopupDataBuilder()
            .SetProductData(product)
            .SetDiscountRate(product->DiscountRate)
            .SetCItem(MakeShared<CItem>(item))
            .SetEndBuyCallBack(Guard([this](Shared<CShopProductData> chosen, int count) { ReqBuyItem(chosen, count); }))
            .Build());
}

void CUILimitedPersonalShopPopup::ReqBuyItem(Shared<CShopProductData> data, int count) {
    const auto product = data.As<CLimitedPersonalShopProductData>();
    // The popup hands back a general product, so one of another kind becomes null here and is
    // ignored, as are counts below 1 and a second purchase while a request is under way.
    if (!product || !product->Templet || count < 1 || m_bRequesting) return;
    if (!product->IsPurchasable(1)) return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));
    // Equipment needs a place in the item inventory; other goods are not held back by a full one.
    if (PersonalShopGoods::IsEquipment(*product->Templet) && CPlayer::ItemInventory().IsInventoryFull()) return;
    Run(CoBuy(product, count));
}

Routine CUILimitedPersonalShopPopup::CoBuy(Shared<CLimitedPersonalShopProductData> product, int count) {
    m_bRequesting = true;
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(product->ProductID, count, product->Num));
    // Cleared before the answer is looked at, so a failed request does not leave the window
    // refusing further purchases. On failure the buy popup also stays open.
    m_bRequesting = false;
    if (!answer) co_return;
    CUIManager& ui = CUIManager::Instance();
    if (const auto popup = BuyPopup()) popup->Close();
    Handle<CUIRewardPopup> reward;
    if (!answer->ResultInfoList.empty()) reward = ui.OpenReward(answer->ResultInfoList);
    if (reward)
        reward->SetTitleMessage(
            GetML("SYS_PURCHASE_COMPLETE"),
            GetML("SYS_PRODUCT_BUY_COMPLETE", PersonalShopGoods::ItemOrProductName(*product->Templet)));
    ui.UpdateTopMenuProperty();
    if (const auto sounds = CSoundManager::Instance())
        m_AudioSource = sounds->PlaySound(SOUND_TYPE::UI, "UI_Buy_Item_01");
    // Without result lines there is nothing new to fetch.
    if (!reward) co_return;
    // The list is asked for again only after the reward popup has finished, so the page does not
    // change behind it.
    co_await reward->RewardResult();
    ReqProductData();
}

void CUILimitedPersonalShopPopup::OnClickRefreshProduct() {
    CUIManager& ui = CUIManager::Instance();
    const int remaining = LimitedShopPart().RemainRefreshCount();
    if (remaining < 1) return void(ui.SimpleMessage(GetML("SYS_PERSONALSHOP_REFRESH_MAX")));
    const int price = LimitedShopPart().RefreshPrice();
    const std::string text = RefreshQuestion(remaining, LimitedShopPart().MaxRefreshCount());
    const auto box = CUIMessageBox::QuestionMessage(GetML("SYS_PERSONALSHOP_REFRESH_COUNT"),
                                                    CUtilUI::GetUseCristalDesc(price, text));
    if (!box) return;
    box->SetPrice(ASSET_TYPE::AT_CRYSTAL_FREE, price);
    // The question can stay open for a while, so a running request and the crystals are checked on
    // the answer, not before asking. The captured price is the one the player was shown: at a
    // price of 30, a player with 20 gets the message and nothing is sent.
    box->SetButton(Guard([this, price](bool yes) {
        if (!yes || m_bRequesting) return;
        if (CPlayer::GetCrystalAssetQuantity() < price)
            return void(CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET")));
        Run(CoRefresh());
    }));
}

Routine CUILimitedPersonalShopPopup::CoRefresh() {
    m_bRequesting = true;
    const auto answer = co_await CNetwork::Request(CWebREQ_PersonalLimitShopRefresh());
    m_bRequesting = false;
    if (!answer) co_return;
    // Unlike CoBuy, this shows the page straight away without another fetch, so it draws the list
    // that the shop part holds once the answer is in.
    SetShopPage();
    CUIManager::Instance().UpdateTopMenuProperty();
}

// Looked up on first use and kept. While the lookup yields nothing it is tried again on the next
// call, so callers have to check the result.
Handle<CUIShopProductBuyPopup> CUILimitedPersonalShopPopup::BuyPopup() {
    if (!m_ShopProductBuyPopup) m_ShopProductBuyPopup = CUIManager::Instance().GetUI<CUIShopProductBuyPopup>();
    return m_ShopProductBuyPopup;
}

Handle<CUILimitedPersonalShopDetailInfoPopup> CUILimitedPersonalShopPopup::DetailInfoPopup() {
    if (!m_DetailInfoPopup) m_DetailInfoPopup = CUIManager::Instance().GetUI<CUILimitedPersonalShopDetailInfoPopup>();
    return m_DetailInfoPopup;
}

void CUILimitedPersonalShopPopup::OnClickGradeInfo() {
    if (const auto popup = DetailInfoPopup()) popup->Open();
}

void CUILimitedPersonalShopPopup::OnClickFacility() {
    if (const auto scene = CAgitScene::Instance()) scene->OpenFacilityMain(FACILITY_CATEGORY_TYPE::FCT_SHOP);
}

void CUILimitedPersonalShopPopup::OnClickShopShortcut() {
    if (const auto shortcut = CUIManager::Instance().GetUI<CUIShopShortcut>()) shortcut->Open(SHOP_SHORTCUT_TYPE::AGIT);
}

void CUILimitedPersonalShopPopup::OnClickProb() {
    if (CHelpDeskManager::Instance()->IsInit()) CHelpDeskManager::Instance()->OpenSingleFaq("36");
}

void CUILimitedPersonalShopPopup::OnClickMovePersonalShop() {
    CUIManager::Instance().SetVisibleBlackPanel(
        true, 0.2f, Guard([] {
            // The camera and the window change together inside the black panel's callback. Without
            // a scene or a camera only the window changes. The callback captures nothing of this
            // window, which the move may close.
            if (const auto scene = CAgitScene::Instance(); scene && scene->CameraController())
                scene->CameraController()->SetCameraMode(CAgitScene::Mode::AGIT_SHOP, scene->LookAtShop(), true);
            CUIManager::MoveWindow(MENU_STATE::PERSONALSHOP);
        }));
}
