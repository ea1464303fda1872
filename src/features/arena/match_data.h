#pragma once

#include "net/wire/arena_records.h"

/// One opponent of the arena.
struct CMatchData {
    /// One for each slot; none for an empty or unknown one.
    using CharacterDetails = std::vector<std::optional<WSMatchCharacterSimpleData>>;

    CMatchData() = default;
    explicit CMatchData(const WSMatchData& data);

    /// Whether the opponent chose to hide that slot.
    bool BlindCheck(int index) const { return size_t(index) < BlindDeck.size() && BlindDeck[index] == 1; }

    std::string UserUID;  ///< For a computer opponent, its id.
    std::string HeroName;
    int Tier = 0;
    int TierPoint = 0;
    int Rank = 0;
    int FrameID = 0;
    int FavoriteCharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int DefenderBattlePower = 0;
    int AttackerBattlePower = 0;
    int ServerGroupUID = 0;
    PVP_MATCH_TYPE type{};
    std::vector<std::string> CharList;  ///< Character UIDs by slot; "0" or nothing is an empty one.
    std::vector<std::string> DefenderCharList;
    CharacterDetails ExCharInfo;
    CharacterDetails ExDefenderCharInfo;
    int DataIndex = 0;  ///< Its place in the server's list.
    std::vector<uint8_t> BlindDeck;
};
