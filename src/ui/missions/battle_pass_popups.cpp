/*
 * Runs two purchase dialogs: one sells packs of points by count, the other sells the premium pass
 * with a second offer beside it. In both, Open creates the result, looks up the table rows and
 * calls OpenUI, and OnOpen then fills the widgets or closes at once when a row it needs is
 * missing. A successful purchase writes m_Result->Value first and closes afterwards, because
 * closing is what hands that value to the opener. The points dialog completes its result as the
 * closing starts, the premium one only in OnClose.
 */
#include "ui/missions/battle_pass_popups.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/missions/battle_pass_tables.h"
#include "data/shop/product_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "features/shop/messages/shop_messages.h"
#include "features/shop/model/buy_data.h"
#include "features/shop/model/product_data.h"
#include "features/shop/model/purchase_limit.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/system_string.h"
#include "foundation/time_helpers.h"
#include "net/network.h"
#include "player/player.h"
#include "ui/dialogs/data_scheduler.h"
#include "ui/display/description_texts.h"
#include "ui/display/display_lists.h"
#include "ui/display/shop_helpers.h"
#include "ui/framework/system_text.h"
#include "ui/framework/ui_manager.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/item_slot.h"

#include <algorithm>
#include <numeric>

namespace {

using BuyCheck = CShopProductData::SHOP_BUY_CHECK;

CBattlePassMissionManager& PassModel() { return CBattlePassMissionManager::Instance(); }

// Null entries in the list are skipped. An id that isn't listed gives null, which the callers use
// to hide the matching button or panel.
Shared<CShopProductData> ShopEntry(const std::vector<Shared<CShopProductData>>& products, int id) {
    const auto found =
        std::ranges::find_if(products, [id](const auto& entry) { return entry && entry->ProductID == id; });
    return found == products.end() ? nullptr : *found;
}

}  // namespace

// Points

Shared<WindowResult<bool>> CUIBattlePassBuyPointPopup::Open(int battlePassID, int productID) {
    // The result has to exist before OpenUI: OnOpen can close the popup straight away, and OnClose
    // reads m_Result.
    const auto result = NewResult();
    m_Result->Value = false;
    m_nBattlePassID = battlePassID;
    m_nBuyProductID = productID;
    m_CurrentBattlePass = BattlePassTables::Instance().GetBattlePassTemplet(battlePassID);
    m_PremiumProduct = ProductTables::Instance().GetProductTemplet(productID);
    // The upper end of the slider stays between 1 and m_nMaxcount: a most of 250 gives 100, 37
    // gives 37, and 0 gives 1, so the range never turns upside down.
    const int most = m_PremiumProduct ? PassModel().CheckMaxBuyCount(m_PremiumProduct->ProductGoodsValue) : 0;
    m_SelectCountSlider->SetMinValue(1);
    m_SelectCountSlider->SetMaxValue(float(std::max(1, std::min(most, m_nMaxcount))));
    OpenUI();
    return result;
}

void CUIBattlePassBuyPointPopup::OnOpen() {
    m_nCurrentSelectNum = 1;
    if (!m_CurrentBattlePass || !m_PremiumProduct) {
        CloseUI();
        return;
    }
    // The popup's opening plays its sound.
    PopupWindow::OnOpen();
    m_ItemThumnailSlot->SetData(UI_REWARD_ITEM_TYPE::UIT_BATTLEPASS_COIN, 0, m_PremiumProduct->ProductGoodsValue);
    // Setting the value without notifying skips the change handler, so the level and the price are
    // filled in by the two calls below. Both read m_nCurrentSelectNum, which was reset to 1 above.
    m_SelectCountSlider->SetValueWithoutNotify(1);
    SetLevelExp();
    SetPrice();
}

void CUIBattlePassBuyPointPopup::OnClickMinus() {
    // Only the slider moves here. m_nCurrentSelectNum is copied from it in SetSlideCount, so the
    // slider remains the one source of the count.
    m_SelectCountSlider->SetValue(std::max(m_SelectCountSlider->MinValue(), m_SelectCountSlider->Value() - 1));
}

