#include "assets/resource_manager.h"
#include "battle/buffs/buff.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/units/character_battle.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/templet_manager.h"
#include "engine/log.h"
#include "engine/pending.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"

#include <algorithm>
#include "ui/battle/hud_turn_sequence.h"

namespace {

template <class... Args>
void LogReviveChange(fmt::format_string<Args...> format, Args&&... args) {
    Log::Warning("[ReviveChange] {}", fmt::vformat(format, fmt::make_format_args(args...)));
}

std::vector<int64_t>& ReviveList() { return CBattleManager::Instance()->ReviveCharacterUIDList; }

/// The model a unit shows as another character: the change costume's when its costume has one.
std::string ChangeModelName(const CCharacterData* data, int targetID, int& costumeID) {
    costumeID = 0;
    Pending("the change costume of a character");
    (void)data;
    const Row<CCharacterTemplet> target = CTempletManager::Instance().GetCharacterTemplet(targetID);
    return target ? std::to_string(target->ModelID) : std::string();
}

}  // namespace

// The revive list: fallen units that come back as another character, one at a time.

bool CStateBattle::TryRunReviveChangeCharacter() {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!manager || manager->ReviveCharacterUIDList.empty()) return false;
    std::vector<int64_t>& list = ReviveList();
    LogReviveChange("TICK_CHECK ListCount={0}, CurSubState={1}", list.size(), EnumName(CurSubState));
    for (size_t i = 0; i < list.size();) {
        const int64_t uid = list[i];
        CReviveChangeCharacterContext context;
        bool keepWaiting = false;
        if (TryBuildReviveChangeCharacterContext(uid, context, keepWaiting)) {
            LogReviveChange("TICK_RUN UID={0}, OldID={1}, TargetID={2}, Team={3}, Index={4}", uid,
                            context.OldCharacterData ? context.OldCharacterData->ID() : 0, context.ChangeTargetID,
                            context.Team ? int(context.Team->TeamType) : -1, context.TeamIndex);
            list.erase(list.begin() + std::ptrdiff_t(i));
            StartReviveChangeCharacter(std::move(context));
            return true;
        }
        if (keepWaiting) {
            LogReviveChange("TICK_KEEP_WAIT UID={0}", uid);
            ++i;
        } else {
            LogReviveChange("TICK_REMOVE_INVALID UID={0}", uid);
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
    return false;
}

bool CStateBattle::HasRunnableReviveChangeCharacter() const {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!manager) return false;
    std::vector<int64_t>& list = ReviveList();
    for (size_t i = 0; i < list.size();) {
        CReviveChangeCharacterContext context;
        bool keepWaiting = false;
        if (const_cast<CStateBattle*>(this)->TryBuildReviveChangeCharacterContext(list[i], context, keepWaiting)) {
            LogReviveChange("RESULT_GUARD_RUNNABLE UID={0}", list[i]);
            return true;
        }
        if (keepWaiting) {
            ++i;
            continue;
        }
        LogReviveChange("RESULT_GUARD_REMOVE_INVALID UID={0}", list[i]);
        list.erase(list.begin() + std::ptrdiff_t(i));
    }
    return false;
}

bool CStateBattle::IsPendingReviveChangeCharacter(const CCharacterBattle* unit) const {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return unit && manager &&
           std::ranges::find(manager->ReviveCharacterUIDList, unit->UID()) != manager->ReviveCharacterUIDList.end();
}

