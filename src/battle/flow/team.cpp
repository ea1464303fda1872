/*
 * Keeps one side of a battle: its slots, the data of units that left them, chain points and
 * per-unit totals, and answers targeting questions about the units. Add fills a slot and opens a
 * statistic record under the unit's UID; Remove empties the slot but files the unit under the
 * ghost maps until Add or SetRevivedMember brings that UID back. Slot positions double as indexes
 * into the per-slot lists and the deck's chain order, so removal leaves a gap instead of shifting
 * later units. Most queries copy the filled slots into a list, filter it, then sort it stably,
 * which lets slot order settle ties. Damage, heal and hit totals gather in the records during
 * battle, and the MVP is ranked from them.
 */
#include "battle/flow/team.h"

#include "assets/voice_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_result.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_tables.h"
#include "engine/log.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_cp.h"
#include "ui/battle/hud_skill_deck.h"

#include <algorithm>

namespace {

bool Exists(const Handle<CCharacterBattle>& unit) { return bool(unit); }

// Reads CharacterData unchecked, so the unit must have it. Callers compare the enum's numeric
// value, which makes the order of the enumerators matter.
int TypeRank(const CCharacterBattle* unit) { return int(unit->CharacterData->Type()); }

// The rate is in ten-thousandths, rounded down: 3000 of 4500 HP gives 6666. The product is widened
// first because an int would overflow above 214748 HP. A maximum of 0 gives 0, which sorts as the
// lowest rate.
int HPRateOf(const CCharacterBattle* unit) {
    const int maxHP = unit->CharacterData->MaxHP();
    return maxHP > 0 ? int(int64_t(unit->HP()) * 10000 / maxHP) : 0;
}

// Without an attacker every unit gets the same value, so this step of the sort drops out and the
// HP rate decides.
int ElementOrder(CCharacterBattle* unit, CCharacterBattle* attacker) {
    return attacker ? int(unit->CheckElementWin(attacker)) : int(ELEMENT_SUPERIORITY_TYPE::EQUAL);
}

/// Type descending, then element order, then HP rate ascending; stable, so ties keep slot order.
CCharacterBattle* FirstByTargetOrder(std::vector<CCharacterBattle*> units, CCharacterBattle* attacker, bool byType) {
    // The vector came in by value, so sorting it leaves the caller's list as it was.
    std::ranges::stable_sort(units, [&](CCharacterBattle* a, CCharacterBattle* b) {
        // Type outranks everything below it: a unit of rank 4 at full HP comes before one of rank
        // 2 that is nearly dead. With byType false the element order leads.
        if (byType && TypeRank(a) != TypeRank(b)) return TypeRank(a) > TypeRank(b);
        const int ea = ElementOrder(a, attacker), eb = ElementOrder(b, attacker);
        if (ea != eb) return ea < eb;
        return HPRateOf(a) < HPRateOf(b);
    });
    return units.empty() ? nullptr : units.front();
}

// Picks the unit with the greatest key. The comparison must stay strict for the sort to be valid,
// and equal keys keep their given order: 5, 9, 9 yields the first 9. An empty list yields null.
template <class Key>
CCharacterBattle* FirstByDescending(std::vector<CCharacterBattle*> units, Key key) {
    std::ranges::stable_sort(units, [&](CCharacterBattle* a, CCharacterBattle* b) { return key(a) > key(b); });
    return units.empty() ? nullptr : units.front();
}

// The UID may arrive as either integer width, and an int is widened. The pointer form of any_cast
// returns null on another type instead of throwing, so an unexpected argument ends as an empty
// result.
std::optional<int64_t> EventUID(const EventArgs& args) {
    if (args.empty()) return {};
    if (const auto* value = std::any_cast<int64_t>(&args[0])) return *value;
    if (const auto* value = std::any_cast<int>(&args[0])) return *value;
    return {};
}

}  // namespace

// Membership

void CTeam::Add(CCharacterBattle* unit, int insertIndex) {
    const Handle<CCharacterBattle> handle(unit);
    // An index past the end appends as well. With 4 slots, index 4 still goes through insert,
    // which has the same effect as appending.
    if (insertIndex < 0 || insertIndex > int(m_MemberList.size()))
        m_MemberList.push_back(handle);
    else
        m_MemberList.insert(m_MemberList.begin() + insertIndex, handle);
    m_SealedResurrectionList.push_back(false);
    m_DeathActionPointList.push_back(0);
    // A null unit, one without data or one with ID 0 still takes up its slot, but gets no voice
    // and no statistic record.
    if (!unit || !unit->CharacterData || unit->ID() == 0) return;
    m_MemberVoiceList.push_back(unit->CharacterData->VoiceCharacterID());
    const int64_t uid = unit->UID();
    // A record that already exists is kept, so a unit that returns under the same UID goes on from
    // its earlier totals.
    if (!m_StatisticDic.Find(uid)) m_StatisticDic.emplace(uid, MakeShared<CStatistic>());
    // The unit stands in the field again, so none of the ghost lookups may still report its UID.
    GhostMemberHp.erase(uid);
    m_GhostMemberIndexDic.erase(uid);
    m_GhostCharacterDataDic.erase(uid);
    m_GhostCharacterBattleDic.erase(uid);
}

