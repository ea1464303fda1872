/*
 * Works out levels, level caps, evolution, transcendence, skill and awakening steps from the
 * growth tables. Levels come from cumulative experience, either climbing from a known level or
 * scanning from the start. Transcendence queries for a character go through TranscendentRows,
 * which picks either that character's own rows or the general ones. Several loops stop at the
 * first row that is too high, so they need the tables in ascending order.
 */
#include "data/characters/growth_tables.h"

#include "data/characters/character_tables.h"
#include "data/loader/table_registry.h"

#include <algorithm>
#include <limits>

namespace {

// Trust and character levels share the same rows. Without this cap the trust scan could run on
// into rows above 100.
constexpr int TopTrustLevel = 100;

// Climbs from a known level one row at a time and never goes down. If level 2 needs 100 and level
// 3 needs 250, then from level 1 an exp of 99 gives 1, 100 gives 2 and 260 gives 3. Rows are found
// by ID, so ID must equal the level, and a gap in the IDs ends the climb.
template <class T>
int ClimbLevels(const Table<T>& levels, int T::* threshold, int exp, int level) {
    while (const Row<T> next = levels.Find(level + 1)) {
        const int needed = (*next).*threshold;
        if (needed > exp) break;
        ++level;
        // An exact hit ends the climb at once. If levels 2 and 3 both need 100, an exp of 100
        // gives 2 but 101 gives 3.
        if (needed == exp) break;
    }
    return level;
}

// Finds the level with no starting point. It gives 0 when even the first row needs more than exp.
int ScanLevels(const Table<CExpCharacterTemplet>& levels, int CExpCharacterTemplet::* threshold, int exp,
               int topLevel) {
    int level = 0;
    for (const auto row : levels) {
        // The first row that costs too much ends the scan, so thresholds must not fall from row to
        // row. The level test comes first, so nothing is taken after topLevel is reached.
        if (level >= topLevel || (*row).*threshold > exp) break;
        level = row->Level;
    }
    return level;
}

/// 0 for an empty list.
template <class T, class Value>
int HighestOf(const RowList<T>& rows, Value T::* member) {
    const Row<T> highest = MaxBy(rows, member);
    return highest ? (*highest).*member : 0;
}

// Sums the pieces for the stars still ahead. With 50 for star 4, 100 for star 5 and 150 for star
// 6, a character at star 4 needs 250; a productLimit of 200 cuts that to 200.
int PiecesAboveStar(const RowList<CCharacterTranscendentTemplet>& steps, int star, int productLimit) {
    int pieces = 0;
    for (const auto step : steps) {
        if (step->TransStar > star) pieces += step->MaterialCount;
    }
    // A limit below 1 means no limit, not zero pieces.
    return productLimit >= 1 ? std::min(pieces, productLimit) : pieces;
}

}  // namespace

void GrowthTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, ExpCharacterTemplet);
    FRESH_TABLE(tables, ExpAccountTemplet);
    FRESH_TABLE(tables, CharacterMaxLevelTemplet).NotSynchronous();
    FRESH_TABLE(tables, CharacterExpansionTemplet);
    FRESH_TABLE(tables, CharacterEvolutionTemplet);
    FRESH_TABLE(tables, CharacterEvolutionStatTemplet);
    FRESH_TABLE(tables, CharacterTranscendentTemplet);
    FRESH_TABLE(tables, CharacterSkillEnchantTemplet);
    FRESH_TABLE(tables, CharacterArchiveStatTemplet);
    FRESH_TABLE(tables, SynchroTemplet);
    FRESH_TABLE(tables, CharacterAwakeningTemplet).NotSynchronous();
    FRESH_TABLE(tables, CharacterAwakeningNodeTemplet).NotSynchronous();
    FRESH_TABLE(tables, CharacterAwakeningLevelTemplet).NotSynchronous();
}

RowList<CExpCharacterTemplet> GrowthTables::GetExpTempletList(int targetLevel) const {
    RowList<CExpCharacterTemplet> rows;
    for (const auto row : m_dicExpCharacterTemplet) {
        // The target level itself is included. Stopping here instead of skipping relies on rows
        // sorted by Level.
        if (row->Level > targetLevel) break;
        rows.push_back(row);
    }
    return rows;
}

