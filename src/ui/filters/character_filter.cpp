/*
 * Filters and orders two kinds of list by one CFilterResult: characters the player owns and plain
 * character records. Both go through the same three steps: Passes drops entries that fail a
 * filter, a focus step moves matching entries to the front, and a sort step orders by integer keys
 * within the focused and unfocused groups. The sort rebuilds the focus test from the same focus
 * value, so both steps must be given the same one. The source lists are left untouched, and the
 * work is done on new vectors.
 */
#include "base/unicode.h"
#include "data/archive/archive_tables.h"
#include "data/battle/battle_records.h"
#include "data/battle/battle_tables.h"
#include "data/battle/level_indexes.h"
#include "data/characters/character_records.h"
#include "features/archive/archive_manager.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/character_inventory.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/display/filter_options.h"
#include "ui/filters/filter_result.h"
#include "ui/filters/stable_order.h"

#include <unordered_set>

using namespace CUIEnums;
using enum CUIEnums::UI_FILTER_CATEGORY_TYPE;

namespace {

// A character with no chain record, or whose chain's buff is not found, counts as FREEDOM, so the
// FREEDOM filter also lets those characters through.
UI_FILTER_CHAIN ChainRole(const Row<CChainCombinationTemplet>& chain) {
    if (!chain) return UI_FILTER_CHAIN::FREEDOM;
    const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(chain->ShowBuffID, 1);
    if (!buff) return UI_FILTER_CHAIN::FREEDOM;
    switch (buff->BuffCreateType) {
        case BUFF_CREATE_TYPE::CHAIN_STARTER_START:
        case BUFF_CREATE_TYPE::CHAIN_STARTER_FINISH: return UI_FILTER_CHAIN::STARTER;
        case BUFF_CREATE_TYPE::CHAIN_FINISHER_START:
        case BUFF_CREATE_TYPE::CHAIN_FINISHER_FINISH: return UI_FILTER_CHAIN::FINISHER;
        default: return UI_FILTER_CHAIN::FREEDOM;
    }
}

/// How many of the character's archive goals have had their reward.
int GrowthCount(int characterID) {
    // Walks the goals on each call. The sorts therefore take it once per entry while building
    // keys, not inside a comparison.
    int count = 0;
    for (const auto& goal : ArchiveTables::Instance().GetArchiveCharacterTemplets(characterID))
        if (CArchiveManager::Instance().IsCompleteCharacterReward(goal->ID)) ++count;
    return count;
}

/// A name's place in the current language's order, so that equal names tie.
std::vector<int> NameRanks(const std::vector<std::string>& names) {
    // Sorts positions, then numbers them, raising the rank only when the text differs from the one
    // before. Names {"B", "A", "B"} sort to positions 1, 0, 2 and give ranks {1, 0, 1}. The
    // integer ranks let names share SortByKeys with the numeric sorts.
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return CompareText(names[a], names[b]) < 0; });
    std::vector<int> ranks(names.size());
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && CompareText(names[order[i - 1]], names[order[i]]) != 0) ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}

// Skips null decks and member values of zero or less, and the set merges a character that is in
// several decks: {11, 0, 12} and {12, 13} give {11, 12, 13}.
std::unordered_set<int64_t> DeckMembers() {
    std::unordered_set<int64_t> members;
    for (const auto& deck : CPlayer::Deck().CharacterDeckList) {
        if (!deck) continue;
        for (const int64_t uid : deck->MemberList)
            if (uid > 0) members.insert(uid);
    }
    return members;
}

// A character must satisfy every category that is filtering, and within a category any one
// selected value is enough. The chain test is written out rather than passed through the lambda,
// whose arguments are evaluated first, so that ChainRole looks up its records only when that
// filter is active.
bool Passes(const CFilterResult& state, const CCharacterData& character) {
    const auto in = [](auto all, const auto& set, auto value) {
        return !CFilterResult::IsFiltering(all, set) || set.contains(value);
    };
    return in(CHARACTER_CLASS_TYPE::CCT_NONE, state.m_ClassSelectSet, character.Class()) &&
           in(CHARACTER_ELEMENT_TYPE::CET_NONE, state.m_ElementSelectSet, character.Element()) &&
           in(UI_FILTER_STAR::ALL, state.m_StarSelectSet, UI_FILTER_STAR(character.ShowStarUI())) &&
           in(UI_FILTER_STAR::ALL, state.m_StarBornSelectSet, UI_FILTER_STAR(character.BasicStar())) &&
           (!CFilterResult::IsFiltering(UI_FILTER_CHAIN::ALL, state.m_ChainSelectSet) ||
            state.m_ChainSelectSet.contains(ChainRole(character.ChainCombinationTemplet())));
}

