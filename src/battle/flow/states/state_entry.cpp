/*
 * Plays the openings that lead into a battle and hands the scene on to its next state. OnStart
 * sets up the camera, sound and units and hides the HUD, a wait or an outside call then leads to
 * EntryFinish, and EntryFinish changes the state: to MOVE for the player's team, to BATTLE for the
 * other three. The player and boss entries ignore an EntryFinish that comes when the scene is no
 * longer in their state. Entry AP is granted in OnEnd, to the user team after a normal entry and
 * to both teams after an arena or real-time one.
 */
#include "battle/flow/states/state_entry.h"

#include "assets/sound_manager.h"
#include "assets/voice_manager.h"
#include "base/strings.h"
#include "battle/buffs/buff_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/pvp_realtime_director.h"
#include "battle/flow/team.h"
#include "battle/rules/battle_manager.h"
#include "battle/rules/battle_position.h"
#include "battle/rules/time_scale_manager.h"
#include "battle/units/character_battle.h"
#include "engine/animation/animator.h"
#include "engine/log.h"
#include "engine/scene/node.h"
#include "features/realtime/model/match.h"
#include "features/realtime/realtime_manager.h"
#include "features/tutorial/tutorial_manager.h"
#include "foundation/debug.h"
#include "foundation/option.h"
#include "player/characters/character_data.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"
#include "scenes/loading_scene.h"
#include "ui/battle/hud.h"
#include "ui/battle/hud_boss_gauge.h"
#include "ui/battle/hud_messages.h"
#include "ui/battle/hud_option_panel.h"
#include "ui/framework/ui_manager.h"

#include <algorithm>

// The entries that open a battle: the player's team, a boss, and the two teams of an arena or real-time battle.

namespace {

// Dereferences the instance unchecked, so it may be called only while a dungeon scene exists.
CDungeonScene& EntryScene() { return *CDungeonScene::Instance(); }

// Gives raw pointers to the members whose handles are filled, in list order. The result is a
// snapshot for use at once: it keeps no unit alive, so it should not be held across a co_await.
std::vector<CCharacterBattle*> Present(const CTeam& team) {
    std::vector<CCharacterBattle*> units;
    for (const Handle<CCharacterBattle>& unit : team.MemberList())
        if (unit) units.push_back(unit.Get());
    return units;
}

/// A random member says its arena entry line, another than the last time where it can.
void PlayPvpEntryVoice(const CTeam& team) {
    const Handle<CVoiceManager> voices = CVoiceManager::Instance();
    if (!voices) return;
    const int character = voices->GetDeckRandomIndex(team.m_MemberVoiceList);
    if (character != -1) voices->PlaySoundVoice(character, VOICE_TYPE::VT_BATTLE_ENTRY_PVP);
}

/// The start of an arena or real-time battle: the camera on the position's centre, the start sound and the banner.
void ShowPvpStart(const CDungeonScene& scene) {
    if (const Handle<CCameraController> camera = CCameraController::Instance()) {
        // Both arena entries switch the controller off in OnStart, so it has to be switched on
        // again here for the battle to have its camera back.
        camera->SetEnabled(true);
        const Handle<CBattlePosition> position = scene.CurrentBattlePosition();
        camera->SetCameraMode(CAMERA_MODE::CENTER, position ? position->m_CameraLookAt : Handle<Node>(),
                              TEAM_TYPE::USER);
    }
    if (const Handle<CSoundManager> sound = CSoundManager::Instance())
        sound->PlaySound(SOUND_TYPE::UI, "UI_Effect_PVP_Start");
    if (const Handle<CUIHud> hud = scene.Hud; hud && hud->m_HudPvpEntry) hud->m_HudPvpEntry->GetNode()->SetActive(true);
}

void ShowHud(const CDungeonScene& scene, bool visible) {
    if (scene.Hud) scene.Hud->SetVisible(visible);
}

/// The camera on the centre of the current battle position, turned with the stage.
void CenterCamera(const CDungeonScene& scene) {
    const Handle<CCameraController> camera = CCameraController::Instance();
    const Handle<CBattlePosition> position = scene.CurrentBattlePosition();
    if (!camera || !position) return;
    const Handle<Node> target = position->m_CameraLookAt;
    camera->SetCameraMode(CAMERA_MODE::CENTER, target, TEAM_TYPE::USER);
    // Only the turn about the vertical axis is taken over: a look-at node with angles (10, 90, 0)
    // gives a StageRotation of 90.
    if (target) camera->StageRotation = target->EulerAngles().y;
}

// Adds to the AP a unit already has: with 20 AP and an EnterAP of 30, SetAP receives 50. It is not
// guarded against a second call, which would add the amount again.
void GainEntryAP(const CTeam& team) {
    for (CCharacterBattle* unit : Present(team))
        if (unit->CharacterData) unit->SetAP(unit->AP() + unit->CharacterData->EnterAP());
}

/// The animator that flies the battle camera through the arenas' openings, when the camera has one.
Handle<Animator> BattleCameraAnimator() {
    const Handle<CCameraController> camera = CCameraController::Instance();
    return camera ? camera->GetNode()->GetComponent<Animator>() : Handle<Animator>();
}

/// The first tutorial dungeon has its own lead.
constexpr int64_t FIRST_TUTORIAL_ENTRY_UID = 200000000003;

}  // namespace