Row<CExpAccountTemplet> GrowthTables::GetExpAccountTempletFromExp(int exp) const {
    // Takes the last row in table order that exp covers, which is the highest level reached as
    // long as TotalExp rises. Null when exp is below every row.
    return m_dicExpAccountTemplet.Last([&](const auto& row) { return row.TotalExp <= exp; });
}

// Suits a character whose level is already known: only the rows above it are read. A currentLevel
// that is too high for exp comes back unchanged.
int GrowthTables::GetCharacterLevel(int exp, int currentLevel) const {
    return ClimbLevels(m_dicExpCharacterTemplet, &CExpCharacterTemplet::TotalExp, exp, currentLevel);
}

int GrowthTables::GetCharacterTrustLevel(int exp, int currentLevel) const {
    return ClimbLevels(m_dicExpCharacterTemplet, &CExpCharacterTemplet::TrustExp, exp, currentLevel);
}

int GrowthTables::GetAccountLevel(int exp, int currentLevel) const {
    return ClimbLevels(m_dicExpAccountTemplet, &CExpAccountTemplet::TotalExp, exp, currentLevel);
}

int GrowthTables::GetCharacterLevel(int totalExp) const {
    return ScanLevels(m_dicExpCharacterTemplet, &CExpCharacterTemplet::TotalExp, totalExp,
                      std::numeric_limits<int>::max());
}

int GrowthTables::GetCharacterTrustLevel(int totalExp) const {
    return ScanLevels(m_dicExpCharacterTemplet, &CExpCharacterTemplet::TrustExp, totalExp, TopTrustLevel);
}

Row<CCharacterExpansionTemplet> GrowthTables::GetCharacterExpansionTemplet(int id) const {
    // An ID of 0 stands for no expansion and is answered without a lookup.
    if (id == 0) return {};
    return m_dicCharacterExpansionTemplet.Find(id);
}

Row<CCharacterMaxLevelTemplet> GrowthTables::GetNextCharacterMaxLevelTemplet(int basicStar,
                                                                             CHARACTER_ELEMENT_TYPE element,
                                                                             int step) const {
    // Steps count from 1, so step 0 gives the first raise. After the last step the result is null.
    return m_dicCharacterMaxLevelTemplet.First(
        [&](const auto& row) { return row.BasicStar == basicStar && row.Element == element && row.Step == step + 1; });
}

// Finds the step whose range holds the level, with RequireLevel outside the range and MaxLevel
// inside it. With steps 100 to 120 and 120 to 140, level 120 belongs to the first and 121 to the
// second. A level at or below the lowest RequireLevel gives null.
Row<CCharacterMaxLevelTemplet> GrowthTables::GetCharacterMaxLevelTempletForLevel(int basicStar,
                                                                                 CHARACTER_ELEMENT_TYPE element,
                                                                                 int level) const {
    Row<CCharacterMaxLevelTemplet> found;
    for (const auto row : m_dicCharacterMaxLevelTemplet) {
        if (row->BasicStar != basicStar || row->Element != element) continue;
        if (row->RequireLevel >= level || level > row->MaxLevel) continue;
        // Should ranges overlap, the lowest cap wins; on equal caps the earlier row stays.
        if (!found || row->MaxLevel < found->MaxLevel) found = row;
    }
    return found;
}

// Counts the steps after the given one, so step 0 gives the cost of all of them.
int GrowthTables::GetCharacterBreakPieceMaxCount(int basicStar, CHARACTER_ELEMENT_TYPE element, int step) const {
    int pieces = 0;
    for (const auto row : m_dicCharacterMaxLevelTemplet) {
        if (row->BasicStar == basicStar && row->Element == element && row->Step > step)
            pieces += row->CharBreakPieceQuantity;
    }
    return pieces;
}

RowList<CCharacterEvolutionTemplet> GrowthTables::GetCharacterEvolutionTempletList(CHARACTER_ELEMENT_TYPE element,
                                                                                   int basicStar) const {
    // Rows with BasicStar 0 apply to every grade and are returned along with the rows of the grade
    // asked for.
    return m_dicCharacterEvolutionTemplet.Where(
        [&](const auto& row) { return row.Element == element && (row.BasicStar == 0 || row.BasicStar == basicStar); });
}

