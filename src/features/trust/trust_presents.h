#pragma once

#include "data/enums/item_enums.h"
#include "data/table.h"

#include <cstdint>
#include <utility>
#include <vector>

struct CExpCharacterTemplet;
struct CItemTemplet;

/// How much trust a present gives and how far presents may carry a hero. The present popup and the trust window's
/// present panel preview with these, and the server weighs presents by the same worth.
namespace TrustPresents {

/// Where a total of trust experience stands on the level table.
struct LevelStep {
    int Level = 0;
    int Remain = 0;   ///< Experience above the level's threshold.
    int Require = 0;  ///< Width of the step into the next level (into the last level, at the top).
};

/// The experience rows up to the top trust level, in table order.
RowList<CExpCharacterTemplet> LevelRows();

LevelStep LevelOf(const RowList<CExpCharacterTemplet>& rows, int exp);
/// The threshold of that level; the last row's when the table stops short of it, 0 without rows.
int ThresholdOf(const RowList<CExpCharacterTemplet>& rows, int level);

/// One present's worth: the enchant experience of its kind, raised by the liked bonus.
int ExpOf(const Row<CItemTemplet>& item, bool liked);

/// A stack of `count` presents, the liked bonus taken once over the whole stack, as the trust window's own present
/// panel previews it.
int StackExpOf(const Row<CItemTemplet>& item, bool liked, int count);

/// Below the special-equipment level, ordinary presents stop there; from it on, they go to the top.
int TargetLevel(int currentLevel);

/// Whether a present worth `add` may join a selection that brings the hero to `total`.
bool CanAdd(const RowList<CExpCharacterTemplet>& rows, int total, int add, int targetLevel);

/// The present that is not held back at the special-equipment level.
inline bool IsMaxPresent(ITEM_SUB_TYPE type) { return type == ITEM_SUB_TYPE::ITS_PRESENT_MAX; }
/// Evolution materials count against a daily allowance per hero.
bool IsEvoMaterial(ITEM_SUB_TYPE type);
int DailyEvoAllowance();

/// What a growth reset gives back for a hero's trust: its liked presents from the highest grade down, each worth its
/// liked value, and one more of the lowest grade for what is left over. A grade without exactly one present of its
/// own (none for a single hero) gives nothing. Item ids and counts, in that order.
std::vector<std::pair<int, int>> RecalledPresents(int characterID, int trustExp);

}  // namespace TrustPresents
