/*
 * Holds the account's teams and decides which of them a battle uses. The saved teams sit in
 * CharacterDeckList, where position and number coincide; some kinds of battle have a team of their
 * own, and GetDeck chooses by the team type last set, falling back to the current saved team. The
 * arena's defence team is edited in place: a check point takes a snapshot, later calls compare
 * with it, and saving or reverting drops it. GetModifiedDeckData finds the saved teams that differ
 * from a baseline handed in by the caller.
 */
#include "player/characters/deck.h"

#include "engine/log.h"
#include "features/arena/pvp_manager.h"
#include "net/network.h"
#include "net/wire/arena_records.h"
#include "net/wire/monad_gate_records.h"
#include "player/characters/battle_context.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "player/slot_data.h"

#include "features/tutorial/tutorial_manager.h"

namespace {

constexpr int DefaultDeckCount = 3;

// An empty string and "0" both stand for an empty slot, so a full-length list holding nothing else
// is not a team. A battle power of 0 rules the team out even if it has members.
bool IsValidTeam(int battlePower, const std::vector<std::string>& uids) {
    return battlePower != 0 && uids.size() == CCharacterDeck::SlotCount &&
           std::ranges::any_of(uids, [](const std::string& uid) { return !uid.empty() && uid != "0"; });
}

// Compares slot by slot, so two members that trade places count as a difference. The slot of a
// borrowed supporter is passed over, because that character is not the player's own.
bool OwnMembersDiffer(const CCharacterDeck& deck, const CCharacterDeck& baseline) {
    for (int i = 0; i < CCharacterDeck::SlotCount; ++i) {
        const int64_t uid = deck.GetCharacter(i);
        // Without the lower bound, a slot with uid 0 would match a supporter uid of 0, and a
        // member removed there would go unnoticed.
        const bool supporter = deck.SupporterCharUID >= 1 && uid == deck.SupporterCharUID;
        if (!supporter && uid != baseline.GetCharacter(i)) return true;
    }
    return false;
}

// Only a full team has its chain order stored. A baseline that was not full counts as changed,
// whatever its order was.
void StoreChangedChain(CCharacterDeck& deck, CCharacterDeck& baseline) {
    if (deck.MemberCount() != CCharacterDeck::SlotCount) return;

    const std::vector<int>& chain = deck.GetChainSequenceList();
    if (baseline.MemberCount() != CCharacterDeck::SlotCount || chain != baseline.GetChainSequenceList()) {
        deck.SaveChainSequenceList();
    }
}

// A slot that one of the two lacks counts as empty.
template <class T>
bool SlotsDiffer(const std::vector<T>& snapshot, const std::vector<T>& deck) {
    for (size_t i = 0; i < snapshot.size(); ++i) {
        // For a snapshot {5, 7} and a deck {5}, index 1 compares 7 with 0 and differs; a snapshot
        // {5, 0} would equal the same deck.
        if (snapshot[i] != (i < deck.size() ? deck[i] : T{})) return true;
    }
    return false;
}

// Copies the slots and the blind marks only. Number and battle power are left to the caller.
void CopyLineUp(const CCharacterDeck& from, CCharacterDeck& to) {
    for (int i = 0; i < CCharacterDeck::SlotCount; ++i) to.AddCharactrer(i, from.GetCharacter(i));
    to.BlindDeck = from.BlindDeck;
}

}  // namespace

Shared<CCharacterDeck> CDeck::CurrentCharacterDeck() const {
    // The borrowed team of the first battle stands in until step 1 is behind a signed-in player.
    const CTutorialManager& tutorial = CTutorialManager::Instance();
    if (const Shared<CCharacterDeck>& borrowed = tutorial.TutorialDeck();
        borrowed && (CPlayer::UserUID() == 0 || !tutorial.IsClearStep(CTutorialManager::TUTORIAL_STEP_DUNGEON_START))) {
        return borrowed;
    }

    const int index = CurrentCharacterDeckIndex;
    // Any index outside the list gives null, so callers have to test the result. The signed size
    // keeps a negative index from turning into a huge one.
    return index >= 0 && index < std::ssize(CharacterDeckList) ? CharacterDeckList[index] : nullptr;
}

int CDeck::CurrentSlotCount() const {
    const auto slots = CPlayer::GetSlotData(SLOT_TYPE::ST_DECK);
    return slots ? slots->CurrentSlotCount : DefaultDeckCount;
}

// Only ever grows the list, so teams already there keep their members. It has to run before
// SetPlayerDeckList, which rejects numbers that have no team yet.
void CDeck::CreateDeckList() {
    // The numbers from the monad gate's upward are taken.
    const int count = std::min<int>(CurrentSlotCount(), CCharacterDeck::MonadGateDeckNum);
    while (std::ssize(CharacterDeckList) < count) {
        const auto deck = MakeShared<CCharacterDeck>();
        // Read before the push, the size is the index that the new team is about to get.
        deck->Num = uint8_t(CharacterDeckList.size());
        CharacterDeckList.push_back(deck);
    }
}

