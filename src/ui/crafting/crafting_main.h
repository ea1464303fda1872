#pragma once

#include "base/reflect.h"
#include "ui/framework/window.h"

/// The workshop's front: armour, weapons and accessories, or materials.
class CUICraftingMain : public CUIWindow {
public:
    void Open(int = 0) { OpenUI(); }

    TextHash GetWindowNameID() override;
    void MakeTopMenuMask() override;

    void OnClickCraftArmor();
    void OnClickCraftWeapon();
    void OnClickCraftConsume();
    /// The front has no page of its own to set.
    void SetCraftPage() {}

protected:
    /// The workshop's character stands only beside a recipe.
    void OnOpen() override;

    REFLECT(CUICraftingMain, OnClickCraftArmor, OnClickCraftWeapon, OnClickCraftConsume)
};
