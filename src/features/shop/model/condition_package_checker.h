#pragma once

#include "base/pointers.h"

#include <vector>

class CCharacterData;

/// Where the answers that grant characters report them, for the offers that a new character may open. This game's
/// offers follow only the lobby's conditions, so a report changes nothing; the lists stay empty.
class CConditionPackageChecker {
public:
    static CConditionPackageChecker& Instance();

    void CheckPackageShowLobbyCharacterGet(int characterID);
    void CheckPackageShowLobbyCharactersGet(const std::vector<Shared<CCharacterData>>& characters);
    void CheckPackageShowLobby(int checkType, int value1, int value2);

    const std::vector<int>& GetShowLobbyPackage() const { return m_ShowLobbyPackageList; }
    /// Moves an offer from those waiting for the lobby to those shown.
    void ShowCompletedPackage(int id);

private:
    static CConditionPackageChecker m_Instance;

    std::vector<int> m_CompletePackageList;
    std::vector<int> m_ShowLobbyPackageList;
};
