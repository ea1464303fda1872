#pragma once

#include "ui/framework/window.h"

#include <functional>

class CUIText;
class Image;
class RawImage;
class Text;
struct CProductCategoryGroupTemplet;

/// One shop of the selection: its picture, icon, name and description, a lock while it is closed to the player and a
/// red dot when one of its tabs has something new.
class CUIShopSelectItem : public Behaviour {
public:
    void Init(Row<CProductCategoryGroupTemplet> group, std::function<void()> action);
    void UpdateRedDot(bool shown) { m_RedDot->SetActive(shown); }
    void OnClickSelect();
    Row<CProductCategoryGroupTemplet> GetProductCategoryGroupTemplet() const { return m_Data; }

private:
    Handle<RawImage> m_BG;
    Handle<Image> m_Icon;
    Handle<Text> m_NameText;
    Handle<Text> m_Desc;
    Handle<Node> m_RedDot;
    Handle<Node> m_Lock;
    Row<CProductCategoryGroupTemplet> m_Data;
    std::function<void()> m_SelectAction;

    REFLECT(CUIShopSelectItem, m_BG, m_Icon, m_NameText, m_Desc, m_RedDot, m_Lock, OnClickSelect)
};

/// Where the player picks one of the shops.
class CUIShopSelectPopup : public PopupWindow {
public:
    void Open() { OpenUI(); }

protected:
    void OnOpen() override;

private:
    void UpdateUI();
    void UpdateRedDot();

    std::vector<Handle<CUIShopSelectItem>> m_ShopSelectItemList;

    REFLECT(CUIShopSelectPopup, m_ShopSelectItemList)
};