// Files the unit under its UID in the four ghost maps, then empties the slot without erasing it,
// so the later units keep their indexes. A unit that holds no slot changes nothing.
void CTeam::Remove(CCharacterBattle* unit) {
    if (!unit) return;
    const auto found = std::ranges::find(m_MemberList, Handle<CCharacterBattle>(unit));
    if (found == m_MemberList.end()) return;
    const int index = int(found - m_MemberList.begin());
    const int64_t uid = unit->UID();
    const int maxHP = unit->CharacterData ? unit->CharacterData->MaxHP() : 0;
    // Unlike the three maps below, which take the newest value, this one keeps the first maximum
    // HP stored until Add or SetRevivedMember erases it. The value is the maximum, not the HP left
    // at removal.
    if (!GhostMemberHp.Find(uid)) GhostMemberHp.emplace(uid, maxHP);
    m_GhostMemberIndexDic.insert_or_assign(uid, index);
    m_GhostCharacterDataDic.insert_or_assign(uid, unit->CharacterData);
    m_GhostCharacterBattleDic.insert_or_assign(uid, Handle<CCharacterBattle>(unit));
    *found = {};
    // Only units on the manager's revive list are logged; the ghost data is saved for the others
    // too.
    if (const Handle<CBattleManager> manager = CBattleManager::Instance();
        manager && std::ranges::find(manager->ReviveCharacterUIDList, uid) != manager->ReviveCharacterUIDList.end())
        CDebug::LogWarningFormat("[ReviveChange] TEAM_GHOST_SAVE UID={0}, ID={1}, Team={2}, Index={3}, MaxHP={4}", uid,
                                 unit->ID(), int(TeamType), index, maxHP);
}

// Writes to the slot whether it is empty or filled. Callers can get the index from
// GetGhostMemberIndex, but must read it before this call, which erases the entry for the unit's
// UID.
void CTeam::SetRevivedMember(int index, CCharacterBattle* unit) {
    if (index < 0 || index >= int(m_MemberList.size())) return;
    m_MemberList[index] = Handle<CCharacterBattle>(unit);
    // A null unit empties the slot and leaves the ghost maps alone.
    if (!unit) return;
    const int64_t uid = unit->UID();
    GhostMemberHp.erase(uid);
    m_GhostMemberIndexDic.erase(uid);
    m_GhostCharacterDataDic.erase(uid);
    m_GhostCharacterBattleDic.erase(uid);
    CDebug::LogWarningFormat("[ReviveChange] TEAM_SLOT_RESTORE UID={0}, ID={1}, Team={2}, Index={3}", uid, unit->ID(),
                             int(TeamType), index);
}

// Replaces the handle in place, so the new unit takes over the index and with it the per-slot
// entries. Unlike Add, it registers no voice and no statistic record.
void CTeam::ChangeCharacter(CCharacterBattle* oldCharacter, CCharacterBattle* newCharacter) {
    if (!oldCharacter) return Log::Warning("_OldCharacter is null");
    if (!newCharacter) return Log::Warning("_NewCharacter is null");
    const auto found = std::ranges::find(m_MemberList, Handle<CCharacterBattle>(oldCharacter));
    if (found != m_MemberList.end()) *found = Handle<CCharacterBattle>(newCharacter);
}

// The statistic records and the chain points outlive this call, so units of a cleared deck still
// count in GetTotalContribution and in the record-based MVP ranking.
void CTeam::Clear() {
    m_MemberList.clear();
    m_SealedResurrectionList.clear();
    m_DeathActionPointList.clear();
    m_GhostMemberIndexDic.clear();
    m_GhostCharacterDataDic.clear();
    m_GhostCharacterBattleDic.clear();
}

// A result of 0 can mean the first slot or no slot at all, so it does not prove membership;
// GetCharacter on the index tells the two apart.
int CTeam::GetIndex(const CCharacterBattle* unit) const {
    for (size_t i = 0; i < m_MemberList.size(); ++i)
        if (unit && m_MemberList[i] == unit) return int(i);
    return 0;
}

