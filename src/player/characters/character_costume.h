#pragma once

#include "base/ordered_map.h"
#include "base/ordered_set.h"

/// The costumes that the account owns, and which of them the player has not looked at yet.
class CCharacterCostume {
public:
    void SetData(std::vector<int> ids) { HaveCostumeList = std::move(ids); }
    void AddCostume(int id);
    void AddCostume(const std::vector<int>& ids);

    /// Notes one that is in a bought package and has not arrived yet.
    void AddCostumeFromProduct(int id);

    bool IsHaveCostume(int id) const;

    /// Also in a bought package or in the mailbox.
    bool IsHaveCostumeAnywhere(int id) const;

    bool IsHaveCostumeByCharacterID(int characterID) const;
    static bool HasCostumeResourceByCharacterID(int characterID);

    bool IsNewCostumeByCostumeID(int id) const;

    // These two look only at characters that the player owns.
    bool IsNewAnyCostume() const;
    bool IsNewCostumeByCharacterID(int characterID) const;

    void RemoveNewCostume(int id);
    void Release() { *this = {}; }

    std::vector<int> HaveCostumeList;
    std::vector<int> NewCostumeIDList;
    OrderedSet<int> ProductCostumeIDSet;
    OrderedMap<int, std::vector<int>> NewCostumeTargetCharacterDic;
};