// Looks at the element alone, so the result is the highest level over all grades together.
int GrowthTables::GetCharacterMaxEvolutionLevel(CHARACTER_ELEMENT_TYPE element) const {
    return HighestOf(m_dicCharacterEvolutionTemplet.Where(&CCharacterEvolutionTemplet::Element, element),
                     &CCharacterEvolutionTemplet::EvolutionLevel);
}

// Drops the steps that the level has not reached, then takes the one with the highest
// RequireLevel. If evolution level 2 requires 20 and 3 requires 40, level 30 gives 2 and level 10
// gives 1, the value before any step.
int GrowthTables::GetCharacterEvolutionLevelCurrentLevel(CHARACTER_ELEMENT_TYPE element, int basicStar,
                                                         int level) const {
    auto steps = GetCharacterEvolutionTempletList(element, basicStar);
    std::erase_if(steps, [&](auto step) { return step->RequireLevel > level; });
    const auto reached = MaxBy(steps, &CCharacterEvolutionTemplet::RequireLevel);
    return reached ? reached->EvolutionLevel : 1;
}

bool GrowthTables::HasSeasonalCharacterTranscendent(int characterID) const {
    // The general rows carry CharacterID 0, so without this test a lookup for 0 would match them
    // and report a character with rows of its own.
    return characterID != 0 &&
           m_dicCharacterTranscendentTemplet.First(&CCharacterTranscendentTemplet::CharacterID, characterID);
}

// Chooses one set and never mixes them. One row of its own in any grade ties the character to its
// own set, so a grade missing there gives an empty list, not the general rows.
RowList<CCharacterTranscendentTemplet> GrowthTables::TranscendentRows(int basicStar, int characterID) const {
    const int owner = HasSeasonalCharacterTranscendent(characterID) ? characterID : 0;
    return m_dicCharacterTranscendentTemplet.Where(
        [&](const auto& row) { return row.BasicStar == basicStar && row.CharacterID == owner; });
}

// Does not look at UseTransStar, so it also finds rows that GetCharacterTranscendentTempletList
// leaves out.
Row<CCharacterTranscendentTemplet> GrowthTables::GetCharacterTranscendent(int basicStar, int star,
                                                                          int characterID) const {
    for (const auto row : TranscendentRows(basicStar, characterID)) {
        if (row->TransStar == star) return row;
    }
    return {};
}

RowList<CCharacterTranscendentTemplet> GrowthTables::GetCharacterTranscendentTempletList(int basicStar,
                                                                                         int characterID) const {
    auto steps = TranscendentRows(basicStar, characterID);
    std::erase_if(steps, [](auto step) { return !step->UseTransStar; });
    // IsSkillUnlockedAtLevel compares each step with the one before it, which only works in star
    // order.
    return OrderBy(std::move(steps), &CCharacterTranscendentTemplet::TransStar);
}

Row<CCharacterTranscendentTemplet> GrowthTables::GetNextCharacterTranscendent(
    Row<CCharacterTranscendentTemplet> current) const {
    if (!current) return {};
    // Passing on the row's own CharacterID stays in the same set, general or the character's. The
    // result is null when no row has the star that NextStar names.
    return GetCharacterTranscendent(current->BasicStar, current->NextStar, current->CharacterID);
}

int GrowthTables::GetCharacterMaxTranscendentByBasicStar(int basicStar) const {
    return HighestOf(m_dicCharacterTranscendentTemplet.Where(&CCharacterTranscendentTemplet::BasicStar, basicStar),
                     &CCharacterTranscendentTemplet::TransStar);
}