bool CStateBattle::TryBuildReviveChangeCharacterContext(int64_t uid, CReviveChangeCharacterContext& context,
                                                        bool& keepWaiting) {
    keepWaiting = false;
    if (uid == 0) {
        LogReviveChange("BUILD_FAIL_ZERO_UID");
        return false;
    }
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return false;

    int index = -1;
    for (CTeam* team : {&scene->m_UserTeam, &scene->m_EnemyTeam}) {
        CCharacterBattle* member = team->GetCharacterByUID(uid);
        if (!member) continue;
        index = team->GetIndex(member);
        const auto states = std::make_tuple(member->IsAlive(), member->IsDying(), member->IsDead(), member->IsGhost());
        if (member->IsAlive()) {
            keepWaiting = true;
            LogReviveChange(
                "BUILD_WAIT_ALIVE UID={0}, ID={1}, Team={2}, Index={3}, IsAlive={4}, IsDying={5}, "
                "IsDead={6}, IsGhost={7}",
                uid, member->ID(), int(team->TeamType), index, std::get<0>(states), std::get<1>(states),
                std::get<2>(states), std::get<3>(states));
            return false;
        }
        LogReviveChange(
            "BUILD_FOUND_MEMBER UID={0}, ID={1}, Team={2}, Index={3}, IsAlive={4}, IsDying={5}, "
            "IsDead={6}, IsGhost={7}",
            uid, member->ID(), int(team->TeamType), index, std::get<0>(states), std::get<1>(states),
            std::get<2>(states), std::get<3>(states));
        context.Team = team;
        context.OldCharacterData = member->CharacterData;
        break;
    }
    if (!context.Team) {
        for (CTeam* team : {&scene->m_UserTeam, &scene->m_EnemyTeam}) {
            const int ghostIndex = team->GetGhostMemberIndex(uid);
            if (ghostIndex < 0 || ghostIndex >= int(team->MemberList().size()) || team->IsExist(ghostIndex)) continue;
            index = ghostIndex;
            context.Team = team;
            context.OldCharacterBattle = Handle<CCharacterBattle>(team->GetGhostCharacterBattle(uid));
            context.OldCharacterData = team->GetGhostCharacterData(uid);
            const bool hasGhostData = bool(context.OldCharacterData);
            if (team->TeamType == TEAM_TYPE::USER) {
                if (!context.OldCharacterData)
                    if (const Shared<CCharacterDeck> deck = CPlayer::Deck().GetDeck())
                        context.OldCharacterData = deck->GetCharacterDataByUID(uid);
                LogReviveChange("BUILD_FOUND_USER_GHOST UID={0}, ID={1}, Index={2}, HasGhostData={3}", uid,
                                context.OldCharacterData ? context.OldCharacterData->ID() : 0, index, hasGhostData);
            } else {
                if (!context.OldCharacterData) Pending("the spawn data of a fallen enemy");
                LogReviveChange("BUILD_FOUND_ENEMY_GHOST UID={0}, ID={1}, Index={2}, HasGhostData={3}", uid,
                                context.OldCharacterData ? context.OldCharacterData->ID() : 0, index, hasGhostData);
            }
            break;
        }
    }
    if (!context.Team || !context.OldCharacterData || index < 0) {
        LogReviveChange("BUILD_FAIL_NO_TEAM_OR_DATA UID={0}, HasTeam={1}, HasData={2}, Index={3}", uid,
                        context.Team != nullptr, bool(context.OldCharacterData), index);
        return false;
    }
    if (index >= int(context.Team->MemberList().size()) || context.Team->IsExist(index)) {
        keepWaiting = true;
        const CCharacterBattle* slot = context.Team->GetCharacter(index);
        LogReviveChange("BUILD_WAIT_SLOT_OCCUPIED UID={0}, Team={1}, Index={2}, MemberCount={3}, SlotUID={4}", uid,
                        int(context.Team->TeamType), index, context.Team->MemberList().size(), slot ? slot->UID() : 0);
        return false;
    }
    const int oldID = context.OldCharacterData->ID();
    context.ChangeTargetID =
        CTempletManager::Instance().GetCharacterChangeTargetID(oldID, CHARACTER_CHANGE_TYPE::ON_DIE, false);
    if (context.ChangeTargetID == 0) {
        LogReviveChange("BUILD_FAIL_NO_CHANGE_TARGET UID={0}, OldID={1}, OriginalID={2}", uid, oldID,
                        context.OldCharacterData->OriginalCharacterID);
        return false;
    }
    context.ModelID = ChangeModelName(context.OldCharacterData.Get(), context.ChangeTargetID, context.CostumeID);
    if (context.ModelID.empty()) {
        LogReviveChange("BUILD_FAIL_MODEL_INFO UID={0}, OldID={1}, TargetID={2}, CostumeID={3}", uid, oldID,
                        context.ChangeTargetID, context.CostumeID);
        return false;
    }
    Pending("the slot anchors of the current battle position");
    LogReviveChange("BUILD_FAIL_BATTLE_TRANSFORM UID={0}, Team={1}, Index={2}", uid, int(context.Team->TeamType),
                    index);
    return false;
}

void CStateBattle::StartReviveChangeCharacter(CReviveChangeCharacterContext context) {
    if (!context.Team) {
        LogReviveChange("START_FAIL_CONTEXT_NULL");
        return;
    }
    LogReviveChange("START_HOLD UID={0}, OldID={1}, TargetID={2}, ModelID={3}, Team={4}, Index={5}", context.UID,
                    context.OldCharacterData ? context.OldCharacterData->ID() : 0, context.ChangeTargetID,
                    context.ModelID, int(context.Team->TeamType), context.TeamIndex);
    ChangeSubState(SUB_STATE::HOLD);
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    if (!resources) {
        LogReviveChange("LOAD_FAIL_OBJECT_NULL UID={0}, ModelID={1}", context.UID, context.ModelID);
        return ChangeSubState(SUB_STATE::TICK);
    }
    const std::string model = context.ModelID;
    resources->GetGameObject(RESOURCE_TYPE::RT_CHARACTER, model,
                             [self = WeakFromThis<CStateBattle>(), context](Handle<Node> object) {
                                 if (const Shared<CStateBattle> state = self.Lock())
                                     state->OnReviveChangeObjectLoaded(context, object);
                             });
}

