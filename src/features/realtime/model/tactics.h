#pragma once

#include "data/pvp/realtime_records.h"
#include "data/table.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/routine.h"
#include "net/wire/realtime_records.h"
#include "player/characters/character_deck.h"
#include "player/characters/team_slot_info.h"

using EquipSets = RowList<CPVPPresetEquipTemplet>;

/// What putting on one more set would change.
struct PresetEquipResult {
    bool m_Result = false;        ///< False whenever the new set displaces a worn one.
    EquipSets m_TotalEquiptList;  ///< The new set, and then those that stay.
    EquipSets m_EquiptList;
    EquipSets m_UnEquiptList;
};

/// One preset character of the player, with the sets that it wears.
class CPVPRealTimeEquipPresetData {
public:
    using EquipSet = Row<CPVPPresetEquipTemplet>;

    /// Builds the character afresh. Without any set there is none.
    void Init(Row<CPVPPresetCharacterTemplet> character, EquipSets sets);
    void Init(Row<CPVPPresetCharacterTemplet> character, EquipSet set) { Init(character, EquipSets{set}); }
    /// A slot that the new sets leave empty keeps its item.
    void InitPPresetEquip(EquipSets sets);

    int CharacterID() const { return m_ChracterTemplet ? m_ChracterTemplet->Char_ID : 0; }
    Shared<CCharacterData> CharacterData() const { return m_CharacterData; }
    const EquipSets& OwnedEquipPresetList() const { return m_OwnedEquipPresetList; }

    PresetEquipResult CalculatePresetEquipResult(EquipSet set) const;
    PresetEquipResult GetPresetOverlapResult(EquipSet set) const;
    void SetPVPPresetEquip(const PresetEquipResult& change);
    void SetPVPPresetEquip(EquipSet set);
    void UnsetPVPPresetEquip(EquipSet set);

    // These change only the list, and say whether they did.
    bool AddOwnedEquipPresetList(EquipSet set);
    bool RemoveOwnedEquipPresetList(EquipSet set) { return std::erase(m_OwnedEquipPresetList, set) > 0; }

private:
    void PutOnSets();

    Row<CPVPPresetCharacterTemplet> m_ChracterTemplet;
    EquipSets m_OwnedEquipPresetList;
    Shared<CCharacterData> m_CharacterData;
};

/// The player's teams and characters in the tactics league, where every character is a preset from the tables. It sits
/// beside the real-time manager on its object.
class CPvPRealtimeTactics : public Behaviour {
public:
    using EquipSet = Row<CPVPPresetEquipTemplet>;
    using DeckRecords = std::vector<WSPVPReaTimeTacticsDeckData>;
    using PresetRecords = std::vector<WSPVPRealTimeEquipPresetData>;

    void Init(DeckRecords decks, const PresetRecords& presets);
    /// The teams stay.
    void Release() { m_CharacterPresetList.clear(); }
    /// Forgets the teams too, as for another account.
    void Reset() {
        m_DeckList.clear();
        m_CharacterPresetList.clear();
    }

    // Teams. A number or index that is not found is -1.

    /// Takes out whoever is banned this season.
    void InitDeck(DeckRecords decks);
    int GetDeckAce(int deckNum) const;
    int GetDeckIndex(int deckNum) const;
    int GetCurrentDefaultDeckNum() const;
    Shared<CCharacterDeck> GetCurrentDeck() const { return CreateDeckByNumber(GetCurrentDefaultDeckNum()); }
    Shared<CCharacterDeck> CreateDeckByNumber(int deckNum) const { return CreateDeckByIndex(GetDeckIndex(deckNum)); }
    Shared<CCharacterDeck> CreateDeckByIndex(int index) const;
    std::vector<TeamSlotInfo> GetTeamSlotInfoList() const;
    bool IsDeckCharacterChanged(const CCharacterDeck& deck) const;
    CHARACTER_CLASS_TYPE GetCurrentDeckAceClassType(const Shared<CCharacterDeck>& deck) const;
    /// Saves it as the team to match with. An ace of -1 keeps the stored one.
    Routine ReqDeckUpdate(Shared<CCharacterDeck> deck, std::function<void(bool saved)> callback, int aceCharID = -1);

    // The player's preset characters

    void InitCharacterPreset(const PresetRecords& presets);
    void SetCharacterPreset(const PresetRecords& presets);
    CharacterList GetCharacterDataList() const;
    Shared<CCharacterData> GetCharacterData(int charID) const;
    EquipSets GetOwnedPVPPresetEquipTempletList(int charID) const;
    PresetEquipResult CalculatePresetEquipResult(int charID, EquipSet set) const;
    void SetPVPPresetEquip(int charID, EquipSet set);
    void SetPVPPresetEquip(int charID, const PresetEquipResult& change);
    void UnsetPVPPresetEquip(int charID, EquipSet set);

    // Building from the tables. Each gives null for what has no record.

    static Shared<CCharacterData> CreateCharacter(Row<CPVPPresetCharacterTemplet> preset, const EquipSets& sets,
                                                  int uid);
    static std::vector<Shared<CItem>> CreateItemFromPresetEquipTemplet(const CPVPPresetCharacterTemplet& preset,
                                                                       const EquipSets& sets);
    /// A grade below 1 is the highest enchant level; a negative break limit is the usual one of its kind.
    static Shared<CItem> CreateItem(int itemID, int grade, int breakLimit);
    static EquipSets SetsOf(const WSPVPRealTimeEquipPresetData& choice);
    static EquipSets DefaultSetsOf(const CPVPPresetCharacterTemplet& preset);

private:
    Shared<CPVPRealTimeEquipPresetData> FindPreset(int charID) const;

    DeckRecords m_DeckList;  ///< With their names decoded.
    std::vector<Shared<CPVPRealTimeEquipPresetData>> m_CharacterPresetList;
};
