/*
 * Fills the costume preview's shop part: the hero who wears the costume, whether the player has
 * that hero, and the price in world boss coins or the note that the costume is bought. SetData
 * looks up costume, hero and product in turn and stops at the first that is missing. The move
 * button leads to the world boss shop, where the purchase is made.
 */
#include "ui/raids/world_boss_costume_item.h"

#include "base/format.h"
#include "data/characters/character_tables.h"
#include "data/shop/product_tables.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "features/shop/model/shop_manager.h"
#include "foundation/text.h"
#include "player/characters/character_costume.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/display_character.h"
#include "ui/thumbnails/character_slots.h"

namespace {

// Accepts an empty handle, so a layout may leave out one of the optional nodes.
void Show(const Handle<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void CUIWorldBossCostumePreviewItem::SetData(int costumeID, int productID) {
    GetNode()->SetActive(productID != 0);
    if (productID == 0) return;

    const auto costume = CharacterTables::Instance().GetCostumeTemplet(costumeID);
    const auto character = costume ? CharacterTables::Instance().GetCharacterTemplet(costume->CharacterID) : nullptr;
    if (!costume || !character) return;
    if (m_CharacterSlot) {
        m_CharacterSlot->SetData(CUIDisplayCharacterBuilder()
                                     .SetTempletID(character->ID)
                                     .SetMonsterType(character->Type)
                                     .SetBasicStar(character->BasicStar)
                                     .SetElement(character->Element)
                                     .Build());
    }
    if (m_CharacterNameText) m_CharacterNameText->SetText(GetML(character->NameIDSymbol));

    // Owning the hero affects just the note and the dimming; the price below is drawn either way.
    const bool hasCharacter = CPlayer::CharacterInventory().GetCharacterByID(character->ID) != nullptr;
    Show(m_NotOwnedText, !hasCharacter);
    if (m_CharacterSlot) m_CharacterSlot->SetDimmd(!hasCharacter);

    // A bought costume needs no price, so the product is not looked up.
    if (CPlayer::CharacterCostume().IsHaveCostume(costumeID)) {
        Show(m_AlreadyBuyObject, true);
        Show(m_CanBuyObject, false);
        return;
    }
    Show(m_AlreadyBuyObject, false);
    Show(m_CanBuyObject, true);
    const auto product = ProductTables::Instance().GetProductTemplet(productID);
    if (!product) return;
    const int64_t coins = CPlayer::GetAssetQuantity(ASSET_TYPE::AT_WORLD_BOSS_COIN);
    // Exactly the price is enough: 500 coins against 500 show plain and enable buying, while 300
    // show as a red 300/500 with the disabled button.
    const bool enough = coins >= product->PriceValue;
    if (m_CostText) {
        m_CostText->SetText(Format(enough ? "{0}/{1}" : "<color=red>{0}</color>/{1}", coins, product->PriceValue));
    }
    Show(m_BuyButton, enough);
    Show(m_BuyDisableButton, !enough);
}

void CUIWorldBossCostumePreviewItem::OnClickMove() {
    CShopManager::Instance()->OpenShopPopup(SHOP_TAB_TYPE::WORLD_BOSS, 0, 0);
}
