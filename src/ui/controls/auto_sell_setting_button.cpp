/*
 * Keeps a settings button in step with the inventory's convert option. The look is worked out from
 * that option when the button is enabled and again when the settings popup calls back, so no copy
 * of the setting is held here.
 */
#include "ui/controls/auto_sell_setting_button.h"

#include "engine/ui/image.h"
#include "player/items/item_inventory.h"
#include "player/messages/item_messages.h"
#include "player/player.h"
#include "ui/controls/button.h"
#include "ui/framework/ui_manager.h"
#include "ui/inventory/auto_sell_popup.h"

void CUIAutoSellDecompositionSettingButton::RefreshButtonState() {
    const auto& option = CPlayer::ItemInventory().ItemConvertOption;
    const ITEM_CONVERT_TYPE type = option ? ITEM_CONVERT_TYPE(option->ConvertType) : ITEM_CONVERT_TYPE::NONE;
    // These defaults stand for a missing option and for `NONE`: the sale icon in the disabled
    // colours. Dissolving swaps the icon, and either set kind uses the active colours.
    bool sell = true;
    Color icon = ColorDisable;
    Color normal = ColorDisableButton;
    switch (type) {
        case ITEM_CONVERT_TYPE::SELL: icon = ColorActive, normal = ColorActiveButton; break;
        case ITEM_CONVERT_TYPE::DISSOLVE: sell = false, icon = ColorActive, normal = ColorActiveButton; break;
        case ITEM_CONVERT_TYPE::NONE: break;
        // A kind that this client doesn't know leaves the button as it is.
        default: return;
    }
    m_ImageSell->GetNode()->SetActive(sell);
    m_ImageDecomposition->GetNode()->SetActive(!sell);
    (sell ? m_ImageSell : m_ImageDecomposition)->SetColor(icon);
    if (button->TargetGraphic) button->TargetGraphic->SetColor(normal);
}

void CUIAutoSellDecompositionSettingButton::OnClickButton() {
    CUIManager::Instance().GetUI<CUIAutoSellDecompositionPopup>()->Open(Guard([this] { OnCloseSettingPopup(); }));
}