// The player's team

void CStateEntry::OnStart() {
    CDungeonScene& scene = EntryScene();
    scene.PlayDungeonBGM(true);
    ShowHud(scene, false);

    // The choice goes from special to general. In dungeon 1 the unit with the fixed UID is taken
    // first, but a focus ID other than 0 replaces it, even when that lookup finds nobody. Whatever
    // leaves actor null falls through to a random member.
    CCharacterBattle* actor = nullptr;
    if (CPlayer::CurrentDungeonID == 1) actor = scene.m_UserTeam.GetCharacterByUID(FIRST_TUTORIAL_ENTRY_UID);
    // The first lessons open on the hero they are about.
    if (const int focus = CTutorialManager::DungeonFocusCharacterID(CPlayer::CurrentDungeonID); focus != 0)
        actor = scene.m_UserTeam.GetCharacterByID(focus);
    if (!actor) actor = scene.m_UserTeam.GetCharacterRandom();
    // Kept for EntryFinish, which shows the members other than this one, and for OnEnd, which
    // releases it.
    EntryActor = Handle<CCharacterBattle>(actor);

    for (CCharacterBattle* unit : Present(scene.m_UserTeam)) {
        if (unit != actor) {
            unit->SetVisible(false);
            continue;
        }
        // The actor is put on its battle place before the entry animation starts; without a
        // BattleTransform it plays where it stands.
        if (unit->BattleTransform) unit->SetPosition(unit->BattleTransform->Position());
        unit->PlayAnimation(ANIMATION_TYPE::BATTLE_ENTRY);
        unit->EventCameraByType(SKILL_FOCUS_TYPE::ANIMATION, 0, Vec3(0));
    }
    // Without a member to enter, nothing would ever end the entry.
    if (!actor) EntryFinish(nullptr);
}

// The unit passed in is not looked at, so any caller ends the entry, whichever unit it names.
void CStateEntry::EntryFinish(CCharacterBattle*) {
    CDungeonScene& scene = EntryScene();
    // A late or repeated call must not force the scene back to MOVE. OnStart may call this
    // directly, so GetCurrentState has to report ENTRY by the time OnStart runs.
    if (scene.GetCurrentState() != BATTLE_STATE::ENTRY) return;
    CenterCamera(scene);
    // Undoes the hiding in OnStart. With no EntryActor, the whole team is shown.
    for (CCharacterBattle* unit : Present(scene.m_UserTeam))
        if (unit != EntryActor.Get()) unit->SetVisible(true);
    scene.ChangeState(BATTLE_STATE::MOVE);
}

void CStateEntry::OnEnd() {
    if (EntryActor) EntryActor->SetJiggleBoneEnable(true);
    EntryActor = {};
    GainEntryAP(EntryScene().m_UserTeam);
}

// A boss or named enemy

