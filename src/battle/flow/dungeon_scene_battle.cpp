/*
 * Keeps a battle's turn counters and turn limit, measures team health, brings fallen units back as
 * ghosts, and handles the give-up ending and the satellite strike. The dungeon's mode decides
 * TurnLimitCount; the user and boss counters are then set turn by turn, and IsTurnOver compares
 * the one that fits the mode with that limit. Enemy slots are matched by index with the spawn pack
 * that the position and sequence indexes select, player slots with the deck. Limits come from
 * static tables and from what the player has selected, so they depend on those selections at the
 * time of the call. The counters go on working when there is no Hud.
 */
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/states/state_battle.h"
#include "battle/flow/states/state_entry.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/rage_manager.h"
#include "battle/rules/spawn_pack.h"
#include "battle/units/character_battle.h"
#include "data/battle/level_indexes.h"
#include "data/battle/world_boss_records.h"
#include "data/characters/character_records.h"
#include "data/characters/character_tables.h"
#include "data/config/game_config_tables.h"
#include "data/dungeons/challenge_records.h"
#include "data/dungeons/dungeon_group_records.h"
#include "data/dungeons/dungeon_group_tables.h"
#include "data/dungeons/dungeon_records.h"
#include "data/dungeons/event_dungeon_records.h"
#include "data/dungeons/event_dungeon_tables.h"
#include "data/dungeons/stage_tables.h"
#include "data/guild/guild_records.h"
#include "data/guild/guild_tables.h"
#include "data/modes/exploration_records.h"
#include "data/modes/exploration_tables.h"
#include "data/modes/irregular_records.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/tween/tweens.h"
#include "features/guild/guild.h"
#include "features/guild/guild_raid_info.h"
#include "features/irregular/infiltrate.h"
#include "features/progression/dungeons/dungeon_data_manager.h"
#include "features/ruin_island/ruin_island_data.h"
#include "foundation/data_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "foundation/text.h"
#include "player/characters/character_data.h"
#include "player/characters/character_deck.h"
#include "player/characters/deck.h"
#include "player/contents/adventure_license.h"
#include "player/contents/world_boss.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "presentation/character/character_render.h"
#include "presentation/effects/dark_scene_effect.h"
#include "presentation/posteffect/post_effect.h"
#include "ui/battle/head_ui.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_mode_panels.h"
#include "ui/battle/world_boss_deck_change.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

// What the turn loop reads and counts on the scene.

CCharacterBattle* CDungeonScene::GetTurnOwnerCharacter() const {
    // Outside the battle state nobody owns a turn, so callers must be ready for null there.
    const auto* battle = GetCurrentState<CStateBattle>();
    return battle ? battle->TurnOwnerCharacter.Get() : nullptr;
}

// Tries the battle state first, then the two entry states. In the boss entry the boss counts as
// the acting unit; in every other state the answer is null.
CCharacterBattle* CDungeonScene::GetActiveCharacter() const {
    if (const auto* battle = GetCurrentState<CStateBattle>()) return battle->ActiveCharacter.Get();
    // Before the fight, the one who plays the entry acts.
    if (const auto* entry = GetCurrentState<CStateEntry>()) return entry->EntryActor.Get();
    if (const auto* entry = GetCurrentState<CStateEntryBoss>()) return entry->Boss.Get();
    return nullptr;
}

void CDungeonScene::SetUserTurnCount(int count) {
    // The first turn of a battle is not counted: the counter shows the user turns after it.
    if (m_bFirstTurnSkip) {
        // The skipped call uses up the flag and leaves m_nUserTurnCount as it was, so the count
        // passed in is dropped. Only the next call stores a value.
        m_bFirstTurnSkip = false;
        ShowUserTurnCount(0);
        return;
    }
    // This tests the old count, so it has to run before the new one is stored. Going from 1 to 2
    // with auto mode on still sets AutoModeCheck; going from 2 to 3 does not. Nothing here clears
    // the flag again.
    if (m_nUserTurnCount <= 1 && COption::AutoMode()) AutoModeCheck = true;
    m_nUserTurnCount = count;
    ShowUserTurnCount(count);
}

