/*
 * Plays the entry of a real-time battle as a small state machine fed by animation events. The
 * camera listener's actions, bound once in `Wire`, record a state, except the entry effect, which
 * plays at once. The `StartDirecting` routine reads that state once a frame and does the spawning
 * and running itself. Placing comes first, since it hides the units that `SpawnCharacter` later
 * reveals and `RunCharacter` sends off. The loop ends on the finish state, on the clip's end or at
 * the deadline, and a step not reached by then is made up afterwards.
 */
#include "battle/flow/pvp_realtime_director.h"

#include "assets/sound_manager.h"
#include "battle/flow/dungeon_scene.h"
#include "battle/flow/team.h"
#include "battle/units/character_battle.h"
#include "engine/animation/animator.h"
#include "features/realtime/realtime_manager.h"
#include "foundation/debug.h"
#include "player/player.h"
#include "presentation/camera/camera_controller.h"

#include <algorithm>

namespace {

constexpr auto EntryEffectSound = "Ui_PVP_Map_Effect";

// The result is packed: an empty slot shifts later units down, so an index into it is not a battle
// position. The raw pointers do not notice a unit's removal, so callers use them up before any
// wait.
std::vector<CCharacterBattle*> Present(const CTeam& team) {
    std::vector<CCharacterBattle*> units;
    for (const Handle<CCharacterBattle>& unit : team.MemberList())
        if (unit) units.push_back(unit.Get());
    return units;
}

// Lists shorter than the team and unset entries are tolerated, so a slot may go without an effect.
void Show(const std::vector<Handle<Node>>& nodes, size_t index, bool on) {
    if (index < nodes.size() && nodes[index]) nodes[index]->SetActive(on);
}

}  // namespace

// The camera's listener

void CPvpRealtimeCameraListener::OnCreated() {
    if (!m_Animator) m_Animator = GetNode()->GetComponent<Animator>();
    // The flight waits for the director; other battles in the same arena never start it.
    if (m_Animator) m_Animator->SetEnabled(false);
}

void CPvpRealtimeCameraListener::Call(const Action& action) {
    if (!action) return;
    // The copy keeps the callable alive while it runs, even if the call replaces or clears the
    // listener's own action.
    const Action copy = action;
    copy();
}

void CPvpRealtimeCameraListener::PlayAnimator(bool enabled) {
    if (!m_Animator) return;
    // Rebinding comes before enabling, so that a second run does not go on from where the last one
    // stopped.
    if (enabled) m_Animator->Rebind();
    m_Animator->SetEnabled(enabled);
}

bool CPvpRealtimeCameraListener::AnimationFinished() const {
    // A missing or disabled animator counts as finished, so nothing waits on a flight that cannot
    // advance. Normalized time is measured in clip lengths: 0.5 is halfway, 1 is the end.
    return !m_Animator || !m_Animator->IsEnabled() || m_Animator->CurrentState().NormalizedTime >= 1;
}

Routine CPvpRealtimeCameraListener::DirectingEnd(double deadline) {
    // The condition holds a handle instead of `this`, because the listener can be destroyed during
    // the wait; the empty handle then ends it.
    const Handle<CPvpRealtimeCameraListener> self(this);
    co_await Until([self, deadline] { return !self || self->AnimationFinished() || Time::Now() >= deadline; });
}

// The director

bool CPvpRealtimeDirector::TestScene() {
    return CPlayer::CurrentDungeonID != CPVPRealTimeManager::PVP_REALTIME_DUNGEON_ID;
}

void CPvpRealtimeDirector::OnCreated() { s_Instance = Handle<CPvpRealtimeDirector>(this); }