void CStateEntryBoss::OnStart() {
    CDungeonScene& scene = EntryScene();
    CCharacterBattle* boss = scene.m_EnemyTeam.GetOverNamed();
    Boss = Handle<CCharacterBattle>(boss);
    if (!boss) return;
    // Off for the length of the entry; EntryFinish turns it on again.
    boss->SetStealthMaterial(false);
    ShowHud(scene, false);

    // A named enemy that is no boss gets the normal music and no warning: the entry finishes
    // inside OnStart. That works only because the guard in EntryFinish sees ENTRY_BOSS as the
    // current state already.
    if (!boss->IsBoss()) {
        scene.PlayDungeonBGM(false);
        EntryFinish();
        return;
    }
    if (scene.Hud && scene.Hud->m_HudBossEntry) scene.Hud->m_HudBossEntry->GetNode()->SetActive(true);
    scene.PlayDungeonBossBGM(boss->CharacterData->Type());

    // A reference to the player's own list, so an ID added below outlives this state and shortens
    // the next meeting with the same boss.
    std::vector<int>& met = CPlayer::BossEntryPlayOnceList;
    const int id = boss->ID();
    if (CDebug::IsDebug()) {
        std::vector<std::string> ids;
        for (const int each : met) ids.push_back(std::to_string(each));
        CDebug::Log("bossid:" + std::to_string(id) + " in " + Join(ids, ","));
    }
    // Must be worked out before the ID is added, or a new boss would count as met. With a list of
    // {7} and boss 9, seen is false and the list becomes {7, 9}; at the next meeting seen is true.
    const bool seen = std::ranges::find(met, id) != met.end();
    // Picks the enemies that have an entry animation, which can include units beside the boss and
    // can leave out the boss itself.
    const auto withEntry = [&] {
        std::vector<CCharacterBattle*> units;
        for (CCharacterBattle* unit : Present(scene.m_EnemyTeam))
            if (unit->CharacterData && unit->CharacterData->EntryAnimation()) units.push_back(unit);
        return units;
    };
    // For a boss met before, these units appear with the spawn effect instead of their entry
    // animation, and the timed entry below follows.
    if (seen) {
        for (CCharacterBattle* unit : withEntry()) {
            unit->SetVisible(true);
            unit->PlaySpawnEffect(1, true, DISSOLVE_TYPE::SPAWN);
        }
    } else {
        met.push_back(id);
        // The boss's own data decides whether the animated entry is played; its companions with an
        // entry animation then join in. This path starts no timer, so the state lasts until
        // EntryFinish is called from outside.
        if (boss->CharacterData->EntryAnimation()) {
            for (CCharacterBattle* unit : withEntry()) {
                unit->SetVisible(true);
                unit->PlayAnimation(ANIMATION_TYPE::BATTLE_ENTRY);
                unit->EventCameraByType(SKILL_FOCUS_TYPE::ANIMATION, 0, Vec3(0));
            }
            return;
        }
    }
    // Reached by a boss met before or one without an entry animation: the camera looks at it for
    // the warning time.
    if (const Handle<CCameraController> camera = CCameraController::Instance())
        camera->SetCameraMode(CAMERA_MODE::FOCUS, boss->m_CameraTarget, TEAM_TYPE::ENEMY);
    StartCoroutine(NoAnimationEntry());
}

Routine CStateEntryBoss::NoAnimationEntry() {
    // The scene may leave ENTRY_BOSS during the wait; the guard in EntryFinish then makes the call
    // do nothing.
    co_await WaitSeconds(BOSS_WARNING_TIME);
    EntryFinish();
}

void CStateEntryBoss::EntryFinish() {
    CDungeonScene& scene = EntryScene();
    if (scene.GetCurrentState() != BATTLE_STATE::ENTRY_BOSS) return;
    if (const Handle<CCameraController> camera = CCameraController::Instance(); camera && Boss)
        camera->SetCameraMode(CAMERA_MODE::CENTER, Boss->m_CameraTarget, TEAM_TYPE::USER);
    ShowHud(scene, true);
    if (Boss && Boss->BossGauge) Boss->BossGauge->Show();
    scene.ChangeState(BATTLE_STATE::BATTLE);
    // Boss is read once more after the state change, so leaving this state must not clear the
    // handle, or the material would stay off.
    if (Boss) Boss->SetStealthMaterial(true);
}

// The arena

CStateEntryPvp::CStateEntryPvp(BATTLE_STATE type, Handle<CStateMachine> machine)
    : CState(type, machine), m_CameraAnimator(BattleCameraAnimator()) {}

