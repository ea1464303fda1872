/*
 * Turns buff rows into live buffs on battle units. A request goes from a row's target type to a
 * list of units, then unit by unit through a state check and a creation roll, after which a buff
 * is built, initialized, run and either attached to the unit or released at once. The list
 * functions filter rows before they enter that path, and the team and summon functions ask the
 * units to apply their own rows. The artifact, league and realtime leader loaders create no buff:
 * they only store rows for later use. Artifact and league rows stay in the shared instance until
 * their loader runs again.
 */
#include "battle/buffs/buff_manager.h"

#include "base/format.h"
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/formula.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/pvp/pvp_tables.h"
#include "features/arena/pvp_manager.h"
#include "features/realtime/model/match.h"
#include "features/realtime/model/participant.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "player/characters/character_data.h"
#include "ui/battle/hud_boss_gauge.h"

#include <algorithm>
#include <functional>

CBuffManager& CBuffManager::Instance() {
    static CBuffManager instance;
    return instance;
}

Shared<CBuff> CBuffManager::CreateBuffInstance() const { return MakeShared<CBuff>(); }

// Both refusals are debug lines only: a release asked twice changes nothing.
void CBuffManager::ReleaseBuff(const Shared<CBuff>& buff) const {
    if (!buff) {
        CDebug::Log("CBuffManager ReleaseBuff. Buff is null.");
        return;
    }
    if (!buff->TryRelease()) CDebug::Log("CBuffManager ReleaseBuff. Buff is already released.");
}

// One unit

namespace {

// The buff type decides which state the unit must be in. A resurrection is refused on a living
// unit, and an ordinary buff is refused on a ghost even when its target type selected ghosts.
bool IsEligible(const CBuffTemplet& buff, const CCharacterBattle& unit) {
    switch (buff.Type) {
        case BUFF_TYPE::BT_RESURRECTION: return unit.IsGhost();
        case BUFF_TYPE::BT_SEALED_RESURRECTION: return unit.IsDying();
        default: return unit.IsAlive();
    }
}

}  // namespace

// Every creation in this code ends here, so the state check and the roll apply whichever way the
// unit was chosen. The roll is made per unit: a team-wide row can land on one member and miss the
// next. An ineligible unit is turned away before the roll. The caster may be null and is passed on
// as it is.
void CBuffManager::CreateBuffToTarget(Row<CBuffTemplet> templet, CCharacterBattle* caster, CCharacterBattle* unit) {
    if (!unit || !templet) return;
    if (!IsEligible(*templet, *unit)) return;
    if (!CFormula::CheckProbabilityPermille(templet->CreateRate)) return;

    const Shared<CBuff> buff = CreateBuffInstance();
    // Initialize can refuse the buff. It is then released without having run and never reaches the
    // unit's list.
    if (buff->Initialize(templet, caster, unit)) {
        buff->Run();
        // A row removed immediately has done its work in Run, so it is released and not attached.
        // Any other buff is handed to the unit only after that first Run.
        if (templet->BuffRemoveType == BUFF_REMOVE_TYPE::IMMEDIATELY)
            ReleaseBuff(buff);
        else
            unit->AddBuff(buff);
        // Done for both outcomes above, because even a buff that was not kept may have changed
        // what the gauge shows.
        if (unit->BossGauge) unit->BossGauge->StartTweenHPGauge();
    } else {
        ReleaseBuff(buff);
    }

    // This buff changes the per-turn damage cap, which keeps what the unit has taken so far.
    if (templet->BuffID == "2000090_3_1") unit->InitTurnLimitDamage(false);
}

// Target types