void CPvpRealtimeDirector::OnDestroy() {
    // Only the current holder clears the slot. If a newer director registered before this one was
    // destroyed, its registration stays.
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

Handle<Node> CPvpRealtimeDirector::CameraDummy() const {
    return m_CameraListener ? m_CameraListener->GetNode() : Handle<Node>();
}

void CPvpRealtimeDirector::Wire() {
    // Without a listener the flag stays unset, so a later call can still bind once one is
    // assigned.
    if (m_Wired || !m_CameraListener) return;
    m_Wired = true;
    const Handle<CPvpRealtimeDirector> self(this);
    // Turns a member step into a listener action. Each action carries its own handle to the
    // director, so an event raised after the director is gone does nothing.
    const auto act = [self](void (CPvpRealtimeDirector::*step)()) {
        return [self, step] {
            if (self) (self.Get()->*step)();
        };
    };
    m_CameraListener->EntryEffectAction = act(&CPvpRealtimeDirector::Act5);
    m_CameraListener->SpawnCharacterAction = act(&CPvpRealtimeDirector::Act1);
    m_CameraListener->SpawnReadyAction = act(&CPvpRealtimeDirector::Act2);
    m_CameraListener->RunCharacterAction = act(&CPvpRealtimeDirector::Act3);
    m_CameraListener->DirectingFinishAction = act(&CPvpRealtimeDirector::Act4);
    m_CameraListener->PlayAnimator(false);
}

void CPvpRealtimeDirector::Reach(DIRECTING_STATE state) { m_eDirectingState = state; }

void CPvpRealtimeDirector::Act1() {
    CDebug::Log("SpawnChar");
    Reach(DIRECTING_STATE::SPAWN_CHARACTER);
}

void CPvpRealtimeDirector::Act2() {
    CDebug::Log("SpawnReady");
    Reach(DIRECTING_STATE::SPAWN_READY);
}

void CPvpRealtimeDirector::Act3() {
    CDebug::Log("RunCharacter");
    Reach(DIRECTING_STATE::RUN_CHARACTER);
}

void CPvpRealtimeDirector::Act4() {
    CDebug::Log("Finish");
    Reach(DIRECTING_STATE::DIRECTING_END);
}

// Unlike the other four steps, this one leaves the state alone, so it cannot overwrite a spawn or
// run event that is still waiting to be read.
void CPvpRealtimeDirector::Act5() {
    if (m_EffectEntryObj) m_EffectEntryObj->SetActive(true);
    if (const Handle<CSoundManager> sound = CSoundManager::Instance())
        sound->PlaySound(SOUND_TYPE::UI, EntryEffectSound);
}

Routine CPvpRealtimeDirector::StartDirecting() {
    Wire();
    m_eDirectingState = DIRECTING_STATE::NONE;
    if (m_EffectEntryObj) m_EffectEntryObj->SetActive(false);
    if (m_CameraListener) m_CameraListener->PlayAnimator(true);
    if (const Handle<CCameraController> camera = CCameraController::Instance())
        camera->SetCameraMode(CAMERA_MODE::PVP_REALTIME_ENTRY, CameraDummy());
    SetTeamPosition();

    // The state is looked at once a frame. An event that comes while the heroes are still appearing is lost with the
    // state set back, as is the run's event of a flight whose clip lacks it: when the flight is over, or cut short
    // because it never ends, whatever is left is done then, so that the battle starts with every hero shown at its
    // place.
    m_Deadline = Time::Now() + DirectingTimeout;
    bool spawned = false;
    bool ran = false;
    while (m_eDirectingState != DIRECTING_STATE::DIRECTING_END) {
        if (m_eDirectingState == DIRECTING_STATE::SPAWN_CHARACTER) {
            co_await SpawnCharacter();
            spawned = true;
            m_eDirectingState = DIRECTING_STATE::NONE;
            co_await NextFrame();
            continue;
        }
        // The ready step is only acknowledged: the state is cleared and control falls through to
        // the end checks below.
        if (m_eDirectingState == DIRECTING_STATE::SPAWN_READY) m_eDirectingState = DIRECTING_STATE::NONE;
        if (m_eDirectingState == DIRECTING_STATE::RUN_CHARACTER) {
            // A clip that raises the run event without a spawn event still gets its units shown
            // before they run.
            if (!spawned) co_await SpawnCharacter();
            spawned = true;
            RunCharacter();
            ran = true;
            co_await DirectingEnd();
            co_await NextFrame();
            continue;
        }
        // These checks come after the event checks, so an event raised as the clip ends is still
        // handled before the loop gives up.
        if (Time::Now() >= m_Deadline || !m_CameraListener || m_CameraListener->AnimationFinished()) break;
        co_await NextFrame();
    }
    if (!spawned) co_await SpawnCharacter();
    if (!ran) RunCharacter();
    m_eDirectingState = DIRECTING_STATE::DIRECTING_END;
    CDebug::Log("The entry is over.");
}

void CPvpRealtimeDirector::TestPlay() {
    // A running entry is stopped first, since two routines would read and reset the same state.
    StopAllRoutines();
    for (const Handle<Node>& effect : m_EffectPosition_Left)
        if (effect) effect->SetActive(false);
    m_Directing = Run(StartDirecting());
}

void CPvpRealtimeDirector::SetTeamPosition() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return;
    // Anchors and effects go by battle position: a slot left empty keeps its anchor unused.
    const auto place = [](const CTeam& team, const std::vector<Handle<Node>>& anchors,
                          const std::vector<Handle<Node>>* effects) {
        const std::vector<Handle<CCharacterBattle>>& slots = team.MemberList();
        for (size_t i = 0; i < slots.size(); ++i) {
            CCharacterBattle* unit = slots[i].Get();
            if (!unit) continue;
            if (i < anchors.size() && anchors[i]) {
                unit->GetNode()->SetLocalPosition(anchors[i]->Position());
                unit->GetNode()->SetLocalRotation(anchors[i]->Rotation());
            }
            unit->SetVisible(false);
            if (effects) Show(*effects, i, false);
        }
    };
    place(scene->m_UserTeam, m_TeamPosition_Left, &m_EffectPosition_Left);
    place(scene->m_EnemyTeam, m_TeamPosition_Right, nullptr);
}

