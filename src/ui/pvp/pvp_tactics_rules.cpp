/*
 * Answers questions about a team deck, a character pool and equipment presets from its arguments
 * and the shared data tables, keeping no state between calls. The leader buff check first reduces
 * the deck to its filled places, then decides by class, place or stat rank. On the preset side,
 * the preset found for a place can be handed on as the one the candidates are filtered against,
 * and a list of presets is reduced to one id a kind. An item or set option without a record is
 * passed over rather than treated as an error.
 */
#include "ui/pvp/pvp_tactics_rules.h"

#include "base/numeric.h"
#include "base/strings.h"
#include "data/characters/character_tables.h"
#include "data/items/item_growth_tables.h"
#include "data/items/item_tables.h"
#include "data/pvp/realtime_records.h"
#include "foundation/type_mappings.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"

#include <algorithm>

namespace TacticsRules {

OrderedMap<STAT_TYPE, int> ParseStatCap(std::string_view text) {
    OrderedMap<STAT_TYPE, int> caps;
    // Empty parts go before pairing, so "ATK,,100" still reads as ATK with 100.
    const std::vector<std::string> parts = Split(text, ',', EmptyParts::Skip);
    // Pairs are read two parts at a time. "ATK,100,DEF" has three parts: i = 0 is read, and i = 2
    // stops the loop because 3 is not below 3.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const auto stat = ParseEnum<STAT_TYPE>(Trim(parts[i]), true);
        const auto value = ParseInt(Trim(parts[i + 1]));
        if (!stat || !value) continue;
        caps.insert_or_assign(*stat, *value);
    }
    return caps;
}

namespace {

// Place keeps the deck index, because the position in the list shifts as soon as an earlier place
// is empty.
struct Member {
    int Place = 0;
    Shared<CCharacterData> Character;
};

// Walks the places in ascending order, so front() is the lowest filled one. With places 0 and 2
// filled, the result has two entries whose Place is 0 and 2.
std::vector<Member> Members(const CCharacterDeck& deck) {
    std::vector<Member> members;
    for (int place = 0; place < CCharacterDeck::SlotCount; ++place) {
        if (auto character = deck.GetCharacterDataByIndex(place); character && character->Templet)
            members.push_back({place, std::move(character)});
    }
    return members;
}

/// The first of the members by that stat, highest or lowest first, the lower place winning a tie.
int FirstBy(std::vector<Member> members, STAT_TYPE stat, bool highest) {
    // 0 means no member; the caller compares it with a character id.
    if (members.empty()) return 0;
    // The list came by value, so the caller's order stays as it was. With attack 50, 80, 80 on
    // places 0, 1, 2 and highest first, the stable sort returns the character on place 1.
    std::ranges::stable_sort(members, [&](const Member& a, const Member& b) {
        const int left = a.Character->GetStatValue(stat);
        const int right = b.Character->GetStatValue(stat);
        return highest ? left > right : left < right;
    });
    return members.front().Character->ID();
}

bool HasClass(const CCharacterData& character, CHARACTER_CLASS_TYPE type) { return character.Class() == type; }

}  // namespace

bool IsLeaderBuffTarget(BUFF_TARGET_TYPE target, const CCharacterDeck& deck, int aceID,
                        const CCharacterData& character) {
    using enum BUFF_TARGET_TYPE;
    const std::vector<Member> members = Members(deck);
    if (members.empty()) return false;
    const int characterID = character.ID();
    // Matched by id and not by pointer, so a separate data object of the same character still
    // counts as that member.
    const auto self = std::ranges::find_if(members, [&](const Member& m) { return m.Character->ID() == characterID; });
    const auto atPlace = [&](int place) { return self != members.end() && self->Place == place; };
    switch (target) {
        case ME:
        case ME_N_ONE:
        case MY_TEAM_ONE: return characterID == aceID;
        case MY_TEAM: return true;
        case MY_TEAM_ATTACKER: return HasClass(character, CHARACTER_CLASS_TYPE::CCT_ATTACKER);
        case MY_TEAM_MAGE: return HasClass(character, CHARACTER_CLASS_TYPE::CCT_MAGE);
        case MY_TEAM_RANGER: return HasClass(character, CHARACTER_CLASS_TYPE::CCT_RANGER);
        case MY_TEAM_DEFENDER: return HasClass(character, CHARACTER_CLASS_TYPE::CCT_DEFENDER);
        case MY_TEAM_PRIEST: return HasClass(character, CHARACTER_CLASS_TYPE::CCT_PRIEST);
        case MY_TEAM_HIGHEST_ATK: return FirstBy(members, STAT_TYPE::ST_ATK, true) == characterID;
        case MY_TEAM_HIGHEST_SPD: return FirstBy(members, STAT_TYPE::ST_SPEED, true) == characterID;
        case MY_TEAM_HIGHEST_MAXHP: return FirstBy(members, STAT_TYPE::ST_HP, true) == characterID;
        // Before a battle every health is full, so the lowest rate falls to the first place.
        case MY_TEAM_LOWEST_HP_RATE: return members.front().Character->ID() == characterID;
        case MY_TEAM_WITHOUT_ME: return characterID != aceID;
        case MY_TEAM_0: return atPlace(0);
        case MY_TEAM_1: return atPlace(1);
        case MY_TEAM_2: return atPlace(2);
        case MY_TEAM_3: return atPlace(3);
        case MY_TEAM_LOWEST_DEF_WITHOUT_ME: {
            std::vector<Member> others = members;
            // The leader leaves before the ranking. In a team of the leader alone nothing is left,
            // and FirstBy returns 0.
            std::erase_if(others, [&](const Member& m) { return m.Character->ID() == aceID; });
            return FirstBy(std::move(others), STAT_TYPE::ST_DEF, false) == characterID;
        }
        default: return false;
    }
}

