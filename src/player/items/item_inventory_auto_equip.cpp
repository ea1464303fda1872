/*
 * Picks items for a character: the best one of a subtype, by one of two rankings, or pieces of one
 * armour set. Each choice narrows the inventory to what the character may take and then gets the
 * highest key through BestItem. Nothing is equipped here; the choice goes back to the caller, as
 * the return value or in `slots`.
 */
#include "data/items/item_growth_tables.h"
#include "player/characters/character_data.h"
#include "player/items/item_inventory.h"

namespace {

// Items worn by others are left out, so an automatic choice never undresses another character.
// What this character already wears stays in the running.
bool IsAvailableTo(const CItem& item, const CCharacterData& character) {
    return item.CharacterUID == 0 || item.CharacterUID == character.UID;
}

/// The first of those with the highest key, or null.
template <class Key>
Shared<CItem> BestItem(const SharedItems& items, Key keyOf) {
    // Of equal keys max_element gives the first, so a tie goes to the item earlier in the list.
    const auto best = std::ranges::max_element(items, {}, [&](const Shared<CItem>& item) { return keyOf(*item); });
    return best == items.end() ? nullptr : *best;
}

float AutoEquipScore(const CItem& item) { return item.AutoEquipPointMain; }

}  // namespace

bool CItemInventory::CheckSubType(const Shared<CCharacterData>& character, const CItem& item,
                                  ITEM_SUB_TYPE subType) const {
    return item.ItemSubType() == subType && CCharacterData::IsEnableCharacterLimit(character, item.CharacterLimit());
}

SharedItems CItemInventory::AutoEquipCandidates(const Shared<CCharacterData>& character, ITEM_SUB_TYPE subType) const {
    return Where([&](const CItem& item) {
        return CheckSubType(character, item, subType) && IsAvailableTo(item, *character) &&
               item.LevelLimit() <= character->Level() &&
               (item.ClassLimit() == CHARACTER_CLASS_TYPE::CCT_NONE || item.ClassLimit() == character->Class());
    });
}

Shared<CItem> CItemInventory::GetAutoEquipItem(const Shared<CCharacterData>& character, ITEM_SUB_TYPE subType) const {
    SharedItems candidates = AutoEquipCandidates(character, subType);
    // BestItem is dereferenced below, so an empty list has to leave here.
    if (candidates.size() < 2) return candidates.empty() ? nullptr : candidates.front();

    // Among those close to the best score, what has the most room to grow wins.
    const float threshold = BestItem(candidates, AutoEquipScore)->AutoEquipPointMain * 0.9f;
    std::erase_if(candidates, [&](const Shared<CItem>& item) { return item->AutoEquipPointMain < threshold; });
    // Tuples compare from left to right, so the score decides last. With a best score of 1000, an
    // item of 880 is already gone, while one of 950 with more stars beats the 1000. The id is
    // negated to let the lower one win.
    return BestItem(candidates, [](const CItem& item) {
        return std::tuple(item.BasicStar(), item.SmeltingCount, -item.ID(), item.AutoEquipPointMain);
    });
}

Shared<CItem> CItemInventory::GetAutoSpesialEquipItem(const Shared<CCharacterData>& character,
                                                      ITEM_SUB_TYPE subType) const {
    SharedItems candidates = AutoEquipCandidates(character, subType);
    std::erase_if(candidates,
                  [&](const Shared<CItem>& item) { return !item->GetIsEnableEquipExclusiveItem(character->UID); });

    // On an otherwise equal key, the higher id wins for exclusive items and the lower id for the
    // other subtypes.
    const int idOrder = subType == ITEM_SUB_TYPE::ITS_EQUIP_EXCLUSIVE ? 1 : -1;
    return BestItem(candidates, [&](const CItem& item) {
        return std::tuple(item.BasicStar(), item.GetTotalGemLevel(), item.GetGemEmptySlotCount(), idOrder * item.ID());
    });
}

void CItemInventory::GetRecommandSetOption(const Shared<CCharacterData>& character, int setOptionID,
                                           ArmorSlots& slots) const {
    const auto set = ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(setOptionID);
    if (setOptionID == 0 || !set) return;

    // The four armour subtypes have to follow one another in the enum in the order of ArmorSlots,
    // since slot and subtype are converted by adding or subtracting this value.
    const int firstSlot = int(ITEM_SUB_TYPE::ITS_EQUIP_HELMET);
    SharedItems pieces;
    for (int slot = 0; slot < std::ssize(slots); ++slot) {
        if (slots[slot]) continue;

        SharedItems candidates = FindItemsBySubType(ITEM_SUB_TYPE(firstSlot + slot));
        std::erase_if(candidates, [&](const Shared<CItem>& item) {
            return item->SetOptionID() != setOptionID || !IsAvailableTo(*item, *character) ||
                   !character->IsEnableEquip(item);
        });
        if (const auto best = BestItem(candidates, AutoEquipScore)) pieces.push_back(best);
    }

    // A filled slot adds no piece, so the whole set is possible only if all four were empty.
    // Otherwise the two best scores stay: of 500, 700 and 600, the 700 and the 600. If two give no
    // stat or fewer were found, `slots` is left as it was.
    if (pieces.size() < slots.size()) {
        if (set->StatType_2P == STAT_TYPE::ST_NONE || pieces.size() < 2) return;
        std::ranges::stable_sort(pieces, std::greater(),
                                 [](const Shared<CItem>& item) { return item->AutoEquipPointMain; });
        pieces.resize(2);
    }
    for (const auto& piece : pieces) slots[int(piece->ItemSubType()) - firstSlot] = piece;
}
