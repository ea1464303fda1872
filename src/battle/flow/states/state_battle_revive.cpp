/*
 * Brings another character into the place of one that has fallen, or of one that is still
 * fighting. For a revival, a uid from the battle manager's list is turned into a context, the
 * model is loaded while the sub state is HOLD, and the new unit takes over the uid, the slot and
 * the growth of the old one before it plays its second skill. Counterattacks that it sets off go
 * first, and the skill then waits for the next return. A change during a skill loads in the same
 * way but hands over buffs, AP and the running turn.
 */
#include "assets/resource_manager.h"
#include "battle/buffs/buff.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/team.h"
#include "battle/rules/ai_manager.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/skill.h"
#include "battle/rules/skill_manager.h"
#include "battle/rules/skill_record.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/pvp/pvp_tables.h"
#include "engine/log.h"
#include "features/irregular/infiltrate.h"
#include "features/monad_gate/monad_gate_data.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/data_manager.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/player.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_turn_sequence.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <utility>

namespace {

// The text is formatted here and handed to the log as an argument, so braces inside a value are
// not read as placeholders again. make_format_args needs lvalues, which is why the arguments are
// passed by name and not forwarded.
template <class... Args>
void LogReviveChange(fmt::format_string<Args...> format, Args&&... args) {
    Log::Warning("[ReviveChange] {}", fmt::vformat(format, fmt::make_format_args(args...)));
}

// Gives the manager's own list, not a copy, so an erase through it removes the uid for everyone.
// The manager must exist; callers check that first.
std::vector<int64_t>& ReviveList() { return CBattleManager::Instance()->ReviveCharacterUIDList; }

std::string PositionText(Vec3 at) { return fmt::format("({}, {}, {})", at.x, at.y, at.z); }

/// The change costume that the unit's worn costume names, when that costume record exists.
Row<CCostumeTemplet> ChangeCostumeOf(const CCharacterData* data) {
    if (!data || data->CostumeID == 0) return nullptr;
    const Row<CCostumeTemplet> worn = CharacterTables::Instance().GetCostumeTemplet(data->CostumeID);
    return worn && worn->ChangeCharacterCostumeID != 0
               ? CharacterTables::Instance().GetCostumeTemplet(worn->ChangeCharacterCostumeID)
               : nullptr;
}

/// The model of a unit that comes back as the target: the change costume's, else the target character's own. False
/// when the target has no record.
bool TryGetReviveChangeModelInfo(const CCharacterData* data, int targetID, std::string& model, int& costumeID) {
    // Both outputs are set before anything can fail, so the caller can log them even then. The
    // target's own record is consulted only when there is no change costume.
    model = std::to_string(targetID);
    costumeID = 0;
    if (const Row<CCostumeTemplet> change = ChangeCostumeOf(data)) {
        costumeID = change->ID;
        model = std::to_string(change->GetModelNameID(targetID));
        return true;
    }
    const Row<CCharacterTemplet> target = CharacterTables::Instance().GetCharacterTemplet(targetID);
    if (!target) return false;
    model = std::to_string(target->ModelID);
    return true;
}

/// The model of a unit that changes into the target in the middle of a skill. A costume without a change costume
/// keeps the target's id as the model name; only a unit without a costume takes the target's own model.
std::string ChangeCharacterModel(const CCharacterData* data, int targetID, int& costumeID) {
    costumeID = 0;
    if (data && data->CostumeID != 0) {
        if (const Row<CCostumeTemplet> change = ChangeCostumeOf(data)) {
            costumeID = change->ID;
            return std::to_string(change->GetModelNameID(targetID));
        }
        return std::to_string(targetID);
    }
    const Row<CCharacterTemplet> target = CharacterTables::Instance().GetCharacterTemplet(targetID);
    return target ? std::to_string(target->ModelID) : std::to_string(targetID);
}

/// The slot's place on the current battle position, for the user's side on the left and the enemy's on the right.
Handle<Node> GetReviveChangeBattleTransform(const CDungeonScene& scene, TEAM_TYPE team, int index) {
    return scene.BattleSlotTransform(team, index);
}

Shared<CSpawnData> SpawnEntryAt(const CDungeonScene& scene, int index) { return scene.SpawnEntryAt(index); }

/// An enemy comes back at the size that its spawn entry gives; everyone else at 1.
float GetReviveChangeScale(const CDungeonScene& scene, TEAM_TYPE team, int index) {
    if (team != TEAM_TYPE::ENEMY) return 1;
    const Shared<CSpawnData> entry = SpawnEntryAt(scene, index);
    return entry ? entry->m_Scale : 1;
}

/// The first present member of that id, the user's side first, and its slot.
bool TryFindReviveChangeMember(CDungeonScene& scene, int64_t uid, CTeam*& team, CCharacterBattle*& member, int& index) {
    for (CTeam* side : {&scene.m_UserTeam, &scene.m_EnemyTeam}) {
        if (CCharacterBattle* found = side->GetCharacterByUID(uid)) {
            team = side;
            member = found;
            index = side->GetIndex(found);
            return true;
        }
    }
    return false;
}

/// The slot that a fallen unit of that id left empty in this team.
bool TryFindReviveChangeDeadSlot(const CTeam& team, int64_t uid, int& index) {
    const int ghostIndex = team.GetGhostMemberIndex(uid);
    // The remembered index counts only while the slot exists and is empty. If another unit stands
    // there, the slot is reported as not found, so the caller does not place anyone over it.
    if (ghostIndex < 0 || ghostIndex >= int(team.MemberList().size()) || team.IsExist(ghostIndex)) return false;
    index = ghostIndex;
    return true;
}

/// The buffs that the battle's content gives each of its units, which a new unit takes as well.
void InitializeReviveChangeContentBuff(CCharacterBattle* unit, const CCharacterData* old,
                                       const CSkillManager* oldSkills) {
    // Called after Initialize, when the skill manager is in place, and before the passives are
    // created. A unit with a skill manager is taken to have character data, which is used below
    // without a check.
    CSkillManager* skills = unit ? unit->SkillManager() : nullptr;
    if (!skills) {
        LogReviveChange("CONTENT_BUFF_TEMPLATE_SKIP CharacterNull={0}, SkillManagerNull={1}", unit == nullptr, true);
        return;
    }
    const CBuffManager& buffs = CBuffManager::Instance();
    skills->SetArtifactBuffTempletList(buffs.ArtifactBuffTempletList);
    skills->SetGuildRaidBuffTempletList(buffs.GuildRaidBuffTempletList);
    skills->SetPvpLeagueBuffTempletList(buffs.PvpLeagueBuffTempletList);
    CCharacterData& data = *unit->CharacterData;
    skills->SetAwakeningNodeBuffTempletList(data.GetAwakeningBuffTempletList());
    skills->SetInfiltrateBuffTemplet(CPlayer::Infiltrate().GetApplyBuffByCharacter(unit));
    skills->SetMonadGateBuffTempletList(CDataManager::MonadGateData()->GetApplyBuffByCharacter(unit, false));
    // The leader's buffs have to be read from the fallen unit's skill manager: the other lists
    // come from shared managers or from the new data, and only this one lives with the old unit.
    if (oldSkills) skills->SetPVPRealTimeLeaderBuffTempletList(oldSkills->m_PVPRealTimeLeaderBuffTempletList);
    if (data.IsDailyGift()) {
        const int source = old ? old->ID() : data.ID();
        skills->SetDailyGiftBuffTempletList(data, source);
        LogReviveChange("DAILY_GIFT_BUFF_TEMPLATE_OK UID={0}, SourceID={1}, TargetID={2}", unit->UID(), source,
                        data.ID());
    }
    data.InitStatPremiumBuff();
    data.RemoveStatPremiumTeamBuff();
    data.SetStatDirty();
}

// Works in both directions: the unit's passives are created as for a summoned unit, then the other
// living units apply theirs to it. The count in the log is the number of units asked, not the
// number of buffs made.
void CreateReviveChangePassiveAndSpawnBuff(CCharacterBattle* unit) {
    if (!unit) {
        LogReviveChange("PASSIVE_SPAWN_SKIP_CHARACTER_NULL");
        return;
    }
    LogReviveChange("PASSIVE_SPAWN_START UID={0}, ID={1}", unit->UID(), unit->ID());
    CBuffManager::Instance().CreatePassiveBuffSummoned({unit});
    int casters = 0;
    for (CCharacterBattle* other : LivingBattleUnits()) {
        if (other == unit) continue;
        other->CreatePassiveBuffToTarget(unit);
        ++casters;
    }
    LogReviveChange("PASSIVE_SPAWN_OK UID={0}, ID={1}, PassiveTargetCasterCount={2}", unit->UID(), unit->ID(), casters);
}

// A real-time match can have a field skill in force when the unit arrives, so its buffs are given
// here. The unit is both caster and target of each one. A missing field skill, record or buff
// leaves the unit without them and does not stop the revival.
void CreateCurrentPvpRealtimeFieldSkillBuff(CCharacterBattle* unit) {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!unit || !scene || !scene->IsPvpRealtime()) return;
    if (CPVPRealTimeManager::IsNull()) {
        LogReviveChange("PVP_REALTIME_FIELD_SKIP UID={0}, HasManager={1}, HasMatchInfo={2}", unit->UID(), false, false);
        return;
    }
    const int fieldSkillID = CPVPRealTimeManager::PRMInstance().PvpRealtimeMatch().CurrentFieldSkillID();
    if (fieldSkillID == 0) {
        LogReviveChange("PVP_REALTIME_FIELD_SKIP_NO_FIELD UID={0}", unit->UID());
        return;
    }
    const auto field = PvpTables::Instance().GetPVPRealTimeFieldSkillTemplet(fieldSkillID);
    if (!field || field->BuffIDList.empty()) {
        LogReviveChange("PVP_REALTIME_FIELD_SKIP_NO_TEMPLET_OR_BUFF UID={0}, FieldSkillID={1}", unit->UID(),
                        fieldSkillID);
        return;
    }
    int created = 0;
    for (const std::string& id : field->BuffIDList) {
        const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1);
        if (!buff) continue;
        CBuffManager::Instance().CreateBuff(buff, unit, unit, false);
        ++created;
    }
    LogReviveChange("PVP_REALTIME_FIELD_OK UID={0}, FieldSkillID={1}, BuffCount={2}", unit->UID(), fieldSkillID,
                    created);
}

}  // namespace

