/*
 * Checks a team against the rules of a battle and builds a team that tries to meet them. The check
 * counts members afresh and reports the entries that fail. Building instead removes banned
 * candidates first, sorts the rest by strength, and picks them while running counters record which
 * requirements are filled. Those counters are shared by CheckCondition, IsComplete and MakeTeam,
 * so a score depends on who was picked before it.
 */
#include "features/progression/decks/dungeon_team_ban_info.h"

#include "features/irregular/infiltrate.h"
#include "features/monad_gate/monad_gate_data.h"
#include "foundation/data_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_inventory.h"
#include "player/player.h"
#include "ui/framework/ui_manager.h"
#include "ui/team/dungeon_team.h"

#include <algorithm>

namespace {

/// Whether a counter has reached every requirement of a rule map.
template <class Key>
bool RequirementsMet(const OrderedMap<Key, int>& rules, const OrderedMap<Key, int>& counters) {
    // Bans are skipped because MakeTeam has already filtered out their characters. A key without a
    // counter fails even when 0 are needed, so CountMet has to have created the entries first.
    for (const auto& [key, needed] : rules) {
        if (needed == -1) continue;
        const int* counted = counters.Find(key);
        if (!counted || *counted < needed) return false;
    }
    return true;
}

/// Adds the failing entries of one rule map to `failures`.
template <class Key, class KeyOf>
void CheckRules(const OrderedMap<Key, int>& rules, const CDungeonTeamBanInfo::Characters& members, KeyOf keyOf,
                OrderedMap<Key, int>& failures) {
    for (const auto& [key, needed] : rules) {
        const auto count = std::ranges::count_if(members, [&](const auto& member) { return keyOf(*member) == key; });
        // A ban needs its own test, since no count is below -1. With one matching member, a rule
        // of 2 fails, a rule of 0 passes and a rule of -1 fails.
        if (count < needed || (needed == -1 && count > 0)) failures.insert_or_assign(key, needed);
    }
}

/// Counts one requirement entry of a candidate, giving its counter an entry first.
template <class Key>
int CountMet(const OrderedMap<Key, int>& rules, OrderedMap<Key, int>& counters, const Key& own) {
    int met = 0;
    for (const auto& [key, needed] : rules) {
        if (needed == -1) continue;
        // A filled entry counts for a candidate without the key too, so it no longer holds anyone
        // back. With one member needed of each of two classes and the first filled, a candidate of
        // the second class scores 2.
        const int counted = counters.try_emplace(key, 0).first->second;
        if (own == key || counted >= needed) ++met;
    }
    return met;
}

// Looks at the key alone, so a required key can come back just as a banned one can.
template <class Key>
Key FirstKeyOr(const OrderedMap<Key, int>& dic, Key fallback) {
    return dic.empty() ? fallback : dic.begin()->first;
}

/// The mode of the team window while it is open.
std::optional<DUNGEON_TEAM_TYPE> OpenTeamWindowType() {
    const auto window = CUIManager::Instance().FindOpen<CUIDungeonTeam>();
    if (!window) return std::nullopt;
    return window->m_eDungeonTeamType;
}

}  // namespace

CDungeonTeamBanInfo::CDungeonTeamBanCheckResult CDungeonTeamBanInfo::IsEnableBattle(
    const std::vector<int64_t>& members) const {
    // A borrowed supporter counts with its own record; an id that names nobody is left out.
    Characters characters;
    // An id listed twice is counted twice, and the length of the list is not checked.
    for (const int64_t uid : members) {
        if (uid == 0) continue;
        if (auto character = CPlayer::CharacterInventory().GetCharacter(uid, true); character && character->Templet)
            characters.push_back(std::move(character));
    }

    CDungeonTeamBanCheckResult result;
    CheckRules(m_ElemetBanDic, characters, [](const CCharacterData& c) { return c.Element(); }, result.m_ElementDic);
    CheckRules(m_ClassBanDic, characters, [](const CCharacterData& c) { return c.Class(); }, result.m_ClassDic);
    CheckRules(
        m_BasicStarBanDic, characters, [](const CCharacterData& c) { return int(c.BasicStar()); },
        result.m_BasicStarDic);
    result.m_bEnable = result.m_ElementDic.empty() && result.m_ClassDic.empty() && result.m_BasicStarDic.empty();
    return result;
}

int CDungeonTeamBanInfo::CheckCondition(const CCharacterData& character) {
    return CountMet(m_ElemetBanDic, m_ElemetCountDic, character.Element()) +
           CountMet(m_ClassBanDic, m_ClassCountDic, character.Class()) +
           CountMet(m_BasicStarBanDic, m_BasicStarCountDic, int(character.BasicStar()));
}

// Without a list nobody counts as used.
bool CDungeonTeamBanInfo::IsAlreadyUsed(int64_t uid) const {
    return m_AlreadyUseCharacter && std::ranges::find(*m_AlreadyUseCharacter, uid) != m_AlreadyUseCharacter->end();
}

bool CDungeonTeamBanInfo::IsComplete() const {
    return RequirementsMet(m_ElemetBanDic, m_ElemetCountDic) && RequirementsMet(m_ClassBanDic, m_ClassCountDic) &&
           RequirementsMet(m_BasicStarBanDic, m_BasicStarCountDic);
}