// Starts two things side by side, the spawning of the enemy team and the timed entry sequence. The
// HUD is hidden and the option panel locked until EntryFinish.
void CStateEntryPvp::OnStart() {
    CDungeonScene& scene = EntryScene();
    if (m_CameraAnimator) m_CameraAnimator->SetEnabled(true);
    // The camera animation flies the camera meanwhile.
    if (const Handle<CCameraController> camera = CCameraController::Instance()) camera->SetEnabled(false);
    if (const Handle<CSoundManager> sound = CSoundManager::Instance())
        sound->PlayBGM("Battle_PvP_intro", "Battle_PvP", 1);
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetIsTouchAble(false);
    ShowHud(scene, false);

    const Handle<CBattlePosition> position = scene.CurrentBattlePosition();
    // The position is reset for the current battle sequence before its transforms are handed to
    // the units.
    if (position) position->Reset(scene.BattleSequenceIndex);
    const std::vector<Handle<CCharacterBattle>> members = scene.m_UserTeam.MemberList();
    // The index ties a member to its slot, so empty handles are skipped without closing the gap:
    // {A, empty, C} takes slots 0 and 2. With only two transforms, C keeps the BattleTransform it
    // had.
    for (size_t i = 0; i < members.size(); ++i) {
        CCharacterBattle* unit = members[i].Get();
        if (!unit) continue;
        if (position && i < position->UserTransform().size()) unit->BattleTransform = position->UserTransform()[i];
        unit->PlayAnimation(ANIMATION_TYPE::BATTLE_TURN, false);
        unit->PlayAnimation(ANIMATION_TYPE::BATTLE_BACK_VIEW, false);
        // Pass is emptied and the new BattleTransform set before the unit is sent to its position.
        unit->Pass = {};
        unit->ChangeMovingState(CCharacterBattle::MOVING_STATE::GO_TO_POSITION);
    }
    // Not awaited here: the entry's waits run on whether or not the enemies have finished
    // spawning.
    scene.Run(scene.SpawnEnemy({}));
    StartCoroutine(EntrySequenceCoroutine());
}

Routine CStateEntryPvp::EntrySequenceCoroutine() {
    PlayPvpEntryVoice(EntryScene().m_UserTeam);
    co_await WaitSeconds(PVP_ENTRY_TIME);
    // The animator lets go of the camera before ShowPvpStart enables the controller, so that the
    // two do not both steer it.
    if (m_CameraAnimator) m_CameraAnimator->SetEnabled(false);
    ShowPvpStart(EntryScene());
    co_await WaitSeconds(PVP_UI_TIME);
    // The battle can already have reached its result during the waits; finishing the entry then
    // would pull it back to BATTLE.
    if (EntryScene().GetCurrentState() != BATTLE_STATE::RESULT_PVP) EntryFinish();
}

// Does not check the current state itself; the coroutine does so before calling.
void CStateEntryPvp::EntryFinish() {
    CDungeonScene& scene = EntryScene();
    ShowHud(scene, true);
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetIsTouchAble(true);
    if (scene.Hud) scene.Hud->PvpShow();
    scene.ChangeState(BATTLE_STATE::BATTLE);
}

void CStateEntryPvp::OnEnd() {
    GainEntryAP(EntryScene().m_UserTeam);
    GainEntryAP(EntryScene().m_EnemyTeam);
}

// The real-time battle

CStateEntryPvpRealtime::CStateEntryPvpRealtime(BATTLE_STATE type, Handle<CStateMachine> machine)
    : CState(type, machine), m_CameraAnimator(BattleCameraAnimator()) {}

// Prepares only the camera, option panel and HUD; StartEntry does the rest, since it has to wait
// for loading and spawning.
void CStateEntryPvpRealtime::OnStart() {
    if (m_CameraAnimator) m_CameraAnimator->SetEnabled(true);
    if (const Handle<CCameraController> camera = CCameraController::Instance()) camera->SetEnabled(false);
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetIsTouchAble(false);
    ShowHud(EntryScene(), false);
    StartCoroutine(StartEntry());
}

