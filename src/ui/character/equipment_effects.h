#pragma once

#include "base/pointers.h"
#include "base/reflect.h"

#include <string>
#include <utility>
#include <vector>

class CCharacterData;
class CItem;
class CItemSpecialOption;
struct CItemSpecialOptionTemplet;

/// How the equipment that a hero wears adds up: the sets at work and the unique options of single pieces.
namespace EquipmentEffects {

/// The highest set level that at least `pieces` of the worn pieces stand at, or 0 when fewer are worn.
int SetLevelReached(std::vector<int> levels, int pieces);

bool HasTwoPieceEffect(const CItemSpecialOptionTemplet& set);
bool HasFourPieceEffect(const CItemSpecialOptionTemplet& set);

/// The sets that do something on the hero, in the order of the armour slots from helmet to shoes, each with the
/// number of its pieces worn. A set counts from two pieces when its two-piece effect is there, else from four.
std::vector<std::pair<int, int>> CountedSets(const CCharacterData& character);
/// Counts the set of one worn armour piece into `sets` (set option, pieces worn) by the rule of `CountedSets`; a set
/// already counted is left as it is.
void UpdateEquipSetCount(const CCharacterData& character, const CItem& item, std::vector<std::pair<int, int>>& sets);

/// What a unique-option line shows for one piece: the option, and under it what a higher enchant adds or will add.
struct UniqueLine {
    Shared<CItemSpecialOption> Option;
    std::string Second;
};
/// Nothing for no item or an item without unique options. Special equipment shows its lowest option, and the next
/// one as a hint while the enchant has not reached it.
UniqueLine UniqueLineOf(const Shared<CItem>& item);

/// A unique option's description, its numbers coloured as active or faint.
std::string UniqueDescription(const CItemSpecialOption& option, bool active);

}  // namespace EquipmentEffects
