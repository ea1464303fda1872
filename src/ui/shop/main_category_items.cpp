/*
 * Keeps the category buttons of the shop's main menu: each stores its category and a callback, and
 * a tap hands the one to the other. SetData has to run before a tap does anything, since without a
 * callback it is ignored.
 */
#include "ui/shop/main_category_items.h"

#include "engine/ui/image.h"
#include "ui/controls/text.h"

namespace {

/// The picture of a main category, counted from the recommended one; null where there is none.
Shared<Sprite> SpriteOf(const std::vector<Shared<Sprite>>& sprites, PRODUCT_MAIN_CATEGORY category) {
    // Category value 1 maps to picture 0; value 0 gives -1 and so null, as does a category past
    // the end of the list.
    const int index = int(category) - 1;
    return index >= 0 && index < int(sprites.size()) ? sprites[size_t(index)] : nullptr;
}

}  // namespace

void CUIShopMainCategoryItem::SetData(PRODUCT_MAIN_CATEGORY mainCategory,
                                      std::function<void(PRODUCT_MAIN_CATEGORY)> onClick) {
    m_eMainCategoryType = mainCategory;
    m_OnClick = std::move(onClick);
}

void CUIShopMainCategoryItem::OnClickItem() {
    // The callback is copied first, so it stays alive while it runs even if it calls SetData on
    // this button.
    if (const auto action = m_OnClick) action(m_eMainCategoryType);
}

void CUIGeneralShopMainCategoryItem::SetData(PRODUCT_MAIN_CATEGORY mainCategory, PRODUCT_MAIN_CATEGORY selected,
                                             std::function<void(PRODUCT_MAIN_CATEGORY)> onClick) {
    m_OnClickItem = std::move(onClick);
    m_eProductMainCategory = mainCategory;
    if (m_NameText) m_NameText->SetText(std::string(EnumName(mainCategory)));
    if (m_NormalImage) m_NormalImage->SetSprite(SpriteOf(m_NormalSprites, mainCategory));
    if (m_SelectImage) m_SelectImage->SetSprite(SpriteOf(m_SelectSprites, mainCategory));
    SetSelect(mainCategory == selected);
}

void CUIGeneralShopMainCategoryItem::SetSelect(bool selected) {
    // Only the selected picture is switched; the plain one is left as it is.
    if (m_SelectImage) m_SelectImage->GetNode()->SetActive(selected);
}

void CUIGeneralShopMainCategoryItem::SetNotiActive(bool active) {
    if (m_NotiObject) m_NotiObject->SetActive(active);
}

void CUIGeneralShopMainCategoryItem::OnClickItem() {
    if (const auto action = m_OnClickItem) action(m_eProductMainCategory);
}
