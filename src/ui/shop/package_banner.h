#pragma once

#include "engine/scene/behaviour.h"

#include <functional>
#include <string>
#include <vector>

class CShopProductData;
class CUIShopBuyButton;
class Image;
class RawImage;
class Text;

/// The advertisement of one package product. Each package has a template of its own, "CUIPackage_{id}", pooled as
/// `RT_UI_PACKAGE`; the window that shows it calls `SetData`, sets `ClickBuyAction`, and calls `Release` before giving
/// it back.
class CUIPackageBanner : public Behaviour {
public:
    static std::string TemplateName(int productID);

    virtual void Release();
    virtual void SetData(Shared<CShopProductData> product);
    virtual void OnClickBuy();

    /// Hidden for an empty name, "0" or a picture that is not there.
    void SetTexture(const std::string& name);
    /// A slot without a key is hidden; keys beyond the slots are not shown.
    void SetTitle(const std::vector<std::string>& keys);
    void SetSimpleBanner(int bannerID);
    /// The picture from a web address, kept by banner id so that it is fetched once.
    void SetTextureUrl(std::string address, int bannerID);

    const Shared<CShopProductData>& CurrentProduct() const { return m_CurrentProductData; }

    std::function<void(Shared<CShopProductData>)> ClickBuyAction;

protected:
    Routine CoSetTextureUrl(std::string address, int bannerID);

    Handle<RawImage> m_PackageImage;
    std::vector<Handle<Text>> m_TitleText;
    Handle<Text> m_BuyCountText;
    Handle<Text> m_TagText;
    Handle<Node> m_DimmdObject;
    std::vector<Handle<Image>> m_PackageTagImages;
    Handle<CUIShopBuyButton> m_PurchaseButton;
    Shared<CShopProductData> m_CurrentProductData;

    REFLECT(CUIPackageBanner, m_PackageImage, m_TitleText, Optional(m_BuyCountText), Optional(m_TagText),
            Optional(m_DimmdObject), m_PackageTagImages, Optional(m_PurchaseButton), OnClickBuy)
};
