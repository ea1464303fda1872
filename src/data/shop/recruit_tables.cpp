/*
 * Finds recruit banners and works out the chances of what they yield. The tables form a chain: a
 * grade names its banner in GroupID, and a character or item recipe names its grade in
 * GradeGroupID. Rates follow the same path, as GetRecruitGradeRateDic gives each grade a
 * percentage, which the caller passes on to the character or item method to be split by weight. A
 * character recipe may also carry a condition level, which leads through the condition table to a
 * dungeon that the player must have cleared. Those answers therefore depend on the player's
 * progress and inventory as well as on the tables.
 */
#include "data/shop/recruit_tables.h"

#include "base/format.h"
#include "data/loader/table_registry.h"
#include "data/splitter.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "foundation/conversions.h"
#include "foundation/debug.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/display/period.h"

#include <algorithm>

namespace {

// Characters below this star are never filtered out by the player's choice of targets.
constexpr int LowestTargetStar = 3;

// Works on its own copy of the list, so erasing rows here leaves the caller's list and the table
// as they were.
RowList<CRecruitGroupTemplet> KeepRecruitType(RowList<CRecruitGroupTemplet> groups, RECRUIT_TYPE type) {
    std::erase_if(groups, [&](Row<CRecruitGroupTemplet> group) { return group->RecruitType != type; });
    return groups;
}

bool HasRecruitGrade(const RowList<CRecruitGradeRecipeTemplet>& grades, int id) {
    return std::ranges::any_of(grades, [&](Row<CRecruitGradeRecipeTemplet> grade) { return grade->ID == id; });
}

// Keeps the order in which characters first appear. A character may have a recipe in several
// grades, and would otherwise be listed once for each.
std::vector<int> DistinctRecruitCharacters(const RowList<CRecruitRecipeTemplet>& recipes) {
    std::vector<int> ids;
    for (const auto recipe : recipes) {
        if (std::ranges::count(ids, recipe->CharacterID) == 0) ids.push_back(recipe->CharacterID);
    }
    return ids;
}

// Splits the grade's percentage by weight. Weights 1 and 3 with a total of 4 and a grade rate of
// 20 give 5 and 15 percent. The caller supplies the total, so it decides which recipes count
// towards it.
template <class Recipe>
RecruitRates<Recipe> ShareGradeRate(const RowList<Recipe>& recipes, int64_t totalWeight, float gradeRate) {
    RecruitRates<Recipe> rates;
    // Guards the division below; the caller gets an empty result instead of infinite or undefined
    // rates.
    if (totalWeight <= 0) return rates;
    for (const auto recipe : OrderBy(recipes, &Recipe::ID))
        rates.emplace(recipe, float(recipe->Rate) / float(totalWeight) * gradeRate);
    return rates;
}

void LogNoRecruitWeight(std::string_view kind, int id) {
    CDebug::LogWarning(Format("The recruit {0} {1} has nothing with a weight to draw", kind, id));
}

}  // namespace

// The minimum date makes the start check in GetValidRecruitGroupList pass at any time, so only the
// end date limits such a banner.
void CRecruitGroupTemplet::SetStartDate(std::string_view text) {
    StartDateTime = text == "0" ? DateTime::Min() : CExtension::ParseDateTime(text);
}

std::string CRecruitGroupTemplet::PickupID() const { return CSplitter::JoinNumbers(PickupIDsList); }

std::string CRecruitItemRecipeTemplet::SubOptionLevel_MIN() const {
    return CSplitter::JoinNumbers(SubOptionLevelMinList);
}

std::string CRecruitItemRecipeTemplet::SubOptionLevel_MAX() const {
    return CSplitter::JoinNumbers(SubOptionLevelMaxList);
}

std::string CRecruitItemRecipeTemplet::SubOptionLevel_Mileage() const {
    return CSplitter::JoinNumbers(SubOptionLevelMileageList);
}

