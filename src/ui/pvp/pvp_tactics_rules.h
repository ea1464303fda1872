#pragma once

#include "base/ordered_map.h"
#include "data/battle/buff_enums.h"
#include "data/enums/character_enums.h"
#include "data/enums/item_enums.h"
#include "data/pvp/pvp_enums.h"
#include "data/table.h"

#include <string_view>
#include <vector>

class CCharacterData;
class CCharacterDeck;
struct CPVPPresetEquipTemplet;

// The rules of the tactics league's team screen that need no window: the stat caps of the week, who a leader buff
// reaches, the order of the preset characters, and what the equipment preset change offers and saves.
namespace TacticsRules {

using CharacterList = std::vector<Shared<CCharacterData>>;

/// "ATK,100,def, 50": pairs of a stat (by name, any case, or by number) and its cap. A pair that does not read is
/// skipped, a later pair of the same stat wins, and a lone last element is ignored.
OrderedMap<STAT_TYPE, int> ParseStatCap(std::string_view text);

/// Whether a leader buff aimed at `target` reaches the character, when `aceID` leads the team. A character outside
/// the team is judged as the team would see it: a buff for the whole team or for its class reaches it, one for a place
/// or a rank among the members does not; a team without members gives no buff at all.
bool IsLeaderBuffTarget(BUFF_TARGET_TYPE target, const CCharacterDeck& deck, int aceID,
                        const CCharacterData& character);

/// The pool as the window lists it: the team's members first, then the characters known by a nickname, then three
/// stars, then two, then the pool's own order.
CharacterList SortPool(CharacterList pool, const CCharacterDeck& deck);

/// The five preset ids of a save, one a preset kind from weapons to exclusives: the first of each kind in `sets`, 0
/// for a kind without one.
std::vector<int> PresetSaveIDs(const RowList<CPVPPresetEquipTemplet>& sets);

/// The set options that at least two of the items share and that have a record, in the order first met.
std::vector<int> SharedSetOptionIDs(const std::vector<int>& itemIDs);

/// The preset of the character's own that fills that equipment place, or null.
Row<CPVPPresetEquipTemplet> CurrentPreset(const RowList<CPVPPresetEquipTemplet>& owned, ITEM_SUB_TYPE place);

/// What the preset change popup lists for one place: the character's presets of the place's kind but the current
/// one, and, while the character wears its default group, not the candidate made only of default items.
RowList<CPVPPresetEquipTemplet> PresetCandidates(const RowList<CPVPPresetEquipTemplet>& available,
                                                 const Row<CPVPPresetEquipTemplet>& current, ITEM_SUB_TYPE place,
                                                 int characterID);

}  // namespace TacticsRules
