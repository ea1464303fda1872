#pragma once

#include "base/reflect.h"
#include "engine/scene/routine.h"
#include "ui/framework/window.h"

#include <functional>

class CItem;
class Image;
class Text;

/// One more custom craft for the period, paid in crystals or with a precision key.
class CUICustomCraftBuy : public PopupWindow {
public:
    /// `onBought` runs once the server has sold the craft.
    void Open(std::function<void()> onBought);
    void OnClickChangeUse();
    void OnClickBuy();

    /// The key pays, rather than crystals.
    bool PaysWithKey() const { return m_bUseKey; }
    bool CanSwitch() const { return m_bAddMaterialItem; }

private:
    void UpdateUI();
    Routine CoBuy();

    int m_AddMaterialID = 0;
    Shared<CItem> m_AddMaterialItem;
    bool m_bAddMaterialItem = false;
    bool m_bUseKey = false;
    std::function<void()> m_ResultAction;

    Handle<Text> m_CountText;
    Handle<Text> m_MaterialCountText;
    Handle<Text> m_DescText;
    Handle<Image> m_AssetImage;
    Handle<Node> m_AddMaterialUseObj;
    Handle<Node> m_AddMaterialUseOkObj;

    REFLECT(CUICustomCraftBuy, m_CountText, m_MaterialCountText, m_DescText, m_AssetImage, m_AddMaterialUseObj,
            m_AddMaterialUseOkObj, OnClickChangeUse, OnClickBuy)
};