// An index out of range and an empty slot both give null, which lets callers pass stored positions
// such as -1 unchecked.
CCharacterBattle* CTeam::GetCharacter(int index) const {
    if (index < 0 || index >= int(m_MemberList.size())) return nullptr;
    return m_MemberList[index].Get();
}

bool CTeam::IsExist(int index) const { return GetCharacter(index) != nullptr; }

// Searches the filled slots only, dead units included. After Remove the UID is no longer found
// here; the ghost lookups answer for it.
CCharacterBattle* CTeam::GetCharacterByUID(int64_t uid) const {
    for (const auto& unit : m_MemberList)
        if (unit && unit->UID() == uid) return unit.Get();
    return nullptr;
}

// Several members may share an ID, and the lowest slot wins; use the UID to find one particular
// unit.
CCharacterBattle* CTeam::GetCharacterByID(int id) const {
    for (const auto& unit : m_MemberList)
        if (unit && unit->ID() == id) return unit.Get();
    return nullptr;
}

// Gives the slot a unit held when it was removed, or -1 if the UID has no ghost entry, which is
// also the case after its revival.
int CTeam::GetGhostMemberIndex(int64_t uid) const {
    const int* index = m_GhostMemberIndexDic.Find(uid);
    return index ? *index : -1;
}

Shared<CCharacterData> CTeam::GetGhostCharacterData(int64_t uid) const {
    const Shared<CCharacterData>* data = m_GhostCharacterDataDic.Find(uid);
    return data ? *data : nullptr;
}

CCharacterBattle* CTeam::GetGhostCharacterBattle(int64_t uid) const {
    const Handle<CCharacterBattle>* unit = m_GhostCharacterBattleDic.Find(uid);
    return unit ? unit->Get() : nullptr;
}

// Searches the map by value, since it is keyed by UID. If several ghosts left from the same slot,
// the first entry met is returned.
Shared<CCharacterData> CTeam::GetGhostCharacterDataByIndex(int index) const {
    for (const auto& [uid, slot] : m_GhostMemberIndexDic)
        if (slot == index) return GetGhostCharacterData(uid);
    return nullptr;
}

// Counts filled slots, not the length of the list: four slots with one empty give 3.
int CTeam::MemberCount() const { return int(std::ranges::count_if(m_MemberList, Exists)); }

// Per slot

void CTeam::SetDeathActionPoint(const CCharacterBattle* unit, int actionPoint) {
    const size_t index = size_t(GetIndex(unit));
    // The list can be shorter than the member list after ClearDeathActionPointList. A write is
    // then dropped, and the getter below answers 0.
    if (index < m_DeathActionPointList.size()) m_DeathActionPointList[index] = actionPoint;
}

int CTeam::GetDeathActionPoint(const CCharacterBattle* unit) const {
    const size_t index = size_t(GetIndex(unit));
    return index < m_DeathActionPointList.size() ? m_DeathActionPointList[index] : 0;
}

void CTeam::SetSealedResurrection(const CCharacterBattle* unit) {
    const size_t index = size_t(GetIndex(unit));
    // No method here lowers a single flag again; the flags go with Clear or change as a whole when
    // the deck change swaps the lists.
    if (index < m_SealedResurrectionList.size()) m_SealedResurrectionList[index] = true;
}

// An index out of range counts as not sealed. The check matters because the swapped-in list may
// have another length than the member list.
bool CTeam::IsSealedResurrection(int index) const {
    return index >= 0 && index < int(m_SealedResurrectionList.size()) && m_SealedResurrectionList[index];
}

// The whole team. Each walks a snapshot, since a member's reaction may empty its own slot.

namespace {

// Dead units that still hold a slot are included, so callers that want the living must test
// IsAlive. The result has no gaps, so its indexes are not slot indexes.
std::vector<CCharacterBattle*> Existing(const std::vector<Handle<CCharacterBattle>>& members) {
    std::vector<CCharacterBattle*> units;
    for (const auto& unit : members)
        if (unit) units.push_back(unit.Get());
    return units;
}

}  // namespace

void CTeam::InitializeActionPoint() {
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit->IsAlive()) unit->InitializeActionPoint();
}

// A team with no slots, or with only empty ones, counts as annihilated too, because none_of holds
// for an empty range.
bool CTeam::IsAnnihilation() const {
    return std::ranges::none_of(m_MemberList, [](const auto& unit) { return unit && unit->IsAlive(); });
}

