/*
 * Keeps the offers waiting for the lobby apart from those already shown, and accepts reports of
 * new characters without acting on them.
 */
#include "features/shop/model/condition_package_checker.h"

#include <algorithm>

CConditionPackageChecker CConditionPackageChecker::m_Instance;

CConditionPackageChecker& CConditionPackageChecker::Instance() { return m_Instance; }

void CConditionPackageChecker::CheckPackageShowLobbyCharacterGet(int) {}

void CConditionPackageChecker::CheckPackageShowLobbyCharactersGet(const std::vector<Shared<CCharacterData>>&) {}

void CConditionPackageChecker::CheckPackageShowLobby(int, int, int) {}

// An ID that is not waiting is ignored, so repeating a call changes nothing. The second search
// keeps the completed list free of duplicates.
void CConditionPackageChecker::ShowCompletedPackage(int id) {
    const auto waiting = std::ranges::find(m_ShowLobbyPackageList, id);
    if (waiting == m_ShowLobbyPackageList.end()) return;
    m_ShowLobbyPackageList.erase(waiting);
    if (std::ranges::find(m_CompletePackageList, id) == m_CompletePackageList.end())
        m_CompletePackageList.push_back(id);
}