namespace {

using Units = std::vector<CCharacterBattle*>;

// Shared walk over a team for the helpers below. A null team counts as an empty one, so callers
// need not check. The list is taken by value and each handle is resolved at its turn, so a member
// that no longer resolves is skipped.
void EachMember(const CTeam* team, const std::function<void(CCharacterBattle&)>& action) {
    if (!team) return;
    const auto members = team->MemberList();
    for (const Handle<CCharacterBattle>& member : members) {
        if (CCharacterBattle* unit = member.Get()) action(*unit);
    }
}

// Keeps slot order. With no filter every member that resolves is returned, whether alive or not;
// CreateBuffToTarget sorts out by state later.
Units Members(const CTeam* team, const std::function<bool(const CCharacterBattle&)>& keep = {}) {
    Units units;
    EachMember(team, [&](CCharacterBattle& unit) {
        if (!keep || keep(unit)) units.push_back(&unit);
    });
    return units;
}

bool IsClass(const CCharacterBattle& unit, CHARACTER_CLASS_TYPE type) {
    return unit.CharacterData && unit.CharacterData->Class() == type;
}

bool IsElement(const CCharacterBattle& unit, CHARACTER_ELEMENT_TYPE type) {
    return unit.CharacterData && unit.CharacterData->Element() == type;
}

/// The first member with the strictly greatest value, in slot order.
Units Highest(const CTeam* team, int (CCharacterData::*stat)() const) {
    // Members are compared whatever their state. If the winner turns out not to be eligible for
    // the buff, CreateBuffToTarget drops it and no runner-up takes its place.
    CCharacterBattle* best = nullptr;
    int bestValue = 0;
    EachMember(team, [&](CCharacterBattle& unit) {
        if (!unit.CharacterData) return;
        const int value = (*unit.CharacterData.*stat)();
        // The first candidate is accepted by the null test, so a value of 0 or below can still
        // win. With 120, 150, 150 the second member is chosen, since the third is equal and not
        // greater.
        if (!best || value > bestValue) {
            best = &unit;
            bestValue = value;
        }
    });
    return best ? Units{best} : Units{};
}

// Health in ten-thousandths, rounded down: 2500 of 8000 gives 3125. The product is computed in 64
// bits because HP above 214748 times 10000 no longer fits in 32. Missing data or a maximum of 0
// gives 0 and avoids the division.
int HPRate(const CCharacterBattle& unit) {
    const int64_t maxHP = unit.CharacterData ? unit.CharacterData->MaxHP() : 0;
    return maxHP > 0 ? int(int64_t(unit.HP()) * 10000 / maxHP) : 0;
}

Units LowestHPRate(const CTeam* team) {
    CCharacterBattle* best = nullptr;
    // One above the rate of a full bar, so a unit at 10000 can still be chosen when everyone is at
    // full health. The strict comparison keeps the earlier slot on a tie.
    int bound = 10001;
    EachMember(team, [&](CCharacterBattle& unit) {
        if (const int rate = HPRate(unit); rate < bound) {
            best = &unit;
            bound = rate;
        }
    });
    return best ? Units{best} : Units{};
}

// The index is a position in the member list. A short team or an unresolved member yields no
// target, and the next slot is not tried instead.
Units Slot(const CTeam* team, size_t index) {
    if (!team || index >= team->MemberList().size()) return {};
    CCharacterBattle* unit = team->MemberList()[index].Get();
    return unit ? Units{unit} : Units{};
}

// Selecting has a side effect here: LoadDead is called on the scene even if the buff then fails
// its roll on every ghost. Without a scene only members that are already ghosts are returned.
Units Ghosts(const CTeam* team) {
    // The fallen of that side are placed on the field as ghosts first.
    if (CDungeonScene* scene = CDungeonScene::Instance(); scene && team) scene->LoadDead(team->TeamType);
    return Members(team, [](const CCharacterBattle& unit) { return unit.IsGhost(); });
}

/// The enemies that the caster's skill in use reaches.
Units SkillTargets(CCharacterBattle& caster) {
    const CSkillRecord& record = caster.SkillRecord();
    // A skill aimed at any other side yields nobody, even if the caster still holds a target from
    // before.
    if (record.SkillTargetTeamType != SKILL_TARGET_TEAM_TYPE::ENEMY) return {};
    Units units;
    switch (record.SkillRangeType) {
        case SKILL_RANGE_TYPE::SINGLE:
            if (caster.TargetCharacter) units.push_back(caster.TargetCharacter.Get());
            break;
        case SKILL_RANGE_TYPE::DOUBLE:
        case SKILL_RANGE_TYPE::DOUBLE_SPEED:
            // The main target comes before the sub target, and either may be missing, so a double
            // skill can give two, one or no units.
            if (caster.TargetCharacter) units.push_back(caster.TargetCharacter.Get());
            if (caster.SubTargetCharacter) units.push_back(caster.SubTargetCharacter.Get());
            break;
        case SKILL_RANGE_TYPE::ALL: return Members(caster.GetEnemyTeam());
        default: break;
    }
    return units;
}

// Maps a position within a block of element target types to an element. This holds only while both
// enums list the elements in the same order without gaps and the elements count from 0.
// MY_TEAM_ELEMENT_FIRE_ALL sits two after the earth entry, so it becomes element 2.
constexpr CHARACTER_ELEMENT_TYPE ElementOf(int offset) { return CHARACTER_ELEMENT_TYPE(offset); }

}  // namespace

