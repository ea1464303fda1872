/*
 * Each button handler asks CUIManager for the window it leads to and opens it if the handle is
 * valid: armour and weapons share CUICrafting and differ only in the type passed to Open, while
 * the third button opens CUICraftingMaterial.
 */
#include "ui/crafting/crafting_main.h"

#include "foundation/system_names.h"
#include "foundation/system_string.h"
#include "scenes/agit_scene.h"
#include "ui/crafting/crafting.h"
#include "ui/crafting/crafting_material.h"
#include "ui/framework/ui_manager.h"

TextHash CUICraftingMain::GetWindowNameID() {
    return CSystemString::FACILITY_CATEGORY_NAMES[FACILITY_CATEGORY_TYPE::FCT_CRAFT];
}

void CUICraftingMain::MakeTopMenuMask() {
    using enum TOPMENU_MASKTYPE;
    m_maskTopMenuHashSet = {TT_BACK, TT_ALL_MENU, TT_TITLE, TT_HELP};
}

void CUICraftingMain::OnOpen() {
    CUIWindow::OnOpen();
    // The scene handle can be empty, so the character is sent away only when there is a scene to
    // ask.
    if (const Handle<CAgitScene> scene = CAgitScene::Instance()) scene->SetCraftingNPC(false);
}

void CUICraftingMain::OnClickCraftArmor() {
    if (const Handle<CUICrafting> crafting = CUIManager::Instance().GetUI<CUICrafting>())
        crafting->Open(CUICrafting::UI_CRAFTING_TYPE::ARMOR);
}

void CUICraftingMain::OnClickCraftWeapon() {
    if (const Handle<CUICrafting> crafting = CUIManager::Instance().GetUI<CUICrafting>())
        crafting->Open(CUICrafting::UI_CRAFTING_TYPE::WEAPON);
}

void CUICraftingMain::OnClickCraftConsume() {
    if (const Handle<CUICraftingMaterial> material = CUIManager::Instance().GetUI<CUICraftingMaterial>())
        material->Open(0);
}
