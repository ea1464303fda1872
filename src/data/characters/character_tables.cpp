/*
 * Answers questions about characters by searching tables held in memory, which RegisterTables
 * first hands to the loader together with those of the growth and trust bases. Most queries walk a
 * table and compare fields, so their cost grows with the table, and where one row is wanted the
 * first match in table order wins. A missing row becomes a null row, false, 0 or an empty string.
 * The playable list also depends on RecruitTables, which names the characters to leave out.
 */
#include "data/characters/character_tables.h"

#include "base/numeric.h"
#include "data/loader/table_registry.h"
#include "data/shop/recruit_tables.h"

#include <algorithm>

namespace {

// Both bounds are inclusive: 2'000'001 and 2'999'999 pass, while 2'000'000 and 3'000'000 do not.
constexpr int FirstPlayableCharacterID = 2'000'001;
constexpr int LastPlayableCharacterID = 2'999'999;

// Gives the other side of a pair: with ID 10 and ChangeCharacterID 20, asking for 10 gives 20 and
// asking for 20 gives 10. Any number other than ID takes the second branch, so the pair must have
// been found with this same characterID.
int ChangePartner(Row<CCharacterChangeTemplet> pair, int characterID) {
    if (!pair) return 0;
    return pair->ID == characterID ? pair->ChangeCharacterID : pair->ID;
}

}  // namespace

void CharacterTables::RegisterTables(TableRegistry& tables) {
    FRESH_TABLE(tables, CharacterTemplet);
    // Monsters are tied to the same member as characters, so code that walks this table must not
    // assume that it holds playable characters only.
    tables.Added(TEMPLET_TYPE::MonsterTemplet, m_dicCharacterTemplet);
    FRESH_TABLE(tables, CharacterExtraTemplet).NotRegistered();
    FRESH_TABLE(tables, CharacterFusionTemplet).NotRegistered();
    FRESH_TABLE(tables, CharacterFusionLevelTemplet).NotRegistered();
    FRESH_TABLE(tables, NPCCharacterTemplet);
    FRESH_TABLE(tables, ModelGroupTemplet);
    FRESH_TABLE(tables, CharacterChangeTemplet);
    FRESH_TABLE(tables, CostumeTemplet);

    // The class name is needed on both calls: this method hides those of the bases, and a bare
    // RegisterTables(tables) would call itself without end.
    GrowthTables::RegisterTables(tables);
    TrustTables::RegisterTables(tables);
}

RowList<CCharacterTemplet> CharacterTables::GetAllPlayerableCharacters() const {
    return m_dicCharacterTemplet.Where([](const CCharacterTemplet& row) {
        return row.Type == CHARACTER_TYPE::CT_PC && row.ShowMainPage && row.ID >= FirstPlayableCharacterID &&
               row.ID <= LastPlayableCharacterID;
    });
}

RowList<CCharacterTemplet> CharacterTables::GetPlayerableCharacters() const {
    const std::vector<int> unreleased = RecruitTables::Instance().GetRecruitImpossibleCharList();
    RowList<CCharacterTemplet> characters = GetAllPlayerableCharacters();
    // Only membership counts, so an ID listed twice among the unreleased does no harm.
    std::erase_if(characters, [&](Row<CCharacterTemplet> row) { return std::ranges::count(unreleased, row->ID) > 0; });
    return characters;
}

int CharacterTables::GetPlayerableCharacterCount() const { return int(GetPlayerableCharacters().size()); }

bool CharacterTables::GetCharacterVisibleNickNameByID(int characterID) const {
    const auto extra = GetCharacterExtraTempletByCharacterID(characterID);
    return extra && extra->ShowNickName;
}

bool CharacterTables::GetIsExtraCharacterByID(int characterID) const {
    const auto extra = GetCharacterExtraTempletByCharacterID(characterID);
    return extra && extra->IsExtraCharacter;
}

std::string CharacterTables::GetCharacterCardEffectByID(int characterID) const {
    const auto extra = GetCharacterExtraTempletByCharacterID(characterID);
    // A missing row and a row with an empty effect look the same to the caller.
    return extra ? extra->ThumbnailEffect : "";
}

std::string CharacterTables::GetModelGroupBundleName(std::string_view modelName) const {
    // Only a name that parses as a number can match a group, since groups list model IDs as
    // integers; any other name goes straight to the fallback.
    if (const std::optional<int> modelID = ParseInt(modelName)) {
        for (const auto group : m_dicModelGroupTemplet) {
            if (std::ranges::count(group->MonsterIDList, *modelID) > 0) return group->BundleName;
        }
    }
    return std::string(modelName);
}

std::optional<RowList<CCharacterFusionTemplet>> CharacterTables::GetAllCharacterFusionTemplets() const {
    RowList<CCharacterFusionTemplet> rows = m_dicCharacterFusionTemplet.All();
    if (rows.empty()) return std::nullopt;
    return rows;
}

Row<CCharacterFusionLevelTemplet> CharacterTables::GetCharacterFusionLevelTemplet(int groupID, int level) const {
    return m_dicCharacterFusionLevelTemplet.First(
        [&](const auto& row) { return row.FusionGroupID == groupID && row.FusionLevel == level; });
}

Row<CCharacterChangeTemplet> CharacterTables::GetCharacterChangeTemplet(int characterID) const {
    return m_dicCharacterChangeTemplet.First(
        [&](const auto& row) { return row.ID == characterID || row.ChangeCharacterID == characterID; });
}

Row<CCharacterChangeTemplet> CharacterTables::GetCharacterChangeTemplet(int characterID, CHARACTER_CHANGE_TYPE type,
                                                                        bool includeReverse) const {
    return m_dicCharacterChangeTemplet.First([&](const auto& row) {
        // Without includeReverse, a character that stands only on the ChangeCharacterID side finds
        // nothing, and GetCharacterChangeTargetID then returns 0 for it.
        return row.CharacterChangeType == type &&
               (row.ID == characterID || (includeReverse && row.ChangeCharacterID == characterID));
    });
}

int CharacterTables::GetCharacterChangeTargetID(int characterID) const {
    return ChangePartner(GetCharacterChangeTemplet(characterID), characterID);
}

int CharacterTables::GetCharacterChangeTargetID(int characterID, CHARACTER_CHANGE_TYPE type,
                                                bool includeReverse) const {
    return ChangePartner(GetCharacterChangeTemplet(characterID, type, includeReverse), characterID);
}

Row<CCostumeTemplet> CharacterTables::GetCostumeTempletByModelID(int modelID) const {
    // The model ID is worked out for the row's own CharacterID; ShareCharacterID is not passed.
    return m_dicCostumeTemplet.First([&](const auto& row) { return row.GetModelNameID(row.CharacterID) == modelID; });
}

RowList<CCostumeTemplet> CharacterTables::GetCharCostumeTempletList(int characterID) const {
    // A costume counts for its owner and for the character it is shared with, so one row can
    // appear in the lists of two characters.
    return m_dicCostumeTemplet.Where(
        [&](const auto& row) { return row.CharacterID == characterID || row.ShareCharacterID == characterID; });
}

std::vector<int> CharacterTables::GetCharCostumeTempletIDList(int characterID) const {
    std::vector<int> ids;
    for (const auto costume : OrderByDescending(GetCharCostumeTempletList(characterID), &CCostumeTemplet::Sort))
        ids.push_back(costume->ID);
    return ids;
}