Routine CPvpRealtimeDirector::SpawnCharacter() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) co_return;
    const float dissolve = m_CharacterDissolveTime;
    // Units are looked up again after each wait: a unit may be gone by then.
    const std::vector<Handle<CCharacterBattle>> mine = scene->m_UserTeam.MemberList();
    // The loop runs over a copy of the handles, so a change to the team's list during a wait
    // cannot invalidate it.
    for (size_t i = 0; i < mine.size(); ++i) {
        const Handle<CCharacterBattle>& unit = mine[i];
        if (!unit) continue;
        unit->SetVisible(true);
        unit->PlaySpawnEffect(dissolve, true, DISSOLVE_TYPE::SPAWN);
        Show(m_EffectPosition_Left, i, true);
        // The wait also follows the last of the player's units: with four of them the opponents
        // appear about 4 x 0.2 = 0.8 seconds after the first hero.
        co_await WaitSeconds(SpawnInterval);
    }
    // The scene is fetched again because the waits above may have outlived the earlier pointer.
    const CDungeonScene* still = CDungeonScene::Instance();
    if (!still) co_return;
    for (CCharacterBattle* unit : Present(still->m_EnemyTeam)) {
        unit->SetVisible(true);
        unit->PlaySpawnEffect(dissolve, true, DISSOLVE_TYPE::SPAWN);
    }
}

void CPvpRealtimeDirector::RunCharacter() {
    const CDungeonScene* scene = CDungeonScene::Instance();
    if (!scene) return;
    std::vector<CCharacterBattle*> units = Present(scene->m_UserTeam);
    std::ranges::copy(Present(scene->m_EnemyTeam), std::back_inserter(units));
    for (CCharacterBattle* unit : units) {
        // A unit without a battle transform keeps the rotation it was placed with.
        if (unit->BattleTransform) unit->GetNode()->SetRotation(unit->BattleTransform->Rotation());
        unit->PlayAnimation(ANIMATION_TYPE::BATTLE_TURN, false);
        unit->PlayAnimation(ANIMATION_TYPE::BATTLE_BACK_VIEW, false);
        unit->Pass = {};
        unit->ChangeMovingState(CCharacterBattle::MOVING_STATE::GO_TO_POSITION);
    }
}

Routine CPvpRealtimeDirector::DirectingEnd() {
    // The deadline is the one set in `StartDirecting`, so waiting here cannot stretch the entry
    // past its limit. Without a listener the end is reached at once.
    if (m_CameraListener) co_await m_CameraListener->DirectingEnd(m_Deadline);
    Reach(DIRECTING_STATE::DIRECTING_END);
}
