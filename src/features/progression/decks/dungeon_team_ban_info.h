#pragma once

#include "base/ordered_map.h"
#include "base/pointers.h"
#include "data/enums/character_enums.h"

#include <cstdint>
#include <optional>
#include <vector>

class CCharacterData;

/// The team rules of one battle, by element, class and basic star. An entry's count of -1 bans the key; a count N of 0
/// or more asks for at least N members with it. The maps are always taken in the order element, class, basic star.
class CDungeonTeamBanInfo {
public:
    using ElementDic = OrderedMap<CHARACTER_ELEMENT_TYPE, int>;
    using ClassDic = OrderedMap<CHARACTER_CLASS_TYPE, int>;
    using BasicStarDic = OrderedMap<int, int>;
    using Characters = std::vector<Shared<CCharacterData>>;

    /// The entries that a team fails, each with its rule's count.
    struct CDungeonTeamBanCheckResult {
        bool m_bEnable = true;
        ElementDic m_ElementDic;
        ClassDic m_ClassDic;
        BasicStarDic m_BasicStarDic;
    };

    /// Member UIDs; 0 is an empty slot. A member that is no character of the player's (nor a held supporter) is not
    /// counted.
    CDungeonTeamBanCheckResult IsEnableBattle(const std::vector<int64_t>& members) const;

    /// Up to four characters in the order in which they were picked: the strongest that meet the most requirements
    /// first, relaxing the demand one entry at a time, then the strongest of the rest. Uses the counters.
    Characters MakeTeam(bool useMonadGateCharacterInventory);

    /// How many requirement entries the candidate meets, a requirement already filled counting as met.
    int CheckCondition(const CCharacterData& character);

    /// Without counts every key is banned.
    void InitElement(const std::vector<CHARACTER_ELEMENT_TYPE>& keys, const std::vector<int>* counts = nullptr) {
        InitDic(m_ElemetBanDic, keys, counts);
    }
    void InitClass(const std::vector<CHARACTER_CLASS_TYPE>& keys, const std::vector<int>* counts = nullptr) {
        InitDic(m_ClassBanDic, keys, counts);
    }
    void InitBasicStar(const std::vector<int>& keys, const std::vector<int>* counts = nullptr) {
        InitDic(m_BasicStarBanDic, keys, counts);
    }

    template <class Key>
    static void InitDic(OrderedMap<Key, int>& dic, const std::vector<Key>& keys, const std::vector<int>* counts) {
        dic.clear();
        for (size_t i = 0; i < keys.size(); ++i) dic.insert_or_assign(keys[i], counts ? counts->at(i) : -1);
    }

    /// The first key of each map, or the type's none.
    CHARACTER_ELEMENT_TYPE GetElementBan() const;
    CHARACTER_CLASS_TYPE GetClassBan() const;
    int GetBasicStarBan() const;

    /// Whether the rules have any entry at all.
    bool IsEmpty() const { return m_ElemetBanDic.empty() && m_ClassBanDic.empty() && m_BasicStarBanDic.empty(); }

    std::optional<std::vector<int64_t>> m_AlreadyUseCharacter;
    ElementDic m_ElemetBanDic;
    ClassDic m_ClassBanDic;
    BasicStarDic m_BasicStarBanDic;
    ElementDic m_ElemetCountDic;
    ClassDic m_ClassCountDic;
    BasicStarDic m_BasicStarCountDic;

private:
    bool IsAlreadyUsed(int64_t uid) const;
    bool IsComplete() const;
};
