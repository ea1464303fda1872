#pragma once

#include "net/wire/wire.h"

/// A real-time battle tactics preset: a deck of character ids with an ace.
struct WSPVPReaTimeTacticsDeckData {
    uint8_t Num = 0;
    std::string DeckName;         ///< Base64
    int AceCharID = 0;            ///< the ace character; 0 = none
    std::vector<int> CharIDList;  ///< character ids; 0 = empty place
    int DefaultSet = 0;
    REFLECT(WSPVPReaTimeTacticsDeckData, Num, DeckName, AceCharID, CharIDList, DefaultSet)

    /// A preset with four empty places.
    static WSPVPReaTimeTacticsDeckData Empty(uint8_t num);
    /// A copy, with four empty places if this has none.
    WSPVPReaTimeTacticsDeckData Copy() const;
};

/// The equipment presets assigned to one character for real-time battles.
struct WSPVPRealTimeEquipPresetData {
    int CharID = 0;
    std::vector<int> PresetIDList;
    REFLECT(WSPVPRealTimeEquipPresetData, CharID, PresetIDList)
};

/// A character of a real-time battle opponent with its equipment presets.
struct WSPVPRealTimeTacticsMatchCharacterData {
    int CharID = 0;
    int CharUID = 0;
    std::optional<WSPVPRealTimeEquipPresetData> Preset;
    REFLECT(WSPVPRealTimeTacticsMatchCharacterData, CharID, CharUID, Preset)
};

/// A real-time battle participant's tactics.
struct WSPVPRealTimeTacticsMatchUserData {
    std::string MatchUserUID;  ///< match-user UID as decimal text
    int AceCharID = 0;
    std::vector<WSPVPRealTimeTacticsMatchCharacterData> CharList;
    REFLECT(WSPVPRealTimeTacticsMatchUserData, MatchUserUID, AceCharID, CharList)
};