// Looks the dungeon up in the shared RecruitTables instance rather than in the record, so the
// condition table has to be loaded first. The answer can change as the player progresses and
// should not be stored with the record.
bool CRecruitRecipeTemplet::GetIsEnableCondition() const {
    if (ConditionLevel == 0) return true;
    const int dungeonID = RecruitTables::Instance().GetRecruitConditionDungeonID(ConditionLevel);
    // Covers both a condition level that has no row and a row that names no dungeon; either leaves
    // the character unlocked.
    if (dungeonID == 0) return true;
    return CDungeonDataManager::Instance().IsDungeonClear(dungeonID);
}

void RecruitTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, RecruitGroupTemplet);
    FRESH_TABLE(tables, RecruitGradeRecipeTemplet);
    FRESH_TABLE(tables, RecruitRecipeTemplet);
    FRESH_TABLE(tables, RecruitItemRecipeTemplet);
    FRESH_TABLE(tables, RecruitConditionTemplet);
}

Row<CRecruitGroupTemplet> RecruitTables::GetRecruitGroupTemplet(int id) const {
    return m_dicRecruitGroupTemplet.Find(id);
}

// Both ends of the period are inclusive, and the time is read once so that all rows are judged at
// the same moment.
RowList<CRecruitGroupTemplet> RecruitTables::GetValidRecruitGroupList() const {
    const DateTime now = CPlayer::ServerTime_RealTime();
    return m_dicRecruitGroupTemplet.Where(
        [&](const CRecruitGroupTemplet& row) { return row.StartDateTime <= now && now <= row.EndDateTime; });
}

RowList<CRecruitGroupTemplet> RecruitTables::GetValidDemiurgeRecruitGroupList() const {
    return KeepRecruitType(GetValidRecruitGroupList(), RECRUIT_TYPE::DEMIURGE);
}

// If several banners of the type are open, the first one is taken; none gives null, which
// OpenRecruit turns into false.
Row<CRecruitGroupTemplet> RecruitTables::OpenRecruitData(RECRUIT_TYPE type) const {
    const auto groups = KeepRecruitType(GetValidRecruitGroupList(), type);
    return groups.empty() ? nullptr : groups.front();
}

bool RecruitTables::OpenRecruit(RECRUIT_TYPE type) const { return bool(OpenRecruitData(type)); }

// Leaves the period check to CUtilUI, where GetValidRecruitGroupList compares the dates with the
// server time itself.
RowList<CRecruitGroupTemplet> RecruitTables::GetRecruitGroupList(RECRUIT_TYPE type) const {
    return m_dicRecruitGroupTemplet.Where([&](const CRecruitGroupTemplet& row) {
        return row.RecruitType == type && CUtilUI::IsValidPeriod(row.StartDateTime, row.EndDateTime);
    });
}

// Yields one entry for each banner, with 0 for a banner without pickups, so that positions line up
// with GetRecruitGroupList. Only the first pickup of a banner is used.
std::vector<int> RecruitTables::GetPickupCharacterIds(RECRUIT_TYPE type) const {
    std::vector<int> ids;
    for (const auto group : GetRecruitGroupList(type))
        ids.push_back(group->PickupIDsList.empty() ? 0 : group->PickupIDsList.front());
    return ids;
}

// Latest means the highest ID, not the latest date, and the banner need not be open.
Row<CRecruitGroupTemplet> RecruitTables::LatestDemiurgeRecruitGroupTempletID() const {
    return MaxBy(m_dicRecruitGroupTemplet.Where(&CRecruitGroupTemplet::RecruitType, RECRUIT_TYPE::DEMIURGE),
                 &CRecruitGroupTemplet::ID);
}

