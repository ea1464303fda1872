#pragma once

#include "data/enums/shop_enums.h"
#include "engine/scene/component.h"

#include <functional>
#include <vector>

class CUIText;
class Image;
class Sprite;

/// A button of one main category of the shop that reports its tap.
class CUIShopMainCategoryItem : public Component {
public:
    void SetData(PRODUCT_MAIN_CATEGORY mainCategory, std::function<void(PRODUCT_MAIN_CATEGORY)> onClick);
    void OnClickItem();
    /// The button keeps no notice of its own.
    void UpdateNoti() {}

    PRODUCT_MAIN_CATEGORY MainCategory() const { return m_eMainCategoryType; }

private:
    Handle<CUIText> m_NameText;
    Handle<Node> m_NotiObject;
    PRODUCT_MAIN_CATEGORY m_eMainCategoryType = PRODUCT_MAIN_CATEGORY::PMC_NONE;
    std::function<void(PRODUCT_MAIN_CATEGORY)> m_OnClick;

    REFLECT(CUIShopMainCategoryItem, Optional(m_NameText), Optional(m_NotiObject), OnClickItem)
};

/// A main category button of the general shop, with a picture of its own for each category, plain and selected.
class CUIGeneralShopMainCategoryItem : public Component {
public:
    /// The name is the category's own member name, as it stands.
    void SetData(PRODUCT_MAIN_CATEGORY mainCategory, PRODUCT_MAIN_CATEGORY selected,
                 std::function<void(PRODUCT_MAIN_CATEGORY)> onClick);
    void SetSelect(bool selected);
    void SetNotiActive(bool active);
    void OnClickItem();

    PRODUCT_MAIN_CATEGORY MainCategory() const { return m_eProductMainCategory; }

private:
    Handle<CUIText> m_NameText;
    Handle<Image> m_NormalImage;
    Handle<Image> m_SelectImage;
    Handle<Node> m_NotiObject;
    /// One picture for each main category from the recommended one on.
    std::vector<Shared<Sprite>> m_NormalSprites;
    std::vector<Shared<Sprite>> m_SelectSprites;
    std::function<void(PRODUCT_MAIN_CATEGORY)> m_OnClickItem;
    PRODUCT_MAIN_CATEGORY m_eProductMainCategory = PRODUCT_MAIN_CATEGORY::PMC_NONE;

    REFLECT(CUIGeneralShopMainCategoryItem, Optional(m_NameText), Optional(m_NormalImage), Optional(m_SelectImage),
            Optional(m_NotiObject), Optional(m_NormalSprites), Optional(m_SelectSprites), OnClickItem)
};
