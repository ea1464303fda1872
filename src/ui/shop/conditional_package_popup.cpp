/*
 * Presents one conditional package offer. Open keeps the condition's id and resets the check mark
 * and the time text before the window opens; OnOpen then follows the id to the condition, from
 * there to the product, and fills in picture and texts. Closing waits for its animation, and
 * Release gives the borrowed picture back.
 */
#include "ui/shop/conditional_package_popup.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "assets/sound_manager.h"
#include "base/format.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/controls/tween_group.h"
#include "ui/display/time_texts.h"

// N0 groups the thousands and drops decimals: 12000 becomes "KRW 12,000".
std::string CUIConditionalPackagePopup::PriceText(int priceValue) { return Format("KRW {0:N0}", priceValue); }

void CUIConditionalPackagePopup::Open(int conditionID, DateTime endDate) {
    m_ProductConditionID = conditionID;
    m_bCheck = false;
    // The remaining time is worked out once, at opening.
    m_PeriodText->SetText(CUtilUI::GetRemainTimeText(endDate));
    m_CheckObject->SetActive(false);
    OpenUI();
}

void CUIConditionalPackagePopup::OnOpen() {
    m_TweenGroupPlayer->Play("Open");
    CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_OPEN);
    const auto condition = ShopTables::Instance().GetProductConditionTemplet(m_ProductConditionID);
    const auto product = condition ? ProductTables::Instance().GetProductTemplet(condition->ProductID) : nullptr;
    // Animation and sound have already started, so an unknown condition or product still opens the
    // window, with its former texts.
    if (!product) return;

    if (const auto texture =
            CResourceManager::Instance()->GetTexture(BundleNames::Tex_ShopPackage, product->ProductIcon))
        m_PackageBGImage->SetTexture(texture);
    m_TitleText->SetText(product->ProductName());
    m_PackageGoodsText->SetText(product->ProductSubText());
    m_PriceText->SetText(PriceText(product->PriceValue));
}

void CUIConditionalPackagePopup::Close() {
    // The window must stay until the animation ends. If there is none to play, no completion would
    // ever come, so it closes directly.
    if (const auto close = m_TweenGroupPlayer->Play("Close")) {
        close->OnComplete(Guard([this] { CloseUI(); }));
    } else {
        CloseUI();
    }
}

void CUIConditionalPackagePopup::OnClose() { CSoundManager::Instance()->PlayUISound(UI_SOUND_TYPE::POPUP_CLOSE); }

void CUIConditionalPackagePopup::Release() {
    CUIWindow::Release();
    const auto texture = m_PackageBGImage->GetTexture();
    if (!texture) return;
    // The image lets go of the texture before it is returned, so it never draws one that may have
    // been unloaded.
    m_PackageBGImage->SetTexture(nullptr);
    CResourceManager::Instance()->ReturnTexture(texture);
}

void CUIConditionalPackagePopup::OnCheckButton() {
    m_bCheck = !m_bCheck;
    m_CheckObject->SetActive(m_bCheck);
}