// Brings down everyone except the bosses. Each unit loses its buffs first, then its whole HP (350
// HP is passed as -350), and is then set dead and given the fly reaction.
void CTeam::BossKill() {
    for (CCharacterBattle* unit : Existing(m_MemberList)) {
        if (unit->IsBoss()) continue;
        unit->ClearBuff();
        unit->AddHP(-unit->HP(), false, true);
        unit->SetDie();
        unit->ChangeDamageReactState(DAMAGE_REACT_TYPE::DRT_FLY, false);
    }
}

void CTeam::SetVisible(bool visible) {
    for (CCharacterBattle* unit : Existing(m_MemberList)) unit->SetVisible(visible);
}

void CTeam::SetVisibleBuffEffect(bool visible) {
    for (CCharacterBattle* unit : Existing(m_MemberList)) unit->SetVisibleBuffEffect(visible);
}

void CTeam::PlayAnimation(ANIMATION_TYPE type, bool flag) {
    for (CCharacterBattle* unit : Existing(m_MemberList)) unit->PlayAnimation(type, flag);
}

void CTeam::InitTurnLimitDamage() {
    for (CCharacterBattle* unit : Existing(m_MemberList)) unit->InitTurnLimitDamage(true);
}

void CTeam::SetTurnTargetEffect(bool on, CCharacterBattle* attacker, bool isAttack) {
    for (CCharacterBattle* unit : Existing(m_MemberList)) {
        // The effect is held back only for an attack by a known attacker that may not select the
        // unit. Such units are switched off explicitly, so an effect left from an earlier call
        // does not stay on.
        const bool show = on && !(isAttack && attacker && !CheckSelectable(attacker, unit));
        unit->SetTurnTargetEffect(show, attacker);
    }
}

void CTeam::PlayVictoryDefeatVoice(bool victory) {
    // The voice manager's pick avoids the member who spoke last, where the team has another.
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    if (!voices) return;
    const int pick = voices->GetDeckRandomIndex(m_MemberVoiceList);
    // Both values mean that there is no voice to play.
    if (pick == 0 || pick == -1) return;
    voices->PlaySoundVoicePrevStop(pick, victory ? VOICE_TYPE::VT_BATTLE_RESULT : VOICE_TYPE::VT_DEFEAT);
}

// Gives a unit that has come back its scene buff. The UID is looked up in this team alone, so an
// event about a unit of the other side does nothing here.
void CTeam::HandleEvent(IEventType type, const EventArgs& args) {
    if (type != IEventType::CHARACTER_RESURRECTION && type != IEventType::CHARACTER_REVIVAL) return;
    const std::optional<int64_t> uid = EventUID(args);
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!uid || !scene) return;
    if (CCharacterBattle* unit = GetCharacterByUID(*uid)) scene->CreateDungeonSceneBuff(unit);
}

// Chain points and chain order

void CTeam::SetCP(int cp) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    // Without a scene, before chains are unlocked and in both kinds of PvP, the points keep their
    // old value.
    if (!scene || !scene->IsBattleChainUnLock || scene->IsPvp() || scene->IsPvpRealtime()) return;
    const int before = m_nCP;
    m_nCP = std::clamp(cp, 0, 1000);
    // The value is already stored at this point, so the other side gathers points as well; only
    // the user's team shows them, and only while the panels exist.
    if (TeamType != TEAM_TYPE::USER || !CHudSkillDeckPanel::Instance() || !scene->Hud || !scene->Hud->m_HudCP) return;
    scene->Hud->m_HudCP->SetCP(m_nCP);
    // Shows the gain after clamping: going from 950 to a requested 1050 stores 1000 and shows 50.
    // A loss updates the gauge without a popup.
    if (m_nCP > before) scene->Hud->m_HudCP->AddShowCP(m_nCP - before);
}

// Turns the strikers into slot positions, matched by ID, and stores them in the player's deck
// instead of in the team. A null or absent striker becomes -1, so the list keeps the length and
// order of the input.
void CTeam::SetChainSequenceList(const std::vector<CCharacterBattle*>& strikers) {
    std::vector<int> positions;
    for (const CCharacterBattle* striker : strikers) {
        int position = -1;
        for (size_t i = 0; i < m_MemberList.size() && striker; ++i)
            if (m_MemberList[i] && m_MemberList[i]->ID() == striker->ID()) {
                position = int(i);
                break;
            }
        positions.push_back(position);
    }
    if (const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck()) deck->SetChainSequenceList(positions, true);
}