// A record has no current star, so both star filters test BasicStar: with 3 selected for stars and
// 4 for born stars, no record with a nonzero BasicStar passes. A BasicStar of 0 skips the
// born-star filter but must still meet the star filter.
bool Passes(const CFilterResult& state, const CCharacterTemplet& record) {
    const auto in = [](auto all, const auto& set, auto value) {
        return !CFilterResult::IsFiltering(all, set) || set.contains(value);
    };
    return in(CHARACTER_CLASS_TYPE::CCT_NONE, state.m_ClassSelectSet, record.Class) &&
           in(CHARACTER_ELEMENT_TYPE::CET_NONE, state.m_ElementSelectSet, record.Element) &&
           in(UI_FILTER_STAR::ALL, state.m_StarSelectSet, UI_FILTER_STAR(record.BasicStar)) &&
           (record.BasicStar == 0 ||
            in(UI_FILTER_STAR::ALL, state.m_StarBornSelectSet, UI_FILTER_STAR(record.BasicStar))) &&
           (!CFilterResult::IsFiltering(UI_FILTER_CHAIN::ALL, state.m_ChainSelectSet) ||
            state.m_ChainSelectSet.contains(ChainRole(BattleTables::Instance().GetChainCombinationTemplet(record.ID))));
}

using CharacterList = std::vector<Shared<CCharacterData>>;
using RecordList = std::vector<Row<CCharacterTemplet>>;

// The returned test marks the group that goes first. A focus not handled here, FOCUS_NONE
// included, accepts everyone, which makes a single group. For assigned characters, deck membership
// is captured when the test is built, so later deck changes do not affect it.
std::function<bool(const Shared<CCharacterData>&)> CharacterFocus(UI_FILTER_CATEGORY_TYPE focus) {
    switch (focus) {
        case FOCUS_CHARACTER_REDDOT:
            return [](const Shared<CCharacterData>& c) { return CUtilUI::IsActiveRedDotCharacterList(c); };
        case FOCUS_CHARACTER_ASSIGNED:
            return [members = DeckMembers()](const Shared<CCharacterData>& c) { return members.contains(c->UID); };
        default: return [](const Shared<CCharacterData>&) { return true; };
    }
}

// The red dot means something else for records than for owned characters: here it marks an archive
// reward that can be collected.
std::function<bool(const Row<CCharacterTemplet>&)> RecordFocus(UI_FILTER_CATEGORY_TYPE focus) {
    switch (focus) {
        case FOCUS_CHARACTER_REDDOT:
            return [](const Row<CCharacterTemplet>& r) {
                return CArchiveManager::Instance().CanGetCharacterReward(r->ID);
            };
        case FOCUS_CHARACTER_OBTAINED:
            return [](const Row<CCharacterTemplet>& r) {
                return bool(CPlayer::CharacterInventory().GetCharacterByID(r->ID));
            };
        case FOCUS_CHARACTER_UNOBTAINED:
            return
                [](const Row<CCharacterTemplet>& r) { return !CPlayer::CharacterInventory().GetCharacterByID(r->ID); };
        default: return [](const Row<CCharacterTemplet>&) { return true; };
    }
}

/// Sorts by a key that is given for each entry in sequence order.
template <class T, class Group>
std::vector<T> SortByKeys(std::vector<T> sequence, Group group, std::vector<int64_t> keys, bool descending) {
    // Indexes are sorted instead of entries because keys[i] belongs to sequence[i] by position;
    // keys must therefore be as long as the sequence. Entries are moved out only after sorting,
    // since the group test still reads them until then.
    std::vector<size_t> index(sequence.size());
    std::iota(index.begin(), index.end(), size_t(0));
    auto sorted = FilterOrder::SortWithinGroups(
        index, [&](size_t i) { return group(sequence[i]); }, [&](size_t i) { return keys[i]; }, descending);
    std::vector<T> result;
    result.reserve(sorted.size());
    for (const size_t i : sorted) result.push_back(std::move(sequence[i]));
    return result;
}

}  // namespace

