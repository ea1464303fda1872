/*
 * Works out which armour sets count for a hero and what text a unique option shows. CountedSets
 * walks the four armour slots and lets UpdateEquipSetCount add each set once, judged by the levels
 * its pieces reach. UniqueLineOf picks the option of a single item and takes the description of a
 * further one from UniqueDescription. The functions share no mutable state, so they can be called
 * in any order.
 */
#include "ui/character/equipment_effects.h"

#include "data/items/item_growth_records.h"
#include "data/items/item_growth_tables.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/items/item.h"
#include "player/items/item_option.h"
#include "ui/display/description_texts.h"
#include "ui/display/text_colors.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::string_view ActiveDigits = "28d9ed";
constexpr std::string_view FaintDigits = "c8c8c8";

bool IsBuffID(const std::string& id) { return !id.empty() && id != "0"; }

}  // namespace

int EquipmentEffects::SetLevelReached(std::vector<int> levels, int pieces) {
    if (pieces < 1 || int(levels.size()) < pieces) return 0;
    // Sorted downwards, the entry at pieces - 1 is the level that many pieces reach: levels 3, 1,
    // 5, 2 become 5, 3, 2, 1, giving 3 for two pieces and 1 for four. The list is a copy, so the
    // caller's order is kept.
    std::ranges::sort(levels, std::greater<>());
    return levels[size_t(pieces - 1)];
}

bool EquipmentEffects::HasTwoPieceEffect(const CItemSpecialOptionTemplet& set) {
    // A stat value below 1 counts as no effect, as does an empty or "0" buff ID.
    return set.OptionValue_2P >= 1 || IsBuffID(set.BuffID_2P);
}

bool EquipmentEffects::HasFourPieceEffect(const CItemSpecialOptionTemplet& set) {
    return set.OptionValue_4P >= 1 || IsBuffID(set.BuffID_4P);
}

void EquipmentEffects::UpdateEquipSetCount(const CCharacterData& character, const CItem& item,
                                           std::vector<std::pair<int, int>>& sets) {
    const int set = item.SetOptionID();
    if (set == 0) return;
    const std::vector<Shared<CItem>> pieces = character.GetSetOptionDataFromCurrentID(set);
    const int worn = int(pieces.size());
    if (worn < 2) return;
    const ItemGrowthTables& tables = ItemGrowthTables::Instance();
    if (const auto base = tables.GetItemSpecialOptionTemplet(set)) {
        std::vector<int> levels;
        // For an item with no owner the levels stay empty, so both lookups ask for level 0 and
        // fall back to the base record if that finds nothing.
        if (item.CharacterUID != 0)
            for (const Shared<CItem>& piece : pieces) levels.push_back(piece->SetOptionLevel());
        auto two = tables.GetItemSpecialOptionTemplet(set, SetLevelReached(levels, 2));
        auto four = tables.GetItemSpecialOptionTemplet(set, SetLevelReached(levels, 4));
        if (!two) two = base;
        if (!four) four = base;
        // Three pieces of a set that has just a four-piece effect are not counted; the fourth
        // piece makes it count.
        if (!HasTwoPieceEffect(*two) && !(worn >= 4 && HasFourPieceEffect(*four))) return;
    }
    // The other pieces of a set lead here again, and its entry must not be doubled.
    if (std::ranges::any_of(sets, [&](const auto& entry) { return entry.first == set; })) return;
    sets.emplace_back(set, worn);
}

std::vector<std::pair<int, int>> EquipmentEffects::CountedSets(const CCharacterData& character) {
    std::vector<std::pair<int, int>> sets;
    for (const ITEM_SUB_TYPE slot : {ITEM_SUB_TYPE::ITS_EQUIP_HELMET, ITEM_SUB_TYPE::ITS_EQUIP_ARMOR,
                                     ITEM_SUB_TYPE::ITS_EQUIP_GLOVES, ITEM_SUB_TYPE::ITS_EQUIP_SHOES})
        if (const Shared<CItem> item = character.GetEquipItem(slot)) UpdateEquipSetCount(character, *item, sets);
    return sets;
}

EquipmentEffects::UniqueLine EquipmentEffects::UniqueLineOf(const Shared<CItem>& item) {
    if (!item || item->m_UniqueOptionList.empty()) return {};
    UniqueLine line{item->m_UniqueOptionList.front(), {}};
    if (!item->GetIsSpecialItem()) return line;
    std::vector<Shared<CItemSpecialOption>> all = item->GetTotalSpecialOption();
    // Lowest level first; the stable sort keeps options of equal level in the item's order. Each
    // option needs its record here.
    std::ranges::stable_sort(all, {}, [](const Shared<CItemSpecialOption>& option) { return option->Templet->Level; });
    if (all.empty()) return line;
    line.Option = all.front();
    if (all.size() < 2) return line;
    const Shared<CItemSpecialOption>& next = all[1];
    const int nextLevel = next->Templet->Level;
    // With a next option at level 5, an enchant of 3 adds it as a faint hint below the first. From
    // 5 on it is either added as an active second text, when IsAdd is set, or takes the first
    // one's place.
    if (item->EnchantLevel < nextLevel) {
        line.Second = CUtilUI::WrapTextWithColorTag(
            GetML("SYS_SPECIAL_EQUIP_AFTER_ENCHANT_ACTIVATE", nextLevel) + "\n" + UniqueDescription(*next, false),
            FaintDigits);
    } else if (next->Templet->IsAdd) {
        line.Second = UniqueDescription(*next, true);
    } else {
        line.Option = next;
    }
    return line;
}

std::string EquipmentEffects::UniqueDescription(const CItemSpecialOption& option, bool active) {
    const std::string digits(active ? ActiveDigits : FaintDigits);
    return CUtilUI::GetUniqueNameOptionDescReplaceText(option, {digits, digits, digits}).Desc;
}