// Gives each grade its share of 100 percent by weight: weights 1 and 3 become 25 and 75. In a
// selection banner, a grade without a weight takes its ConfirmRate as it stands, outside that
// share, so the values may add up to more than 100.
RecruitRates<CRecruitGradeRecipeTemplet> RecruitTables::GetRecruitGradeRateDic(int groupID) const {
    const auto group = GetRecruitGroupTemplet(groupID);
    if (!group) return {};

    const auto grades = OrderBy(m_dicRecruitGradeRecipeTemplet.Where(&CRecruitGradeRecipeTemplet::GroupID, groupID),
                                &CRecruitGradeRecipeTemplet::ID);
    RecruitRates<CRecruitGradeRecipeTemplet> rates;
    // Summed in 64 bits, so that large weights cannot overflow an int.
    int64_t total = 0;
    for (const auto grade : grades) {
        total += grade->NormalRate;
        if (group->RecruitType == RECRUIT_TYPE::SELECTION && grade->NormalRate == 0)
            rates.emplace(grade, float(grade->ConfirmRate));
    }
    // Returning here avoids a division by zero. The result still holds any selection grades
    // entered with their ConfirmRate.
    if (total <= 0) {
        LogNoRecruitWeight("group", groupID);
        return rates;
    }

    for (const auto grade : grades) {
        // Grades entered above keep their ConfirmRate; the weight formula would give them 0.
        if (!rates.contains(grade)) rates.emplace(grade, float(grade->NormalRate) / float(total) * 100);
    }
    return rates;
}

// The gradeRate is the percentage found by GetRecruitGradeRateDic for this grade. A null grade
// gives an empty result.
RecruitRates<CRecruitRecipeTemplet> RecruitTables::GetRecruitCharacterRateDic(
    Row<CRecruitGradeRecipeTemplet> grade, float gradeRate, const std::vector<int>& targetCharacterIDs) const {
    if (!grade) return {};

    // Without targets every recipe of the grade takes part. With targets, a recipe of 3 stars or
    // more needs its character among them, while lower stars stay in. For the single target 101, a
    // 3-star 102 drops out but a 2-star 103 remains.
    const auto recipes = m_dicRecruitRecipeTemplet.Where([&](const CRecruitRecipeTemplet& row) {
        return row.GradeGroupID == grade->ID && (targetCharacterIDs.empty() || row.BasicStar < LowestTargetStar ||
                                                 std::ranges::count(targetCharacterIDs, row.CharacterID) > 0);
    });
    int64_t total = 0;
    for (const auto recipe : recipes) {
        if (recipe->GetIsEnableCondition()) total += recipe->Rate;
    }
    // A grade with no matching recipes is not worth a warning, since nothing was there to be
    // weighed.
    if (total <= 0 && !recipes.empty()) LogNoRecruitWeight("grade", grade->ID);
    return ShareGradeRate(recipes, total, gradeRate);
}

// Targets are recipe IDs here, not item IDs. They replace the RecipeOpen flag: a chosen recipe
// takes part even if it is not open, and an open one that was not chosen does not.
RecruitRates<CRecruitItemRecipeTemplet> RecruitTables::GetRecruitItemRateDic(
    Row<CRecruitGradeRecipeTemplet> grade, float gradeRate, const std::vector<int>& targetRecipeIDs) const {
    if (!grade) return {};

    const auto recipes = m_dicRecruitItemRecipeTemplet.Where([&](const CRecruitItemRecipeTemplet& row) {
        return row.GradeGroupID == grade->ID &&
               (targetRecipeIDs.empty() ? row.RecipeOpen : std::ranges::count(targetRecipeIDs, row.ID) > 0);
    });
    int64_t total = 0;
    for (const auto recipe : recipes) total += recipe->Rate;
    return ShareGradeRate(recipes, total, gradeRate);
}

// Recipes do not know their banner, so the banner's grades are collected first and each recipe is
// matched through its GradeGroupID. Collecting them outside the condition avoids a search of the
// grade table for each recipe.
RowList<CRecruitRecipeTemplet> RecruitTables::GetRecruitRecipeTempletsByGrade(int groupID, int basicStar) const {
    const auto grades = m_dicRecruitGradeRecipeTemplet.Where(&CRecruitGradeRecipeTemplet::GroupID, groupID);
    return m_dicRecruitRecipeTemplet.Where([&](const CRecruitRecipeTemplet& row) {
        return row.BasicStar == basicStar && HasRecruitGrade(grades, row.GradeGroupID);
    });
}

