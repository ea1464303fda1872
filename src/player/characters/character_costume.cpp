/*
 * Records which costumes the account owns and which are still marked as new. A new costume is
 * entered both in the flat id list and under its character, and `RemoveNewCostume` takes it out of
 * both, so the two have to change together.
 */
#include "player/characters/character_costume.h"

#include "data/characters/character_tables.h"
#include "features/progression/tasks/content_task_manager.h"
#include "features/progression/tasks/task_contents.h"
#include "player/characters/character_inventory.h"
#include "player/mailbox.h"
#include "player/player.h"

void CCharacterCostume::AddCostume(int id) {
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(id);
    // An unknown or already owned id stops here, so a repeated grant neither marks the costume as
    // new again nor reports it to the missions.
    if (!costume || IsHaveCostume(id)) return;

    HaveCostumeList.push_back(id);
    NewCostumeIDList.push_back(id);
    std::vector<int>& marks = NewCostumeTargetCharacterDic[costume->CharacterID];
    // `SetData` replaces the owned list without touching the marks, so an id can still be marked
    // here although it no longer counts as owned.
    if (std::ranges::count(marks, id) == 0) marks.push_back(id);

    CTaskContents obtained;
    obtained.CostumeList = {id};
    CContentTaskManager::Instance().CheckMission(CONTENT_TASK_TYPE::CTT_COSTME_OBTAIN, obtained);
}

void CCharacterCostume::AddCostume(const std::vector<int>& ids) {
    for (const int id : ids) AddCostume(id);
}

void CCharacterCostume::AddCostumeFromProduct(int id) {
    if (!IsHaveCostume(id)) ProductCostumeIDSet.insert(id);
}

bool CCharacterCostume::IsHaveCostume(int id) const { return std::ranges::count(HaveCostumeList, id) > 0; }

bool CCharacterCostume::IsHaveCostumeAnywhere(int id) const {
    return IsHaveCostume(id) || ProductCostumeIDSet.contains(id) || CPlayer::Mailbox().IsContainsCostume(id);
}

bool CCharacterCostume::IsHaveCostumeByCharacterID(int characterID) const {
    return std::ranges::any_of(CharacterTables::Instance().GetCharCostumeTempletList(characterID),
                               [this](auto costume) { return IsHaveCostume(costume->ID); });
}

bool CCharacterCostume::HasCostumeResourceByCharacterID(int characterID) {
    // Ownership plays no part: one costume with `ShowList` set is enough.
    return std::ranges::any_of(CharacterTables::Instance().GetCharCostumeTempletList(characterID),
                               [](auto costume) { return costume->ShowList; });
}

bool CCharacterCostume::IsNewCostumeByCostumeID(int id) const { return std::ranges::count(NewCostumeIDList, id) > 0; }

bool CCharacterCostume::IsNewAnyCostume() const {
    if (NewCostumeIDList.empty()) return false;
    // The id list alone cannot decide this, because a new costume may belong to a character that
    // the player does not own.
    return std::ranges::any_of(NewCostumeTargetCharacterDic,
                               [this](const auto& entry) { return IsNewCostumeByCharacterID(entry.first); });
}

bool CCharacterCostume::IsNewCostumeByCharacterID(int characterID) const {
    const std::vector<int>* marks = NewCostumeTargetCharacterDic.Find(characterID);
    // `RemoveNewCostume` leaves an empty list behind under the character, so finding an entry is
    // not enough.
    return marks && !marks->empty() && CPlayer::CharacterInventory().GetCharacterByID(characterID);
}

void CCharacterCostume::RemoveNewCostume(int id) {
    const auto costume = CharacterTables::Instance().GetCostumeTemplet(id);
    // Nothing erased means the costume was not new, and the character's marks are left alone.
    if (!costume || std::erase(NewCostumeIDList, id) == 0) return;
    if (std::vector<int>* marks = NewCostumeTargetCharacterDic.Find(costume->CharacterID)) std::erase(*marks, id);
}
