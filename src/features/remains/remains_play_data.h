#pragma once

#include "net/wire/remains_records.h"

/// The floor in progress. Its party is listed by team slot, with 0 for an empty one.
class CRemainsPlayData {
public:
    static constexpr int FullHp = 100000;
    static constexpr int StartNodeID = 1;

    explicit CRemainsPlayData(const WSRemainsPlayData& play);
    /// A new play, with the remains team.
    explicit CRemainsPlayData(int floorID);

    const std::vector<int64_t>& CharList() const { return _CharList; }
    /// Puts the party at full health first, unless its health is known.
    const std::vector<int>& HPList() {
        InitHp();
        return _HpList;
    }
    int CharacterCount() const { return int(_CharList.size()); }
    /// These two give 0 for a slot that there is not.
    int64_t GetChar(int slot) const;
    int GetHp(int slot) const;

    /// Puts the party at full health, unless its health is known.
    void InitHp();
    void SetUpdateHp(std::vector<int> hp) { _HpList = std::move(hp); }
    void SetUpdateChar(std::vector<int64_t> uids) { _CharList = std::move(uids); }

    int FloorID;
    uint8_t Clear = 0;
    int NodeID = StartNodeID;
    uint8_t Play = 1;
    int Turn = 0;
    int BrazierTurn = 0;  ///< How long a lit brazier lasts.
    int Weight = 0;

private:
    std::vector<int64_t> _CharList;
    std::vector<int> _HpList;
};