void CUIBattlePassBuyPointPopup::OnClickPlus() {
    m_SelectCountSlider->SetValue(std::min(m_SelectCountSlider->MaxValue(), m_SelectCountSlider->Value() + 1));
}

// The count must be taken first, since SetPrice and SetLevelExp both work from m_nCurrentSelectNum
// and would otherwise show the previous selection.
void CUIBattlePassBuyPointPopup::OnSliderChangeValue() {
    SetSlideCount();
    SetPrice();
    SetLevelExp();
}

void CUIBattlePassBuyPointPopup::SetSlideCount() { m_nCurrentSelectNum = int(m_SelectCountSlider->Value()); }

// Previews the level and points after the purchase without changing the pass. Three packs of 100
// points make a gain of 300, which SumExpLevel and SumExp turn into the level reached and the
// points to show.
void CUIBattlePassBuyPointPopup::SetLevelExp() {
    if (!m_PremiumProduct) return;
    const CBattlePassMissionManager& pass = PassModel();
    const int gain = m_nCurrentSelectNum * m_PremiumProduct->ProductGoodsValue;
    const int level = pass.SumExpLevel(gain);
    const int points = pass.SumExp(gain);
    m_LvText->SetText(GetML(CSystemString::SYS_COMMON_LEVELTXT, level));
    // At the last level there is no next one to look up, so the text ends in MAX instead of a
    // needed amount.
    if (level == pass.MAXLV) {
        m_ExpText->SetText(Format("{0}/MAX", points));
        return;
    }
    // The amount belongs to the level after the one reached: a preview of level 12 asks for the
    // points of level 13.
    const int need = m_CurrentBattlePass ? BattlePassTables::Instance().GetBattlePassGradeGroupTempletNeedPoint(
                                               m_CurrentBattlePass->GradeGroupID, level + 1)
                                         : 0;
    m_ExpText->SetText(Format("{0}/{1}", points, need));
}

// The count is widened before multiplying, so the total is worked out in 64 bits: 100 packs at
// 30,000,000 come to 3,000,000,000, more than a 32-bit int holds. Without a product the answer is
// false.
bool CUIBattlePassBuyPointPopup::IsPurchasable(int count) const {
    return m_PremiumProduct &&
           CUtilUI::IsEnoughWithProductBuyType(int64_t(count) * m_PremiumProduct->PriceValue, m_PremiumProduct);
}

std::string CUIBattlePassBuyPointPopup::GetlackColorText(std::string_view text) {
    return Format("<color=#FA5A2C>{0}</color> ", text);
}

// A price the player can't pay is still shown, only in another colour. The refusal itself comes in
// OnClickBuy.
void CUIBattlePassBuyPointPopup::SetPrice() {
    if (!m_PremiumProduct) return;
    const int64_t price = int64_t(m_nCurrentSelectNum) * m_PremiumProduct->PriceValue;
    const std::string text = Format("{0:N0}", price);
    m_BuyPriceText->SetText(IsPurchasable(m_nCurrentSelectNum) ? text : GetlackColorText(text));
    if (const auto icon = CUtilUI::GetProductBuyIcon(m_PremiumProduct)) m_BuyPriceImage->SetSprite(icon);
    m_Desc->SetText(CUtilUI::GetUseCristalDesc(price, GetML("SYS_BATTLE_PASS_BUY_MES")));
}

void CUIBattlePassBuyPointPopup::OnClickBuy() {
    if (!IsPurchasable(m_nCurrentSelectNum)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_NOT_ENOUGH_ASSET"), 2);
        return;
    }
    // Checked at the click and not just on opening, because the season can end while the popup is
    // on screen.
    if (!m_CurrentBattlePass || !CExtension::IsRemainTime(m_CurrentBattlePass->EndDateTime)) {
        CUIManager::Instance().SimpleMessage(GetML("SYS_CANT_PURCHASE_TOOLTIP"), 2);
        return;
    }
    Run(CoBuy());
}

Routine CUIBattlePassBuyPointPopup::CoBuy() {
    const auto answer = co_await CNetwork::RequestShopBuy(CWebREQ_ShopBuy(m_nBuyProductID, m_nCurrentSelectNum, 0));
    if (!answer) co_return;  // the popup stays, and the error has been shown
    // Must be set before Close, which passes the value on to the opener at once.
    m_Result->Value = true;
    Close();
}