// True where the passive's level changes from the listed step before. With skill levels 0, 1, 1, 2
// at stars 3 to 6, stars 4 and 6 give true, while 3 and 5 give false.
bool GrowthTables::IsSkillUnlockedAtLevel(Row<CCharacterTranscendentTemplet> step) const {
    if (!step || step->SkillLevel == 0) return false;

    const auto steps = GetCharacterTranscendentTempletList(step->BasicStar, step->CharacterID);
    const auto found = std::ranges::find_if(steps, [&](auto row) { return row->TransStar == step->TransStar; });
    // The begin test must come before found[-1], which would read ahead of the list. The first
    // step, and one that is not listed, count as unlocking because their SkillLevel is already
    // known not to be 0.
    return found == steps.begin() || found == steps.end() || found[-1]->SkillLevel != step->SkillLevel;
}

// The grade comes from the character's own row, so an unknown character gives 0. Rows with
// UseTransStar off are counted too.
int GrowthTables::GetCharacterPieceMaxCountWithCharacterID(int characterID, int star, int productLimit) const {
    const auto character = CharacterTables::Instance().GetCharacterTemplet(characterID);
    return character ? PiecesAboveStar(TranscendentRows(character->BasicStar, characterID), star, productLimit) : 0;
}

// Filters by grade alone, so the general rows and the characters' own rows are summed together,
// whereas the method above counts a single set.
int GrowthTables::GetCharacterPieceMaxCountLegacy(int basicStar, int star, int productLimit) const {
    return PiecesAboveStar(
        m_dicCharacterTranscendentTemplet.Where(&CCharacterTranscendentTemplet::BasicStar, basicStar), star,
        productLimit);
}

Row<CCharacterSkillEnchantTemplet> GrowthTables::GetSkillEnchantTemplet(int basicStar, int level) const {
    return m_dicCharacterSkillEnchantTemplet.First(
        [&](const auto& row) { return row.BasicStar == basicStar && row.EnchantLevel == level; });
}

int GrowthTables::GetSkillMaxLevelByBasicStar(int basicStar) const {
    // The overload without a level gives the list of rows for the grade, which is what HighestOf
    // needs.
    return HighestOf(GetSkillEnchantTemplet(basicStar), &CCharacterSkillEnchantTemplet::EnchantLevel);
}

Row<CCharacterArchiveStatTemplet> GrowthTables::GetNextCharacterArchiveStatTemplet(int id) const {
    // An unknown ID starts from 0, before the first level. With IDs 1, 2 and 4, asking for 2 gives
    // 4, asking for 9 gives 1, and asking for 4 gives null. Rows must be in ID order for the first
    // greater one to be the nearest.
    const int current = GetCharacterArchiveStatTemplet(id) ? id : 0;
    return m_dicCharacterArchiveStatTemplet.First([&](const auto& row) { return row.ID > current; });
}

// Reports a single stat, the first in the order attack, defence, HP that rises at the next archive
// level. If attack stays at 10 and defence goes from 10 to 15, the result is ST_DEF with 5, even
// if HP rises as well. With no current row, gains count from 0.
std::pair<STAT_TYPE, int> GrowthTables::GetNextChangeArchiveStat(int id) const {
    const auto current = GetCharacterArchiveStatTemplet(id);
    if (const auto next = GetNextCharacterArchiveStatTemplet(id)) {
        for (const STAT_TYPE stat : {STAT_TYPE::ST_ATK, STAT_TYPE::ST_DEF, STAT_TYPE::ST_HP}) {
            const int gain = next->GetStat(stat) - (current ? current->GetStat(stat) : 0);
            if (gain > 0) return {stat, gain};
        }
    }
    // Reached when there is no next level or when it raises none of the three stats.
    return {STAT_TYPE::ST_NONE, 0};
}

Row<CCharacterAwakeningLevelTemplet> GrowthTables::GetAwakeningLevelTemplet(int levelGroupID, int level) const {
    return m_dicCharacterAwakeningLevelTemplet.First(
        [&](const auto& row) { return row.AwakeningLevelGroupID == levelGroupID && row.AwakeningLevel == level; });
}

// A group without rows gives 0, so a caller cannot tell it from one whose highest level is 0.
int GrowthTables::GetAwakeningMaxLevel(int levelGroupID) const {
    return HighestOf(m_dicCharacterAwakeningLevelTemplet.Where(&CCharacterAwakeningLevelTemplet::AwakeningLevelGroupID,
                                                               levelGroupID),
                     &CCharacterAwakeningLevelTemplet::AwakeningLevel);
}