// Own and enemy are seen from the caster. Without a caster both teams are null and the team types
// yield nobody; only types that rely on the passed target, the next striker or the turn owner can
// still give a unit. The result may hold units in any state, and an unhandled type gives an empty
// list.
std::vector<CCharacterBattle*> CBuffManager::SelectTargets(const CBuffTemplet& buff, CCharacterBattle* caster,
                                                           CCharacterBattle* target) {
    using enum BUFF_TARGET_TYPE;
    using enum CHARACTER_CLASS_TYPE;
    const CTeam* own = caster ? caster->GetTeam() : nullptr;
    const CTeam* enemy = caster ? caster->GetEnemyTeam() : nullptr;
    const auto ofClass = [](const CTeam* team, CHARACTER_CLASS_TYPE type) {
        return Members(team, [type](const CCharacterBattle& unit) { return IsClass(unit, type); });
    };
    const auto ofElement = [](const CTeam* team, CHARACTER_ELEMENT_TYPE type) {
        return Members(team, [type](const CCharacterBattle& unit) { return IsElement(unit, type); });
    };
    const auto one = [](CCharacterBattle* unit) { return unit ? Units{unit} : Units{}; };

    const BUFF_TARGET_TYPE type = buff.TargetType;
    switch (type) {
        case ME: return one(caster);
        case ME_N_ONE: {
            Units units = one(caster);
            // The comparison keeps a caster who targets itself from receiving the buff twice.
            if (target && target != caster) units.push_back(target);
            return units;
        }
        case MY_TEAM: return Members(own);
        // Takes the target as passed without comparing sides, unlike ENEMY below, so the caller
        // has to pass the right unit.
        case MY_TEAM_ONE: return one(target);
        case MY_TEAM_ONE_RANDOM: return own ? one(own->GetCharacterRandom()) : Units{};
        case ENEMY_TEAM_ONE_RANDOM: return enemy ? one(enemy->GetCharacterRandom()) : Units{};
        case MY_TEAM_ATTACKER: return ofClass(own, CCT_ATTACKER);
        case MY_TEAM_MAGE: return ofClass(own, CCT_MAGE);
        case MY_TEAM_RANGER: return ofClass(own, CCT_RANGER);
        case MY_TEAM_DEFENDER: return ofClass(own, CCT_DEFENDER);
        case MY_TEAM_PRIEST: return ofClass(own, CCT_PRIEST);
        case MY_TEAM_HIGHEST_ATK: return Highest(own, &CCharacterData::Atk);
        case MY_TEAM_HIGHEST_SPD: return Highest(own, &CCharacterData::Speed);
        case MY_TEAM_HIGHEST_MAXHP: return Highest(own, &CCharacterData::MaxHP);
        case MY_TEAM_LOWEST_HP_RATE: return LowestHPRate(own);
        case MY_TEAM_WITHOUT_ME:
            return Members(own, [caster](const CCharacterBattle& unit) { return &unit != caster; });
        // Uses a target that is already a ghost and, unlike the DEAD_ALL types, does not ask the
        // scene to load the fallen.
        case MY_TEAM_DEAD_ONE: return target && target->IsGhost() ? Units{target} : Units{};
        case MY_TEAM_DEAD_ALL: return caster ? Ghosts(own) : Units{};
        case MY_TEAM_0: return Slot(own, 0);
        case MY_TEAM_1: return Slot(own, 1);
        case MY_TEAM_2: return Slot(own, 2);
        case MY_TEAM_3: return Slot(own, 3);
        case MY_TEAM_LOWEST_DEF_WITHOUT_ME: return own ? one(own->GetLowestDefCharacterWithOutCaster(caster)) : Units{};
        case MY_TEAM_ELEMENT_EARTH_ALL:
        case MY_TEAM_ELEMENT_WATER_ALL:
        case MY_TEAM_ELEMENT_FIRE_ALL:
        case MY_TEAM_ELEMENT_LIGHT_ALL:
        case MY_TEAM_ELEMENT_DARK_ALL: return ofElement(own, ElementOf(int(type) - int(MY_TEAM_ELEMENT_EARTH_ALL)));
        // Only a scene whose current state is the battle state knows a next striker; otherwise the
        // row reaches nobody.
        case NEXT_CHAIN_STRIKER:
            if (const CDungeonScene* scene = CDungeonScene::Instance())
                if (const auto* battle = scene->GetCurrentState<CStateBattle>()) return one(battle->GetNextStriker());
            return {};
        case ENEMY: return target && caster && target->TeamType != caster->TeamType ? Units{target} : Units{};
        case ENEMY_TEAM: return Members(enemy);
        case ENEMY_TEAM_ATTACKER: return ofClass(enemy, CCT_ATTACKER);
        case ENEMY_TEAM_MAGE: return ofClass(enemy, CCT_MAGE);
        case ENEMY_TEAM_RANGER: return ofClass(enemy, CCT_RANGER);
        case ENEMY_TEAM_DEFENDER: return ofClass(enemy, CCT_DEFENDER);
        case ENEMY_TEAM_PRIEST: return ofClass(enemy, CCT_PRIEST);
        case ENEMY_TEAM_HIGHEST_ATK: return Highest(enemy, &CCharacterData::Atk);
        case ENEMY_TEAM_HIGHEST_SPD: return Highest(enemy, &CCharacterData::Speed);
        case ENEMY_TEAM_HIGHEST_MAXHP: return Highest(enemy, &CCharacterData::MaxHP);
        case ENEMY_TEAM_LOWEST_HP_RATE: return LowestHPRate(enemy);
        case ENEMY_TEAM_0: return Slot(enemy, 0);
        case ENEMY_TEAM_1: return Slot(enemy, 1);
        case ENEMY_TEAM_2: return Slot(enemy, 2);
        case ENEMY_TEAM_3: return Slot(enemy, 3);
        case ENEMY_SKILL_TARGET: return caster ? SkillTargets(*caster) : Units{};
        case ENEMY_TEAM_DEAD_ALL: return caster ? Ghosts(enemy) : Units{};
        case ENEMY_TEAM_ELEMENT_EARTH_ALL:
        case ENEMY_TEAM_ELEMENT_WATER_ALL:
        case ENEMY_TEAM_ELEMENT_FIRE_ALL:
        case ENEMY_TEAM_ELEMENT_LIGHT_ALL:
        case ENEMY_TEAM_ELEMENT_DARK_ALL:
            return ofElement(enemy, ElementOf(int(type) - int(ENEMY_TEAM_ELEMENT_EARTH_ALL)));
        case TURN_OWNER:
            if (const CDungeonScene* scene = CDungeonScene::Instance()) return one(scene->GetTurnOwnerCharacter());
            return {};
        // Own team first, then the enemy, which is also the order in which the buffs are created.
        case ALL: {
            Units units = Members(own);
            const Units others = Members(enemy);
            units.insert(units.end(), others.begin(), others.end());
            return units;
        }
        default: return {};
    }
}