void CDungeonScene::ShowUserTurnCount(int count) {
    // A world boss battle shows boss turns on the same gauge, written by SetBossTurnCount, so user
    // turns must not overwrite them.
    if (!Hud || IsWorldBoss()) return;
    if (Hud->m_HudPveDungeon) Hud->m_HudPveDungeon->SetTurnCount(count);
    if (Hud->m_HudBossGauge) Hud->m_HudBossGauge->SetTurnCount(count, TurnLimitCount);
}

void CDungeonScene::SetBossTurnCount(int count) {
    // The turns a world boss spends broken do not count toward its turn limit.
    if (IsWorldBoss()) {
        const CCharacterBattle* boss = m_EnemyTeam.GetBoss();
        // Returning before the store keeps the old count. If the boss breaks at count 4, calls
        // with 5 or 6 change nothing until the break ends.
        if (boss && boss->m_RageManager && boss->m_RageManager->IsBreak()) return;
    }
    // The count is stored in every mode, but only a world boss battle shows it.
    m_nBossTurnCount = count;
    if (!Hud || !IsWorldBoss()) return;
    if (Hud->m_HudBossGauge) Hud->m_HudBossGauge->SetTurnCount(count, TurnLimitCount);
    if (Hud->m_DeckChangeItem) Hud->m_DeckChangeItem->InitUI();
}

// Turn limits

void CDungeonScene::SetTurnLimitCount(const CDungeonTemplet& dungeon) {
    // Starts from 0, which IsTurnOver reads as no limit. A branch that finds no selection or table
    // row therefore leaves the battle without one, and nothing carries over from the previous
    // dungeon.
    TurnLimitCount = 0;
    switch (dungeon.DungeonMode) {
        case DUNGEON_MODE::DM_RAID_1:
        case DUNGEON_MODE::DM_RAID_2:
            // The first turn-count mission in the list sets the limit; later ones are ignored. The
            // break inside the loop leaves only the loop, and the one after it ends the case.
            for (const int id : dungeon.ClearMissionIDList) {
                const Row<CDungeonMissionTemplet> mission = StageTables::Instance().GetDungeonMissionTemplet(id);
                if (!mission || mission->Type != DUNGEON_MISSION_TYPE::DMT_COUNT_TURN) continue;
                TurnLimitCount = mission->TypeValue;
                break;
            }
            break;
        case DUNGEON_MODE::DM_GUILD_DUNGEON:
            TurnLimitCount = GuildTables::Instance().GetGuildDungeonTurnLimit(CPlayer::GuilDungeonLevelGorupID);
            break;
        case DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS:
        case DUNGEON_MODE::DM_GUILD_RAID_MAIN_BOSS: {
            const Shared<CGuildRaidInfo> raid = CPlayer::Guild().m_RaidInfo;
            if (!raid) break;
            // A sub boss takes its grade from the selected boss, which may be absent, while the
            // main boss has a selected grade of its own. Both end as a row that can be null.
            const Row<CGuildRaidGradeTemplet> grade =
                dungeon.DungeonMode == DUNGEON_MODE::DM_GUILD_RAID_SUB_BOSS
                    ? (raid->m_SelectBoss ? raid->m_SelectBoss->m_GradeTemplet : Row<CGuildRaidGradeTemplet>())
                    : raid->m_SelectMainBossGradeTemplet;
            if (grade) TurnLimitCount = grade->BossTurnLimit;
            // Free play lowers the limit by FreePlayTurnCount. A grade limit of 20 with a count of
            // 5 gives 15. A result of 0 or less would count as no limit in IsTurnOver.
            if (raid->IsFreePlay) TurnLimitCount -= raid->FreePlayTurnCount;
            break;
        }
        case DUNGEON_MODE::DM_EVENT_CHALLENGE:
            // The challenge finds its limit through the player's current event, whereas the event
            // boss below is looked up by dungeon ID.
            if (const Row<CEventDungeonTemplet> event =
                    EventDungeonTables::Instance().GetEventDungeonTemplet(CPlayer::CurrentEventID))
                TurnLimitCount = event->ChallengeDungeonLimitTurn;
            break;
        case DUNGEON_MODE::DM_EVENT_BOSS:
            TurnLimitCount = EventDungeonTables::Instance().GetOpenEventBossTurnLimitByDungeonID(dungeon.ID);
            CDebug::LogFormat("DUNGEON_MODE.DM_EVENT_BOSS dunid={0} turn limit={1}", dungeon.ID, TurnLimitCount);
            break;
        case DUNGEON_MODE::DM_WORLD_BOSS:
            if (const auto& league = CPlayer::WorldBoss().m_CurrentLeagueTemplet)
                TurnLimitCount = league->LimitTurnCount;
            break;
        case DUNGEON_MODE::DM_EXPLORATION_SPOT_BOSS: {
            const Handle<CRuinIslandData> island = CDataManager::m_RuinIsland();
            // The island, its current battle and the spot data may each be missing, so each link
            // is tested before the boss row is looked up.
            const Shared<CRuinIslandBattleData> battle = island ? island->GetCurrentRuinIslandBattleData() : nullptr;
            if (battle && battle->SpotData)
                if (const auto boss = ExplorationTables::Instance().m_dicExplorationBossTemplet.Find(
                        battle->SpotData->m_ExlporationBossTempletID))
                    TurnLimitCount = boss->BossTurnCount;
            break;
        }
        case DUNGEON_MODE::DM_ADVENTURE_MISSION:
        case DUNGEON_MODE::DM_ADVENTURE_CHALLENGE:
            if (const auto& selected = CPlayer::AdventureLicense().m_SelectDungeonTemplet)
                TurnLimitCount = selected->LimitTurn;
            break;
        case DUNGEON_MODE::DM_MONAD_BATTLE_2:
            if (const Row<CDungeonPVEGroupTemplet> group =
                    DungeonGroupTables::Instance().GetPVEGroupTempletByDungeonID(dungeon.ID))
                TurnLimitCount = group->TurnLimit;
            break;
        default: TurnLimitCount = CDungeonDataManager::GetPveTurnLimit(dungeon.ID); break;
    }
}

