/*
 * Fills a package banner with picture, titles, tags, purchase limit and buy button. SetData does
 * this for a product, using the product's own record and the banner record found by its id;
 * SetSimpleBanner and SetTextureUrl serve banners that need no product. A tap on the buy button is
 * passed to ClickBuyAction together with the product from the last SetData. Release gives the
 * texture back and has to come before the banner itself is returned.
 */
#include "ui/shop/package_banner.h"

#include "assets/bundle_names.h"
#include "assets/resource_manager.h"
#include "base/format.h"
#include "data/shop/product_records.h"
#include "data/shop/shop_records.h"
#include "data/shop/shop_tables.h"
#include "engine/net/http.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/shop/model/product_data.h"
#include "foundation/debug.h"
#include "foundation/text.h"
#include "player/player_queries.h"
#include "ui/shop/shop_cells.h"
#include "ui/thumbnails/common_sprites.h"

#include <algorithm>

// Product 1203 gives "CUIPackage_1203", the prefab name under which the popup asks for its banner.
std::string CUIPackageBanner::TemplateName(int productID) { return Format("CUIPackage_{0}", productID); }

void CUIPackageBanner::Release() {
    if (!m_PackageImage || !m_PackageImage->GetTexture()) return;
    CResourceManager::Instance()->ReturnTexture(m_PackageImage->GetTexture());
    // Clearing the picture makes a second Release do nothing, so a texture is not returned twice.
    m_PackageImage->SetTexture(nullptr);
}

void CUIPackageBanner::SetData(Shared<CShopProductData> product) {
    // The product is stored before the checks, so a tap reports it even when its banner record is
    // missing.
    m_CurrentProductData = std::move(product);
    if (!m_CurrentProductData) return;
    const int id = m_CurrentProductData->ProductID;
    const auto banner = ShopTables::Instance().GetProductBannerTempletByProductID(id);
    if (!banner) return CDebug::Log(Format("Not found bannerTemplet. productId :{0}", id));

    SetTexture(banner->ProductIcon);
    SetTitle(banner->BannerTextIDList);
    const auto& record = *m_CurrentProductData->Templet;
    if (m_TagText) {
        m_TagText->SetText(CPlayer::IsJapanUserIgnoreNationKR() ? record.GetEfficiency(true)
                                                                : GetML("SYS_POPUP_PURCHSE_TITLE", record.Tag));
    }

    const auto& tags = m_CurrentProductData->TagImageList;
    for (size_t slot = 0; slot < m_PackageTagImages.size(); ++slot) {
        // With three slots and one tag, slot 0 gets its icon and the others are hidden. A tag that
        // has no icon hides its slot too.
        const Shared<Sprite> icon = slot < tags.size() ? CUICommonSprites::GetIcon(tags[slot], true) : nullptr;
        m_PackageTagImages[slot]->GetNode()->SetActive(bool(icon));
        if (icon) m_PackageTagImages[slot]->SetSprite(icon);
    }

    const int bought = m_CurrentProductData->BuyCount;
    if (m_BuyCountText) {
        // A package without a limit has no count to show.
        m_BuyCountText->GetNode()->SetActive(record.MaxBuyCount > 0);
        // A limit of 3 with 1 bought shows 2; a count above the limit shows 0 and not a negative
        // number.
        m_BuyCountText->SetText(GetML("SYS_PURCHASE_LIMITCOUNT", std::max(0, record.MaxBuyCount - bought)));
    }
    // A limit of 0 is none: such a package is never sold out.
    if (m_DimmdObject) m_DimmdObject->SetActive(record.MaxBuyCount > 0 && bought >= record.MaxBuyCount);
    if (m_PurchaseButton) {
        m_PurchaseButton->Setup(m_CurrentProductData);
        // The number that the button reports is not used, because the banner already holds the
        // product.
        m_PurchaseButton->OnClickBuyAction = Guard([this](int) { OnClickBuy(); });
    }
}

void CUIPackageBanner::OnClickBuy() {
    if (!ClickBuyAction) return;
    // The handler may clear or replace ClickBuyAction while it runs, as the popup does when it
    // returns a banner, so a copy is called.
    const auto action = ClickBuyAction;
    action(m_CurrentProductData);
}

void CUIPackageBanner::SetTexture(const std::string& name) {
    if (!m_PackageImage) return;
    // Hidden first, so that a missing name or texture leaves no picture instead of the previous
    // one. A name of "0" counts as none, like an empty one.
    m_PackageImage->GetNode()->SetActive(false);
    if (name.empty() || name == "0") return;
    const auto texture = CResourceManager::Instance()->GetTexture(BundleNames::Tex_ShopPackage, name);
    if (!texture) return;
    m_PackageImage->SetTexture(texture);
    m_PackageImage->GetNode()->SetActive(true);
}

void CUIPackageBanner::SetTitle(const std::vector<std::string>& keys) {
    for (size_t slot = 0; slot < m_TitleText.size(); ++slot) {
        // Titles without a key or with an empty one are hidden; keys beyond the last title are
        // ignored.
        const bool shown = slot < keys.size() && !keys[slot].empty();
        m_TitleText[slot]->GetNode()->SetActive(shown);
        if (shown) m_TitleText[slot]->SetText(GetML(keys[slot]));
    }
}

// Takes the banner's own id, not a product's, and shows the banner image in place of the product
// icon. Tags, count and button are left untouched.
void CUIPackageBanner::SetSimpleBanner(int bannerID) {
    const auto banner = ShopTables::Instance().GetProductBannerTemplet(bannerID);
    if (!banner) return CDebug::Log(Format("Not found bannerTemplet. id :{0}", bannerID));
    SetTexture(banner->BannerImage);
    SetTitle(banner->BannerTextIDList);
}

void CUIPackageBanner::SetTextureUrl(std::string address, int bannerID) {
    if (!m_PackageImage) return;
    // The picture stays hidden until the texture is there, and remains so if loading fails.
    m_PackageImage->GetNode()->SetActive(false);
    Run(CoSetTextureUrl(std::move(address), bannerID));
}

Routine CUIPackageBanner::CoSetTextureUrl(std::string address, int bannerID) {
    // Textures are kept by banner id, so a later request for the same id is shown without a
    // download.
    Shared<Texture> texture = CResourceManager::Instance()->GetBannerTexture(bannerID);
    if (!texture) {
        HttpTransfer transfer({.Url = address});
        co_await Until([&transfer] { return transfer.IsDone(); });
        const HttpResponse& response = transfer.Response();
        if (!response.Succeeded()) {
            // The error text is empty when the server did answer but with a failure; then status
            // and reason are logged, such as "404 Not Found".
            CDebug::Log(response.Error.empty() ? Format("{0} {1}", response.Status, response.Reason) : response.Error);
            co_return;
        }
        texture = response.Body.empty() ? nullptr : Texture::Decode(address, response.Body);
        // A placeholder counts as a failure and is not stored, so the next request tries the
        // download again.
        if (!texture || texture->IsPlaceholder()) {
            CDebug::LogError(Format("Not found texture. name : {0}", address));
            co_return;
        }
        CResourceManager::Instance()->AddBannerTexture(bannerID, texture);
    }
    // The image may have gone while the download was running, so it is checked again after the
    // wait.
    if (!m_PackageImage) co_return;
    m_PackageImage->SetTexture(texture);
    m_PackageImage->GetNode()->SetActive(true);
}