void CBuffManager::CreateBuff(Row<CBuffTemplet> buff, CCharacterBattle* caster, CCharacterBattle* target,
                              bool enemyOnly) {
    if (!buff) return;
    // The enemyOnly test goes by the enum's numeric values, so renumbering the target types
    // changes which rows it drops. A row of type 5 stops here before any target is selected, while
    // one of type 24 goes on.
    const int type = int(buff->TargetType);
    // The own-team element types (23 to 27) still reach the caster's side.
    if (enemyOnly && ((type >= 1 && type <= 22) || buff->TargetType == BUFF_TARGET_TYPE::NEXT_CHAIN_STRIKER)) return;

    if (const CDungeonScene* scene = CDungeonScene::Instance(); scene && scene->IsPvpRealtime()) {
        // Gives 0 for a missing unit or missing data, so the line can be logged for a buff without
        // caster or target.
        const auto id = [](const CCharacterBattle* unit) {
            return unit && unit->CharacterData ? unit->CharacterData->ID() : 0;
        };
        CDebug::Log(Format("★ BuffCreate Try. [{0}] C : {1}, T : {2}, BuffID={3}, ID={4}, Type={5}",
                           int(buff->TargetType), id(caster), id(target), buff->BuffID, buff->ID, int(buff->Type)));
    }
    // The list is complete before the first buff is created. If a buff changes the state of a
    // later unit, that unit stays on the list, and its state is checked when its turn comes.
    for (CCharacterBattle* unit : SelectTargets(*buff, caster, target)) CreateBuffToTarget(buff, caster, unit);
}