bool CDungeonScene::IsTurnOver() const {
    // The raid boss modes do not end here even when a limit is set, so the limit only feeds the
    // gauge as far as this check goes.
    if (TurnLimitCount <= 0 || IsRaidBoss()) return false;
    // Reaching the limit is enough: with a limit of 10 the check turns true when the count becomes
    // 10, not 11. World bosses are measured by boss turns, which stand still during a break.
    return (IsWorldBoss() ? m_nBossTurnCount : m_nUserTurnCount) >= TurnLimitCount;
}

// Besides answering, this refreshes the penalty display, so it is not a pure query. It stays true
// from the threshold on, until UpdatePvpTurnPenalty moves the threshold further.
bool CDungeonScene::IsPvpTurnPenalty() {
    if (!IsPvp()) return false;
    // Asked at every tick, so the penalty's countdown on the gauge follows the turns.
    if (Hud) Hud->UpdatePenaltySkill();
    return m_nUserTurnCount >= PvpPenaltyTurnCount;
}

// Raises the penalty by one step and sets the turn of the next one. With a threshold of 30, a loop
// of 10 and a user count of 30, the threshold becomes 40 and PvpPenaltyMaxTurnCount 10.
void CDungeonScene::UpdatePvpTurnPenalty() {
    ++PvpPenaltyLevel;
    PvpPenaltyTurnCount += GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_ATK_PENALTY_LOOP_TURN);
    PvpPenaltyDmgRate += GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_ATK_PENALTY_DMG_ADD_RATE);
    // Needs the threshold already raised above; computed earlier, it would give the distance to
    // the step that has just been reached.
    PvpPenaltyMaxTurnCount = PvpPenaltyTurnCount - m_nUserTurnCount;
    // A rate of 0 means that no step has been applied yet, so the first step takes the base value
    // and later ones add to it. With a base of 300 and an addition of 200 the rate runs 300, 500,
    // 700, 900, and the next step would be 1100 but stops at the cap of 1000.
    PvpHealReduceRate = PvpHealReduceRate == 0
                            ? GameConfigTables::Instance().GetGameConfigValue(GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_RATE)
                            : PvpHealReduceRate + GameConfigTables::Instance().GetGameConfigValue(
                                                      GAME_CONFIG::PVP_HEAL_PENALTY_REDUCE_ADD_RATE);
    PvpHealReduceRate = std::min(PvpHealReduceRate, 1000);
    Log::Info("PvpHealReduceRate : {0}", PvpHealReduceRate);
    if (Hud) Hud->UpdatePenaltySkill();
}

// Team HP and the fallen