// Rebuilds the list from the deck's positions on each call, skipping -1 and empty slots. The
// reference points at the member list itself, so the next call changes what an earlier caller
// still holds.
const std::vector<Handle<CCharacterBattle>>& CTeam::GetChainSequenceList() {
    m_SkillChainSequenceList.clear();
    const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck();
    if (!deck) return m_SkillChainSequenceList;
    for (const int index : deck->GetChainSequenceList())
        if (CCharacterBattle* unit = GetCharacter(index)) m_SkillChainSequenceList.emplace_back(unit);
    return m_SkillChainSequenceList;
}

// Reads the list as GetChainSequenceList last built it, so call that first after a change of order
// or members. The result is a place in the chain, not a slot.
int CTeam::GetMyChainSequence(const CCharacterBattle* unit) const {
    for (size_t i = 0; i < m_SkillChainSequenceList.size(); ++i)
        if (unit && m_SkillChainSequenceList[i] == unit) return int(i);
    return -1;
}

// Needs 100 points, the same bound as IsEnoughCP, and at least four members able to use their
// strike skill at this moment.
bool CTeam::CanUseSkillChain() const {
    if (m_nCP < 100) return false;
    int strikers = 0;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit->CanUseStrikeSkill()) ++strikers;
    return strikers >= 4;
}

// Statistics

void CTeam::AddTotalHit(int64_t uid, int amount) {
    // Amounts for a UID that was never added are dropped, as no record is created here. The same
    // holds for heals and damage.
    if (const Shared<CStatistic> record = GetContributionByUID(uid)) record->TotalHit += amount;
}

void CTeam::AddTotalHeal(int64_t uid, int amount) {
    if (const Shared<CStatistic> record = GetContributionByUID(uid)) record->TotalHeal += amount;
}

void CTeam::AddTotalDamage(int64_t uid, int amount) {
    // What the world boss's finish attack deals is not the defenders' doing.
    if (const CDungeonScene* scene = CDungeonScene::Instance();
        scene && scene->IsWorldBoss() && scene->IsUseWorldBossFinishAttack)
        return;
    if (const Shared<CStatistic> record = GetContributionByUID(uid)) record->TotalDamage += amount;
}

// The caller shares the team's own record and gets no copy, which is how the methods above write
// their totals through it.
Shared<CStatistic> CTeam::GetContributionByUID(int64_t uid) const {
    const Shared<CStatistic>* record = m_StatisticDic.Find(uid);
    return record ? *record : nullptr;
}

std::tuple<int64_t, int64_t, int64_t> CTeam::GetTotalContribution() const {
    // The records hold int totals; adding them up in 64 bits keeps the sum of several large ones
    // from overflowing.
    int64_t hit = 0, damage = 0, heal = 0;
    for (const auto& [uid, record] : m_StatisticDic) {
        hit += record->TotalHit;
        damage += record->TotalDamage;
        heal += record->TotalHeal;
    }
    return {hit, damage, heal};
}

namespace {

/// The greatest total, the first added on a tie; 0 when there is no record.
int64_t TopContributorUID(const OrderedMap<int64_t, Shared<CStatistic>>& records) {
    int64_t best = 0;
    int bestTotal = 0;
    // Lets the first record win even when its total is 0, which a plain comparison with bestTotal
    // would refuse.
    bool found = false;
    for (const auto& [uid, record] : records) {
        // Total is not kept up to date as amounts are added, so it must be summed before it is
        // compared.
        record->SumUp();
        if (found && record->Total <= bestTotal) continue;
        best = uid;
        bestTotal = record->Total;
        found = true;
    }
    return best;
}

/// The hero that a tutorial battle is about, in the last place that holds it; null outside those battles.
CCharacterBattle* TutorialFocus(const CDungeonScene& scene, const std::vector<Handle<CCharacterBattle>>& members) {
    const int focus = scene.DungeonTemplet ? CTutorialManager::DungeonFocusCharacterID(scene.DungeonTemplet->ID) : 0;
    if (focus == 0) return nullptr;
    CCharacterBattle* last = nullptr;
    for (CCharacterBattle* unit : Existing(members))
        if (unit->ID() == focus) last = unit;
    return last;
}

}  // namespace