// The optional flag has three settings: unset lets all rows through, true only debuffs, false only
// the rest. Rows are created in list order, and a row listed twice is tried twice.
void CBuffManager::CreateBuffList(const RowList<CBuffTemplet>& buffs, CCharacterBattle* caster,
                                  CCharacterBattle* target, bool enemyOnly, std::optional<bool> debuffOnly) {
    for (const auto buff : buffs) {
        if (!buff || (debuffOnly && buff->IsDebuff() != *debuffOnly)) continue;
        CreateBuff(buff, caster, target, enemyOnly);
    }
}

// Asks the reverse question of SelectTargets: does a row reach this one unit? Nobody else on its
// team is touched. Only the five broad types tested here count, so rows aimed at a class, an
// element, a slot or a highest value are skipped. A MY_TEAM row reaches the caster and its allies,
// while ME_N_ONE reaches the unit only when it is the caster itself.
void CBuffManager::CreateBuffListToTarget(const RowList<CBuffTemplet>& buffs, CCharacterBattle* caster,
                                          CCharacterBattle* unit) {
    if (!caster || !unit) return;
    using enum BUFF_TARGET_TYPE;
    for (const auto buff : buffs) {
        if (!buff) continue;
        const BUFF_TARGET_TYPE type = buff->TargetType;
        bool reaches = type == ALL;
        if (caster == unit)
            reaches |= type == ME || type == ME_N_ONE || type == MY_TEAM;
        else if (caster->TeamType == unit->TeamType)
            reaches |= type == MY_TEAM;
        else
            reaches |= type == ENEMY_TEAM;
        if (reaches) CreateBuffToTarget(buff, caster, unit);
    }
}

// The row's own target type is ignored: the caller's element and side pick the units. A null row
// is harmless, as CreateBuffToTarget returns on it.
void CBuffManager::CrateBuffTeamElement(Row<CBuffTemplet> buff, CCharacterBattle* caster,
                                        CHARACTER_ELEMENT_TYPE element, bool ownTeam) {
    if (!caster) return;
    for (CCharacterBattle* unit :
         Members(ownTeam ? caster->GetTeam() : caster->GetEnemyTeam(),
                 [element](const CCharacterBattle& member) { return IsElement(member, element); }))
        CreateBuffToTarget(buff, caster, unit);
}

void CBuffManager::CreatePassiveBuff(const CTeam& team, bool enemyOnly, std::optional<bool> debuffOnly) {
    EachMember(&team, [&](CCharacterBattle& unit) { unit.CreatePassiveBuff(enemyOnly, debuffOnly); });
}

void CBuffManager::CreateOnSpawnBuff(const CTeam& team, bool enemyOnly, std::optional<bool> debuffOnly) {
    EachMember(&team, [&](CCharacterBattle& unit) { unit.CreateOnSpawnBuff(enemyOnly, debuffOnly); });
}

void CBuffManager::CreatePassiveBuffSummoned(const std::vector<CCharacterBattle*>& units) {
    if (units.empty()) return;
    // Two full rounds, with the debuff flag false and then true. For units A and B each round runs
    // A passive, B passive, A spawn, B spawn, so all calls for one kind are done on the whole
    // group before the other kind starts.
    for (const bool debuffs : {false, true}) {
        for (CCharacterBattle* unit : units) {
            if (unit) unit->CreatePassiveBuff(false, debuffs);
        }
        for (CCharacterBattle* unit : units) {
            if (unit) unit->CreateOnSpawnBuff(false, debuffs);
        }
    }
}

// The buffs of the contents