float CDungeonScene::GetTeamHpRate(TEAM_TYPE teamType) const {
    const CTeam& team = teamType == TEAM_TYPE::USER ? m_UserTeam : m_EnemyTeam;
    int64_t hp = 0, maxHP = 0;
    for (const Handle<CCharacterBattle>& member : team.MemberList()) {
        if (!member || !member->CharacterData) continue;
        hp += member->HP();
        maxHP += member->CharacterData->MaxHP();
    }
    // The amounts held for fallen members enter the maximum but not the current HP, so a death
    // lowers the rate instead of shrinking the base. A survivor at 300 of 500 and a held amount of
    // 500 give 300 / 1000, or 0.3.
    for (const auto& [uid, held] : team.GhostMemberHp) maxHP += held;
    // A team without any maximum HP reports 0 rather than dividing by zero.
    return maxHP > 0 ? float(hp) / float(maxHP) : 0.0f;
}

void CDungeonScene::UpdatePvpTeamHp(TEAM_TYPE teamType) {
    if (!Hud) return;
    const float rate = GetTeamHpRate(teamType);
    // Each gauge shows only in its own kind of battle.
    Hud->UpdatePvpTeampHp(teamType, rate);
    Hud->UpdatePvpRealtimeTeampHp(teamType, rate);
}

// Counterpart of LoadDead: removes the units that are still ghosts, except the one passed as keep.
// With keep null, every ghost goes.
void CDungeonScene::UnLoadDead(TEAM_TYPE teamType, CCharacterBattle* keep) {
    const CTeam& team = teamType == TEAM_TYPE::USER ? m_UserTeam : m_EnemyTeam;
    // The loop runs over a copy, so it stays valid even if RemoveGhost changes the team's own
    // list.
    for (const Handle<CCharacterBattle>& member : std::vector(team.MemberList()))
        if (member && member.Get() != keep && member->IsGhost()) member->RemoveGhost();
}

// Gives an empty handle when there is no current position or the index lies outside that side's
// slots.
Handle<Node> CDungeonScene::BattleSlotTransform(TEAM_TYPE teamType, int index) const {
    const Handle<CBattlePosition> position = CurrentBattlePosition();
    if (index < 0 || !position) return {};
    const CBattlePosition::Slots& slots =
        teamType == TEAM_TYPE::USER ? position->UserTransform() : position->EnemyTransform();
    return index < int(slots.size()) ? slots[size_t(index)] : Handle<Node>();
}

Shared<CSpawnData> CDungeonScene::SpawnEntryAt(int index) const {
    const Shared<CSpawnPack> pack = CurrentSpawnPack();
    if (!pack || index < 0 || index >= int(pack->m_SpawnDataList.size())) return nullptr;
    const Shared<CSpawnData>& entry = pack->m_SpawnDataList[size_t(index)];
    // An entry whose m_ID is 0 stands for an empty slot and is returned as null, so callers need
    // only one test.
    return entry && entry->m_ID != 0 ? entry : nullptr;
}

// Fills each empty slot with a ghost of the unit that belongs there. The slot index is shared by
// team, deck, spawn pack and battle position, so the same number is used for all four. A slot that
// cannot be filled is skipped and the others still get their turn.
void CDungeonScene::LoadDead(TEAM_TYPE teamType) {
    CTeam& team = teamType == TEAM_TYPE::USER ? m_UserTeam : m_EnemyTeam;
    const Shared<CCharacterDeck> deck = teamType == TEAM_TYPE::USER ? CPlayer::Deck().GetDeck() : nullptr;
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    for (int index = 0; index < int(team.MemberList().size()); ++index) {
        // Occupied slots are left alone, and so are those whose resurrection is sealed.
        if (team.IsExist(index) || team.IsSealedResurrection(index)) continue;
        Shared<CCharacterData> data;
        float scale = 1;
        if (teamType == TEAM_TYPE::USER) {
            const int64_t uid = deck ? deck->GetCharacter(index) : 0;
            if (uid == 0) continue;
            data = deck->GetCharacterDataByUID(uid);
        } else {
            const Shared<CSpawnData> entry = SpawnEntryAt(index);
            if (!entry) continue;
            // Each enemy gets a fresh UID, so a returned monster does not share one with the unit
            // that fell. The number is used up even if the load below fails.
            data = entry->GetCharacterData(m_nMonsterUID++, DungeonTemplet);
            scale = entry->m_Scale;
        }
        // One who fell as the other half of a change on death comes back as that other half.
        if (const Shared<CCharacterData> ghost = team.GetGhostCharacterDataByIndex(index)) {
            // The change is found from its result's side too: a change row only ever names its result as such.
            const Row<CCharacterChangeTemplet> change =
                CharacterTables::Instance().GetCharacterChangeTemplet(ghost->ID(), CHARACTER_CHANGE_TYPE::ON_DIE, true);
            // The ghost's data replaces the deck or spawn data only if the change row names this
            // very character as its result. In other cases the slot returns in its original form.
            if (change && change->ChangeCharacterID == ghost->ID()) data = ghost;
        }
        if (!data) continue;
        const Awaited<Handle<CCharacterBattle>> loaded =
            LoadCharacter(data, teamType, BattleSlotTransform(teamType, index), Vec3(0), scale, 1, -1, -1);
        // The load has to be complete on return; one that is still waiting counts as a failure,
        // and the slot stays empty.
        CCharacterBattle* unit = loaded.KeepWaiting() ? nullptr : loaded.Result().Get();
        if (!unit) continue;
        // Marked as a ghost before it joins the team and the battle manager, so neither receives
        // it as an ordinary member.
        unit->SetGhost();
        team.SetRevivedMember(index, unit);
        if (manager) manager->AddCharacter(unit);
    }
}