// Tries the result state's stored MVP, then the tutorial's hero, then the best member still in a
// slot, and last the records of all units. With alive true the last step is skipped outside the
// world boss battle. The call can have side effects: it may remove the unit and put a ghost in its
// place.
CCharacterBattle* CTeam::GetMVP(bool alive) {
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return nullptr;
    // The result state names the MVP once, and every later question gets the same answer.
    if (scene->GetCurrentState() == BATTLE_STATE::RESULT)
        if (const auto* result = static_cast<const CStateResult*>(scene->m_StateMachine->CurState().Get());
            result->m_MVP)
            return result->m_MVP.Get();

    // The tutorial's battles crown the hero they are about.
    CCharacterBattle* mvp = TutorialFocus(*scene, m_MemberList);
    if (!mvp && !scene->IsWorldBoss()) {
        int bestTotal = 0;
        for (CCharacterBattle* unit : Existing(m_MemberList)) {
            const Shared<CStatistic> record = GetContributionByUID(unit->UID());
            if (!record) continue;
            record->SumUp();
            // The first member with a record is taken whatever its total, and a later one must
            // exceed it, so the lower slot wins a tie.
            if (mvp && record->Total <= bestTotal) continue;
            mvp = unit;
            bestTotal = record->Total;
        }
    }
    // In the world boss battle the records decide, even over the tutorial's hero: decks that left the field count.
    if ((!mvp && !alive) || scene->IsWorldBoss()) {
        // Drops a tutorial hero chosen above. If there are no records either, the world boss
        // battle has no MVP.
        mvp = nullptr;
        if (!m_StatisticDic.empty()) {
            const int64_t uid = TopContributorUID(m_StatisticDic);
            const Handle<CBattleManager> manager = CBattleManager::Instance();
            CCharacterBattle* registered =
                manager ? dynamic_cast<CCharacterBattle*>(manager->GetCharacter(uid)) : nullptr;
            // A unit the manager still knows is used as it is; for any other a ghost is requested
            // from the scene by UID.
            mvp = registered ? registered : scene->GetGhostCharacter(uid, 0, 0);
        }
    }
    if (!mvp) return nullptr;

    // The MVP is shown in its unchanged form.
    const Row<CCharacterChangeTemplet> change = CharacterTables::Instance().GetCharacterChangeTemplet(mvp->ID());
    if (!change) return mvp;
    // The UID and costume are read before Remove, because the ghost is built from them afterwards.
    // The costume is looked up only if the unit stands in its changed form; otherwise 0 is passed.
    const int64_t uid = mvp->UID();
    const int costume = mvp->ID() == change->ChangeCharacterID ? scene->GetOriginalCharacterCostumeID(mvp) : 0;
    mvp->Remove();
    return scene->GetGhostCharacter(uid, change->ID, costume);
}

// Works from the records and the deck data alone and returns a character ID, so it needs neither a
// scene nor units in the field. No records, no deck or an unknown UID gives 0.
int CTeam::GetMVPSimulator() {
    if (m_StatisticDic.empty()) return 0;
    const int64_t uid = TopContributorUID(m_StatisticDic);
    const Shared<CCharacterDeck> deck =
        TeamType == TEAM_TYPE::USER ? CPlayer::Deck().GetDeck() : CPlayer::Deck().PVPEnemyDeck;
    const Shared<CCharacterData> data = deck ? deck->GetCharacterDataByUID(uid) : nullptr;
    return data ? data->ID() : 0;
}

// Queries

bool CTeam::CheckSelectable(const CCharacterBattle* active, const CCharacterBattle* unit) {
    // This test comes first, so without an acting unit even a null unit passes. With one, units of
    // its own side are allowed even in stealth, and those of the other side only out of it.
    if (!active) return true;
    if (!unit) return false;
    if (active->TeamType != unit->TeamType) return !const_cast<CCharacterBattle*>(unit)->CheckStealth();
    return true;
}

CCharacterBattle* CTeam::GetBoss() const {
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (TypeRank(unit) > 3) return unit;
    return nullptr;
}

// The bound is one lower than in GetBoss, so whatever that finds qualifies here too. Slot order
// decides, not rank: with ranks 3 and 4 in that order, this returns the 3 and GetBoss the 4.
CCharacterBattle* CTeam::GetOverNamed() const {
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (TypeRank(unit) > 2) return unit;
    return nullptr;
}

// Null when the turn belongs to the other side, or when its owner is dead.
CCharacterBattle* CTeam::GetTurnOwner() const {
    const CDungeonScene* scene = CDungeonScene::Instance();
    const CCharacterBattle* owner = scene ? scene->GetTurnOwnerCharacter() : nullptr;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit->IsAlive() && unit == owner) return unit;
    return nullptr;
}

CCharacterBattle* CTeam::GetFirstCharacter(const CCharacterBattle* active, const CCharacterBattle* except) const {
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit != except && CheckSelectable(active, unit)) return unit;
    return nullptr;
}

CCharacterBattle* CTeam::GetLastCharacter() const {
    for (auto it = m_MemberList.rbegin(); it != m_MemberList.rend(); ++it)
        if (*it) return it->Get();
    return nullptr;
}