CharacterList SortPool(CharacterList pool, const CCharacterDeck& deck) {
    const CharacterTables& tables = CharacterTables::Instance();
    // False sorts before true, so each preference is negated. Outside the team, a nicknamed
    // three-star gives (true, false, false, true) and precedes a nicknamed two-star with (true,
    // false, true, false); any other star count gives true twice and comes after both.
    const auto key = [&](const Shared<CCharacterData>& character) {
        const int id = character->ID();
        const bool member = deck.IsExistCharacter(id);
        const bool nickname = tables.GetCharacterVisibleNickNameByID(id);
        const int star = character->Templet ? character->Templet->BasicStar : 0;
        return std::tuple(!member, !nickname, star != 3, star != 2);
    };
    // Null entries must go before the sort, because the key dereferences every character.
    std::erase_if(pool, [](const Shared<CCharacterData>& character) { return !character || !character->Templet; });
    std::ranges::stable_sort(pool, [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return pool;
}

std::vector<int> PresetSaveIDs(const RowList<CPVPPresetEquipTemplet>& sets) {
    std::vector<int> ids;
    for (int kind = int(PRESET_EQUIP_TYPE::PET_WEAPON); kind <= int(PRESET_EQUIP_TYPE::PET_EXCLUSIVE); ++kind) {
        const auto found = std::ranges::find_if(sets, [&](const auto& set) { return int(set->PresetType) == kind; });
        // The position in the result tells the kind, so a kind without a preset still needs its 0;
        // dropping it would shift the later ids to the wrong kind.
        ids.push_back(found == sets.end() ? 0 : (*found)->ID);
    }
    return ids;
}

std::vector<int> SharedSetOptionIDs(const std::vector<int>& itemIDs) {
    OrderedMap<int, int> counts;
    for (const int id : itemIDs) {
        const auto item = ItemTables::Instance().GetItemTemplet(id);
        if (!item || item->SetOptionID == 0) continue;
        // Counted per list entry: options 7, 7 and 9 give 7 a count of two and 9 a count of one,
        // so only 7 can be shared.
        ++counts[item->SetOptionID];
    }
    std::vector<int> shared;
    for (const auto& [option, count] : counts) {
        if (count >= 2 && ItemGrowthTables::Instance().GetItemSpecialOptionTemplet(option)) shared.push_back(option);
    }
    return shared;
}

Row<CPVPPresetEquipTemplet> CurrentPreset(const RowList<CPVPPresetEquipTemplet>& owned, ITEM_SUB_TYPE place) {
    const auto found = std::ranges::find_if(owned, [&](const auto& set) { return set->GetItemID(place) != 0; });
    return found == owned.end() ? nullptr : *found;
}

RowList<CPVPPresetEquipTemplet> PresetCandidates(const RowList<CPVPPresetEquipTemplet>& available,
                                                 const Row<CPVPPresetEquipTemplet>& current, ITEM_SUB_TYPE place,
                                                 int characterID) {
    const PRESET_EQUIP_TYPE kind = CExtension::ToPresetType(place);
    RowList<CPVPPresetEquipTemplet> candidates;
    for (const auto& set : available) {
        // Without a current preset, nothing but the kind is tested.
        if (set->PresetType == kind && !(current && set->ID == current->ID)) candidates.push_back(set);
    }
    if (!current || current->GroupID != characterID) return candidates;
    // The default group also comes as a candidate of its own items: it would change nothing.
    const std::vector<int> worn = current->GetItemIDList();
    // The test runs one way: each item of the candidate must be worn, while worn may hold more.
    // With 11, 12 and 13 worn, a candidate of 11 and 12 matches. The first match alone is removed.
    const auto same = std::ranges::find_if(candidates, [&](const auto& set) {
        return std::ranges::all_of(set->GetItemIDList(), [&](int id) { return std::ranges::count(worn, id) > 0; });
    });
    if (same != candidates.end()) candidates.erase(same);
    return candidates;
}

}  // namespace TacticsRules
