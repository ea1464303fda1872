/*
 * Declares the character part of the game's static data, with one private table per record type
 * and const queries over them. Lookups by a row's own ID go through Find, while lookups by another
 * field scan with First or Where. Queries that return a Row can come back null, so test the result
 * before reading it. RegisterTables ties the tables to the loader, and until they are filled the
 * queries have nothing to find.
 */
#pragma once

#include "data/characters/character_records.h"
#include "data/characters/growth_tables.h"
#include "data/characters/trust_tables.h"
#include "data/loader/table_registry.h"
#include "data/table.h"

class TableRegistry;

/// Characters with their fusions, costumes, growth, trust and voices. A base of CTempletManager.
class CharacterTables : public GrowthTables, public TrustTables {
public:
    /// The game's one, which CTempletManager holds.
    static CharacterTables& Instance();

    // Also reaches monsters, which share this table; check Type when only a playable character
    // will do.
    Row<CCharacterTemplet> GetCharacterTemplet(int id) const { return m_dicCharacterTemplet.Find(id); }
    // Hands out the table itself by const reference: callers can walk it but not change it, and
    // must not keep the reference longer than this object.
    const Table<CCharacterTemplet>& GetCharacterTempletEditor() const { return m_dicCharacterTemplet; }
    // Keeps rows of type CT_PC that have ShowMainPage set and an ID in the playable range; all
    // three must hold.
    RowList<CCharacterTemplet> GetAllPlayerableCharacters() const;

    /// Without those who cannot be recruited yet.
    RowList<CCharacterTemplet> GetPlayerableCharacters() const;

    // Builds the whole filtered list on each call just to measure it, so keep the result rather
    // than calling this in a loop.
    int GetPlayerableCharacterCount() const;

    // Takes the extra row's own ID. To start from a character, use the next method, which compares
    // the CharacterID field instead.
    Row<CCharacterExtraTemplet> GetCharacterExtraTemplet(int id) const { return m_dicCharacterExtraTemplet.Find(id); }
    Row<CCharacterExtraTemplet> GetCharacterExtraTempletByCharacterID(int characterID) const {
        return m_dicCharacterExtraTemplet.First(&CCharacterExtraTemplet::CharacterID, characterID);
    }
    // False also when the character has no extra row.
    bool GetCharacterVisibleNickNameByID(int characterID) const;
    bool GetIsExtraCharacterByID(int characterID) const;
    std::string GetCharacterCardEffectByID(int characterID) const;
    Row<CNPCCharacterTemplet> GetNPCharacterCTemplet(int id) const { return m_dicNPCCharacterTemplet.Find(id); }

    /// A model that no group lists is its own bundle.
    std::string GetModelGroupBundleName(std::string_view modelName) const;

    /// Null, not an empty list, when no fusion exists.
    std::optional<RowList<CCharacterFusionTemplet>> GetAllCharacterFusionTemplets() const;
    // Searches by the character before fusion and the next method by the one after: a row with
    // CharacterID 10 and ChangeCharID 20 is found here with 10 and there with 20.
    Row<CCharacterFusionTemplet> GetCharacterFusionTempletByOriginalCharID(int characterID) const {
        return m_dicCharacterFusionTemplet.First(&CCharacterFusionTemplet::CharacterID, characterID);
    }
    Row<CCharacterFusionTemplet> GetCharacterFusionTempletByFusionCharID(int characterID) const {
        return m_dicCharacterFusionTemplet.First(&CCharacterFusionTemplet::ChangeCharID, characterID);
    }
    RowList<CCharacterFusionLevelTemplet> GetCharacterFusionLevelTemplets(int groupID) const {
        return m_dicCharacterFusionLevelTemplet.Where(&CCharacterFusionLevelTemplet::FusionGroupID, groupID);
    }
    Row<CCharacterFusionLevelTemplet> GetCharacterFusionLevelTemplet(int groupID, int level) const;

    /// The first pair that holds the character on either side.
    Row<CCharacterChangeTemplet> GetCharacterChangeTemplet(int characterID) const;

    // Only pairs of the given type count; includeReverse also admits a match on the
    // ChangeCharacterID side.
    Row<CCharacterChangeTemplet> GetCharacterChangeTemplet(int characterID, CHARACTER_CHANGE_TYPE type,
                                                           bool includeReverse) const;

    /// The other character of that pair, or 0.
    int GetCharacterChangeTargetID(int characterID) const;

    int GetCharacterChangeTargetID(int characterID, CHARACTER_CHANGE_TYPE type, bool includeReverse) const;

    Row<CCostumeTemplet> GetCostumeTemplet(int id) const { return m_dicCostumeTemplet.Find(id); }
    Row<CCostumeTemplet> GetCostumeTempletByModelID(int modelID) const;
    RowList<CCostumeTemplet> GetCharCostumeTempletList(int characterID) const;

    /// By `Sort`, from high to low.
    std::vector<int> GetCharCostumeTempletIDList(int characterID) const;

    // Costumes shared with the character count too, as the list includes them.
    bool IsExistCharCustome(int characterID) const { return !GetCharCostumeTempletList(characterID).empty(); }

protected:
    // Registers the tables of both bases as well, so a derived class needs only this one call.
    void RegisterTables(TableRegistry& tables);

private:
    Table<CCharacterTemplet> m_dicCharacterTemplet;
    Table<CCharacterExtraTemplet> m_dicCharacterExtraTemplet;
    Table<CNPCCharacterTemplet> m_dicNPCCharacterTemplet;
    Table<CModelGroupTemplet> m_dicModelGroupTemplet;
    Table<CCharacterFusionTemplet> m_dicCharacterFusionTemplet;
    Table<CCharacterFusionLevelTemplet> m_dicCharacterFusionLevelTemplet;
    Table<CCharacterChangeTemplet> m_dicCharacterChangeTemplet;
    Table<CCostumeTemplet> m_dicCostumeTemplet;
};
