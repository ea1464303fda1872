/*
 * Sells one more custom craft, paid with a key item if the player holds one and with crystals
 * otherwise. Open looks up the key and picks the payment, UpdateUI draws the chosen payment, and
 * CoBuy sends the matching request. Drawing and buying both branch on m_bUseKey and
 * m_AddMaterialItem, so the payment shown is the one that is requested. The callback given to Open
 * is kept until a purchase succeeds.
 */
#include "ui/crafting/custom_craft_buy.h"

#include "assets/resource_manager.h"
#include "data/config/game_config_tables.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/home_base/crafting.h"
#include "features/home_base/facility_manager.h"
#include "foundation/system_string.h"
#include "foundation/text.h"
#include "net/network.h"
#include "player/items/item.h"
#include "player/items/item_inventory.h"
#include "player/messages/craft_messages.h"
#include "player/player.h"
#include "player/player_queries.h"
#include "ui/display/description_texts.h"
#include "ui/display/text_colors.h"
#include "ui/framework/ui_manager.h"
#include "ui/thumbnails/common_sprites.h"

namespace {

int BuyConfig(GAME_CONFIG id) { return GameConfigTables::Instance().GetGameConfigValue(id); }

Shared<Sprite> BuySprite(const std::string& name) {
    return CResourceManager::Instance()->GetSprite(RESOURCE_TYPE::RT_SPRITE_THUMBNAIL_ITEM, name);
}

}  // namespace

void CUICustomCraftBuy::Open(std::function<void()> onBought) {
    m_AddMaterialID = BuyConfig(GAME_CONFIG::PRECISION_MANUFACT_ADD_MATERIAL_ID);
    m_AddMaterialItem = m_AddMaterialID > 0 ? CPlayer::ItemInventory().FindItemByTempletID(m_AddMaterialID) : nullptr;
    // A record whose quantity is below 1 counts as no key, so the later null checks also mean that
    // at least one is held.
    if (m_AddMaterialItem && m_AddMaterialItem->Quantity < 1) m_AddMaterialItem = nullptr;
    OpenUI();
    m_ResultAction = std::move(onBought);
    // Switching is offered only while a bonus craft is enabled, but a held key is preselected
    // either way. With a key and no enabled bonus craft the switch is hidden and m_bUseKey stays
    // true, so the key pays.
    m_bAddMaterialItem = m_AddMaterialItem && CFacilityManager::CustomCraft().IsEnableBonusCraft();
    m_AddMaterialUseObj->SetActive(m_bAddMaterialItem);
    m_bUseKey = bool(m_AddMaterialItem);
    UpdateUI();
}

void CUICustomCraftBuy::UpdateUI() {
    m_AddMaterialUseOkObj->SetActive(m_bUseKey);
    if (m_bUseKey && m_AddMaterialItem) {
        m_MaterialCountText->SetText("1");
        m_MaterialCountText->SetColor(CUtilUI::TEXT_ENABLE_COLOR);
        m_CountText->SetText(GetML("SYS_USE_PRECISION_KEY_GET", m_AddMaterialItem->Quantity));
        m_DescText->SetText(GetML("SYS_USE_PRECISION_KEY_USE_02"));
        m_AssetImage->SetSprite(BuySprite(m_AddMaterialItem->Templet->IconName));
        return;
    }
    const int price = BuyConfig(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_ADD_COUNT);
    const int limit = BuyConfig(GAME_CONFIG::SELECT_OPTION_CRAFT_BUY_COUNT);
    m_MaterialCountText->SetText(std::to_string(price));
    m_MaterialCountText->SetColor(CPlayer::IsEnoughCrystal(price) ? CUtilUI::TEXT_ENABLE_COLOR
                                                                  : CUtilUI::TEXT_ITEM_NOTENOUGH_COLOR);
    m_CountText->SetText(GetML("SYS_CRAFT_DETAILS_PURCHASE_COUNT_CONFIRM_DESC_02",
                               CFacilityManager::CustomCraft().GetEnableBonusCraftCount(), limit));
    m_DescText->SetText(CUtilUI::GetUseCristalDesc(price, GetML("SYS_CRAFT_DETAILS_PURCHASE_COUNT_CONFIRM_DESC")));
    m_AssetImage->SetSprite(CUICommonSprites::GetIcon(ASSET_TYPE::AT_CRYSTAL_FREE));
}

void CUICustomCraftBuy::OnClickChangeUse() {
    if (!m_bAddMaterialItem) return;
    m_bUseKey = !m_bUseKey;
    UpdateUI();
}

void CUICustomCraftBuy::OnClickBuy() { Run(CoBuy()); }

Routine CUICustomCraftBuy::CoBuy() {
    bool bought = false;
    if (m_bUseKey && m_AddMaterialItem) {
        bought = bool(co_await CNetwork::Request(CWebREQ_ItemCustomUpdateByChip()));
    } else if (CPlayer::IsEnoughCrystal(BuyConfig(GAME_CONFIG::SELECT_OPTION_CRAFT_COST_ADD_COUNT))) {
        CWebREQ_ItemCustomUpdate request;
        request.ItemCustomStep = 5;
        bought = bool(co_await CNetwork::Request(std::move(request)));
    } else {
        CUIManager::Instance().SimpleMessage(GetML(CSystemString::SYS_NOT_ENOUGH_ASSET));
        co_return;
    }
    // A failed request leaves the window open and the callback in place, so the player can press
    // buy again.
    if (!bought) co_return;
    // The callback is taken out and the member emptied before the call, since a moved-from
    // std::function has no guaranteed content. It runs at most once per Open, ahead of Close.
    const auto action = std::move(m_ResultAction);
    m_ResultAction = {};
    if (action) action();
    Close();
}