void CUIBattlePassBuyPointPopup::Close() {
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
    // The opener gets its answer before the closing tween. The IsDone test here and in OnClose
    // keeps Done to a single call, whichever of the two runs first.
    if (!m_Result->IsDone) m_Result->Done(m_Result->Value);
    // The sound has played: the closing tween goes without one of its own.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}

void CUIBattlePassBuyPointPopup::OnClose() {
    if (!m_Result->IsDone) m_Result->Done(m_Result->Value);
}

// Premium

void CUIBattlePassPremiumScrollCell::UpdateContent(const Shared<CBattlePassGradeRewardData>& row) {
    if (!row) return;
    const auto grade = BattlePassTables::Instance().GetBattlePassGradeTemplet(row->ID);
    if (!grade) return;
    // A grade may pay several premium items; the cell shows the first.
    const DisplayItemList items = CUtilUI::GetDisplayItemListFromRewardID(grade->PremiumRewardID);
    if (!items.empty()) m_ItemThumnailSlot->SetData(items.front());
}

Shared<WindowResult<int>> CUIBattlePassPremiumBuyPopup::Open(int battlePassID) {
    const auto result = NewResult();
    m_Result->Value = 0;
    m_nBattlePassID = battlePassID;
    m_CurrentBattlePass = BattlePassTables::Instance().GetBattlePassTemplet(battlePassID);
    // Cleared on each opening, since a flag left set would make OnClickBuy ignore every click.
    m_Buying = false;
    OpenUI();
    return result;
}

void CUIBattlePassPremiumBuyPopup::OnOpen() {
    if (!m_CurrentBattlePass) {
        CloseUI();
        return;
    }
    // The popup's opening plays its sound.
    PopupWindow::OnOpen();
    const CBattlePassTemplet& season = *m_CurrentBattlePass;
    const auto products = CPlayer::UIDataScheduler().GetDataList<CShopProductData>(UI_DATA_SCHEDULE::GENERAL_SHOP);
    const auto premium = ShopEntry(products, season.PremiumProductID);

    m_ScrollView->SetData(PassModel().GetRewardList(season.GradeGroupID));
    m_PremiumNameText->SetText(GetML(season.PremiumRewardIDSymbol));
    // Set before SetSpecialProduct runs, which needs it for the combined price. It stays null when
    // the shop doesn't list the premium product, and the buy button is then hidden.
    m_PremiumProduct = premium ? premium->Templet : nullptr;
    m_PremiumBuyButton->GetNode()->SetActive(bool(premium));
    if (premium) {
        m_PremiumBuyButton->Setup(premium);
        m_PremiumBuyButton->OnClickBuyAction = Guard([this](int id) { OnClickBuy(id); });
    }

    int specialID = season.SpecialProductID;
    // When the premium product can't be bought, the second offer switches to another product of
    // the same group. Say product 10 shares its group with 11 and the season's bundle is 20: while
    // 10 can be bought the panel offers 20, afterwards 11. If the group has no other listed
    // product, 20 stays.
    if (premium && premium->IsBuy() != BuyCheck::ENABLE && premium->Templet) {
        const int group = premium->Templet->ProductGroupID;
        const auto other = std::ranges::find_if(products, [&](const Shared<CShopProductData>& entry) {
            return entry && entry->Templet && entry->Templet->ProductGroupID == group &&
                   entry->ProductID != premium->ProductID;
        });
        if (other != products.end()) specialID = (*other)->ProductID;
    }
    SetSpecialProduct(products, specialID);
}

void CUIBattlePassPremiumBuyPopup::SetSpecialProduct(const std::vector<Shared<CShopProductData>>& products,
                                                     int specialID) {
    const auto special = ShopEntry(products, specialID);
    m_SpecialPopupObj->SetActive(bool(special));
    if (!special || !special->Templet) return;
    // The season's picture of the offer; one the bundle lacks leaves the picture as it was.
    if (m_CurrentBattlePass && !m_CurrentBattlePass->PremiumRewardImage.empty())
        if (const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_BattlePass,
                                                                          m_CurrentBattlePass->PremiumRewardImage)) {
            m_BattlePassImage->SetTexture(texture);
            m_BattlePassImage->GetNode()->SetActive(true);
        }

    DisplayItemList items;
    // A package's contents are looked up through its goods ID; other products list their own
    // reward items.
    if (special->Templet->ProductGoodsType == PRODUCT_GOODS_TYPE::PGT_PACKAGE) {
        CUtilUI::GetPackageGroupDisplayItemList(special->Templet->ProductGoodsID, items);
    } else {
        items = special->GetRewardItems();
    }
    // The number of slots is fixed by the layout. With five slots and three items the last two are
    // hidden, and items beyond the last slot aren't shown.
    for (size_t i = 0; i < m_SpecialRewardItems.size(); ++i) {
        const bool shown = i < items.size() && items[i];
        m_SpecialRewardItems[i]->GetNode()->SetActive(shown);
        if (shown) m_SpecialRewardItems[i]->SetData(items[i]);
    }
    m_SpecialBuyButton->Setup(special);
    m_SpecialBuyButton->OnClickBuyAction = Guard([this](int id) { OnClickBuy(id); });

    const bool ownBundle = m_CurrentBattlePass && specialID == m_CurrentBattlePass->SpecialProductID;
    // Once the pass is owned the area sells the rest of its group, which is no bundle: it goes by its own name.
    m_SpecialTitleText->SetText(ownBundle ? GetML("SYS_BATTLE_PASS_SPECIAL") : special->ProductName());
    m_DiscountPriceText->GetNode()->SetActive(ownBundle && m_PremiumProduct);
    if (!ownBundle || !m_PremiumProduct) return;
    // Adds up the prices of the whole product group, taken from the product table and not from the
    // shop's list. Products at 9.99 and 14.99 give $24.98, shown beside the bundle for comparison.
    float combined = 0;
    for (const auto product : ProductTables::Instance().GetProductTempletGroups(m_PremiumProduct->ProductGroupID))
        combined += product->PriceUSD;
    m_DiscountPriceText->SetText(GetML("SYS_BATTLE_PASS_COMBINED_PRICE", Format("${0:N2}", combined)));
}