// The revive list: fallen units that come back as another character, one at a time.

bool CStateBattle::TryRunReviveChangeCharacter() {
    // Starts at most one revival per call; the rest stay in the list for a later one. Entries that
    // cannot succeed yet are kept, hopeless ones are erased. With A still alive, B without a
    // change target and C ready, A is passed over, B is erased, C is taken off and started, and
    // the list is left with A.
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
            // The uid leaves the list before the start, so a load that fails is not tried again,
            // and nothing that the start sets off can find the same uid still waiting.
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

// Asks the same question as TryRunReviveChangeCharacter without starting anything, so the return
// can hold back a defeat while a revival is due. Entries that merely wait do not count. Although
// const, it erases hopeless entries from the manager's list.
bool CStateBattle::HasRunnableReviveChangeCharacter() const {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!manager) return false;
    std::vector<int64_t>& list = ReviveList();
    for (size_t i = 0; i < list.size();) {
        CReviveChangeCharacterContext context;
        bool keepWaiting = false;
        // The build writes to its arguments and to no member of this state, so the cast does not
        // let this state change.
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

// A uid counts as pending even while its revival cannot run yet; whether it can is for
// HasRunnableReviveChangeCharacter to say.
bool CStateBattle::IsPendingReviveChangeCharacter(const CCharacterBattle* unit) const {
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    return unit && manager &&
           std::ranges::find(manager->ReviveCharacterUIDList, unit->UID()) != manager->ReviveCharacterUIDList.end();
}

// Has three outcomes. True means that the context is complete and the revival can start. False
// with keepWaiting means that the unit is still alive or its slot is still taken, so the uid
// should be tried again. False without it means that a needed part, such as the team, the data,
// the change target, the model or the place, was not found, and the callers erase the uid.
bool CStateBattle::TryBuildReviveChangeCharacterContext(int64_t uid, CReviveChangeCharacterContext& context,
                                                        bool& keepWaiting) {
    context = {};
    keepWaiting = false;
    if (uid == 0) {
        LogReviveChange("BUILD_FAIL_ZERO_UID");
        return false;
    }
    CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return false;

    int index = -1;
    CTeam* memberTeam = nullptr;
    CCharacterBattle* member = nullptr;
    if (TryFindReviveChangeMember(*scene, uid, memberTeam, member, index)) {
        const auto states = std::make_tuple(member->IsAlive(), member->IsDying(), member->IsDead(), member->IsGhost());
        // A uid can be listed before its unit has really fallen. Such a unit still holds its slot,
        // so the entry waits.
        if (member->IsAlive()) {
            keepWaiting = true;
            LogReviveChange(
                "BUILD_WAIT_ALIVE UID={0}, ID={1}, Team={2}, Index={3}, IsAlive={4}, IsDying={5}, "
                "IsDead={6}, IsGhost={7}",
                uid, member->ID(), int(memberTeam->TeamType), index, std::get<0>(states), std::get<1>(states),
                std::get<2>(states), std::get<3>(states));
            return false;
        }
        LogReviveChange(
            "BUILD_FOUND_MEMBER UID={0}, ID={1}, Team={2}, Index={3}, IsAlive={4}, IsDying={5}, "
            "IsDead={6}, IsGhost={7}",
            uid, member->ID(), int(memberTeam->TeamType), index, std::get<0>(states), std::get<1>(states),
            std::get<2>(states), std::get<3>(states));
        // A fallen unit that is still a team member supplies the team and the data, but
        // OldCharacterBattle stays empty; OnReviveChangeObjectLoaded then looks the body up by
        // uid. While the body still fills its slot, the check further down keeps the entry
        // waiting.
        context.Team = memberTeam;
        context.OldCharacterData = member->CharacterData;
    }
    // Once the unit has left the team, its remembered slot is used. When the ghost has no data,
    // the user's side falls back on the current deck and the enemy's on the spawn entry of that
    // slot.
    if (!context.Team) {
        for (CTeam* team : {&scene->m_UserTeam, &scene->m_EnemyTeam}) {
            int ghostIndex = -1;
            if (!TryFindReviveChangeDeadSlot(*team, uid, ghostIndex)) continue;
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
                if (!context.OldCharacterData)
                    if (const Shared<CSpawnData> entry = SpawnEntryAt(*scene, ghostIndex))
                        context.OldCharacterData = entry->GetCharacterData(uid, scene->DungeonTemplet);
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
    // Nobody is placed over a unit that still stands in the slot, whether it is the falling one or
    // a different one. The slot can become free, so this is a wait and not a failure.
    if (index >= int(context.Team->MemberList().size()) || context.Team->IsExist(index)) {
        keepWaiting = true;
        const CCharacterBattle* slot = context.Team->GetCharacter(index);
        LogReviveChange("BUILD_WAIT_SLOT_OCCUPIED UID={0}, Team={1}, Index={2}, MemberCount={3}, SlotUID={4}", uid,
                        int(context.Team->TeamType), index, context.Team->MemberList().size(), slot ? slot->UID() : 0);
        return false;
    }
    const int oldID = context.OldCharacterData->ID();
    // The target is looked up by the character that fell. A target of 0 means that it has no
    // change on death, so the entry is dropped although it was on the list.
    context.ChangeTargetID =
        CharacterTables::Instance().GetCharacterChangeTargetID(oldID, CHARACTER_CHANGE_TYPE::ON_DIE, false);
    if (context.ChangeTargetID == 0) {
        LogReviveChange("BUILD_FAIL_NO_CHANGE_TARGET UID={0}, OldID={1}, OriginalID={2}", uid, oldID,
                        context.OldCharacterData->OriginalCharacterID);
        return false;
    }
    if (!TryGetReviveChangeModelInfo(context.OldCharacterData.Get(), context.ChangeTargetID, context.ModelID,
                                     context.CostumeID)) {
        LogReviveChange("BUILD_FAIL_MODEL_INFO UID={0}, OldID={1}, TargetID={2}, CostumeID={3}", uid, oldID,
                        context.ChangeTargetID, context.CostumeID);
        return false;
    }
    context.BattleTransform = GetReviveChangeBattleTransform(*scene, context.Team->TeamType, index);
    if (!context.BattleTransform) {
        LogReviveChange("BUILD_FAIL_BATTLE_TRANSFORM UID={0}, Team={1}, Index={2}", uid, int(context.Team->TeamType),
                        index);
        return false;
    }
    context.Scale = GetReviveChangeScale(*scene, context.Team->TeamType, index);
    context.UID = uid;
    context.TeamIndex = index;
    LogReviveChange("BUILD_OK UID={0}, OldID={1}, TargetID={2}, ModelID={3}, CostumeID={4}, Team={5}, Index={6}", uid,
                    oldID, context.ChangeTargetID, context.ModelID, context.CostumeID, int(context.Team->TeamType),
                    index);
    return true;
}

// Takes the context by value because it has to outlive this call: the callback keeps a copy until
// the model arrives. The state is held weakly, so loading does not keep a battle alive that has
// been left, and the callback then does nothing.
void CStateBattle::StartReviveChangeCharacter(CReviveChangeCharacterContext context) {
    if (!context.Team) {
        LogReviveChange("START_FAIL_CONTEXT_NULL");
        return;
    }
    LogReviveChange("START_HOLD UID={0}, OldID={1}, TargetID={2}, ModelID={3}, Team={4}, Index={5}", context.UID,
                    context.OldCharacterData ? context.OldCharacterData->ID() : 0, context.ChangeTargetID,
                    context.ModelID, int(context.Team->TeamType), context.TeamIndex);
    // HOLD is set before the load is requested. If the callback ran at once, setting it afterwards
    // would overwrite the sub state that the callback chose, and the battle would stay on hold.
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

// Builds a new character under the old uid: the id and costume are those of the change, while
// experience, level, stars, skill levels, equipment, awakening and enchant nodes carry over. The
// old data is only read. Null comes back only when there is no old data.
Shared<CCharacterData> CStateBattle::CreateReviveChangeCharacterData(const CCharacterData* old, int64_t uid,
                                                                     int targetID, int costumeID) {
    if (!old) return nullptr;
    WSCharacterData record;
    record.CharID = targetID;
    record.CharUID = uid;
    record.Exp = old->Exp();
    {
        const std::vector<uint8_t> levels = old->SkillManager().GetSkillLevelList();
        // Levels are read by position: first, second, ultimate, chain passive. A short list is
        // filled up with level 1, so {5, 3} gives 5, 3, 1 and 1.
        const auto level = [&](size_t index) { return index < levels.size() ? int(levels[index]) : 1; };
        record.First = level(0);
        record.Second = level(1);
        record.Ultimate = level(2);
        record.ChainPassive = level(3);
    }
    record.CreateTime = CPlayer::ServerTime_RealTime().ToString();
    record.CostumeID = costumeID;
    record.TransStar = old->Star();
    record.LevelMaxStep = old->LevelMaxStep();
    const auto data = MakeShared<CCharacterData>(record);
    data->SetEquips(old->GetEquipItems());
    data->SetExp(old->Exp());
    data->SetLevel(old->Level());
    data->SetEvolutionLevel(old->EvolutionLevel());
    data->MaxHPRate = old->MaxHPRate;
    data->SetAwakeningNodes(old->AwakeningNodeList);
    data->SetMonadGateEnchantNodeNodes(old->MonadGateEnchantNodeList);
    data->ArchiveStatID = old->ArchiveStatID;
    // The stats are marked dirty last, after the equipment, levels and nodes that feed them have
    // been copied, so a later reading does not rest on values from before the inheritance.
    data->InitStatPremiumBuff();
    data->RemoveStatPremiumTeamBuff();
    data->SetStatDirty();
    LogReviveChange(
        "DATA_INHERIT_OK UID={0}, OldID={1}, NewID={2}, Level={3}, EquipCount={4}, AwakeningCount={5}, "
        "MonadCount={6}",
        uid, old->ID(), targetID, data->Level(), data->GetEquipItems().size(), old->AwakeningNodeList.size(),
        old->MonadGateEnchantNodeList.size());
    return data;
}

// The order of the steps matters. The old body is looked up first, the new unit is initialised and
// placed, then the uid is freed and registered again, and the unit enters its slot. HP is filled
// before the spawn buffs are created; action points and the turn queue are cleared after them, so
// that nothing they did leaves the unit with a further turn beside its second skill.
void CStateBattle::OnReviveChangeObjectLoaded(const CReviveChangeCharacterContext& context, Handle<Node> object) {
    // Whatever goes wrong from here, the loop goes back to its tick: the revival is given up, never waited for.
    if (!object) {
        LogReviveChange("LOAD_FAIL_OBJECT_NULL UID={0}, ModelID={1}", context.UID, context.ModelID);
        return ChangeSubState(SUB_STATE::TICK);
    }
    const Handle<CCharacterBattle> unit = object->GetComponent<CCharacterBattle>();
    if (!unit) {
        LogReviveChange("LOAD_FAIL_COMPONENT_NULL UID={0}, ModelID={1}, ObjectName={2}", context.UID, context.ModelID,
                        object->Name());
        return ChangeSubState(SUB_STATE::TICK);
    }
    LogReviveChange("LOAD_OK UID={0}, ModelID={1}, ObjectName={2}", context.UID, context.ModelID, object->Name());
    CDungeonScene* scene = CDungeonScene::Instance();
    CTeam* team = context.Team;
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    if (!scene || !team || !manager) {
        // The loaded unit has not joined a team yet, so giving up means removing it here instead
        // of leaving it behind.
        unit->Remove();
        return ChangeSubState(SUB_STATE::TICK);
    }

    // The old corpse, before anything is changed.
    Handle<CCharacterBattle> corpse = context.OldCharacterBattle;
    // The ghost's handle is preferred; otherwise the manager is asked for the uid. This has to
    // happen before RemoveCharacterByUID, after which the uid no longer leads to the body.
    if (!corpse) corpse = Handle<CCharacterBattle>(dynamic_cast<CCharacterBattle*>(manager->GetCharacter(context.UID)));
    // Skill levels, item cool-downs and the leader's buffs come from the fallen one's data, corpse or not.
    const CSkillManager* oldSkills = context.OldCharacterData ? &context.OldCharacterData->SkillManager() : nullptr;
    const Shared<CCharacterData> data = CreateReviveChangeCharacterData(context.OldCharacterData.Get(), context.UID,
                                                                        context.ChangeTargetID, context.CostumeID);
    if (!data) {
        LogReviveChange("DATA_FAIL_NULL UID={0}, TargetID={1}", context.UID, context.ChangeTargetID);
        unit->Remove();
        return ChangeSubState(SUB_STATE::TICK);
    }
    std::vector<std::string> skillLevels;
    if (const CSkillManager* skills = oldSkills)
        for (const uint8_t level : skills->GetSkillLevelList()) skillLevels.push_back(std::to_string(level));
    LogReviveChange("DATA_OK UID={0}, NewID={1}, Level={2}, SkillLevels={3}", context.UID, data->ID(), data->Level(),
                    fmt::format("{}", fmt::join(skillLevels, ",")));
    if (!corpse) {
        LogReviveChange("OLD_CORPSE_SKIP_NOT_FOUND_BEFORE_INIT UID={0}", context.UID);
    } else if (corpse == unit) {
        LogReviveChange("OLD_CORPSE_SKIP_SAME_OBJECT UID={0}, ModelID={1}", context.UID, context.ModelID);
    } else {
        LogReviveChange("FOUND_OLD_CORPSE_BEFORE_INIT UID={0}, ID={1}, FromGhostRef={2}, OldPos={3}, BattlePos={4}",
                        context.UID, corpse->ID(), bool(context.OldCharacterBattle),
                        PositionText(corpse->GetNode()->Position()), PositionText(context.BattleTransform->Position()));
    }

    object->SetParent(Handle<Node>(scene->GetNode()), false);
    unit->Initialize(data, team->TeamType, context.Scale, true, 1, -1, -1, false, -1);
    // Done after Initialize, when the new unit has its skill manager, so that item cool-downs
    // continue from the fallen unit instead of starting afresh.
    if (oldSkills)
        if (CSkillManager* skills = unit->SkillManager()) skills->InitItemBuffCool(oldSkills);
    LogReviveChange("BATTLE_INIT_OK UID={0}, ID={1}, Team={2}, HP={3}, AP={4}", unit->UID(), unit->ID(),
                    int(team->TeamType), unit->HP(), unit->AP());
    unit->BattleTransform = context.BattleTransform;
    object->SetPosition(context.BattleTransform->Position());
    object->SetRotation(context.BattleTransform->Rotation());
    LogReviveChange("SET_REVIVE_BATTLE_POSITION UID={0}, ID={1}, BattlePos={2}", unit->UID(), unit->ID(),
                    PositionText(context.BattleTransform->Position()));
    InitializeReviveChangeContentBuff(unit.Get(), context.OldCharacterData.Get(), oldSkills);
    LogReviveChange("CONTENT_BUFF_TEMPLATE_OK UID={0}, ID={1}", unit->UID(), unit->ID());

    // The old and the new unit share one uid, so the old registration must go before AddCharacter.
    const bool removed = manager->RemoveCharacterByUID(context.UID);
    LogReviveChange("DICT_REMOVE_OLD_UID UID={0}, Removed={1}", context.UID, removed);
    // The body is removed only if it is a different object: when the loader has given back the
    // same one, removing it would remove the revived unit.
    if (corpse && corpse != unit) {
        LogReviveChange("REMOVE_OLD_CORPSE_AFTER_INIT UID={0}, ID={1}", context.UID, corpse->ID());
        corpse->Remove();
    }
    // A second unit may still be found under the uid, for instance when the body known through the
    // ghost was not the one that the manager held. It is removed as well, again unless it is the
    // new unit.
    if (auto* other = dynamic_cast<CCharacterBattle*>(manager->GetCharacter(context.UID))) {
        if (other == unit.Get()) {
            LogReviveChange("REMOVE_DUPLICATE_BEFORE_ADD_SKIP_SAME_OBJECT UID={0}, ID={1}", context.UID, other->ID());
        } else {
            LogReviveChange("REMOVE_DUPLICATE_BEFORE_ADD UID={0}, ID={1}", context.UID, other->ID());
            manager->RemoveCharacterByUID(context.UID);
            other->Remove();
        }
    }
    // The old body is already gone at this point, so a refused registration leaves the slot empty
    // and the battle goes on without the unit.
    if (!manager->AddCharacter(unit.Get())) {
        LogReviveChange("BATTLE_MANAGER_ADD_FAIL UID={0}, ID={1}", unit->UID(), unit->ID());
        unit->Remove();
        return ChangeSubState(SUB_STATE::TICK);
    }
    team->SetRevivedMember(context.TeamIndex, unit.Get());
    LogReviveChange("BATTLE_MANAGER_ADD_OK UID={0}, ID={1}, Team={2}, Index={3}", unit->UID(), unit->ID(),
                    int(team->TeamType), context.TeamIndex);

    // The maximum is recalculated first, so the HP is filled against the inherited growth. AddHP
    // takes a difference: a unit with 4000 of 10000 HP gets 6000, and a full one gets 0.
    data->SetStatDirty();
    data->CheckStatDirty();
    unit->AddHP(data->MaxHP() - unit->HP());
    LogReviveChange("STAT_HP_RESET_BEFORE_SPAWN_BUFF_OK UID={0}, ID={1}, HP={2}/{3}", unit->UID(), unit->ID(),
                    unit->HP(), data->MaxHP());
    scene->CreateDungeonSceneBuff(unit.Get());
    LogReviveChange("DUNGEON_SCENE_BUFF_OK UID={0}, ID={1}", unit->UID(), unit->ID());
    CreateReviveChangePassiveAndSpawnBuff(unit.Get());
    CreateCurrentPvpRealtimeFieldSkillBuff(unit.Get());

    // The unit is about to act through its second skill. Clearing its action points and taking it
    // out of the queue keeps it from being given a turn on top of that.
    unit->ZeroActionPoint();
    manager->RemoveTurnQueue(unit.Get());
    LogReviveChange("HP_AP_RESET_OK UID={0}, ID={1}, HP={2}/{3}, AP={4}", unit->UID(), unit->ID(), unit->HP(),
                    data->MaxHP(), unit->ActionPoint());
    unit->PlaySpawnEffect(CDungeonScene::TOTAL_SPAWN_TIME, true, DISSOLVE_TYPE::SPAWN);
    if (CHudTurnSequencePanel* order = CHudTurnSequencePanel::Instance()) order->Initialize();
    if (scene->Hud) scene->Hud->SortHeadUI();
    LogReviveChange("SPAWN_EFFECT_AND_UI_OK UID={0}, ID={1}", unit->UID(), unit->ID());

    // If a counterattack starts, the second skill is not lost: it is kept as pending and run by a
    // later return. One of the two has to move the battle on from HOLD.
    if (!TryRunReviveChangeCounterBeforeSecondSkill(unit.Get())) RunReviveChangeSecondSkill(unit.Get());
}

// The revived unit's first action: the counters it set off, then its second skill as the turn owner.

bool CStateBattle::TryRunReviveChangeCounterBeforeSecondSkill(CCharacterBattle* unit) {
    if (!unit || !unit->IsAlive()) return false;
    // This is the hook that RunTurnEnd gives to defenders. It can fill the counter queue, hence
    // the check right after it.
    unit->OnReturnFinishDefenderTeam();
    if (!CBattleManager::Instance()->IsCounterReady()) return false;
    // Stored before the counter starts, so that the return which ends the counter finds it. A
    // ready queue may still hold nothing playable; then the unit is taken back out and the caller
    // runs the second skill at once.
    m_PendingReviveChangeSecondSkillCharacter = Handle<CCharacterBattle>(unit);
    LogReviveChange("SECOND_SKILL_WAIT_COUNTER UID={0}, ID={1}", unit->UID(), unit->ID());
    if (TryRunCounterTurnQueue()) return true;
    m_PendingReviveChangeSecondSkillCharacter = {};
    return false;
}

bool CStateBattle::TryRunPendingReviveChangeSecondSkill() {
    // The member is emptied as it is read, so the skill gets one chance: a unit that died or
    // vanished during the counter is forgotten instead of being asked for again at the next
    // return.
    const Handle<CCharacterBattle> unit = std::exchange(m_PendingReviveChangeSecondSkillCharacter, {});
    if (!unit) {
        // Gone while its counter played.
        if (unit.IsDestroyed()) LogReviveChange("PENDING_SECOND_SKILL_SKIP CHARACTER_NULL");
        return false;
    }
    if (!unit->IsAlive()) {
        LogReviveChange("PENDING_SECOND_SKILL_SKIP UID={0}, ID={1}, IsAlive={2}", unit->UID(), unit->ID(), false);
        return false;
    }
    LogReviveChange("PENDING_SECOND_SKILL_RUN UID={0}, ID={1}", unit->UID(), unit->ID());
    RunReviveChangeSecondSkill(unit.Get());
    return true;
}

// Makes the unit the turn owner and has it play its second skill. Without a unit or a skill the
// battle goes back to the tick, because the sub state would otherwise stay where the caller left
// it, which is HOLD after a load.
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
    // Old targets are cleared first, so a failed search leaves no stale one behind. The skill is
    // played even without a target.
    unit->TargetCharacter = {};
    unit->SubTargetCharacter = {};
    CCharacterBattle* target = nullptr;
    if (CAIManager::Instance()->FindTargetCharacter(unit, target)) {
        unit->TargetCharacter = Handle<CCharacterBattle>(target);
        LogReviveChange("SECOND_SKILL_TARGET_OK UID={0}, TargetUID={1}, TargetID={2}", unit->UID(), target->UID(),
                        target->ID());
    } else {
        LogReviveChange("SECOND_SKILL_TARGET_NONE UID={0}, ID={1}", unit->UID(), unit->ID());
    }
    // Marks the action as an extra one. RunTurnEnd has the turn owner's records checked for this
    // flag when it decides whether an enemy's action out of a fall also ends the owner's turn.
    unit->SkillRecord().IsAdditiveAction = true;
    LogReviveChange("SECOND_SKILL_PLAY_SKILL UID={0}, ID={1}, SkillID={2}", unit->UID(), unit->ID(), skill->ID());
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

// A change into another character in the middle of a skill.

void CStateBattle::ChangeCharacter(CCharacterBattle* unit, int targetCharacterID) {
    // A missing or fallen unit leaves the sub state untouched. Otherwise loading follows the same
    // pattern as a revival: HOLD first, a weak reference to this state, and the rest in the
    // callback.
    if (!unit || !unit->IsAlive()) {
        Log::Warning("_OldCharacter is null");
        return;
    }
    ChangeSubState(SUB_STATE::HOLD);
    int costumeID = 0;
    const std::string model = ChangeCharacterModel(unit->CharacterData.Get(), targetCharacterID, costumeID);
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
    // If the unit is gone, there is no skill left to play and the action simply returns. Otherwise
    // it gets the same mark that a successful change sets.
    if (!old) return ChangeSubState(SUB_STATE::RETURN);
    old->IsChanged = true;
    ChangeSubState(SUB_STATE::PLAY_SKILL);
}

// Hands the fight of one unit over to another: AP, team place, ultimate cool-down, buffs, position
// and turn. The old unit has to stay until everything has been read from it, so it is removed near
// the end. A failed load keeps the old unit in play, while an old unit lost during loading has the
// new one removed too.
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
        // Carries a cool-down over only if both characters have that skill. It is used for the
        // ultimate alone; no other skill's cool-down is copied here.
        const auto ChangeCool = [oldSkills, newSkills](SKILL_TYPE type) {
            if (!oldSkills || !newSkills) return;
            if (const Shared<CSkill> from = oldSkills->GetSkill(type))
                if (const Shared<CSkill> to = newSkills->GetSkill(type)) to->SetCurrentCool(from->CurrentCool());
        };
        ChangeCool(SKILL_TYPE::SKT_ULTIMATE);

        // The buff objects themselves move, not copies of them, so their progress stays intact.
        // Buffs that the unit cast on itself get the new unit as caster as well as owner. The loop
        // runs over a copy of the list, and the original is emptied afterwards so that the old
        // unit no longer holds them when it is removed.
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
        // Buffs that the old unit placed on others stay where they are, but their caster must
        // become the new unit, since the old one is removed below.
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
        // The new unit goes on with the turn in progress, so it must not also wait in the queue
        // for one.
        CBattleManager::Instance()->RemoveTurnQueue(changed.Get());
        // The changed unit replaces the old one as active unit and turn owner. Left on the removed
        // unit, the handle would come up empty and the next return would skip the turn end.
        ActiveCharacter = changed;
        TurnOwnerCharacter = changed;
        changed->IsTurnOwner = true;
        if (newSkills) newSkills->CurrentSkillType = SKILL_TYPE::SKT_SECOND;
        changed->IsChanged = true;
        ChangeSubState(SUB_STATE::PLAY_SKILL);
    }
}