void CBuffManager::InitializeArtifactBuff(const RowList<CArtifactTemplet>* artifacts) {
    // Cleared before the null test, so passing no artifacts empties the list and nothing carries
    // over from an earlier call.
    ArtifactBuffTempletList.clear();
    if (!artifacts) return;
    for (const Row<CArtifactTemplet>& artifact : *artifacts) {
        if (!artifact) continue;
        for (const std::string& id : artifact->OptionIDList) {
            if (id.empty()) continue;
            // An id without a row is skipped quietly. Two artifacts sharing an id add the row
            // twice.
            if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1))
                ArtifactBuffTempletList.push_back(buff);
        }
    }
}

void CBuffManager::InitializePvpLeagueBuff() {
    // Starts from empty, so calling this again replaces the rows instead of adding to them.
    PvpLeagueBuffTempletList.clear();
    for (const std::string& id : CPVPManager::Instance().GetPvpLeagueBattleBuffData()) {
        if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1))
            PvpLeagueBuffTempletList.push_back(buff);
    }
}

// The user's match info names the leader by character id, the team supplies the unit with that id,
// and the unit's class picks the buff rows. They are handed to the leader's skill manager, and no
// buff is created here.
void CBuffManager::InitializePVPRealtimeLeaderBuff(const CTeam& team, int64_t userUID) {
    if (CPVPRealTimeManager::IsNull()) {
        CDebug::LogWarning("pvprealtime manager is null");
        return;
    }
    const Shared<CPvpUserMatchInfo> user =
        CPVPRealTimeManager::Instance()->CurrentMatchInfo().GetMatchInfoByUID(userUID);
    if (!user) {
        CDebug::LogWarning("pvprealtime manager is null");
        return;
    }
    const int leaderID = user->m_nLeaderCharacterID;
    CCharacterBattle* leader = nullptr;
    for (const Handle<CCharacterBattle>& member : team.MemberList()) {
        // The test for character data also covers the class lookup further down, which reads the
        // leader's data without checking again.
        if (member && member->CharacterData && member->CharacterData->ID() == leaderID) {
            leader = member.Get();
            break;
        }
    }
    if (!leader) {
        CDebug::LogWarning(Format("charcterBattle is null. leaderCharacterID : {0}", leaderID));
        return;
    }
    RowList<CBuffTemplet> buffs;
    if (const auto leaderBuff = PvpTables::Instance().GetPVPRealTimeLeaderBuffTemplet(leader->CharacterData->Class())) {
        for (const std::string& id : leaderBuff->BuffIDList) {
            if (const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1)) buffs.push_back(buff);
        }
    }
    // Set even when the class has no leader row; the list is then empty.
    if (CSkillManager* skills = leader->SkillManager()) skills->SetPVPRealTimeLeaderBuffTempletList(std::move(buffs));
}

void CBuffManager::CheckPVPRealtimeDissonanceDebuff(const CTeam& team) {
    const Units members = Members(&team);
    // Members without character data stay in the list for the buffs below but are not counted as
    // limited.
    const int limited = int(std::ranges::count_if(members, [](const CCharacterBattle* unit) {
        return unit->CharacterData && unit->CharacterData->IsLimitCharacter();
    }));
    if (CPVPRealTimeManager::IsNull()) return;
    const auto schedule = CPVPRealTimeManager::Instance()->PVPRealTimeScheduleTemplet();
    if (!schedule) return;
    for (const std::string& id : schedule->GetDissonanceBuffIDList(limited)) {
        const auto buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1);
        if (!buff) continue;
        // Each member is caster and target at once, so a ME row lands on everyone one time. A
        // MY_TEAM row would spread on every call: four members make 16 tries.
        for (CCharacterBattle* unit : members) CreateBuff(buff, unit, unit, false);
    }
}

// Buffs are matched by the caster's UID, so the caster itself need not be present. The whole
// registry is walked, which covers both sides.
void CBuffManager::ClearBuffByCaster(int64_t casterUID) {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!manager) return;
    // A removal may make a unit leave the registry; walk a copy.
    std::vector<Handle<CCharacter>> characters;
    for (const auto& [uid, character] : manager->m_dicCharacterList) characters.push_back(character);
    for (const Handle<CCharacter>& character : characters) {
        // The cast skips characters that are not battle units and handles that no longer resolve.
        if (auto* unit = dynamic_cast<CCharacterBattle*>(character.Get())) unit->ClearBuffByCaster(casterUID);
    }
}
