/*
 * Holds the helpers the growth tabs share: showing nodes, toasts, and the step to another piece on
 * the same wearer.
 */
#include "ui/item_growth/growth_panel.h"

#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/items/item.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"

void CUIItemGrowthPanel::Show(bool shown) { GetNode()->SetActive(shown); }

void CUIItemGrowthPanel::SetShown(const Handle<Node>& node, bool shown) {
    // A node that is not bound is passed over, so callers need no check of their own.
    if (node) node->SetActive(shown);
}

void CUIItemGrowthPanel::Toast(std::string_view key, bool positive) {
    if (positive)
        CUIManager::Instance().SimplePositiveMessage(GetML(std::string(key)));
    else
        CUIManager::Instance().SimpleMessage(GetML(std::string(key)), 2);
}

Shared<CItem> CUIItemGrowthPanel::Neighbour(const CItem& item, int step,
                                            const std::function<bool(const CItem&)>& fits) {
    if (item.CharacterUID == 0 || !item.IsOrdinaryEquipment()) return nullptr;
    const Shared<CCharacterData> wearer = CPlayer::CharacterInventory().GetCharacter(item.CharacterUID);
    if (!wearer) return nullptr;

    std::vector<Shared<CItem>> pieces;
    for (const Shared<CItem>& piece : wearer->GetEquipItems()) {
        // The item itself stays in even when `fits` refuses it, since the step is counted from its
        // place.
        if (piece && piece->IsOrdinaryEquipment() && (piece->UID == item.UID || !fits || fits(*piece)))
            pieces.push_back(piece);
    }
    const auto here = std::ranges::find(pieces, item.UID, &CItem::UID);
    // A wearer with one such piece goes round to it again.
    if (here == pieces.end()) return nullptr;
    const auto count = std::ssize(pieces);
    // Adding `count` keeps the index from going negative: with 4 pieces, going back from place 0
    // gives (0 - 1 + 4) % 4 = 3.
    return pieces[((here - pieces.begin()) + step + count) % count];
}