// Shared by both buy buttons. m_Buying drops further clicks until the purchase reports back, and
// it is set only after the limit check has passed, so a refusal there doesn't lock the buttons.
void CUIBattlePassPremiumBuyPopup::OnClickBuy(int productID) {
    if (m_Buying || !CPlayer::PurchaseLimit().CheckEnableEnterShop()) return;
    m_Buying = true;
    CShopManager::Instance()->PurchaseBattlePass(
        CShopBuyDatas::CShopBuyDataForBattlePassBuilder()
            .SetProductID(productID)
            .SetPremiumProduct(m_PremiumProduct)
            .SetPackageBuyEndCallBack(Guard([this, productID](bool bought) {
                // Released before the outcome is looked at, so that the player can try again after
                // a failed payment.
                m_Buying = false;
                if (!bought) return;  // a refused or cancelled payment leaves the offer open
                m_Result->Value = productID;
                Close();
            }))
            .Build());
}

// The result isn't completed here: OnClose does that, so the opener goes on only once the popup
// has closed.
void CUIBattlePassPremiumBuyPopup::Close() {
    // Its sound plays once the popup has closed, however it closes.
    CloseAfterTween(UI_SOUND_TYPE::NONE);
}

void CUIBattlePassPremiumBuyPopup::OnClickCancel() {
    m_Result->Value = 0;
    Close();
}

void CUIBattlePassPremiumBuyPopup::OnClose() {
    // Whatever way the popup closes, the opener is answered here: with the bought product's id, or
    // with the 0 that Open put there.
    if (!m_Result->IsDone) m_Result->Done(m_Result->Value);
    if (m_TimeCheckCorutin) m_TimeCheckCorutin.Stop();
    m_TimeCheckCorutin = {};
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE);
}

void CUIBattlePassPremiumBuyPopup::Release() { m_ScrollView->Release(); }
