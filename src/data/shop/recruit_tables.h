#pragma once

#include "base/ordered_map.h"
#include "data/loader/table_registry.h"
#include "data/shop/recruit_records.h"
#include "data/table.h"

class TableRegistry;

/// Rates in percent, in the order in which they are listed. Where the weights add up to nothing, there are none.
template <class Recipe>
using RecruitRates = OrderedMap<Row<Recipe>, float>;

/// The banners of the recruit, what they yield, and how often.
class RecruitTables {
public:
    /// The game's one, which CTempletManager holds.
    static RecruitTables& Instance();

    Row<CRecruitGroupTemplet> GetRecruitGroupTemplet(int id) const;

    /// The banners that are open now.
    RowList<CRecruitGroupTemplet> GetValidRecruitGroupList() const;
    RowList<CRecruitGroupTemplet> GetValidDemiurgeRecruitGroupList() const;
    Row<CRecruitGroupTemplet> OpenRecruitData(RECRUIT_TYPE type) const;
    bool OpenRecruit(RECRUIT_TYPE type) const;

    /// The open banners of a type, where an unset date is no bound.
    RowList<CRecruitGroupTemplet> GetRecruitGroupList(RECRUIT_TYPE type) const;

    /// The first pick-up of each of those, or 0.
    std::vector<int> GetPickupCharacterIds(RECRUIT_TYPE type) const;

    Row<CRecruitGroupTemplet> LatestDemiurgeRecruitGroupTempletID() const;

    /// A selection lists its fixed rates first; the weighted grades still share 100 percent.
    RecruitRates<CRecruitGradeRecipeTemplet> GetRecruitGradeRateDic(int groupID) const;

    /// With targets, they are the only characters of three stars or more. Locked characters are listed, but their
    /// weights are not part of the sum.
    RecruitRates<CRecruitRecipeTemplet> GetRecruitCharacterRateDic(
        Row<CRecruitGradeRecipeTemplet> grade, float gradeRate, const std::vector<int>& targetCharacterIDs = {}) const;

    /// Of the targets or, without any, of the open recipes.
    RecruitRates<CRecruitItemRecipeTemplet> GetRecruitItemRateDic(Row<CRecruitGradeRecipeTemplet> grade,
                                                                  float gradeRate,
                                                                  const std::vector<int>& targetRecipeIDs = {}) const;

    RowList<CRecruitRecipeTemplet> GetRecruitRecipeTempletsByGrade(int groupID, int basicStar) const;
    Row<CRecruitItemRecipeTemplet> GetRecruitItemRecipeTemplet(int id) const;
    RowList<CRecruitItemRecipeTemplet> GetRecruitItemRecipeTemplets(int gradeID) const;
    RowList<CRecruitItemRecipeTemplet> GetRecruitItemRecipeTempletsByGroup(int groupID) const;

    int GetRecruitConditionDungeonID(int conditionLevel) const;
    Row<CRecruitConditionTemplet> GetRecruitConditionDungeonData(int dungeonID) const;
    RowList<CRecruitConditionTemplet> GetRecruitConditionTemplets() const;
    int GetRecruitCharacterLimitDungeonID(int characterID) const;
    std::vector<int> GetRecruitConditionCharList(int conditionLevel) const;

    /// A character stays hidden until it is unlocked or owned.
    bool IsRecruitViewPossible(Row<CRecruitRecipeTemplet> recipe) const;
    bool IsViewArchiveRelationRecipe(Row<CRecruitRecipeTemplet> recipe) const;
    std::vector<int> GetRecruitImpossibleCharList() const;

    /// Whether none of the characters is hidden.
    bool IsViewArchiveRelation(const std::vector<int>& characterIDs) const;

    Table<CRecruitGroupTemplet> m_dicRecruitGroupTemplet;
    Table<CRecruitGradeRecipeTemplet> m_dicRecruitGradeRecipeTemplet;
    Table<CRecruitRecipeTemplet> m_dicRecruitRecipeTemplet;
    Table<CRecruitItemRecipeTemplet> m_dicRecruitItemRecipeTemplet;
    Table<CRecruitConditionTemplet> m_dicRecruitConditionTemplet;

protected:
    void RegisterTables(TableRegistry& tables);
};
