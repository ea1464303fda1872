/*
 * Picks, keeps and stores the order in which a team's four slots act. A stored order is read back
 * from the options under the team's number and used as it is. Without one, a full team gets an
 * order worked out from each character's wanted place and battle power.
 */
#include "base/numeric.h"
#include "base/strings.h"
#include "foundation/option.h"
#include "foundation/text_codecs.h"
#include "player/characters/character_deck.h"
#include "player/contents/world_boss.h"
#include "player/player.h"

const std::vector<int>& CCharacterDeck::GetChainSequenceList() {
    // An order made here stays in memory and is not stored. A team with an empty slot gets none
    // made, so callers must cope with a list shorter than four.
    if (ChainSequenceList.size() != SlotCount) MakeRecommendedChainSequence();
    return ChainSequenceList;
}

void CCharacterDeck::SetChainSequenceList(std::vector<int> positions, bool save) {
    ChainSequenceList = std::move(positions);
    if (save) SaveChainSequenceList();
}

void CCharacterDeck::LoadChainSequence() {
    if (auto stored = COption::GetChainSequence(Num)) {
        ChainSequenceList = std::move(*stored);
        return;
    }
    MakeRecommendedChainSequence();
    SaveChainSequenceList();
}

void CCharacterDeck::MakeRecommendedChainSequence() {
    std::vector<int> waiting;
    for (int i = 0; i < std::ssize(UseCharacterDataList); ++i) {
        if (UseCharacterDataList[i]) waiting.push_back(i);
    }
    if (waiting.size() != SlotCount) return;

    const auto wantedPlace = [this](int position) { return UseCharacterDataList[position]->ChainSequence(); };
    const auto power = [this](int position) { return UseCharacterDataList[position]->BattlePower(); };
    std::ranges::stable_sort(waiting, {}, wantedPlace);

    // Each place goes to the strongest of those who want it; the others fill the gaps.
    constexpr int Open = -1;
    ChainSequenceList.assign(SlotCount, Open);
    for (int place = 0; place < SlotCount; ++place) {
        int& chosen = ChainSequenceList[place];
        for (const int position : waiting) {
            // With wanted places 2,0,0,3 for slots 0 to 3 and slot 2 stronger than slot 1, this
            // pass gives 2,-1,0,3 and the gap then takes slot 1. On equal power the lower slot
            // keeps the place.
            if (wantedPlace(position) == place && (chosen == Open || power(position) > power(chosen)))
                chosen = position;
        }
        std::erase(waiting, chosen);
    }

    auto next = waiting.begin();
    // Each filled place took one position out of the waiting four, so exactly as many wait as
    // places are open.
    for (int& position : ChainSequenceList) {
        if (position == Open) position = *next++;
    }
}

void CCharacterDeck::SaveChainSequenceList() const {
    if (ChainSequenceList.size() == SlotCount) COption::SetChainSequence(Num, ChainSequenceList);
}

void CCharacterDeck::SaveRecordChainSequenceList() const {
    COption::SetChainSequence(Num, CPlayer::WorldBoss().GetChainList(Num));
}

void CCharacterDeck::GetChain(OrderedMap<int, int>& chains) const {
    // Team 3 fills keys 30 to 33.
    for (int i = 0; i < std::ssize(ChainSequenceList); ++i) chains[i + Num * 10] = ChainSequenceList[i];
}

std::string CCharacterDeck::GetChainSeqStr() const {
    return MemberCount() == SlotCount ? CUtils::ListInttoString(ChainSequenceList) : std::string();
}

void CCharacterDeck::SetChainSeq(std::string_view text) {
    if (MemberCount() != SlotCount) return;

    std::vector<int> positions;
    for (const std::string& part : Split(text, ',')) {
        if (const auto position = ParseInt(part)) positions.push_back(*position);
    }
    // "2,0,1,3" passes; "2,0,1" and "2,0,1,1" fail and leave the present order alone.
    if (std::ranges::is_permutation(positions, std::array{0, 1, 2, 3})) SetChainSequenceList(positions, true);
}