// An acting unit whose option puts the boss first gets the unit from GetOverNamed before any class
// is compared. Otherwise the first unit of the class out of stealth is taken, with GetOverNamed's
// result, possibly null, as the fallback.
CCharacterBattle* CTeam::GetCharacterByClass(const CCharacterBattle* active, CHARACTER_CLASS_TYPE classType) const {
    if (classType == CHARACTER_CLASS_TYPE::CCT_NONE || classType == CHARACTER_CLASS_TYPE::CCT_MAX) return nullptr;
    CCharacterBattle* overNamed = GetOverNamed();
    if (overNamed && active && active->CharacterData &&
        active->CharacterData->GetCharacterOption().m_eAimTheBossFirst != AUTO_PLAY_TYPE::OFF)
        return overNamed;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit->CharacterData && !unit->CheckStealth() && unit->CharacterData->Class() == classType) return unit;
    return overNamed;
}

// Returns all the candidates, strongest attack first, so the caller can take as many as it needs.
std::vector<CCharacterBattle*> CTeam::GetCharacterBestAttack(const CCharacterBattle* except) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit != except && unit->CanUseBackupSkill()) units.push_back(unit);
    std::ranges::stable_sort(units, [](CCharacterBattle* a, CCharacterBattle* b) {
        return a->CharacterData->Atk() > b->CharacterData->Atk();
    });
    return units;
}

CCharacterBattle* CTeam::GetCharacterHightSpeed(const CCharacterBattle* except) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit != except) units.push_back(unit);
    return FirstByDescending(units, [](CCharacterBattle* u) { return u->CharacterData->Speed(); });
}

// Battle power only separates units of equal type: rank 2 with power 10 comes before rank 1 with
// power 900.
CCharacterBattle* CTeam::GetCharacterBestBattlePower(const CCharacterBattle* attacker) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (CheckSelectable(attacker, unit)) units.push_back(unit);
    std::ranges::stable_sort(units, [](CCharacterBattle* a, CCharacterBattle* b) {
        if (TypeRank(a) != TypeRank(b)) return TypeRank(a) > TypeRank(b);
        return a->CharacterData->BattlePower() > b->CharacterData->BattlePower();
    });
    return units.empty() ? nullptr : units.front();
}

CCharacterBattle* CTeam::GetGhost() const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit->IsGhost()) units.push_back(unit);
    return FirstByDescending(units, [](CCharacterBattle* u) { return u->CharacterData->BattlePower(); });
}

CCharacterBattle* CTeam::GetCharacterNeedHeal(const CCharacterBattle* active, int threshold) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList)) {
        if (!CheckSelectable(active, unit)) continue;
        // The threshold is in thousandths of the maximum HP, and below 1 it filters nothing. With
        // 500 and a maximum of 2000, a unit at 1000 HP stays (1000000 against 1000000), while one
        // at 1001 is skipped.
        if (threshold >= 1) {
            const int64_t maxHP = unit->CharacterData->MaxHP();
            if (maxHP < 1 || int64_t(threshold) * maxHP < int64_t(unit->HP()) * 1000) continue;
        }
        units.push_back(unit);
    }
    std::ranges::stable_sort(units, [](CCharacterBattle* a, CCharacterBattle* b) { return HPRateOf(a) < HPRateOf(b); });
    return units.empty() ? nullptr : units.front();
}

CCharacterBattle* CTeam::GetCharacteHasDeBuff(const CCharacterBattle* attacker) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (CheckSelectable(attacker, unit) && !unit->GetBuffList(true).empty()) units.push_back(unit);
    // The cast is needed because the element check is called on non-const units.
    return FirstByTargetOrder(units, const_cast<CCharacterBattle*>(attacker), true);
}

CCharacterBattle* CTeam::GetCharacterBuffType(BUFF_TYPE buffType, const CCharacterBattle* attacker) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (CheckSelectable(attacker, unit) && !unit->GetBuffListByType(buffType).empty()) units.push_back(unit);
    return FirstByTargetOrder(units, const_cast<CCharacterBattle*>(attacker), true);
}

CCharacterBattle* CTeam::GetCharacterAttackTarget(const CCharacterBattle* attacker) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (CheckSelectable(attacker, unit)) units.push_back(unit);
    return FirstByTargetOrder(units, const_cast<CCharacterBattle*>(attacker), true);
}