CDungeonTeamBanInfo::Characters CDungeonTeamBanInfo::MakeTeam(bool useMonadGateCharacterInventory) {
    constexpr size_t TeamSize = 4;
    // Counts left from an earlier call would make requirements look filled before anyone is
    // picked.
    m_ElemetCountDic.clear();
    m_ClassCountDic.clear();
    m_BasicStarCountDic.clear();

    std::vector<CHARACTER_ELEMENT_TYPE> bannedElements;
    std::vector<CHARACTER_CLASS_TYPE> bannedClasses;
    std::vector<int> bannedStars;
    // Counts entries, not members: a rule asking for two of an element adds 1, matching CountMet,
    // which gives at most 1 for each entry.
    int needConditionCount = 0;
    for (const auto& [key, needed] : m_ElemetBanDic)
        needed == -1 ? bannedElements.push_back(key) : void(++needConditionCount);
    for (const auto& [key, needed] : m_ClassBanDic)
        needed == -1 ? bannedClasses.push_back(key) : void(++needConditionCount);
    for (const auto& [key, needed] : m_BasicStarBanDic)
        needed == -1 ? bannedStars.push_back(key) : void(++needConditionCount);

    const auto allowed = [&](const CCharacterData& c) {
        return std::ranges::find(bannedElements, c.Element()) == bannedElements.end() &&
               std::ranges::find(bannedClasses, c.Class()) == bannedClasses.end() &&
               std::ranges::find(bannedStars, int(c.BasicStar())) == bannedStars.end();
    };

    Characters source;
    if (useMonadGateCharacterInventory) {
        // Without the gate's data the source stays empty, and so does the team.
        if (const auto monad = CDataManager::GetDataClass<CMonadGateData>()) source = monad->GetCharacterDatas();
    } else {
        source = CPlayer::CharacterInventory().Datas.Values();
    }
    Characters candidates;
    for (auto& character : source)
        if (character && character->Templet && allowed(*character)) candidates.push_back(character);
    // The sort is stable, so characters of equal power keep the order of the source.
    const auto stronger = [](const auto& a, const auto& b) { return a->BattlePower() > b->BattlePower(); };
    std::ranges::stable_sort(candidates, stronger);

    // With the window closed the type is empty and equals neither mode, so the plain order by
    // power stands.
    if (const auto type = OpenTeamWindowType(); type == DUNGEON_TEAM_TYPE::AdventureLicense) {
        // Characters not yet played move ahead of stronger ones that were; within both halves the
        // order by power remains.
        std::ranges::stable_partition(candidates, [](const auto& c) { return c->AdventurePlayCount == 0; });
    } else if (type == DUNGEON_TEAM_TYPE::Infiltrate) {
        const auto node = CPlayer::Infiltrate().m_SelectNodeTemplet;
        const int need = node ? node->NodeAntiBody : 0;
        // What is left must exceed the need: with a maximum of 100 and 70 used, a node that needs
        // 30 drops the character and one that needs 29 keeps it. Without a node, those with
        // nothing left are dropped.
        std::erase_if(candidates,
                      [&](const auto& c) { return CInfiltrate::m_nDailyMaxAntiBody() - c->UsedAntiBody <= need; });
        std::ranges::stable_sort(candidates, stronger);
    }

    Characters selected;
    OrderedMap<int64_t, int> characterConditionCount;
    // Stays true through a first walk only if every candidate was skipped as already used; the
    // fill below then adds nobody and ends the search.
    bool isCompleteCondition = needConditionCount > 0;
    const auto isSelected = [&](const auto& c) { return std::ranges::find(selected, c) != selected.end(); };

    if (candidates.empty()) return selected;
    // Say one of element E and one of class W are needed, and the candidates by power are A with
    // E, B with neither and C with W. The demand starts at 2, which nobody scores. At 1, A is
    // picked, B is passed over and C completes the rules. The fill then adds B, giving A, C, B.
    for (;;) {
        // One walk over the candidates with the demand as it stands.
        for (const auto& candidate : candidates) {
            if (IsAlreadyUsed(candidate->UID)) continue;
            // A score is worked out at the candidate's first turn, with the counters of that
            // moment, and is kept for the later walks with a lower demand.
            auto [cached, first] = characterConditionCount.try_emplace(candidate->UID, 0);
            if (first) cached->second = CheckCondition(*candidate);

            if (cached->second < needConditionCount) {
                isCompleteCondition = false;
            } else {
                if (!isSelected(candidate)) selected.push_back(candidate);
                ++m_ElemetCountDic[candidate->Element()];
                ++m_ClassCountDic[candidate->Class()];
                ++m_BasicStarCountDic[int(candidate->BasicStar())];
                isCompleteCondition = IsComplete();
            }
            if (isCompleteCondition) break;
            // A full team is returned even if the rules are still unmet, so a caller that needs
            // certainty has to ask IsEnableBattle.
            if (selected.size() >= TeamSize) return selected;
        }

        if (isCompleteCondition) {
            for (const auto& candidate : candidates) {
                if (selected.size() >= TeamSize) break;
                if (!isSelected(candidate) && !IsAlreadyUsed(candidate->UID)) selected.push_back(candidate);
            }
            return selected;
        }
        // Once a walk that asked for nothing could not meet the rules, every allowed candidate is taken already.
        if (needConditionCount <= 0) return selected;
        --needConditionCount;
    }
}

CHARACTER_ELEMENT_TYPE CDungeonTeamBanInfo::GetElementBan() const {
    return FirstKeyOr(m_ElemetBanDic, CHARACTER_ELEMENT_TYPE::CET_NONE);
}

CHARACTER_CLASS_TYPE CDungeonTeamBanInfo::GetClassBan() const {
    return FirstKeyOr(m_ClassBanDic, CHARACTER_CLASS_TYPE::CCT_NONE);
}

int CDungeonTeamBanInfo::GetBasicStarBan() const { return FirstKeyOr(m_BasicStarBanDic, 0); }