namespace {

bool IsInConfigList(GAME_CONFIG id, int characterID) {
    const Row<CGameConfigTemplet> config = GameConfigTables::Instance().GetGameConfig(id);
    // A missing config row means that no character is in the list.
    return config && std::ranges::find(config->ValueList, characterID) != config->ValueList.end();
}

}  // namespace

bool CDungeonScene::IsPveGoldHiddenMonster(int characterID) {
    return IsInConfigList(GAME_CONFIG::GOLD_DUNGEON_HIDDEN_MONSTER, characterID);
}

bool CDungeonScene::IsPveExpHiddenMonster(int characterID) {
    return IsInConfigList(GAME_CONFIG::EXP_DUNGEON_HIDDEN_MONSTER, characterID);
}

Handle<CBattlePosition> CDungeonScene::CurrentBattlePosition() const {
    if (BattlePositionIndex < 0 || BattlePositionIndex >= int(m_BattlePositons.size())) return nullptr;
    return m_BattlePositons[size_t(BattlePositionIndex)];
}

// Two indexes lead to the pack: one picks the battle position, the other the sequence within it.
// Null if either is out of range, as it can be when no battle is running.
Shared<CSpawnPack> CDungeonScene::CurrentSpawnPack() const {
    const Handle<CBattlePosition> position = CurrentBattlePosition();
    if (!position || BattleSequenceIndex < 0 || BattleSequenceIndex >= int(position->m_SpawnPackList.size()))
        return nullptr;
    return position->m_SpawnPackList[size_t(BattleSequenceIndex)];
}

// An empty slot counts as dead only if the deck or the spawn pack had someone for it; slots that
// were empty from the start do not. Sealed resurrections are not looked at here, so true does not
// promise that LoadDead will fill a slot.
bool CDungeonScene::IsExistDeadMember(TEAM_TYPE teamType) const {
    const CTeam& team = teamType == TEAM_TYPE::USER ? m_UserTeam : m_EnemyTeam;
    const Shared<CCharacterDeck> deck = teamType == TEAM_TYPE::USER ? CPlayer::Deck().GetDeck() : nullptr;
    const Shared<CSpawnPack> pack = teamType == TEAM_TYPE::ENEMY ? CurrentSpawnPack() : nullptr;
    for (size_t i = 0; i < team.MemberList().size(); ++i) {
        if (team.MemberList()[i]) continue;
        if (deck && deck->GetCharacter(int(i)) != 0) return true;
        if (pack && i < pack->m_SpawnDataList.size() && pack->m_SpawnDataList[i] && pack->m_SpawnDataList[i]->m_ID != 0)
            return true;
    }
    return false;
}

// The counters of the gold and experience dungeons

int CDungeonScene::GetKilledMonsterCount(const std::vector<int>& killed) {
    int count = 0;
    for (const int id : killed) {
        const Row<CCharacterTemplet> character = CharacterTables::Instance().GetCharacterTemplet(id);
        if (character && character->Type == CHARACTER_TYPE::CT_MONSTER) ++count;
    }
    return count;
}