void CStateBattle::OnReviveChangeObjectLoaded(const CReviveChangeCharacterContext& context, Handle<Node> object) {
    {
        // Whatever goes wrong from here, the loop goes back to its tick: the revival is given up, never waited for.
        if (!object) {
            LogReviveChange("LOAD_FAIL_OBJECT_NULL UID={0}, ModelID={1}", context.UID, context.ModelID);
            return ChangeSubState(SUB_STATE::TICK);
        }
        const Handle<CCharacterBattle> unit = object->GetComponent<CCharacterBattle>();
        if (!unit) {
            LogReviveChange("LOAD_FAIL_COMPONENT_NULL UID={0}, ModelID={1}, ObjectName={2}", context.UID,
                            context.ModelID, object->Name());
            return ChangeSubState(SUB_STATE::TICK);
        }
        LogReviveChange("LOAD_OK UID={0}, ModelID={1}, ObjectName={2}", context.UID, context.ModelID, object->Name());
        Pending("the data of a revived character");
        LogReviveChange("DATA_FAIL_NULL UID={0}, TargetID={1}", context.UID, context.ChangeTargetID);
        unit->Remove();
        ChangeSubState(SUB_STATE::TICK);
    }
}

// The revived unit's first action: the counters it set off, then its second skill as the turn owner.

bool CStateBattle::TryRunReviveChangeCounterBeforeSecondSkill(CCharacterBattle* unit) {
    if (!unit || !unit->IsAlive()) return false;
    unit->OnReturnFinishDefenderTeam();
    if (!CBattleManager::Instance()->IsCounterReady()) return false;
    m_PendingReviveChangeSecondSkillCharacter = Handle<CCharacterBattle>(unit);
    LogReviveChange("SECOND_SKILL_WAIT_COUNTER UID={0}, ID={1}", unit->UID(), unit->ID());
    if (TryRunCounterTurnQueue()) return true;
    m_PendingReviveChangeSecondSkillCharacter = {};
    return false;
}

bool CStateBattle::TryRunPendingReviveChangeSecondSkill() {
    if (!m_PendingReviveChangeSecondSkillCharacter) return false;
    const Handle<CCharacterBattle> unit = m_PendingReviveChangeSecondSkillCharacter;
    m_PendingReviveChangeSecondSkillCharacter = {};
    if (!unit->IsAlive()) {
        LogReviveChange("PENDING_SECOND_SKILL_SKIP UID={0}, ID={1}, IsAlive={2}", unit->UID(), unit->ID(), false);
        return false;
    }
    LogReviveChange("PENDING_SECOND_SKILL_RUN UID={0}, ID={1}", unit->UID(), unit->ID());
    RunReviveChangeSecondSkill(unit.Get());
    return true;
}