void CDeck::SetPlayerDeckList(const std::vector<WSDeckData>& decks) {
    for (const WSDeckData& data : decks) {
        if (data.Num < CharacterDeckList.size()) {
            CharacterDeckList[data.Num]->SetDeckData(data);
        } else {
            Log::Error("Not found deck slot : {}", data.Num);
        }
    }
}

std::vector<WSDeckData> CDeck::GetModifiedDeckData(const Decks& baseline) {
    // With no baseline nothing is compared: no chain order is stored and no IgnoreModify mark is
    // used up.
    if (baseline.empty()) return {};

    std::vector<WSDeckData> changed;
    for (size_t i = 0; i < CharacterDeckList.size(); ++i) {
        CCharacterDeck& deck = *CharacterDeckList[i];
        // A team beyond the end of the baseline is measured against an empty one, so it is
        // reported as soon as it has a member of the player's own.
        const auto before = i < baseline.size() ? baseline[i] : MakeShared<CCharacterDeck>();
        StoreChangedChain(deck, *before);
        // The mark is read and cleared in one step, so it suppresses a single report. The chain
        // order has been stored by then, mark or not.
        if (std::exchange(deck.IgnoreModify, false) || !OwnMembersDiffer(deck, *before)) continue;

        changed.push_back(deck.GetDeckData());
        changed.back().Num = uint8_t(i);
    }
    return changed;
}

void CDeck::RemoveSupporter() {
    for (const auto& deck : CharacterDeckList) deck->RemoveSupporter();
}

bool CDeck::IsExistCharacter(int id) const {
    return std::ranges::any_of(CharacterDeckList, [id](const auto& deck) { return deck->IsExistCharacter(id); });
}

bool CDeck::IsExistCharacterCurrentDeck(int id) const {
    const auto deck = CurrentCharacterDeck();
    return deck && deck->IsExistCharacter(id);
}

// The team of a battle

Shared<CCharacterDeck> CDeck::GetDeck() {
    // The list of a realtime match must be filled before this is called, since at() throws on an
    // empty one.
    return BattleContext::IsRealtimePvp() ? PvpRealtimeDeckList.at(0) : GetDeck(m_eDungeonTeamType);
}

Shared<CCharacterDeck> CDeck::GetDeck(DUNGEON_TEAM_TYPE type) {
    switch (type) {
        case DUNGEON_TEAM_TYPE::SideStory: return m_SideStoryDeck;
        case DUNGEON_TEAM_TYPE::PVPDefence: return m_PVPDefenceDeck;
        case DUNGEON_TEAM_TYPE::Temp: return m_TempSkillPracticeDeck;
        case DUNGEON_TEAM_TYPE::MonadGateNode: return m_MonadGateDeck;
        case DUNGEON_TEAM_TYPE::Remains:
            // The first request copies the current team, and later edits of the saved team do not
            // reach that copy. If there is no current team the result is null, and the next
            // request tries again.
            if (!m_RemainsDeck) SetRemainDeck(CurrentCharacterDeck());
            return m_RemainsDeck;
        case DUNGEON_TEAM_TYPE::WorldBoss: {
            const auto entry = CPlayer::WorldBoss().GetDeck(true);
            return entry ? entry->m_Deck : nullptr;
        }
        default: return CurrentCharacterDeck();
    }
}

void CDeck::MakeMonadGateDeck(const WSMonadGateDeckData& data) {
    m_MonadGateDeck = CCharacterDeck::FromMonadGate(std::vector<int64_t>(data.CharList.begin(), data.CharList.end()));
}

// Passing null clears the copy, after which GetDeck takes a new one from the current team.
void CDeck::SetRemainDeck(const Shared<CCharacterDeck>& deck) {
    m_RemainsDeck = deck ? MakeShared<CCharacterDeck>(deck) : nullptr;
}

Shared<CCharacterDeck> CDeck::AddPVPNPCEnemyDeck(const std::string& userKey, const std::vector<int>& npcIDs) {
    // A second call with the same key replaces the earlier team.
    return m_NPCPVPEnemyDeckDic[userKey] = CCharacterDeck::FromNPCs(npcIDs);
}

Shared<CCharacterDeck> CDeck::GetPVPNPCEnemyDeck(const std::string& userKey) const {
    if (!m_NPCPVPEnemyDeckDic.contains(userKey)) Log::Warning("not contain user UID : {}", userKey);
    return m_NPCPVPEnemyDeckDic.ValueOr(userKey);
}

// The arena's defence team

void CDeck::SetPVPDefenceDeckData(bool updateAll, bool needUpdate, const std::vector<WSPVPDeckData>& decks) {
    // Only the first record is used, and an empty list leaves the defence team as it is.
    if (!decks.empty()) UpdatePVPDefenceDeck(false, updateAll, needUpdate, decks.front());
}