// Takes the same candidates as GetCharacterAttackTarget but leaves type out, so a plain unit with
// the better element order goes before a boss.
CCharacterBattle* CTeam::GetCharacterElement(const CCharacterBattle* attacker) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (CheckSelectable(attacker, unit)) units.push_back(unit);
    return FirstByTargetOrder(units, const_cast<CCharacterBattle*>(attacker), false);
}

std::vector<CCharacterBattle*> CTeam::GetCharacterListInSpeedOrder() const {
    std::vector<CCharacterBattle*> units = Existing(m_MemberList);
    std::ranges::stable_sort(units, [](CCharacterBattle* a, CCharacterBattle* b) {
        return a->CharacterData->Speed() > b->CharacterData->Speed();
    });
    return units;
}

namespace {

// Considers living units only, unlike FirstByDescending, and finds the best in one pass. If better
// is strict, the earlier unit keeps its place on a tie.
template <class Better>
CCharacterBattle* OnePassPick(const std::vector<CCharacterBattle*>& units, const CCharacterBattle* except,
                              Better better) {
    CCharacterBattle* pick = nullptr;
    for (CCharacterBattle* unit : units)
        if (unit->IsAlive() && unit != except && (!pick || better(unit, pick))) pick = unit;
    return pick;
}

}  // namespace

CCharacterBattle* CTeam::GetHighestATKCharacter() const {
    return OnePassPick(Existing(m_MemberList), nullptr, [](CCharacterBattle* a, CCharacterBattle* b) {
        return a->CharacterData->Atk() > b->CharacterData->Atk();
    });
}

// Differs from GetCharacterHightSpeed, which excepts a given unit but also accepts the dead.
CCharacterBattle* CTeam::GetHighestSPDCharacter() const {
    return OnePassPick(Existing(m_MemberList), nullptr, [](CCharacterBattle* a, CCharacterBattle* b) {
        return a->CharacterData->Speed() > b->CharacterData->Speed();
    });
}

// The caster is left out by pointer; a null caster leaves nobody out.
CCharacterBattle* CTeam::GetLowestDefCharacterWithOutCaster(const CCharacterBattle* caster) const {
    return OnePassPick(Existing(m_MemberList), caster, [](CCharacterBattle* a, CCharacterBattle* b) {
        return a->CharacterData->Def() < b->CharacterData->Def();
    });
}

int CTeam::GetElementCount(CHARACTER_ELEMENT_TYPE element) const {
    return int(std::ranges::count_if(m_MemberList, [element](const Handle<CCharacterBattle>& unit) {
        return unit && unit->CharacterData && unit->CharacterData->Element() == element;
    }));
}

CCharacterBattle* CTeam::GetCharacterRandom() const {
    const std::vector<CCharacterBattle*> units = Existing(m_MemberList);
    // An empty team takes no draw, so both clients of a real-time battle stay in step whatever the range.
    if (units.empty()) return nullptr;
    // The drawn number indexes the list without gaps. With slots A, empty, C the bounds are 0 and
    // 1, and 1 means C. A lone unit still costs a draw, which keeps the random sequence the same.
    const int drawn = CFormula::GetBattleRandomRange(0, MemberCount() - 1);
    return drawn >= 0 && drawn < int(units.size()) ? units[size_t(drawn)] : nullptr;
}

CCharacterBattle* CTeam::GetCharacterRandomExceptOne(const CCharacterBattle* except) const {
    if (MemberCount() < 2) return nullptr;
    // The upper bound is the last index once one unit is gone: four units leave three, at 0 to 2.
    // This relies on the excepted unit being in the team.
    const int drawn = CFormula::GetBattleRandomRange(0, MemberCount() - 2);
    std::vector<CCharacterBattle*> units = Existing(m_MemberList);
    std::erase(units, except);
    return drawn >= 0 && drawn < int(units.size()) ? units[size_t(drawn)] : nullptr;
}

// Among several units that can share damage, the one with the greatest maximum HP takes the role,
// whatever its current HP.
CCharacterBattle* CTeam::GetCharacterSharedDamage() const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit->FindBuffShareDamage()) units.push_back(unit);
    return FirstByDescending(units, [](CCharacterBattle* u) { return u->CharacterData->MaxHP(); });
}

// The buff is looked up for this caster, so the same team can give different lists for different
// casters. The units come in slot order.
std::vector<CCharacterBattle*> CTeam::GetCharactersMultiSharedDamage(const CCharacterBattle* caster) const {
    std::vector<CCharacterBattle*> units;
    for (CCharacterBattle* unit : Existing(m_MemberList))
        if (unit->FindBuffShareMultiDamage(const_cast<CCharacterBattle*>(caster))) units.push_back(unit);
    return units;
}