Row<CRecruitItemRecipeTemplet> RecruitTables::GetRecruitItemRecipeTemplet(int id) const {
    return m_dicRecruitItemRecipeTemplet.Find(id);
}

RowList<CRecruitItemRecipeTemplet> RecruitTables::GetRecruitItemRecipeTemplets(int gradeID) const {
    return m_dicRecruitItemRecipeTemplet.Where(&CRecruitItemRecipeTemplet::GradeGroupID, gradeID);
}

RowList<CRecruitItemRecipeTemplet> RecruitTables::GetRecruitItemRecipeTempletsByGroup(int groupID) const {
    const auto grades = m_dicRecruitGradeRecipeTemplet.Where(&CRecruitGradeRecipeTemplet::GroupID, groupID);
    return m_dicRecruitItemRecipeTemplet.Where(
        [&](const CRecruitItemRecipeTemplet& row) { return HasRecruitGrade(grades, row.GradeGroupID); });
}

// Returns 0 when no row has the level, which callers treat as no lock.
int RecruitTables::GetRecruitConditionDungeonID(int conditionLevel) const {
    const auto condition =
        m_dicRecruitConditionTemplet.First(&CRecruitConditionTemplet::ConditionLevel, conditionLevel);
    return condition ? condition->DungeonID : 0;
}

Row<CRecruitConditionTemplet> RecruitTables::GetRecruitConditionDungeonData(int dungeonID) const {
    return m_dicRecruitConditionTemplet.First(&CRecruitConditionTemplet::DungeonID, dungeonID);
}

RowList<CRecruitConditionTemplet> RecruitTables::GetRecruitConditionTemplets() const {
    return m_dicRecruitConditionTemplet.All();
}

// Only the first recipe found for the character is consulted. A result of 0 means that it has no
// recipe, no condition level or no dungeon for that level.
int RecruitTables::GetRecruitCharacterLimitDungeonID(int characterID) const {
    const auto recipe = m_dicRecruitRecipeTemplet.First(&CRecruitRecipeTemplet::CharacterID, characterID);
    return recipe && recipe->ConditionLevel != 0 ? GetRecruitConditionDungeonID(recipe->ConditionLevel) : 0;
}

std::vector<int> RecruitTables::GetRecruitConditionCharList(int conditionLevel) const {
    return DistinctRecruitCharacters(
        m_dicRecruitRecipeTemplet.Where(&CRecruitRecipeTemplet::ConditionLevel, conditionLevel));
}

// The null test must come first, because the method it calls dereferences the recipe. A missing
// recipe hides nothing.
bool RecruitTables::IsRecruitViewPossible(Row<CRecruitRecipeTemplet> recipe) const {
    return !recipe || IsViewArchiveRelationRecipe(recipe);
}

// Needs a recipe that is not null. A character the player already owns can be viewed even while
// its dungeon is not cleared.
bool RecruitTables::IsViewArchiveRelationRecipe(Row<CRecruitRecipeTemplet> recipe) const {
    if (recipe->GetIsEnableCondition()) return true;
    return bool(CPlayer::CharacterInventory().GetCharacterByID(recipe->CharacterID));
}

// One locked recipe is enough to list a character that the player does not own, even if another
// recipe of it is unlocked.
std::vector<int> RecruitTables::GetRecruitImpossibleCharList() const {
    return DistinctRecruitCharacters(m_dicRecruitRecipeTemplet.Where(
        [&](const CRecruitRecipeTemplet& row) { return !IsRecruitViewPossible(&row); }));
}

// Looks for a single counterexample, so one hidden character makes the whole relation hidden. An
// empty list, or characters without recipes, gives true.
bool RecruitTables::IsViewArchiveRelation(const std::vector<int>& characterIDs) const {
    return !m_dicRecruitRecipeTemplet.First([&](const CRecruitRecipeTemplet& row) {
        return std::ranges::count(characterIDs, row.CharacterID) > 0 && !IsViewArchiveRelationRecipe(&row);
    });
}