void CDeck::UpdatePVPDefenceDeck(bool initial, bool updateAll, bool, const WSPVPDeckData& data) {
    if (!m_PVPDefenceDeck) m_PVPDefenceDeck = MakeShared<CCharacterDeck>();
    m_PVPDefenceDeck->SetDeckData(data);

    CPVPManager& arena = CPVPManager::Instance();
    // The first load also takes the items in use and sets up the arena manager. `initial` wins
    // over `updateAll`; with neither, the manager's deck data is not touched here.
    if (initial) {
        m_PVPDefenceDeck->SetUseItemDatas(data.ItemList);
        arena.InitPVPDefenceDeckDatas(m_PVPDefenceDeck);
    } else if (updateAll) {
        arena.UpdatePVPDefenceDeckDatas(true, m_PVPDefenceDeck, &data);
    }
    arena.IsChangeDeffenceDeck = false;
}

// Makes the defence team if there is none, because the comparison and the revert dereference it
// whenever a snapshot exists. A repeated call replaces the earlier snapshot.
void CDeck::CheckPointPVPDefenceDeck() {
    if (!m_PVPDefenceDeck) m_PVPDefenceDeck = MakeShared<CCharacterDeck>();
    m_TempDefenceDeck = MakeShared<CCharacterDeck>();
    m_TempDefenceDeck->Num = m_PVPDefenceDeck->Num;
    CopyLineUp(*m_PVPDefenceDeck, *m_TempDefenceDeck);
    m_TempDefenceDeck->BattlePower = m_PVPDefenceDeck->BattlePower;
}

bool CDeck::IsChangedPVPDefenceDeck() const {
    if (!m_TempDefenceDeck) return false;
    // The snapshot's stored power is held against one worked out now, so an unchanged line-up
    // whose power has moved also counts as changed.
    return SlotsDiffer(m_TempDefenceDeck->MemberList, m_PVPDefenceDeck->MemberList) ||
           SlotsDiffer(m_TempDefenceDeck->BlindDeck, m_PVPDefenceDeck->BlindDeck) ||
           m_TempDefenceDeck->BattlePower != m_PVPDefenceDeck->GetAvgLevelAndBattlePower().second;
}

void CDeck::RevertPVPDefenceDeck() {
    if (!m_TempDefenceDeck) return;
    // The team is emptied before the old line-up goes back in. The object itself stays, so others
    // who share it see the reverted members.
    m_PVPDefenceDeck->RemoveAll();
    CopyLineUp(*m_TempDefenceDeck, *m_PVPDefenceDeck);
    DropDefenceSnapshot();
}

void CDeck::DropDefenceSnapshot() {
    if (m_TempDefenceDeck) m_TempDefenceDeck->Release();
    m_TempDefenceDeck.Reset();
}

void CDeck::SavePVPDefenceDeck(bool updateAll, std::function<void()> callback) {
    // The snapshot goes before the team is checked, so a revert is no longer possible even when
    // nothing is sent.
    DropDefenceSnapshot();
    CPVPManager::Instance().UpdatePVPDefenceDeckDatas(updateAll);
    if (!m_PVPDefenceDeck || !IsValidDeck(m_PVPDefenceDeck->GetDeckData())) return;

    // The callback is captured by value because the answer may arrive after this method has
    // returned.
    CNetwork::ReqPvpDefenceDeckUpdate(updateAll, false, *m_PVPDefenceDeck, [callback](const auto&) {
        if (callback) callback();
    });
}

std::pair<bool, std::optional<WSDeckData>> CDeck::CheckPvpBattlePower() {
    if (!m_PVPDefenceDeck) return {false, std::nullopt};

    WSDeckData data = m_PVPDefenceDeck->GetDeckData();
    // Each call stores the present power for the next one. Starting from 0, powers of 5000, 5200
    // and 5200 give false, true and false: a previous value of 0 means there is nothing to compare
    // with.
    const int before = std::exchange(PVPDefenceDeckBattlePower, data.BattlePower);
    const bool changed = before != 0 && before != data.BattlePower;
    return {changed, std::move(data)};
}

bool CDeck::IsValidDeck(const WSDeckData& data) { return IsValidTeam(data.BattlePower, data.CharList); }

bool CDeck::IsValidDeck(const WSPVPDeckData& data) { return IsValidTeam(data.BattlePower, data.CharList); }

bool CDeck::IsValidDeck(const std::vector<WSPVPDeckData>& decks) {
    return !decks.empty() && IsValidDeck(decks.front());
}

void CDeck::RemoveAll() {
    m_eDungeonTeamType = DUNGEON_TEAM_TYPE::None;
    // Each saved team is emptied as well as dropped, so whoever still shares one sees it without
    // members. The teams below are merely let go, and other holders keep them as they were.
    for (const auto& deck : std::exchange(CharacterDeckList, {})) deck->RemoveAll();

    m_SideStoryDeck.Reset();
    m_PVPDefenceDeck.Reset();
    m_TempDefenceDeck.Reset();
    m_RemainsDeck.Reset();
    m_TempSkillPracticeDeck.Reset();
    PVPEnemyDeck.Reset();
    PvpRealtimeDeckList.clear();
    CurrentSelectCharUID = 0;
    CurrentCharacterDeckIndex = 0;
}