CharacterList CFilterResult::GetFilterCharacterData(const Shared<CFilterResult>& _result,
                                                    const CharacterList& sourceData) {
    // No state gives an empty list, not an unfiltered one.
    if (!_result) return {};
    // Null entries are dropped in this pass. The focus and sort steps dereference entries without
    // checking, so a direct caller of those must pass none.
    CharacterList passed;
    for (const auto& character : sourceData)
        if (character && Passes(*_result, *character)) passed.push_back(character);
    auto focused = GetFilterCharacterFocus(std::move(passed), _result->m_Focus);
    return GetFilterCharacterSort(std::move(focused), _result->m_SortOrder.first, _result->m_SortOrder.second,
                                  _result.Get(), _result->m_Focus);
}

CharacterList CFilterResult::GetFilterCharacterFocus(CharacterList sequence, UI_FILTER_CATEGORY_TYPE focus) {
    return FilterOrder::FocusFirst(std::move(sequence), CharacterFocus(focus));
}

CharacterList CFilterResult::GetFilterCharacterSort(CharacterList sequence, UI_FILTER_CATEGORY_TYPE sort,
                                                    bool descending, const CFilterResult* state,
                                                    UI_FILTER_CATEGORY_TYPE focus) {
    auto group = CharacterFocus(focus);
    std::vector<int64_t> keys;
    keys.reserve(sequence.size());
    switch (sort) {
        case SORT_LEVEL:
            for (const auto& c : sequence) keys.push_back(c->Level());
            break;
        case SORT_CHARACTER_NAME: {
            std::vector<std::string> names;
            for (const auto& c : sequence) names.push_back(c->Name());
            for (const int rank : NameRanks(names)) keys.push_back(rank);
            break;
        }
        case SORT_GROWTH_GOAL:
            for (const auto& c : sequence) keys.push_back(GrowthCount(c->ID()));
            // Ascending it is an ordering of its own, which does not keep the focus first.
            if (!descending) group = [](const Shared<CCharacterData>&) { return true; };
            break;
        case SORT_BATTLEPOWER:
            for (const auto& c : sequence) keys.push_back(c->BattlePower());
            break;
        case SORT_STAR:
            for (const auto& c : sequence) keys.push_back(c->Star());
            break;
        case SORT_STAR_BORN:
            for (const auto& c : sequence) keys.push_back(c->BasicStar());
            break;
        case SORT_SELECT_ELEMENT: {
            // The key is 1 for the chosen element and -1 for the others, so the direction decides
            // which of them leads, and characters within either side tie. Without a state, fire is
            // the chosen element.
            const auto favoured = state ? state->m_SelecteCharElement : CHARACTER_ELEMENT_TYPE::CET_FIRE;
            for (const auto& c : sequence) keys.push_back(c->Element() == favoured ? 1 : -1);
            break;
        }
        // A sort that owned characters do not support leaves the incoming order alone, so the
        // focus step's result stands.
        default: return sequence;
    }
    return SortByKeys(std::move(sequence), group, std::move(keys), descending);
}

RecordList CFilterResult::GetFilterCharacterTempletData(const Shared<CFilterResult>& _result,
                                                        const RecordList& sourceData) {
    if (!_result) return {};
    RecordList passed;
    for (const auto& record : sourceData)
        if (record && Passes(*_result, *record)) passed.push_back(record);
    auto focused = GetFilterCharTempletFocus(std::move(passed), _result->m_Focus);
    return GetFilterCharTempletSort(std::move(focused), _result->m_SortOrder.first, _result->m_SortOrder.second,
                                    _result->m_Focus);
}

RecordList CFilterResult::GetFilterCharTempletFocus(RecordList sequence, UI_FILTER_CATEGORY_TYPE focus) {
    return FilterOrder::FocusFirst(std::move(sequence), RecordFocus(focus));
}

RecordList CFilterResult::GetFilterCharTempletSort(RecordList sequence, UI_FILTER_CATEGORY_TYPE sort, bool descending,
                                                   UI_FILTER_CATEGORY_TYPE focus) {
    std::vector<int64_t> keys;
    keys.reserve(sequence.size());
    switch (sort) {
        case SORT_STAR_BORN:
            for (const auto& r : sequence) keys.push_back(r->BasicStar);
            break;
        // Unlike the sort for owned characters, this one keeps the focus groups in both
        // directions.
        case SORT_GROWTH_GOAL:
            for (const auto& r : sequence) keys.push_back(GrowthCount(r->ID));
            break;
        case SORT_CHARACTER_NAME: {
            std::vector<std::string> names;
            for (const auto& r : sequence) names.push_back(GetML(r->NameIDSymbol));
            for (const int rank : NameRanks(names)) keys.push_back(rank);
            break;
        }
        default: return sequence;
    }
    return SortByKeys(std::move(sequence), RecordFocus(focus), std::move(keys), descending);
}