void CDungeonScene::UpdatePveDungeonKillCount(const std::vector<int>& killed, CHARACTER_TYPE type) {
    if (type != CHARACTER_TYPE::CT_MONSTER || !Hud) return;
    // The total is recounted from the whole list at each call, so calling this twice for one kill
    // does not inflate it.
    if (Hud->m_HudPveDungeon) Hud->m_HudPveDungeon->SetMonsterKillCount(GetKilledMonsterCount(killed));
}

void CDungeonScene::UpdateExpKillCount(const std::vector<int>& killed, CHARACTER_TYPE type) {
    if (type != CHARACTER_TYPE::CT_MONSTER || !Hud) return;
    if (Hud->m_HudPveDungeon) Hud->m_HudPveDungeon->SetExpRewardCount(GetKilledMonsterCount(killed));
}

void CDungeonScene::UpdateGoldJackpotCount(const std::vector<int>& killed, int justKilled) {
    // The kill just made decides whether the panel is updated at all, while the number shown
    // covers all hidden gold monsters in the list.
    if (!IsPveGoldHiddenMonster(justKilled) || !Hud) return;
    if (Hud->m_HudPveDungeon)
        Hud->m_HudPveDungeon->SetGoldRewardCount(int(std::ranges::count_if(killed, IsPveGoldHiddenMonster)));
}

bool CDungeonScene::IsApplyAwakeningNodeAdventureLicense() {
    const CDungeonScene* scene = Instance();
    // Turns false as soon as the scene enters the result state, even though the dungeon is still
    // an adventure license one.
    return scene && scene->IsAdventureLicense() && scene->GetCurrentState() != BATTLE_STATE::RESULT;
}

// Adds up the spawn counts of the first battles. With counts 3, 4 and 5, asking for 2 gives 7;
// asking for more than exist gives 12, and 0 or less gives 0.
int CDungeonScene::GetSpwanEnemyCount(int battles) const {
    int count = 0;
    for (size_t i = 0; i < BattleSpwanCountList.size() && int(i) < battles; ++i) count += BattleSpwanCountList[i];
    return count;
}

// A give-up that counts as a finished attempt

namespace {

/// The unit freezes where it stands, without its effects or its coloured looks.
void StopAnimation(CCharacterBattle* unit) {
    if (!unit || !unit->CharacterData) return;
    const Handle<Animator> animator = unit->Animator();
    // A disabled animator means that the unit is already stopped, so a second call leaves it
    // untouched.
    if (!animator || !animator->IsEnabled()) return;
    animator->SetEnabled(false);
    unit->RemoveEffect();
    if (const Handle<CCharacterRender> render = unit->Render()) {
        render->ResetColorEffect();
        render->ResetMaterials();
    }
}

}  // namespace

// Works only from the battle state. The fight is put on hold first, then the units are frozen and
// the screen effects cleared, and the change to the result state comes last.
void CDungeonScene::GiveUpAnimationStop() {
    CStateBattle* battle = GetCurrentState<CStateBattle>();
    if (!battle) return;
    IsGiveUpToWin = true;
    // Ends a pending deck change, so that it cannot fire once the battle is being closed.
    DeckChangeTween.Kill();
    battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    for (const Handle<CCharacterBattle>& unit : std::vector(m_EnemyTeam.MemberList())) {
        if (!unit) continue;
        StopAnimation(unit.Get());
        // Enemies are hidden as well as frozen, even those whose animator was already off. Player
        // units stay visible.
        unit->SetVisible(false);
    }
    for (const Handle<CCharacterBattle>& unit : std::vector(m_UserTeam.MemberList())) StopAnimation(unit.Get());
    for (const auto& [uid, unit] : m_TempCharacterBattleDic) StopAnimation(unit.Get());
    if (const Handle<CDarkSceneEffect> dark = CDarkSceneEffect::Instance()) dark->FadeIn(false);
    if (const Handle<CCameraController> camera = CCameraController::Instance(); camera && camera->PostEffect)
        camera->PostEffect->ResetEffect();
    // Set before the state change, so the result state finds a cleared battle from its start.
    FinishType = FINISH_TYPE::CLEAR;
    ChangeState(BATTLE_STATE::RESULT);
}

// The satellite strike of the infiltration

