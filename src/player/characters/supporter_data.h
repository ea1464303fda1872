#pragma once

#include "data/enums/character_enums.h"

#include <string>

struct WSMySupporterData;
struct WSSupporterData;

/// What a list shows of a character that one player lends to another.
class CSupporterData {
public:
    CSupporterData() = default;
    explicit CSupporterData(const WSSupporterData& data) { Set(data); }
    explicit CSupporterData(const WSMySupporterData& data) { Set(data); }

    CSupporterData& Set(const WSSupporterData& data);

    /// From the player's own character. If that is gone, only the two UIDs change.
    CSupporterData& Set(const WSMySupporterData& data);

    /// Worked out once from the experience and kept from then on, whatever a later record brings.
    uint8_t Level() const;
    int GetModelID() const;
    void SetRecommend(bool recommend) { IsRecommend = recommend; }

    int64_t UserUID = 0;
    int64_t CharUID = 0;
    int CharID = 0;
    int CostumeID = 0;
    int FusionCharID = 0;
    int Exp = 0;
    uint8_t TransStar = 0;
    int BattlePower = 0;
    bool IsInitItem = false;  ///< Its equipment has been fetched.
    int LevelMaxStep = 0;
    mutable uint8_t m_nLevel = 0;  ///< The level of `Exp`, once worked out; 0 until then.
    CHARACTER_ELEMENT_TYPE Type{};
    bool IsRecommend = false;
    std::string FriendName;
};