void CStateBattle::RunReviveChangeSecondSkill(CCharacterBattle* unit) {
    if (!unit) {
        LogReviveChange("SECOND_SKILL_FAIL_CHARACTER_NULL");
        return ChangeSubState(SUB_STATE::TICK);
    }
    CSkillManager* skills = unit->SkillManager();
    const Shared<CSkill> skill = skills ? skills->GetSkill(SKILL_TYPE::SKT_SECOND) : nullptr;
    if (!skill) {
        LogReviveChange("SECOND_SKILL_FAIL_SKILL_NULL UID={0}, ID={1}", unit->UID(), unit->ID());
        return ChangeSubState(SUB_STATE::TICK);
    }
    LogReviveChange("SECOND_SKILL_START UID={0}, ID={1}, SkillID={2}", unit->UID(), unit->ID(), skill->ID());
    OnActivate(unit, false);
    TurnOwnerCharacter = Handle<CCharacterBattle>(unit);
    unit->IsTurnOwner = true;
    unit->SetReservedSkillType(SKILL_TYPE::SKT_SECOND);
    unit->TargetCharacter = {};
    unit->SubTargetCharacter = {};
    CTeam* enemy = unit->GetEnemyTeam();
    if (CCharacterBattle* target = enemy ? enemy->GetCharacterAttackTarget(unit) : nullptr) {
        unit->TargetCharacter = Handle<CCharacterBattle>(target);
        LogReviveChange("SECOND_SKILL_TARGET_OK UID={0}, TargetUID={1}, TargetID={2}", unit->UID(), target->UID(),
                        target->ID());
    } else {
        LogReviveChange("SECOND_SKILL_TARGET_NONE UID={0}, ID={1}", unit->UID(), unit->ID());
    }
    unit->SkillRecord().IsAdditiveAction = true;
    LogReviveChange("SECOND_SKILL_PLAY_SKILL UID={0}, ID={1}, SkillID={2}", unit->UID(), unit->ID(), skill->ID());
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

// A change into another character in the middle of a skill.

void CStateBattle::ChangeCharacter(CCharacterBattle* unit, int targetCharacterID) {
    if (!unit || !unit->IsAlive()) {
        Log::Warning("_OldCharacter is null");
        return;
    }
    ChangeSubState(SUB_STATE::HOLD);
    int costumeID = 0;
    const std::string model = ChangeModelName(unit->CharacterData.Get(), targetCharacterID, costumeID);
    const Handle<CResourceManager> resources = CResourceManager::Instance();
    if (!resources) return PlayUnchanged(Handle<CCharacterBattle>(unit), "_CharacterBattleObject is null");
    resources->GetGameObject(RESOURCE_TYPE::RT_CHARACTER, model,
                             [self = WeakFromThis<CStateBattle>(), old = Handle<CCharacterBattle>(unit),
                              targetCharacterID, costumeID](Handle<Node> object) {
                                 if (const Shared<CStateBattle> state = self.Lock())
                                     state->OnChangeCharacterLoaded(old, targetCharacterID, costumeID, object);
                             });
}

void CStateBattle::PlayUnchanged(Handle<CCharacterBattle> old, std::string_view why) {
    // A change that cannot be made is skipped: the unit plays its skill as it is, so the battle never waits on it.
    Log::Warning("{0}", why);
    if (!old) return ChangeSubState(SUB_STATE::RETURN);
    old->IsChanged = true;
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

void CStateBattle::OnChangeCharacterLoaded(Handle<CCharacterBattle> old, int targetCharacterID, int costumeID,
                                           Handle<Node> object) {
    {
        if (!object) return PlayUnchanged(old, "_CharacterBattleObject is null");
        const Handle<CCharacterBattle> changed = object->GetComponent<CCharacterBattle>();
        if (!changed) return PlayUnchanged(old, "newCharacterBattle is null");
        if (!old) {
            changed->Remove();
            return ChangeSubState(SUB_STATE::RETURN);
        }
        if (CDungeonScene* scene = CDungeonScene::Instance()) object->SetParent(Handle<Node>(scene->GetNode()), false);
        changed->InitFromOldCharacter(old.Get(), targetCharacterID, costumeID);
        changed->SetAP(old->AP());
        CTeam* team = old->GetTeam();
        if (team) team->DeckChangeSealedResurrectionList();
        CBattleManager::Instance()->ChangeCharacter(old.Get(), changed.Get());
        if (team) team->ChangeCharacter(old.Get(), changed.Get());

        CSkillManager* oldSkills = old->SkillManager();
        CSkillManager* newSkills = changed->SkillManager();
        if (oldSkills && newSkills)
            if (const Shared<CSkill> from = oldSkills->GetSkill(SKILL_TYPE::SKT_ULTIMATE))
                if (const Shared<CSkill> to = newSkills->GetSkill(SKILL_TYPE::SKT_ULTIMATE))
                    to->SetCurrentCool(from->CurrentCool());

        for (const Shared<CBuff>& buff : std::vector(old->BuffList())) {
            if (buff->Caster == old) {
                Log::Warning("change my buff caster, buffID : {0}", buff->ID());
                buff->Caster = changed;
            }
            Log::Warning("change my buff owner, buffID : {0}", buff->ID());
            buff->Owner = changed;
            changed->AddBuff(buff);
        }
        old->m_BuffList.clear();
        for (CCharacterBattle* other : BattleUnits())
            for (const Shared<CBuff>& buff : other->BuffList())
                if (buff->Caster == old) {
                    Log::Warning("change buff caster, buffID : {0}", buff->ID());
                    buff->Caster = changed;
                }
        if (oldSkills && newSkills) newSkills->CopyFromOldCharcterBuffList(*oldSkills);
        if (changed->CharacterData) changed->CharacterData->SetStatDirty();

        old->IsChanged = false;
        changed->GetNode()->SetPosition(old->GetNode()->Position());
        if (old->CharacterData) old->CharacterData->SetStatDirty();
        old->Remove();

        if (CHudTurnSequencePanel* panel = CHudTurnSequencePanel::Instance()) panel->Initialize();
        CBattleManager::Instance()->RemoveTurnQueue(changed.Get());
        ActiveCharacter = changed;
        TurnOwnerCharacter = changed;
        changed->IsTurnOwner = true;
        if (newSkills) newSkills->CurrentSkillType = SKILL_TYPE::SKT_SECOND;
        changed->IsChanged = true;
        ChangeSubState(SUB_STATE::PLAY_SKILL);
    }
}