Routine CStateEntryPvpRealtime::StartEntry() {
    // The black panel covers the loading, the spawning and the creation of the buffs, and is
    // lifted only once both teams are complete.
    CUIManager::Instance().SetVisibleBlackPanel(true, 0);
    while (CLoadingScene::Instance()) co_await EndOfFrame();
    if (const Handle<CSoundManager> sound = CSoundManager::Instance())
        sound->PlayBGM("RTPVP_Battle_Intro", "RTPVP_Battle", 1);
    CDungeonScene& scene = EntryScene();
    // Awaited, unlike in the arena entry, because the team lookups and buffs below need the
    // spawned units.
    co_await scene.SpawnEnemy({});

    const CPvpRealtimeMatch& match = CPVPRealTimeManager::PRMInstance().CurrentMatchInfo();
    // The teams are taken by the match's user numbers 0 and 1, not as user and enemy team, and
    // that order holds for the buff calls below.
    const int64_t firstUID = match.GetMatchUserUID(0);
    const int64_t secondUID = match.GetMatchUserUID(1);
    CTeam* first = scene.GetTeam(firstUID);
    CTeam* second = scene.GetTeam(secondUID);
    if (!first || !second) co_return;
    // Every buff of either side exists before the first debuff, so that no debuff meets an empty team.
    CBuffManager& buffs = CBuffManager::Instance();
    buffs.InitializePVPRealtimeLeaderBuff(*first, firstUID);
    buffs.InitializePVPRealtimeLeaderBuff(*second, secondUID);
    // Two passes of four calls: passive buffs for first and second, then on-spawn buffs for first
    // and second, all with debuffs false, and the same four again with true. Splitting the loop by
    // team would break this order.
    for (const bool debuffs : {false, true}) {
        buffs.CreatePassiveBuff(*first, false, debuffs);
        buffs.CreatePassiveBuff(*second, false, debuffs);
        buffs.CreateOnSpawnBuff(*first, false, debuffs);
        buffs.CreateOnSpawnBuff(*second, false, debuffs);
    }
    // Comes after both passes, when the buffs and debuffs of the two teams have been created.
    buffs.CheckPVPRealtimeDissonanceDebuff(*first);
    buffs.CheckPVPRealtimeDissonanceDebuff(*second);

    CUIManager::Instance().SetVisibleBlackPanel(false);
    // The director's part is played to its end before the start banner; without a director the
    // banner follows at once.
    if (const Handle<CPvpRealtimeDirector> director = CPvpRealtimeDirector::Instance())
        co_await director->StartDirecting();
    co_await EntrySequenceCoroutine();
}

// Shorter than the arena's sequence: there is no wait for a camera flight, only PVP_UI_TIME for
// the banner.
Routine CStateEntryPvpRealtime::EntrySequenceCoroutine() {
    PlayPvpEntryVoice(EntryScene().m_UserTeam);
    ShowPvpStart(EntryScene());
    co_await WaitSeconds(PVP_UI_TIME);
    EntryFinish();
}

void CStateEntryPvpRealtime::EntryFinish() {
    CDungeonScene& scene = EntryScene();
    // Sets the speed to 4X whatever the player had chosen, and does so before the basic time scale
    // is applied.
    COption::SetGameSpeedType(COption::GAME_SPEED_TYPE::GST_4X);
    CTimeScaleManager::Instance()->SetBasicTimeScale();
    ShowHud(scene, true);
    if (CHudOptionPanel* options = CHudOptionPanel::Instance()) options->SetIsTouchAble(true);
    if (scene.Hud) scene.Hud->PvpRealtimeShow();
    scene.ChangeState(BATTLE_STATE::BATTLE);
}

void CStateEntryPvpRealtime::OnEnd() {
    GainEntryAP(EntryScene().m_UserTeam);
    GainEntryAP(EntryScene().m_EnemyTeam);
    // Both sides' numbers as the battle opens, to compare with the other player's log.
    const Handle<CBattleManager> manager = CBattleManager::Instance();
    // The entry AP is granted above this return, so it does not depend on debug mode, and the log
    // is written after it.
    if (!manager || !CDebug::IsDebug()) return;
    for (const auto& [uid, character] : manager->m_dicCharacterList) {
        // The list is keyed by UID and typed more broadly than battle units; entries that are not
        // battle units, or have no data, are left out of the log.
        const auto* unit = dynamic_cast<const CCharacterBattle*>(character.Get());
        if (!unit || !unit->CharacterData) continue;
        CDebug::LogWarningFormat("★ BattleInit: ID={0}(UID={1}) ATK={2} DEF={3} HP={4} MaxHP={5} AP={6} BuffCount={7}",
                                 unit->ID(), unit->UID(), unit->CharacterData->Atk(), unit->CharacterData->Def(),
                                 unit->HP(), unit->CharacterData->MaxHP(), unit->ActionPoint(),
                                 unit->BuffList().size());
    }
}
