#pragma once

#include "net/wire/wire.h"

/// One lobby preset.
struct WSLobbyCustomData {
    int Num = 0;
    int SelectBGID = 0;
    int SelectBGMID = 0;
    std::vector<int> CharIDs;                         ///< the three lobby characters; 0 = empty place
    std::vector<std::string> CharacterMovePositions;  ///< x, y and z of each character, 6 characters at most
    std::vector<int> CharacterRotations;  ///< the three characters' turn angles, cut to whole numbers toward zero
    int IsUse = 0;                        ///< 1 = the preset in use
    REFLECT(WSLobbyCustomData, Num, SelectBGID, SelectBGMID, CharIDs, CharacterMovePositions, CharacterRotations, IsUse)
};

/// A lobby character.
struct WSLobbyCharacterData {
    uint8_t Num = 0;
    std::string CharUID;  ///< character UID as decimal text
    int CharID = 0;
    REFLECT(WSLobbyCharacterData, Num, CharUID, CharID)
};