void CDungeonScene::InfiltrateSatelliteAttack() {
    // Outside this mode, without satellite data or while a strike is still running, the call ends
    // silently. The three refusals below tell the player why.
    if (!IsIrregularInfiltrate() || IsUseInfiltrateSatelliteAttack || !SatelliteDungeonData) return;
    CInfiltrateSatelliteDungeonData& satellite = *SatelliteDungeonData;
    CStateBattle* battle = GetCurrentState<CStateBattle>();
    const auto refuse = [](const char* key) { CUIManager::Instance().SimpleMessageTop(GetML(key), 2); };
    // Checked in order: uses left, then the command phase, then the cooldown. Only the first
    // failure is reported, and nothing has been changed by then.
    if (satellite.UseCount >= satellite.HaveCount) return refuse("SYS_IRR_INFILTREATE_30");
    if (!battle || battle->CurSubState != CStateBattle::SUB_STATE::COMMAND) return refuse("SYS_IRR_INFILTREATE_31");
    if (satellite.RemainCoolTime >= 1) return refuse("SYS_IRR_INFILTREATE_32");

    // Leaving the command phase closes the window for further input, and also makes the phase
    // check above fail for another strike.
    battle->ChangeSubState(CStateBattle::SUB_STATE::HOLD);
    if (CCharacterBattle* acting = battle->ActiveCharacter.Get()) {
        acting->SetTurnEffect(false);
        acting->FullChargeActionPoint();
    }
    // The striking unit is kept under key 0 of the temporary units. It may be missing, so each
    // later use tests the handle.
    const Handle<CCharacterBattle> attacker = m_TempCharacterBattleDic.ValueOr(0);
    if (attacker) {
        attacker->SetVisible(false);
        if (attacker->HeadUI) attacker->HeadUI->SetHide(true);
    }
    // The use and the cooldown are charged before the attack plays, and the panel is refreshed
    // after both, so it shows the new values.
    ++satellite.UseCount;
    satellite.RemainCoolTime = satellite.MaxCoolTime();
    if (Hud) Hud->UpdateInfiltrateSatelliteUI();
    IsUseInfiltrateSatelliteAttack = true;

    CCharacterBattle* target = m_EnemyTeam.GetBoss();
    // Without a boss the loop runs to its end, so the last living enemy in the list becomes the
    // target.
    if (!target) {
        for (const Handle<CCharacterBattle>& unit : m_EnemyTeam.MemberList())
            if (unit && unit->IsAlive() && unit->CharacterData) target = unit.Get();
    }
    // Held as a handle because the delayed call runs later, when the boss may be gone. The
    // fallback target is not used here: the counter buffs go to a real boss or to nobody.
    const Handle<CCharacterBattle> boss(m_EnemyTeam.GetBoss());
    // The buffs are timed by this delay, not by the attack's completion callback, so a change in
    // the length of the attack needs the delay checked too. The node is read when the call fires.
    InfiltrateSatelliteAttackTween = Tweens::DelayedCall(GetNode(), 5.9f, [self = Handle<CDungeonScene>(this), boss] {
        if (!self) return;
        const Row<CIrregularInfiltrateNodeTemplet> node = CPlayer::Infiltrate().m_SelectNodeTemplet;
        if (!node) return;
        const auto give = [](const std::vector<std::string>& ids, CCharacterBattle* unit) {
            if (!unit) return;
            for (const std::string& id : ids)
                if (const Row<CBuffTemplet> buff = CBuffTempletContainer::Instance().GetBuffTemplet(id, 1))
                    CBuffManager::Instance().CreateBuff(buff, unit, unit, false);
        };
        for (const Handle<CCharacterBattle>& unit : std::vector(self->m_UserTeam.MemberList()))
            give(node->SatelliteUserBuffIDList, unit.Get());
        for (const Handle<CCharacterBattle>& unit : std::vector(self->m_EnemyTeam.MemberList()))
            give(node->SatelliteEnemyBuffIDList, unit.Get());
        give(node->SatelliteCounterBossBuffIDList, boss.Get());
    });
    Run(battle->CallInfiltrateSateliteAttack(attacker.Get(), target, [self = Handle<CDungeonScene>(this), attacker] {
        if (attacker) {
            attacker->SetVisible(false);
            if (attacker->HeadUI) attacker->HeadUI->SetHide(true);
            attacker->SetTurnEffect(false);
        }
        // Releases the lock taken above. Until this callback runs, further strikes are silently
        // ignored.
        if (self) self->IsUseInfiltrateSatelliteAttack = false;
    }));
}
